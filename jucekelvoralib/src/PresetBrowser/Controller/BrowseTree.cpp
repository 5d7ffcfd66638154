// The browse tree that the hardware keyboards and the toolbar walk without the mouse: its
// construction from the filter categories and the library modes, and the walk through it.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
enum ENodeKind : int32_t
{
    kInstrumentsNode = 0,
    kTypesNode = 1,
    kTypeNode = 2,
    kBanksNode = 3,
    kLeafNode = 4,
    kLibraryNode = 5,
    kMyPresetsNode = 6,
    kRecentNode = 7,
    kLikedNode = 8,
};

BrowseNode MakeNode(const std::string& name, SmartFilledController* filter, int32_t kind, IBrowseNodeView* view)
{
    BrowseNode node;
    node.name = name;
    node.filter = filter;
    node.kind = kind;
    node.view = view;
    return node;
}

void AddLeaves(BrowseNode& node, const std::vector<std::string>& names)
{
    node.children.reserve(names.size());
    for (const std::string& name : names)
        node.children.push_back(MakeNode(name, nullptr, kLeafNode, nullptr));
}

// Parents are linked once every children vector has its final size, so that no growth
// moves a node that a pointer names.
void LinkParents(BrowseNode& node)
{
    for (BrowseNode& child : node.children)
    {
        child.parent = &node;
        LinkParents(child);
    }
}
} // namespace

std::vector<std::string> PresetBrowserController::FindSubtypeList(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& subtypes, const std::string& type)
{
    for (const auto& [name, list] : subtypes)
        if (name == type)
            return list;
    return {};
}

void PresetBrowserController::RebuildBrowseTree()
{
    // The nodes a walk points at go away with the rebuild: the walk ends.
    mCurrentBrowseNode = nullptr;
    mBrowseTreeRoot.children.clear();
    mBrowseTreeRoot.children.reserve(20);
    const auto viewOf = [this](const std::string& name) {
        return mBrowserView != nullptr ? mBrowserView->FindBrowseNodeView(name) : nullptr;
    };
    if (mVariationsController.mEnabled)
    {
        BrowseNode node = MakeNode("Instruments", &mVariationsController, kInstrumentsNode, viewOf("Instruments"));
        AddLeaves(node, mVariationsController.GetValueNames());
        mBrowseTreeRoot.children.push_back(std::move(node));
    }
    if (mTypesController.mEnabled)
    {
        IBrowseNodeView* view = viewOf("Types");
        BrowseNode node = MakeNode("Types", &mTypesController, kTypesNode, view);
        for (const std::string& type : mTypesController.GetValueNames())
        {
            BrowseNode typeNode = MakeNode(type, &mSubtypesController, kTypeNode, view);
            AddLeaves(typeNode, FindSubtypeList(mSubtypesController.mSubtypesByType, type));
            node.children.push_back(std::move(typeNode));
        }
        mBrowseTreeRoot.children.push_back(std::move(node));
    }
    BrowseNode library = MakeNode("My Library", nullptr, kLibraryNode, nullptr);
    for (const auto& [name, kind] : {std::pair<const char*, int32_t>{"Recently Played", kRecentNode},
                                     {"Liked Sounds", kLikedNode},
                                     {"My Presets", kMyPresetsNode}})
        library.children.push_back(MakeNode(name, nullptr, kind, viewOf(name)));
    mBrowseTreeRoot.children.push_back(std::move(library));
    if (mBanksController.mEnabled)
    {
        BrowseNode node = MakeNode("My Banks", &mBanksController, kBanksNode, viewOf("My Banks"));
        AddLeaves(node, mBanksController.GetValueNames());
        mBrowseTreeRoot.children.push_back(std::move(node));
    }
    for (BrowseNode& child : mBrowseTreeRoot.children)
        child.currentIndex = 0;
    mBrowseTreeRoot.parent = nullptr;
    LinkParents(mBrowseTreeRoot);
}

void PresetBrowserController::HighlightBrowseNode()
{
    if (mCurrentBrowseNode == nullptr)
        return;
    BrowseNode& node = *mCurrentBrowseNode;
    if (node.filter != nullptr)
        node.filter->SetHighlightedIndex(node.currentIndex);
    for (size_t i = 0; i < node.children.size(); ++i)
        if (node.children[i].view != nullptr)
            node.children[i].view->Highlight(static_cast<int32_t>(i) == node.currentIndex);
}

void PresetBrowserController::StepBrowseNode(int32_t step)
{
    if (mCurrentBrowseNode == nullptr)
    {
        mCurrentBrowseNode = &mBrowseTreeRoot;
        const auto types = std::find_if(mBrowseTreeRoot.children.begin(), mBrowseTreeRoot.children.end(),
                                        [](const BrowseNode& child) { return child.kind == kTypesNode; });
        if (types != mBrowseTreeRoot.children.end())
        {
            mBrowseTreeRoot.currentIndex = static_cast<int32_t>(types - mBrowseTreeRoot.children.begin());
            EnterBrowseNode();
        }
        else
            LeaveBrowseNode();
        return;
    }
    BrowseNode& node = *mCurrentBrowseNode;
    if (!node.children.empty())
    {
        const int32_t current = node.currentIndex;
        const int32_t count = static_cast<int32_t>(node.children.size());
        const int32_t next = count < 2 ? current : std::clamp(current + step, 0, count - 1);
        if (step >= 0 || current != 0)
        {
            node.currentIndex = next;
            HighlightBrowseNode();
            return;
        }
        if (node.kind == kTypesNode)
            mCurrentBrowseNode = nullptr;
        else
            LeaveBrowseNode();
        return;
    }
    LeaveBrowseNode();
}

void PresetBrowserController::EnterBrowseNode()
{
    if (mCurrentBrowseNode == nullptr)
        return;
    BrowseNode& node = *mCurrentBrowseNode;
    if (node.children.empty())
        return;
    if (&node == &mBrowseTreeRoot && mBrowserView != nullptr && !mBrowserView->IsLibraryPanelOpen())
        mBrowserView->OpenLibraryPanels();
    const int32_t index =
        node.currentIndex >= 0 && static_cast<size_t>(node.currentIndex) < node.children.size() ? node.currentIndex : 0;
    BrowseNode& child = node.children[static_cast<size_t>(index)];
    if (node.filter != nullptr)
    {
        ResetFilters(false);
        node.filter->mSelectedValues = {child.name};
        node.filter->UpdateComponent();
        OnFilterChanged(node.filter);
        UpdateResultList();
    }
    if (child.view != nullptr)
    {
        if (!child.view->IsSwitchedOn())
            child.view->Click();
    }
    else if (child.kind == kLikedNode)
        ShowLikedSounds();
    else if (child.kind == kRecentNode)
        ShowRecentlyPlayed();
    else if (child.kind == kMyPresetsNode)
    {
        ResetFilters(false);
        mList.mFavoritesOnly = false;
        mList.mRecentOnly = false;
        ShowMyPresets();
    }
    // The calls above may rebuild the tree, which ends the walk.
    if (mCurrentBrowseNode != &node)
        return;
    mCurrentBrowseNode = &child;
    if (!child.children.empty())
    {
        child.currentIndex = 0;
        HighlightBrowseNode();
        return;
    }
    StepSelection(0);
    if (mBrowserView != nullptr)
        mBrowserView->CloseFilterPanel();
}

void PresetBrowserController::LeaveBrowseNode()
{
    mList.mRecentOnly = false;
    if (mList.mUserPresetsOnly)
    {
        mList.mUserPresetsOnly = false;
        if (mBrowserView != nullptr)
            mBrowserView->ClearHeaderSelections(0);
    }
    mList.mFavoritesOnly = false;
    ResetFilters(true);
    if (mCurrentBrowseNode != nullptr)
    {
        BrowseNode* parent = mCurrentBrowseNode->parent;
        mCurrentBrowseNode = parent;
        if (parent != nullptr && parent != &mBrowseTreeRoot)
        {
            if (parent->parent != nullptr && parent->parent->filter != nullptr)
            {
                mCurrentBrowseNode = parent->parent;
                EnterBrowseNode();
            }
            return;
        }
    }
    mCurrentBrowseNode = &mBrowseTreeRoot;
    mBrowseTreeRoot.currentIndex = -1;
    HighlightBrowseNode();
    mBrowseTreeRoot.currentIndex = 0;
    EnterBrowseNode();
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::GetBrowseNodeDisplay()
{
    SBrowseDisplay display;
    if (mCurrentBrowseNode == nullptr)
        return display;
    const BrowseNode& node = *mCurrentBrowseNode;
    display.group = node.name;
    if (node.currentIndex >= 0 && static_cast<size_t>(node.currentIndex) < node.children.size())
        display.item = node.children[static_cast<size_t>(node.currentIndex)].name;
    return display;
}
} // namespace JuceKelvoraLib
