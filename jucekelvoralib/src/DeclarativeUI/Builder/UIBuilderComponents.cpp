// The component tree: one component per element, attached to its parent and named in the
// build's table, and the layout files an element includes in place.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ElementTable.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutFileCache.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Timing.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <string_view>

namespace JuceKelvoraLib::DeclarativeUI
{
using LayoutXml::NameOf;

namespace
{
// Children that their widget reads itself.
bool IsReservedChild(const std::string& name)
{
    // Matched exactly, letter case included. BuildComponentNode leaves these elements without a
    // word; a name that is not in the list goes on to CreateWidget and must have a title.
    static constexpr std::string_view kReserved[] = {"graphics",       "multiple_params", "input-submenu",
                                                     "output-submenu", "submenu",         LayoutXml::kSignalsChild,
                                                     "point"};
    return std::any_of(std::begin(kReserved), std::end(kReserved), [&](std::string_view each) { return name == each; });
}

// Included files a part slot does not build: in their place an empty component.
bool IsPlaceholderFileInPartSlot(const std::string& file)
{
    // Compares the filename attribute with its constants resolved, not the path found on disk, so
    // another spelling of the same path does not match.
    return file == "gui_xml/gui-tuto-instrument-view-generated.xml" || file == "gui_xml/gui-macro-generated.xml";
}

// Included files whose actions a part slot does not build.
bool IsFileWithoutActionsInPartSlot(const std::string& file)
{
    // Matched like the placeholder files above, by the attribute's text. Only the actions of these
    // files are left out; their constants, styles and components are still built.
    static const char* const kFiles[] = {
        "gui_xml/gui-preset-info-generated.xml",          "gui_xml/gui-side-panel-generated.xml",
        "gui_xml/gui-about-generated.xml",                "gui_xml/gui-intro-tutorial-generated.xml",
        "gui_xml/gui-tuto-generated.xml",                 "gui_xml/gui-preset-save-generated.xml",
        "gui_xml/gui-preset-browser-generated.xml",       "gui_xml/gui-preset-browser-common-generated.xml",
        "gui_xml/gui-preset-browser-with-info-generated.xml", "gui_xml/gui-toolbar-generated.xml",
        "gui_xml/gui-bottom-toolbar-generated.xml",       "gui_xml/gui-preset-browser-common-overriden.xml",
        "gui_xml/gui-preset-browser-with-info-overriden.xml", "gui_xml/gui-preset-info-overriden.xml"};
    return std::any_of(std::begin(kFiles), std::end(kFiles), [&](const char* each) { return file == each; });
}

// The value itself has no use here; BuildComponentNode takes the difference of two calls.
int64_t NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A name met for the first time starts at 0, and elements of the same name add up in one entry.
// The sum is a 32-bit count of microseconds, which has room for about 35 minutes.
void AddTime(std::map<std::string, int32_t>& times, const std::string& name, int64_t micros)
{
    times[name] += static_cast<int32_t>(micros);
}

// Works byte by byte. The lambda takes an unsigned char because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string Lowered(const std::string& text)
{
    std::string lowered = text;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The letter case of a found file, checked below the resource folder that holds it: an
// exact entry wins, else the first that differs in case only names the fault.
void CheckLetterCase(const std::string& folder, const std::string& relative)
{
    std::filesystem::path current(folder);
    // Goes down one path part at a time, so current names a folder already found. For
    // gui_xml/Main.xml on a case-sensitive disk holding gui_xml/main.xml, the first part is found,
    // the second is not, and the listing of gui_xml yields main.xml as the expected name.
    for (const std::filesystem::path& part : std::filesystem::path(relative))
    {
        const std::string name = part.string();
        // With an error code the calls report trouble instead of throwing. A folder that cannot be
        // opened gives an empty listing and so ends in the "doesn't exist" error below.
        std::error_code error;
        if (std::filesystem::exists(current / part, error))
        {
            current /= part;
            continue;
        }
        std::string entryName;
        for (const auto& entry : std::filesystem::directory_iterator(current, error))
            if (Lowered(entry.path().filename().string()) == Lowered(name))
            {
                entryName = entry.path().filename().string();
                break;
            }
        // Joined without a separator, so folder has to end in one.
        const std::string path = folder + relative;
        if (entryName.empty())
            throw CException("Internal error: path doesn't exist: " + path, __FILE__, __LINE__);
        const std::string text = "Path " + path + " doesn't have the right case: expected " + entryName;
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ BuildXMLFileComponentNode ] ", text);
        throw CException(text, __FILE__, __LINE__);
    }
}
} // namespace

// Recurses together with BuildComponentNode, which calls back here for the children of the
// component it made. The answer is true whenever it returns; failures below come out as
// exceptions.
bool UIBuilder::BuildComponentsNode(const XmlTools::Node* element, SmartComponent* parent, int depth)
{
    UIBuilderUtils::ForEachChild(
        element, mShared,
        [&](const XmlTools::Node* child) {
            const std::string name = NameOf(child);
            if (name == "params")
                return;
            // A nested components element is only a grouping: its children get the same parent and
            // the same depth as if they stood outside it.
            if (name == "components")
                BuildComponentsNode(child, parent, depth);
            else
                BuildComponentNode(child, parent, depth);
        },
        UIBuilderUtils::kSetNumericConstants | UIBuilderUtils::kTimeTitledLoops);
    return true;
}

// The component is attached, given its attributes and entered in the table before its children are
// built, so they meet a parent that is already set up. UpdateAfterChildrenLoading comes last, when
// the whole subtree exists.
void UIBuilder::BuildComponentNode(const XmlTools::Node* element, SmartComponent* parent, int depth)
{
    const std::string elementName = NameOf(element);
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(elementName);
    if (IsReservedChild(elementName))
        return;
    if (elementName == "xmlfile_component")
    {
        BuildXMLFileComponentNode(parent, depth, element);
        return;
    }

    // Creation and the closing update are timed, the children are not, as they count under their
    // own names. With 3 ms to create, 10 ms for children and 1 ms to finish, this element's name
    // gains 4 ms.
    const int64_t start = NowMicros();
    const XmlTools::Attribute* title = LayoutXml::Own(element, "title");
    if (title == nullptr)
        throw CException(elementName + ": Attribute (title) required not defined. Parent: " +
                             parent->getName().toStdString(),
                         __FILE__, __LINE__);
    const std::string componentName = ResolveConstant(LayoutXml::ValueOf(title), mShared.mStringConstants);

    // CreateWidget receives this flag and may change it; when it comes back false, the children of
    // the element are not visited here.
    bool buildChildren = true;
    SmartComponent* component = CreateWidget(element, elementName, componentName, buildChildren);
    // The message is indented by four spaces per level: at depth 2 it has eight spaces, then (2).
    if (component == nullptr)
        throw CException("[XML] " + std::string(static_cast<size_t>(depth) * 4, ' ') + "(" + std::to_string(depth) +
                             ") Node not existing " + elementName + " title = " + componentName,
                         __FILE__, __LINE__);
    AddComponent(parent, component, element);
    AddTime(mComponentLoadingTimes, elementName, NowMicros() - start);

    if (buildChildren && !BuildComponentsNode(element, component, depth + 1))
        throw CException("[XML] Error to build children of node " + elementName + " title = " + componentName,
                         __FILE__, __LINE__);
    const int64_t afterChildren = NowMicros();
    component->UpdateAfterChildrenLoading();
    AddTime(mComponentLoadingTimes, elementName, NowMicros() - afterChildren);
}

// Takes over the component on entry. It is added to the parent before its attributes are read, so
// they are applied to a component that already has its place in the tree. If that fails, deleting
// it also takes it out of the parent, as the JUCE destructor does.
void UIBuilder::AddComponent(SmartComponent* parent, SmartComponent* component, const XmlTools::Node* element)
{
    // Until its parent owns it the component is this call's: a failing attribute must not
    // leave it behind as an unowned child.
    std::unique_ptr<SmartComponent> pending(component);
    parent->addAndMakeVisible(component, -1);
    component->AttachToOpenGLRenderState();
    ResetPlaceholders();
    SmartComponent::GetSmartComponentAttribute(element, *component, mShared);
    // A parameter's control shows its text through the parameter's tooltip: two managers
    // would take turns at the one line.
    const bool paramTooltip =
        mShared.mParamTooltipManager != nullptr && mShared.mParamTooltipManager->ServesControl(component);
    // Has to come after the attributes, which supply the tooltip text.
    if (mSharedObjects.mTextTooltips != nullptr && !component->GetTooltipText().empty() && !paramTooltip)
        mSharedObjects.mTextTooltips->RegisterText(component);
    // From here on the parent answers for the component. The duplicate check below may still
    // throw, and the component then stays with its parent instead of being deleted here.
    parent->AddChildWithRelativeBounds(pending.release());

    const std::string name = component->getName().toStdString();
    // One table serves the whole build, included files too, so a name may occur once across all of
    // them. Connections and look-ups rely on that.
    if (mShared.mComponents.count(name) != 0)
        throw CException("Component " + name + " already found.", __FILE__, __LINE__);
    // The table keeps a plain pointer and owns nothing; the component lives as long as its parent
    // keeps it.
    mShared.mComponents[name] = parent->FindChild(name, false);
}

// Builds another layout file as if its contents stood where the element is: same parent, same
// depth and the same shared tables. Its constants and styles are read before its components, and
// its actions after them.
void UIBuilder::BuildXMLFileComponentNode(SmartComponent* parent, int depth, const XmlTools::Node* element)
{
    const XmlTools::Attribute* title = LayoutXml::Own(element, "title");
    XmlTools::RequireAttribute(title, __FILE__, __LINE__, "title", "");
    const std::string name = ResolveConstant(LayoutXml::ValueOf(title), mShared.mStringConstants);
    // Any child node counts, text included, because the contents come from the named file alone.
    if (element->first_node() != nullptr)
        throw CException("XML File component " + name + " Should not have children", __FILE__, __LINE__);
    CTiming timing("XML File component " + name, 2, true);

    const std::string file =
        UIBuilderUtils::GetStringAttribute("filename", element, nullptr, mShared.mStringConstants, "");
    const bool partSlot = mShared.mSlotIndex != 0;
    if (partSlot && IsPlaceholderFileInPartSlot(file))
    {
        // Leaves before the file is searched for, so the file need not exist in a part slot. The
        // empty component goes into the parent but not into mComponents, so a look-up in that
        // table does not find it.
        parent->AddChildWithRelativeBounds(new SmartComponent(name));
        return;
    }

    const std::string path = FindIncludedFile(file);
    // Cuts the attribute's text off the end of the path to get the resource folder:
    // /res/gui_xml/a.xml has 18 characters and gui_xml/a.xml has 13, which leaves /res/ with its
    // slash. This needs a path that ends in exactly that text.
    if (!path.empty() && KelvoraImageManager::Instance()->IsCaseCheckEnabled())
        CheckLetterCase(path.substr(0, path.size() - file.size()), file);
    CSingleton<CLog>::Instance()->Log("gui", CLog::kInfo, "Read xmlfilecomponent ", path);
    if (path.empty())
    {
        std::string tried = mShared.mResourcesPath;
        if (!tried.empty() && tried.back() != '/')
            tried += '/';
        throw CException("File \"" + file + "\" not found. Absolute path : " + tried + file, __FILE__, __LINE__);
    }
    // Stays until the return, so includes nested in this file are built with its entry in place.
    const LayoutIncludeChain::Entry reading(mIncludes, path);

    XmlTools::Document document;
    std::string text;
    XmlTools::Node* root = nullptr;
    try
    {
        root = LayoutFileCache::LoadRootNode(path, document, text);
    }
    catch (const CException&)
    {
        // A file that fails to load is treated like one without a root node, and the check below
        // then reports it with its path. Exceptions of other types pass through.
        root = nullptr;
    }
    XmlTools::RequireChildNode(root, __FILE__, __LINE__, "rootnode in file " + path, "");

    if (const XmlTools::Node* constants = root->first_node("constants"))
        BuildConstantsAndMacrosNode(constants, false);
    const XmlTools::Node* styles = root->first_node("predefined-styles");
    if (styles != nullptr)
        BuildPredefinedStylesNode(styles);

    // A file without a components list adds no component.
    if (const XmlTools::Node* components = root->first_node("components"))
    {
        // A single attribute on the components element is enough to get a holder, which takes the
        // title as its name, receives those attributes and becomes the parent of the contents.
        // Without attributes the contents go straight into the outer parent, and the title names
        // no component.
        if (components->first_attribute() != nullptr)
        {
            auto* holder = new SmartComponent(name);
            AddComponent(parent, holder, components);
            BuildComponentsNode(components, holder, depth);
            // The holder did not come through BuildComponentNode, so its closing update is made
            // here.
            holder->UpdateAfterChildrenLoading();
        }
        else
        {
            BuildComponentsNode(components, parent, depth);
        }
    }
    // The styles of an included file apply only inside it.
    if (styles != nullptr)
        CleanPredefinedStylesFromNode(styles);

    if (const XmlTools::Node* actions = root->first_node("actions"))
    {
        if (partSlot && IsFileWithoutActionsInPartSlot(file))
        {
            parent->AddChildWithRelativeBounds(new SmartComponent(name));
        }
        else
        {
            // These actions run while the outer tree is still being built: components that follow
            // the include in the outer file are not yet in mComponents.
            mLayouts.clear();
            UIBuilderUtils::ForEachChild(
                actions, mShared, [this](const XmlTools::Node* child) { BuildActionsNode(child); },
                UIBuilderUtils::kSetNumericConstants);
        }
    }
}

// The reference selects which of the two listener members is exchanged. The old listener leaves
// all table entries before the new one joins, and passing null only detaches. Components that
// enter the table later are not told here, so the call belongs after the build.
void UIBuilder::SetListenerOnComponents(ISmartComponentListener*& member, ISmartComponentListener* listener)
{
    // Without this test, setting the same listener again would remove and re-add it on all
    // components.
    if (member == listener)
        return;
    if (member != nullptr)
        for (auto& [name, component] : mShared.mComponents)
            if (component != nullptr)
                component->RemoveListener(member);
    member = listener;
    if (member != nullptr)
        for (auto& [name, component] : mShared.mComponents)
            if (component != nullptr)
                component->AddListener(member);
}

void UIBuilder::SetViewComponentListener(ISmartComponentListener* listener)
{
    SetListenerOnComponents(mViewListener, listener);
}

void UIBuilder::SetGlobalComponentListener(ISmartComponentListener* listener)
{
    SetListenerOnComponents(mGlobalListener, listener);
}

void UIBuilder::OpenAboutBox()
{
    const SElementHooks* hooks = mElements == nullptr ? nullptr : &mElements->Hooks();
    // The hook is handed whatever FindComponent gives, null included, and decides whether it is
    // the right panel. No element table, no hook and a refusal all end in the same log line.
    if (hooks == nullptr || hooks->mOpenIfAboutPanel == nullptr || !hooks->mOpenIfAboutPanel(FindComponent("AboutPanel")))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ OpenAboutBox ] ",
                                          "No component called AboutPanel");
}

void UIBuilder::FocusSearchBar()
{
    SmartComponent* searchBar = FindComponent("searchbar");
    if (searchBar == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ FocusSearchBar ] ",
                                          "No component called searchbar");
        return;
    }
    // A search bar that exists while no hook is set is left as it is, with no log line.
    if (mElements != nullptr && mElements->Hooks().mFocusIfSearchBar != nullptr)
        mElements->Hooks().mFocusIfSearchBar(searchBar);
}
} // namespace JuceKelvoraLib::DeclarativeUI
