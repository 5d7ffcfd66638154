/*
 * Turns a slot's XML description into action objects and a samples manager.
 * CreateAndAddAllParamActions finds and parses the file, then hands its root to the controller's
 * BuildActionsNode; the function of that name here walks the children and creates one object per
 * element. An include element parses another file and goes through the controller again, so
 * building is recursive. The creator table combines fixed rows with rows registered at run time,
 * and a mutex guards the latter. Errors travel up as exceptions through each level.
 */
#include "wrapperlib/src/actions/ActionDescription.h"

#include "wrapperlib/src/actions/ActionIncludes.h"
#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/ModMatrixManager.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/SampleBrowser/ISampleMissingPopup.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <cstddef>
#include <exception>
#include <map>
#include <mutex>

namespace WrapperLib::ActionDescription
{
namespace
{
namespace UIBuilderUtils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

struct SActionRow
{
    const char* mName;
    ParamActionCreator mCreate;
};

const SActionRow kActionRows[] = {
    {"param_info_modifier", &ParamInfoModifier::Create},
    {"param_reseter", &ParamReseter::Create},
    {"param_linked", &ParamLinked::Create},
    {"modmatrixmanager", &ModMatrixManager::Create},
    {"xml_data_loader", &XMLDataLoader::Create},
};

// The rows other layers add; read on the message thread while a description is built.
std::map<std::string, ParamActionCreator>& RegisteredRows()
{
    // Built on the first call, so a registration made during static initialization of another
    // source file finds a usable map.
    static std::map<std::string, ParamActionCreator> rows;
    return rows;
}

std::mutex& RegisteredRowsMutex()
{
    static std::mutex mutex;
    return mutex;
}

void LogError(const char* category, const std::string& message)
{
    CSingleton<CLog>::Instance()->Log(category, CLog::kError, message);
}

// A file that cannot be found is logged and skipped, and the including description goes on with
// its next element. A refused include or a parse error throws and ends the build.
void IncludeFile(IBaseController& controller, uint32_t slot, const XmlTools::Node* element,
                 JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Attribute* filename = ActionTools::FindAttribute(element, "filename");
    XmlTools::RequireAttribute(filename, __FILE__, __LINE__, "filename", "xmlfile_actions");
    const std::string name = ActionTools::ValueOf(filename);

    const std::string path = FindInstalledFile(name, true);
    if (path.empty())
    {
        LogError("description", "[XML] Could not get file: " + name);
        return;
    }
    // Must be in place before the nested build starts, because includes met there are checked
    // against it. Its destructor takes the file off the chain on return and on a throw alike.
    const ReadingFile reading(path, name);
    // The document lives only while its actions are built: they copy what they need.
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode", path);
    controller.BuildActionsNode(slot, root, shared);
}

// Last first, as the list is emptied.
void DropActionsAfter(std::vector<std::unique_ptr<IParamAction>>& actions, std::size_t kept)
{
    // With 5 actions and kept = 2, indexes 4, 3 and 2 go in that order; clearing or erasing a
    // vector promises no such order.
    while (actions.size() > kept)
        actions.pop_back();
}

void BuildChildren(IBaseController& controller, uint32_t slot, SSlotActions& target, const XmlTools::Node* node,
                   JuceKelvoraLib::DeclarativeUI::SShared& shared, const ParamIdFromName& paramIdFromName)
{
    UIBuilderUtils::ForEachChild(
        node, shared,
        [&](const XmlTools::Node* element) {
            const std::string name = ActionTools::NameOf(element);
            // The table comes first, then the two names handled here, then the controller's own
            // hook. A creator registered under one of those two names would therefore take its
            // place.
            if (const ParamActionCreator create = FindActionCreator(name))
            {
                // Stored without a null check, unlike the controller's hook below, where null
                // means the element is unknown.
                target.mActions.push_back(create(element, name, paramIdFromName, &controller, shared));
                return;
            }
            if (name == "samplesmanager")
            {
                // The popup forgets the old manager before it dies: it holds no freed pointer.
                JuceKelvoraLib::ISampleMissingPopup* popup = controller.GetSampleMissingPopup();
                if (popup != nullptr && target.mSamplesManager)
                    popup->RemoveComponent(target.mSamplesManager.get());
                // Emptied before the new manager is created, so the two never exist together; a
                // plain assignment would create the second while the first is alive. If creation
                // throws, the slot has no manager. With several such elements the last one stays.
                target.mSamplesManager.reset();
                target.mSamplesManager = controller.CreateSamplesManager(
                    element, "SamplesManager", paramIdFromName, target.mInstrumentIndex, true);
                if (popup != nullptr && target.mSamplesManager)
                {
                    // Samples already missing are listed at once.
                    popup->AddSamplesManager(target.mSamplesManager.get());
                    target.mSamplesManager->RefreshSampleStates();
                }
                return;
            }
            if (name == "xmlfile_actions")
            {
                IncludeFile(controller, slot, element, shared);
                return;
            }
            std::unique_ptr<IParamAction> action;
            controller.CreateParamAction(action, slot, element, shared, paramIdFromName);
            // The last resort for a name, so a null here stops the build instead of dropping the
            // element silently.
            if (!action)
                THROW_EXCEPTION("Unknown action: " + name);
            target.mActions.push_back(std::move(action));
        },
        UIBuilderUtils::kSetNumericConstants | UIBuilderUtils::kForbidArrays);
}
} // namespace

ParamActionCreator FindActionCreator(const std::string& elementName)
{
    for (const SActionRow& row : kActionRows)
        if (elementName == row.mName)
            return row.mCreate;
    // The fixed rows above are constant and need no lock. The lock is held until the function
    // pointer has been copied into the return value.
    const std::lock_guard<std::mutex> lock(RegisteredRowsMutex());
    const auto found = RegisteredRows().find(elementName);
    return found == RegisteredRows().end() ? nullptr : found->second;
}

void RegisterActionCreator(const std::string& elementName, ParamActionCreator create)
{
    // FindActionCreator returns null for an unknown name, so a null row could not be told from a
    // missing one.
    if (create == nullptr)
        return;
    for (const SActionRow& row : kActionRows)
        if (elementName == row.mName)
            return;
    const std::lock_guard<std::mutex> lock(RegisteredRowsMutex());
    // emplace leaves an existing entry alone, which is what keeps the first class registered for a
    // name.
    RegisteredRows().emplace(elementName, create);
}

void BuildActionsNode(IBaseController& controller, uint32_t slot, SSlotActions& target,
                      const XmlTools::Node* node, JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const ParamIdFromName paramIdFromName = controller.GetFunParamNameToId(slot);
    // Marks where this call's actions begin. If a file has built 2 actions and its include adds 3
    // before a refusal, the inner call cuts the list back to 2, and the outer call, which started
    // at 0, then empties it. Other exceptions pass without a cut, and a samples manager is not
    // rolled back.
    const std::size_t kept = target.mActions.size();
    try
    {
        BuildChildren(controller, slot, target, node, shared, paramIdFromName);
    }
    catch (const IncludeRefused&)
    {
        // Every level of the include chain drops its part, so the whole build leaves nothing.
        DropActionsAfter(target.mActions, kept);
        throw;
    }
}

std::string FindDescriptionFile(uint32_t slot, const std::string& instrumentName,
                                const std::string& slotZeroFile)
{
    // Slot 0 takes the given file even when an instrument name is present.
    if (slot == 0 || instrumentName.empty())
        return slotZeroFile;
    // A part's instrument need not have actions: a miss is no warning.
    return FindInstalledFile(instrumentName + "_actions.xml", false);
}

void CreateAndAddAllParamActions(IBaseController& controller, uint32_t slot,
                                 const std::string& instrumentName,
                                 const std::string& slotZeroFile)
{
    if (slot >= kSlotCount)
    {
        CSingleton<CLog>::Instance()->Log("internal", CLog::kError, LOG_SOURCE,
                                          " [ CreateAndAddAllParamActions ] ", "Bad slot id ",
                                          slot);
        return;
    }
    // Set before the search so that the handlers below have a file name to log if
    // FindDescriptionFile itself throws.
    std::string path = instrumentName + "_actions.xml";
    try
    {
        path = FindDescriptionFile(slot, instrumentName, slotZeroFile);
        if (path.empty())
            return;
        // Makes the slot's own file the first in the chain, so an include that leads back to it is
        // refused.
        const ReadingFile reading(path, path);
        XmlTools::Document document;
        std::string text;
        const XmlTools::Node* root = XmlTools::LoadRootNode(path, document, text, false);
        XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode", path);
        JuceKelvoraLib::DeclarativeUI::SShared shared;
        shared.mController = &controller;
        shared.mSlotIndex = static_cast<int32_t>(slot);
        shared.mResourcesPath = Resources::Instance()->GetProgramDataPath();
        shared.mScale = 1.0f;
        controller.BuildActionsNode(slot, root, shared);
    }
    catch (const std::exception& error)
    {
        // An error raised inside an included file arrives here too, and is logged under the path
        // of the slot's own file.
        LogError("description", "[XML] Error on parse file " + path + " : " + error.what());
        throw;
    }
    catch (...)
    {
        LogError("description", "[XML] Error on parse file " + path);
        throw;
    }
}
} // namespace WrapperLib::ActionDescription
