// The browse tree that the hardware keyboards and the toolbar walk without the mouse: its
// construction from the filter categories and the library modes, and the walk through it.

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
// Kept in BrowseNode::kind as a plain number. The walk itself tests four of them: the types node,
// as the place to start and end, and the recent, liked and own presets, which are opened by kind
// when they have no view.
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

// The filter given to a node receives the choice among its children, not the choice of the node
// itself. The view is the node's own control, which is clicked when the node is entered. The
// parent is left to LinkParents.
BrowseNode MakeNode(const std::string& name, SmartFilledController* filter, int32_t kind, IBrowseNodeView* view)
{
    BrowseNode node;
    node.name = name;
    node.filter = filter;
    node.kind = kind;
    node.view = view;
    return node;
}

// Leaves need no filter of their own: the name of a leaf is written to its parent's filter.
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

void PresetBrowserController::RebuildBrowseTree()
{
    // The nodes a walk points at go away with the rebuild: the walk ends.
    mWalk.mCurrentBrowseNode = nullptr;
    mWalk.mBrowseTreeRoot.children.clear();
    mWalk.mBrowseTreeRoot.children.reserve(20);
    // Without an attached browser view the tree is still built, with null views. Names and filters
    // work as before, and library nodes are then opened by their kind.
    const auto viewOf = [this](const std::string& name) {
        return mViews.mBrowserView != nullptr ? mViews.mBrowserView->FindBrowseNodeView(name) : nullptr;
    };
    if (mCategories.mVariationsController.mEnabled)
    {
        BrowseNode node = MakeNode("Instruments", &mCategories.mVariationsController, kInstrumentsNode, viewOf("Instruments"));
        AddLeaves(node, mCategories.mVariationsController.GetValueNames());
        mWalk.mBrowseTreeRoot.children.push_back(std::move(node));
    }
    if (mCategories.mTypesController.mEnabled)
    {
        IBrowseNodeView* view = viewOf("Types");
        BrowseNode node = MakeNode("Types", &mCategories.mTypesController, kTypesNode, view);
        for (const std::string& type : mCategories.mTypesController.GetValueNames())
        {
            // The subtypes controller sits on each type node because its children are subtypes.
            // Choosing a type thus writes to the types filter of the node above, and choosing a
            // leaf below writes to the subtypes filter.
            BrowseNode typeNode = MakeNode(type, &mCategories.mSubtypesController, kTypeNode, view);
            AddLeaves(typeNode, FilterCategories::FindSubtypeList(mCategories.mSubtypesController.mSubtypesByType, type));
            node.children.push_back(std::move(typeNode));
        }
        mWalk.mBrowseTreeRoot.children.push_back(std::move(node));
    }
    // The library is added whatever categories are enabled, so the root has at least this child.
    // It has no filter, since its children are modes of the list and not filter values.
    BrowseNode library = MakeNode("My Library", nullptr, kLibraryNode, nullptr);
    for (const auto& [name, kind] : {std::pair<const char*, int32_t>{"Recently Played", kRecentNode},
                                     {"Liked Sounds", kLikedNode},
                                     {"My Presets", kMyPresetsNode}})
        library.children.push_back(MakeNode(name, nullptr, kind, viewOf(name)));
    mWalk.mBrowseTreeRoot.children.push_back(std::move(library));
    if (mCategories.mBanksController.mEnabled)
    {
        BrowseNode node = MakeNode("My Banks", &mCategories.mBanksController, kBanksNode, viewOf("My Banks"));
        AddLeaves(node, mCategories.mBanksController.GetValueNames());
        mWalk.mBrowseTreeRoot.children.push_back(std::move(node));
    }
    for (BrowseNode& child : mWalk.mBrowseTreeRoot.children)
        child.currentIndex = 0;
    // The root's null parent is what ends the climb in LeaveBrowseNode. Linking has to stay after
    // the last push_back, as a child moved later would leave its own children pointing at its old
    // address.
    mWalk.mBrowseTreeRoot.parent = nullptr;
    LinkParents(mWalk.mBrowseTreeRoot);
}

void PresetBrowserController::HighlightBrowseNode()
{
    if (mWalk.mCurrentBrowseNode == nullptr)
        return;
    BrowseNode& node = *mWalk.mCurrentBrowseNode;
    // The index is passed on as it stands, even -1.
    if (node.filter != nullptr)
        node.filter->SetHighlightedIndex(node.currentIndex);
    // Each child's view is told, so the former highlight goes out as the new one lights up. An
    // index of -1 matches no child and puts them all out.
    for (size_t i = 0; i < node.children.size(); ++i)
        if (node.children[i].view != nullptr)
            node.children[i].view->Highlight(static_cast<int32_t>(i) == node.currentIndex);
}

void PresetBrowserController::StepBrowseNode(int32_t step)
{
    // The first step only starts the walk and its size is ignored. It opens the types when they
    // are in the tree, otherwise the root's first child by way of LeaveBrowseNode.
    if (mWalk.mCurrentBrowseNode == nullptr)
    {
        BrowseNode& root = mWalk.mBrowseTreeRoot;
        mWalk.mCurrentBrowseNode = &root;
        const auto types = std::find_if(root.children.begin(), root.children.end(),
                                        [](const BrowseNode& child) { return child.kind == kTypesNode; });
        if (types != root.children.end())
        {
            root.currentIndex = static_cast<int32_t>(types - root.children.begin());
            EnterBrowseNode();
        }
        else
            LeaveBrowseNode();
        return;
    }
    BrowseNode& node = *mWalk.mCurrentBrowseNode;
    if (!node.children.empty())
    {
        const int32_t current = node.currentIndex;
        const int32_t count = static_cast<int32_t>(node.children.size());
        // Steps stop at the ends instead of wrapping: with 5 children, 3 plus 4 gives 4, and 3
        // minus 5 gives 0. A single child keeps its index.
        const int32_t next = count < 2 ? current : std::clamp(current + step, 0, count - 1);
        // Stepping back while already on the first child goes on below and leaves the node.
        if (step >= 0 || current != 0)
        {
            node.currentIndex = next;
            HighlightBrowseNode();
            return;
        }
        // Stepping back out of the types ends the walk without resetting the filters; the next
        // step starts it anew.
        if (node.kind == kTypesNode)
            mWalk.mCurrentBrowseNode = nullptr;
        else
            LeaveBrowseNode();
        return;
    }
    // A leaf has no children to step through, so a step in either direction leaves it.
    LeaveBrowseNode();
}

void PresetBrowserController::EnterBrowseNode()
{
    if (mWalk.mCurrentBrowseNode == nullptr)
        return;
    BrowseNode& node = *mWalk.mCurrentBrowseNode;
    if (node.children.empty())
        return;
    IBrowserView* view = mViews.mBrowserView;
    // A walk that starts from the root may find the library closed, so its panels are opened
    // before a child is chosen.
    if (&node == &mWalk.mBrowseTreeRoot && view != nullptr && !view->IsLibraryPanelOpen())
        view->OpenLibraryPanels();
    // An index of -1, or one the children no longer reach, falls back to the first child.
    const int32_t index =
        node.currentIndex >= 0 && static_cast<size_t>(node.currentIndex) < node.children.size() ? node.currentIndex : 0;
    BrowseNode& child = node.children[static_cast<size_t>(index)];
    if (node.filter != nullptr)
    {
        // The old filters go first, so that the child's name becomes the choice and does not add
        // to earlier ones. The panel is then updated, the change is reported, and the active
        // filters are refreshed last, since they read the panel's selection.
        ResetFilters(false);
        node.filter->mSelectedValues = {child.name};
        node.filter->UpdateComponent();
        OnFilterChanged(node.filter);
        UpdateResultList();
    }
    if (child.view != nullptr)
    {
        // A control that is already on is left alone, so entering its node again sends no second
        // click.
        if (!child.view->IsSwitchedOn())
            child.view->Click();
    }
    else if (child.kind == kLikedNode)
        ShowLikedSounds();
    else if (child.kind == kRecentNode)
        ShowRecentlyPlayed();
    else if (child.kind == kMyPresetsNode)
    {
        // The other list modes are switched off by hand here, before the user's own presets are
        // shown.
        ResetFilters(false);
        mList.mFavoritesOnly = false;
        mList.mRecentOnly = false;
        ShowMyPresets();
    }
    // The calls above may rebuild the tree, which ends the walk.
    if (mWalk.mCurrentBrowseNode != &node)
        return;
    // The child is touched again only after the check above, because a rebuild would have
    // destroyed it.
    mWalk.mCurrentBrowseNode = &child;
    // An inner node shows its first child highlighted and waits for the next step or entry.
    if (!child.children.empty())
    {
        child.currentIndex = 0;
        HighlightBrowseNode();
        return;
    }
    // A leaf ends the descent: the selection is refreshed without moving and the filter panel
    // closes.
    StepSelection(0);
    if (mViews.mBrowserView != nullptr)
        mViews.mBrowserView->CloseFilterPanel();
}

void PresetBrowserController::LeaveBrowseNode()
{
    // The list modes are cleared before the filters are reset, so the reset already finds the
    // plain list. The header goes back to the sound designer column if it had been showing the
    // user's presets.
    mList.mRecentOnly = false;
    if (mList.mUserPresetsOnly)
    {
        mList.mUserPresetsOnly = false;
        if (mViews.mBrowserView != nullptr)
            mViews.mBrowserView->ClearHeaderSelections(0);
    }
    mList.mFavoritesOnly = false;
    ResetFilters(true);
    if (mWalk.mCurrentBrowseNode != nullptr)
    {
        BrowseNode* parent = mWalk.mCurrentBrowseNode->parent;
        mWalk.mCurrentBrowseNode = parent;
        if (parent != nullptr && parent != &mWalk.mBrowseTreeRoot)
        {
            // The reset above also dropped the choice of the level above. Leaving a subtype
            // therefore goes up to the types node and enters it again, which restores the type by
            // its kept index. Directly below the root there is no such filter, and the walk stays
            // on the parent.
            if (parent->parent != nullptr && parent->parent->filter != nullptr)
            {
                mWalk.mCurrentBrowseNode = parent->parent;
                EnterBrowseNode();
            }
            return;
        }
    }
    mWalk.mCurrentBrowseNode = &mWalk.mBrowseTreeRoot;
    // An index of -1 puts out the highlight of all the root's children; 0 then enters the first of
    // them.
    mWalk.mBrowseTreeRoot.currentIndex = -1;
    HighlightBrowseNode();
    mWalk.mBrowseTreeRoot.currentIndex = 0;
    EnterBrowseNode();
}

PresetBrowserController::SBrowseDisplay PresetBrowserController::GetBrowseNodeDisplay()
{
    SBrowseDisplay display;
    // Both names stay empty while no walk is under way. On a leaf only the group is filled, with
    // the leaf's own name, as it has no children.
    if (mWalk.mCurrentBrowseNode == nullptr)
        return display;
    const BrowseNode& node = *mWalk.mCurrentBrowseNode;
    display.group = node.name;
    if (node.currentIndex >= 0 && static_cast<size_t>(node.currentIndex) < node.children.size())
        display.item = node.children[static_cast<size_t>(node.currentIndex)].name;
    return display;
}
} // namespace JuceKelvoraLib
