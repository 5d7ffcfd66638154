// The build of one layout file: its sections in their fixed order, the passes over the
// finished tree, the timing report and the record of the element names used.

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutFileCache.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"
#include "basictools/Resources.h"
#include "basictools/Timing.h"

#include <fstream>

namespace JuceKelvoraLib::DeclarativeUI
{
using LayoutXml::NameOf;

// Only writes to the log; mLastError is left alone. A caller that ends the build sets mLastError
// itself, while BuildSections uses this for hints beside the exception that carries the failure.
void UIBuilder::LogBuildError(const std::string& message) const
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ BuildUI ] ", message);
}

// Exceptions from BuildSections stop here: they become a log line, a text in mLastError and the
// answer false. The answer is also false without an exception when the look and feel or the
// constants section reports a failure, and mLastError is then not set here.
bool UIBuilder::BuildUI(const std::string& path, const std::string& instrumentName, bool addResourceFolders)
{
    CTiming timing("BuildUI", 2, true);
    // The tables of a build point into its documents and its names must be unique: a second
    // build on the same builder would find every name taken.
    if (mBuildStarted)
    {
        mLastError = "[XML] This builder already built " + mXmlFilePath + "; a rebuild needs a new builder";
        LogBuildError(mLastError);
        return false;
    }
    // Set before the file is opened, so a failed attempt uses up the builder too: after a missing
    // file, a second call is refused. The path is stored after that check, so the refusal names
    // the file of the first call.
    mBuildStarted = true;
    mXmlFilePath = path;
    mInstrumentName = instrumentName;

    bool result = false;
    // Tried first so that a file that cannot be opened gets its own message instead of a parse
    // error. The stream is a temporary and is closed again before the build starts reading.
    if (!std::ifstream(path).is_open())
    {
        mLastError = "[XML] File not existing " + path;
        LogBuildError(mLastError);
    }
    else
    {
        try
        {
            result = BuildSections(addResourceFolders);
        }
        catch (const std::exception& error)
        {
            mLastError = "[XML] Error on parse file " + path + " : " + error.what();
            LogBuildError(mLastError);
            result = false;
        }
        catch (...)
        {
            mLastError = "[XML] Error on parse file " + path;
            LogBuildError(mLastError);
            result = false;
        }
    }
    // Written after a failed build as well. Names are recorded before their element is built, so
    // the list then ends with the element that failed.
    if (mShared.mRecordUsedComponents)
        WriteUsedComponents();
    ReleaseBuildDocuments();
    return result;
}

// The order of the sections matters. Shared components come before the tree because AddComponent
// registers tooltips with them, and actions come after it because connections look their ends up
// by name. A false from the look and feel or the constants does not stop the build; it only turns
// the final answer to false. Other failures arrive as exceptions.
bool UIBuilder::BuildSections(bool addResourceFolders)
{
    // Held until the return, so the root file's entry is still in mIncludes while
    // BuildXMLFileComponentNode adds the entries of the files included below it.
    const LayoutIncludeChain::Entry reading(mIncludes, mXmlFilePath);
    CLog& log = *CSingleton<CLog>::Instance();
    log.Log("gui", CLog::kNotice, "[XML] Parse file ", mXmlFilePath);
    if (addResourceFolders)
        AddLayoutResourceFolders();

    // Text and document are both kept in members: rapidxml parses in place and its nodes point
    // into the character buffer, so the string has to live as long as the document. Holding the
    // document by unique_ptr keeps its address fixed when mDocuments grows.
    std::string& text = mLoadedFiles.emplace_back();
    XmlTools::Document& document = *mDocuments.emplace_back(std::make_unique<XmlTools::Document>());
    XmlTools::Node* root = nullptr;
    try
    {
        root = LayoutFileCache::LoadRootNode(mXmlFilePath, document, text);
    }
    catch (const CException& error)
    {
        // Recognises one parser failure by its message text and adds a hint to the log. The
        // exception goes on unchanged to BuildUI, which puts it into mLastError.
        if (std::string(error.what()).find("\"expected element name\"") != std::string::npos)
            LogBuildError(" Error parsing the XML document, you might have too many closing brackets ");
        throw;
    }
    if (root == nullptr)
        LogBuildError(" Error on opening XML document ");
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode", "");
    if (mRootComponent == nullptr)
        throw CException("No root view to build the layout into", __FILE__, __LINE__);

    bool lookAndFeelResult = true;
    // The look and feel is one instance shared by all slots, so only slot 0 loads it. For another
    // slot the result stays true and does not count against the build.
    if (mShared.mSlotIndex == 0)
        lookAndFeelResult = KLookAndFeel::Instance()->InitFromXML(root->first_node("lookandfeel"), mShared);
    const bool constantsResult = BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    BuildResolutionsNode(root->first_node("resolutions"));
    BuildPredefinedStylesNode(root->first_node("predefined-styles"));
    {
        CTiming sharedTiming("BuildSharedComponentsNode", 2, true);
        BuildSharedComponents(root);
    }

    bool componentsResult = false;
    {
        CTiming componentsTiming("BuildComponentsNode", 2, true);
        const XmlTools::Node* components = root->first_node("components");
        XmlTools::RequireChildNode(components, __FILE__, __LINE__, "components", "");
        // A root that has no parent yet supplies its own size as the constants PW and PH, before
        // the attributes below are read with mShared. A side of 0 leaves its constant as it was: a
        // root of 800 x 0 sets PW to 800 and does not touch PH.
        if (mRootComponent->getParentComponent() == nullptr)
        {
            if (mRootComponent->getWidth() != 0)
                mShared.mConstants["PW"] = mRootComponent->getWidth();
            if (mRootComponent->getHeight() != 0)
                mShared.mConstants["PH"] = mRootComponent->getHeight();
        }
        // The attributes of the components element belong to the root component itself; its
        // children then start at depth 0.
        SmartComponent::GetSmartComponentAttribute(components, *mRootComponent, mShared);
        componentsResult = BuildComponentsNode(components, mRootComponent, 0);
    }

    if (const XmlTools::Node* actions = root->first_node("actions"))
    {
        mLayouts.clear();
        UIBuilderUtils::ForEachChild(
            actions, mShared, [this](const XmlTools::Node* child) { BuildActionsNode(child); },
            UIBuilderUtils::kSetNumericConstants);
    }
    // Has to follow the tree, since the parent of the message view is looked up by name, and
    // precede the passes, so that they run with the view in its place.
    AttachMessageManager();
    RunAfterBuildPasses();
    LogLoadingTimes();
    return lookAndFeelResult && constantsResult && componentsResult;
}

void UIBuilder::AddLayoutResourceFolders()
{
    Resources& resources = *Resources::Instance();
    const std::string layoutFolder = PathTools::GetParentPath(mXmlFilePath);
    if (mInstrumentName.empty())
    {
        resources.AddNewResourcesPath(layoutFolder);
        return;
    }
    // Two levels above the layout folder. For /r/x/gui/main.xml the layout folder is /r/x/gui, d2
    // is /r, and with the instrument name Piano a becomes /r/Piano/resources.
    const std::string d2 = PathTools::GetParentPath(PathTools::GetParentPath(layoutFolder));
    const std::string a = d2 + "/" + mInstrumentName + "/resources";
    std::string folder;
    // When this answers true, b is the same path as a. Otherwise b is built from the parent of the
    // folder handed back, and it is registered ahead of a.
    const bool skippedData = Resources::GetFolderAboveData(d2, folder);
    const std::string b =
        skippedData ? a : PathTools::GetParentPath(folder) + "/" + mInstrumentName + "/resources";
    CSingleton<CLog>::Instance()->Log("init", CLog::kNotice,
                                      "[BuildUI Slot] Quodeck : instrument_resources_path : ", b);
    resources.AddNewResourcesPath(b);
    resources.AddNewResourcesPath(a);
}

void UIBuilder::BuildSharedComponents(const XmlTools::Node* root)
{
    // Owners and the plain pointers that mirror them are cleared together, before looking for the
    // section. A layout without one of these objects thus leaves null behind, which AddComponent
    // and AttachMessageManager test for.
    mSharedObjects.mParamTooltipManager.reset();
    mSharedObjects.mTextTooltips = nullptr;
    mSharedObjects.mTextTooltipManager.reset();
    mSharedObjects.mTooltipWindow.reset();
    mSharedObjects.mMessageManagerView = nullptr;
    mSharedObjects.mMessageManager.reset();
    mSharedObjects.mColorSelector.reset();
    mShared.mParamTooltipManager = nullptr;
    mShared.mTextTooltipManager = nullptr;
    mShared.mMessageManager = nullptr;
    mSharedObjects.mMessageManagerParent.clear();

    const XmlTools::Node* shared = root->first_node("sharedcomponents");
    if (shared == nullptr)
        return;
    for (const XmlTools::Node* child = shared->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = NameOf(child);
        if (mShared.mRecordUsedComponents)
            mShared.mUsedComponents.insert(name);
        // Only raises a flag in mShared; no object is created for it here.
        if (name == "debugtoolbar")
        {
            mShared.mDebugToolbar = true;
        }
        else if (name == "predef-xml-file")
        {
            ReadPredefinedStylesFile(*this, child);
        }
        else if (name == "predefined-style")
        {
            BuildPredefinedStyle(child);
        }
        else if (name == "dialog_midi_assign")
        {
        }
        else if (mElements != nullptr && mElements->Hooks().mBuildSharedComponent != nullptr &&
                 mElements->Hooks().mBuildSharedComponent(*this, child, name, mSharedObjects))
        {
        }
        else if (!CreateCustomSharedComponent(child))
        {
            // Reached when the fixed names, the element table's hook and
            // CreateCustomSharedComponent have all declined the name. dialog_midi_assign has an
            // empty branch of its own, so it is accepted and builds nothing.
            throw CException("sharedcomponent - Node not existing " + name, __FILE__, __LINE__);
        }
    }
}

void UIBuilder::AttachMessageManager()
{
    if (mSharedObjects.mMessageManagerView == nullptr)
        return;
    // Without a parent name the view is not added to any component here, but it still gets its
    // closing update. A parent that is named and not found ends the build.
    if (!mSharedObjects.mMessageManagerParent.empty())
    {
        SmartComponent* parent = FindComponent(mSharedObjects.mMessageManagerParent);
        if (parent == nullptr)
            throw CException("Couldn't find component " + mSharedObjects.mMessageManagerParent + " (parent of messagemanager)",
                             __FILE__, __LINE__);
        parent->addAndMakeVisible(mSharedObjects.mMessageManagerView);
    }
    mSharedObjects.mMessageManagerView->UpdateAfterChildrenLoading();
}

// A component or action that fails its pass ends the build there, as any failure after the
// tree does: the build then answers false and the editor shows its error.
void UIBuilder::RunAfterBuildPasses()
{
    {
        CTiming initTiming("InitAfterAllGUILoaded", 2, true);
        // Each loop finishes before the next begins: components first, then actions, then the
        // second pass over the components, which can thus count on the first two being complete. A
        // callback must not erase its own table entry, because the loop still stands on it.
        for (auto& [name, component] : mShared.mComponents)
            if (component != nullptr)
                component->InitAfterAllGUILoaded(mRootComponent);
        for (auto& [name, action] : mShared.mActions)
            if (action != nullptr)
                action->onAllGUILoaded();
    }
    CTiming asyncTiming("InitAsynchronouslyAtTheEnd (not asynchronous for now)", 2, true);
    for (auto& [name, component] : mShared.mComponents)
        if (component != nullptr)
            component->InitAsynchronouslyAtTheEnd();
}

void UIBuilder::LogLoadingTimes()
{
    CLog& log = *CSingleton<CLog>::Instance();
    int64_t total = 0;
    // The loop over the two addresses works only while both maps have the same type, since one
    // pointer type is deduced for the list.
    for (const auto* times : {&mComponentLoadingTimes, &mActionLoadingTimes})
        for (const auto& [name, micros] : *times)
        {
            // The maps hold microseconds and the division drops the rest. The total is summed
            // before dividing, so two names of 600 each are logged as 0 ms while the total says 1
            // ms.
            log.Log("timing", CLog::kInfo, "[", name, "] BuildUI Loading time : ", micros / 1000, " ms.");
            total += micros;
        }
    log.Log("timing", CLog::kInfo, "[CONSTANTS] BuildUI Loading time : ", mConstantsLoadingTime / 1000, " ms.");
    log.Log("timing", CLog::kInfo, "[COMPONENTS+ACTIONS] BuildUI Loading time : ", total / 1000, " ms.");
    log.Log("timing", CLog::kNotice, "[IMAGES] BuildUI Loading time : ",
            KelvoraImageManager::Instance()->GetTotalLoadingTime(), " ms.");
    log.Log("timing", CLog::kNotice, "[XML] Parse file OK. (", mShared.mComponents.size(), " Components)");
}

void UIBuilder::WriteUsedComponents() const
{
    // The result lies beside the layout: gui/main.xml gives gui/usedcomponents_main.csv, and a
    // bare main.xml gives ./usedcomponents_main.csv. Only the last extension is dropped, so
    // a.b.xml keeps a.b.
    const size_t slash = mXmlFilePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : mXmlFilePath.substr(0, slash);
    std::string base = slash == std::string::npos ? mXmlFilePath : mXmlFilePath.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.erase(dot);
    const std::string path = folder + "/usedcomponents_" + base + ".csv";
    CSingleton<CLog>::Instance()->Log("description", CLog::kNotice, "Record all used components on file ", path);
    std::string contents;
    for (const std::string& name : mShared.mUsedComponents)
        contents += name + ",";
    WriteFileAtomically(path, contents);
}
} // namespace JuceKelvoraLib::DeclarativeUI
