/*
 * Sets up the context that an editor build shares, answers lookups by name in it, and releases
 * what the builder owns. The constructor fills mShared with the root view, the slot, the
 * placeholders, the resource path and a parameter lookup that leads back into the builder's
 * virtual method. Components and actions are then found through the tables in that context. The
 * builder deletes the actions but leaves the components to their tree. The hooks at the end give
 * neutral answers, which a derived builder overrides where it has elements of its own.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IWindowResizer.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/DeclarativeUI/IMidiAssignmentManager.h"
#include "jucekelvoralib/src/Midi/MidiAssignmentConfig.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <juce_events/juce_events.h>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// In key order: each is sought first just after the one before it.
const std::string kPlaceholders[] = {"FILL", "PH", "PW", "PXB", "PXE", "PYB", "PYE"};

// Splits the name at each '/' and compares whole segments, so "img/../a.xml" is refused at its
// second segment while "..a.xml" passes. Empty segments, as in "a//b", are accepted.
bool IsConfinedRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '~')
        return false;
    size_t start = 0;
    // The bound includes size() so that the last segment is checked too. For "a/" the final pass
    // starts at 2, sees an empty segment and moves start to 3, which ends the loop.
    while (start <= name.size())
    {
        // When no '/' is left, find gives npos; std::min turns that into the end of the name.
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
} // namespace

UIBuilder::UIBuilder(IPresetManager* presetManager, IMidiAssignmentManager* midiAssignmentManager,
                     SmartComponent* rootComponent, int32_t slotIndex, const ElementTable* elements)
    : mRootComponent(rootComponent), mPresetManager(presetManager), mMidiAssignmentManager(midiAssignmentManager),
      mElements(elements)
{
    mShared.mRootComponent = rootComponent;
    mShared.mSlotIndex = slotIndex;
    ResetPlaceholders();
    mShared.mResourcesPath = Resources::Instance()->GetProgramDataPath();
    mShared.mBuilder = this;
    // The call is virtual, so once construction is over a derived builder's override answers it.
    // The lambda holds this, so the callback must not be used after the builder is gone.
    mShared.mGetParamId = [this](const std::string& componentName, const std::string& paramName, bool& isInternal) {
        return GetParamIdFromName(componentName, paramName, isInternal);
    };
    mShared.mStrictParamIds = (mOptions & kStrictParamIdsOption) != 0;
    mShared.mStandalone = juce::JUCEApplicationBase::isStandaloneApp();
    // Without a MIDI assignment manager there is nothing to compare and the check is skipped. A
    // throw here means the destructor does not run, which leaks nothing because no action has been
    // entered yet.
    if (mMidiAssignmentManager != nullptr &&
        !mMidiAssignmentManager->CheckAssignmentConfig(MidiAssignmentConfig::kMidiChannels,
                                                       MidiAssignmentConfig::kControllersPerChannel))
        throw CException("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side",
                         __FILE__, __LINE__);
    mShared.mComponents.clear();
    // The root view is registered under a fixed name, so layouts and attributes can refer to it
    // like any other component.
    mShared.mComponents["View Component"] = rootComponent;
    KelvoraImageManager::Instance()->InitResourceFolders();
}

UIBuilder::~UIBuilder()
{
    // Each action leaves the components it listens to when it is deleted, so the tree may
    // outlive the builder.
    for (auto& [name, action] : mShared.mActions)
    {
        delete action;
        // The entry stays in the table until the loop ends, so it is set to null rather than left
        // pointing at a deleted action while the others go.
        action = nullptr;
    }
    mShared.mActions.clear();
}

SmartComponent* UIBuilder::FindComponent(const std::string& name) const
{
    return UIBuilderUtils::FindComponent(mShared, name);
}

void UIBuilder::SetRootComponent(SmartComponent* component)
{
    mShared.mComponents["View Component"] = component;
}

// Tells three cases apart: an absent optional attribute gives null, an unregistered name throws,
// and a name that is registered without a live widget gives null. Callers must therefore expect
// null even when required is true.
SmartComponent* UIBuilder::GetWidgetFromAttribute(const XmlTools::Attribute* attribute,
                                                  const std::string& attributeName,
                                                  const std::string& nodeDescription, bool required)
{
    if (required)
        XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, attributeName, "");
    if (attribute == nullptr)
        return nullptr;
    // The length is passed along, so the value need not end in a null character. String constants
    // are replaced before the lookup, which lets an attribute name a component indirectly.
    const std::string name =
        ResolveConstant(std::string(attribute->value(), attribute->value_size()), mShared.mStringConstants);
    SmartComponent* widget = FindComponent(name);
    if (widget == nullptr && mShared.mComponents.count(name) == 0)
        throw CException("Widget (" + name + ") not found on node " + nodeDescription, __FILE__, __LINE__);
    return widget;
}

std::vector<IWindowResizer*> UIBuilder::GetWindowResizers()
{
    // A resizer whose widget the tree deleted leaves the list.
    mWindowResizers.erase(std::remove_if(mWindowResizers.begin(), mWindowResizers.end(),
                                         [](const auto& entry) { return entry.second == nullptr; }),
                          mWindowResizers.end());
    std::vector<IWindowResizer*> resizers;
    for (const auto& entry : mWindowResizers)
        resizers.push_back(entry.first);
    return resizers;
}

void UIBuilder::NotifyWindowResizers()
{
    // The loop runs over a returned copy, so a resizer that changes mWindowResizers while it
    // reacts does not invalidate the iteration.
    for (IWindowResizer* resizer : GetWindowResizers())
        resizer->OnResolutionChanged();
}

void UIBuilder::ResetPlaceholders()
{
    // Once per component: the placeholders mostly sit side by side among the constants, and the
    // entry after the last one set is the next one's, without a search from the top.
    std::map<std::string, double>& constants = mShared.mConstants;
    auto at = constants.end();
    for (const std::string& name : kPlaceholders)
    {
        if (at != constants.end())
            ++at;
        // If a constant "GAP" lies between "FILL" and "PH", stepping on from "FILL" lands on
        // "GAP"; the names differ, so lower_bound searches for "PH". It gives either the entry
        // itself or the place where it belongs, which is the right hint for the insertion below.
        if (at == constants.end() || at->first != name)
            at = constants.lower_bound(name);
        if (at == constants.end() || at->first != name)
            at = constants.emplace_hint(at, name, 0.0);
        else
            at->second = 0.0;
    }
}

std::string UIBuilder::GetConstStringAlias(const SShared& shared, const std::string& name)
{
    const auto found = shared.mStringConstants.find(name);
    if (found == shared.mStringConstants.end())
        throw CException("String constant is missing : " + name, "GetConstStringAlias", __LINE__);
    return found->second;
}

void UIBuilder::ReleaseBuildDocuments()
{
    // The documents are parsed in the texts of mLoadedFiles and point into them, so they go before
    // the texts.
    mDocuments.clear();
    mLoadedFiles.clear();
}

// "12" becomes id 12, while text that does not start with a number makes std::stoul throw
// std::invalid_argument. isInternal is left as the caller set it.
uint32_t UIBuilder::GetParamIdFromName(const std::string& /*componentName*/, const std::string& paramName,
                                       bool& /*isInternal*/)
{
    return static_cast<uint32_t>(std::stoul(paramName));
}

// False means there is no current preset state; entries is not touched.
bool UIBuilder::GetPresetStateInstruments(std::vector<std::string>& /*entries*/)
{
    return false;
}

std::string UIBuilder::FindIncludedFile(const std::string& name) const
{
    if (!IsConfinedRelativeName(name))
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, LOG_SOURCE, " [FindIncludedFile] ",
                                          "only relative names inside the resource folders are read: ", name);
        return std::string();
    }
    Resources* resources = Resources::Instance();
    // The folder list is filled on first need, so a lookup also works when nothing has initialised
    // the paths before.
    if (resources->GetFolders().empty())
        resources->InitPaths();
    std::string start = mShared.mResourcesPath;
    // An empty path stays empty: adding '/' to it would turn it into the file system's root.
    if (!start.empty() && start.back() != '/')
        start += '/';
    std::string folder;
    if (!Resources::FindFile(name, folder, true, start, resources->GetFolders()))
        return std::string();
    // No separator is added, so the folder that FindFile fills in has to end with one.
    return folder + name;
}
} // namespace JuceKelvoraLib::DeclarativeUI

namespace JuceKelvoraLib::DeclarativeUI
{
// True accepts an element the builder does not know, so it is passed over instead of failing the
// build.
bool UIBuilder::CreateCustomSharedComponent(const XmlTools::Node* /*element*/)
{
    return true;
}

SmartComponent* UIBuilder::CreateCustomWidget(const XmlTools::Node* /*element*/, const std::string& /*componentName*/)
{
    return nullptr;
}

// Claims the element as handled without making an object, so a null result alone does not mean
// that the element was unknown.
void* UIBuilder::CreateCustomObject(const XmlTools::Node* /*element*/, const std::string& /*name*/, bool& handled)
{
    handled = true;
    return nullptr;
}
} // namespace JuceKelvoraLib::DeclarativeUI
