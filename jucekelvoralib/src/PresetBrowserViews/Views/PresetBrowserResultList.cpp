/*
 * Turns clicks, keys and drags on the result rows into listener calls, signals and preset data. A
 * click either lands in the favourite square and flips that row's mark, or goes on to the generic
 * list. A row drag emits its start signals, hands out paths or presets through the drag-source
 * methods and closes in mouseUp. Dragged row numbers are also indices into the controller's
 * entries, which can change during a drag, so they are checked again when the data is asked for.
 * Create builds the list, and InitAfterAllGUILoaded must then find the search bar or it throws.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowserResultList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Model/PresetBrowserTexts.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kSearchBarName = "searchbar";
// The limit is 1048576, which a float holds exactly and which leaves room for the scaling in
// GetFavoriteX: at a scale of 2 the result is 2097152, well inside an int.
constexpr int kMaxFavoriteX = 1 << 20;

SResultListColumn ListColumn(float width, float inset)
{
    SResultListColumn column;
    column.mWidthFraction = width;
    column.mMarginFraction = inset;
    return column;
}
} // namespace

PresetBrowserResultList::PresetBrowserResultList(const std::string& name, const SResultListInfos& infos,
                                                 PresetBrowserController& controller)
    : ResultList(name, infos, *this), mController(controller), mStartDraggingPreset(*this, "StartDraggingPreset"),
      mStartDraggingPresetList(*this, "StartDraggingPresetList"), mPresetDropped(*this, "PresetDropped"),
      mOpenRecommendation(*this, "OpenRecommendation"), mEscapePressed(*this, "EscapePressed")
{
    // Nothing can be clicked or dragged until the panel brings the rows.
    mRows.emplace_back();
    SetDragEnabled(true);
    SetColumns({ListColumn(0.36f, 0.07f), ListColumn(0.3f, 0.02f), ListColumn(0.3f, 0.02f)});
    // The lambda captures this, so the slot can only be called while the list exists.
    RegisterSlot("OpenRecommendation", e_void_void, SlotOf<e_void_void>([this] {
                     GuardGui(*this, "OpenRecommendation", [&] { OpenRecommendation(); });
                 }));
}

PresetBrowserResultList::~PresetBrowserResultList() = default;

// The caller takes ownership of the returned list. The node must not be null, since its attributes
// are read directly.
PresetBrowserResultList* PresetBrowserResultList::Create(const XmlTools::Node* node, const std::string& name,
                                                         SShared& shared, IPresetManager& manager)
{
    const SResultListInfos infos = SResultListInfos::Read(node, shared);
    PresetBrowserController& controller = BrowserControllerOf(manager);
    // Held by a unique_ptr until the end, so that an exception while the attributes are read frees
    // the list.
    auto list = std::make_unique<PresetBrowserResultList>(name, infos, controller);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    // The -1 passed here is the value that GetFavoriteX takes to mean that no position was set.
    list->mFavoriteX =
        UIBuilderUtils::CheckAttributeRange<int>("favorite-x", node, style, -1, shared.mConstants, kMaxFavoriteX);
    list->repaint();
    return list.release();
}

// Without a set position the square sits flush right: a width of 600 and a row height of 20 give
// 580. A set position is in unscaled units, so 100 at a scale of 1.5 gives 150.
int PresetBrowserResultList::GetFavoriteX() const
{
    if (mFavoriteX == -1)
        return getWidth() - GetRowHeight();
    return static_cast<int>(static_cast<float>(mFavoriteX) * GetScale());
}

void PresetBrowserResultList::parentSizeChanged()
{
    GuardGui(*this, "parentSizeChanged", [this] { FollowViewportWidth(); });
}

void PresetBrowserResultList::parentHierarchyChanged()
{
    GuardGui(*this, "parentHierarchyChanged", [this] {
        ResultList::parentHierarchyChanged();
        FollowViewportWidth();
    });
}

void PresetBrowserResultList::FollowViewportWidth()
{
    // The width is taken over only when the list itself is the viewed component; inside another
    // component, or while the viewport has no width yet, it stays as it is.
    const juce::Viewport* viewport = GetContainingViewport();
    if (viewport == nullptr || viewport->getViewedComponent() != this || viewport->getWidth() <= 0)
        return;
    // A viewport 500 wide with a bar of 12 gives 488. The lower bound of 1 covers a viewport
    // narrower than its own bar.
    const int width = std::max(1, viewport->getWidth() - viewport->getScrollBarThickness());
    if (width != getWidth())
        setSize(width, getHeight());
}

void PresetBrowserResultList::OnRowsChanged()
{
    // The selection stays as row indices: the panel selects the current preset again.
    Refresh();
}

int PresetBrowserResultList::GetFeaturedX() const
{
    return getWidth() / 3;
}

// Example: in a list 600 wide the featured mark starts at 200. A column with mX 0, mWidth 216 and
// mTextX 42 is cut there, so its text gets 158 instead of 174. An unknown column gets 0.
int PresetBrowserResultList::GetColumnTextWidth(int column) const
{
    const std::vector<SResultListColumn>& columns = GetColumns();
    if (column < 0 || column >= static_cast<int>(columns.size()))
        return 0;
    // A text runs to its column's end, or stops where a mark's square starts inside the
    // column: the same for every row, so that a column's texts end at one edge.
    const SResultListColumn& info = columns[static_cast<size_t>(column)];
    int right = info.mX + info.mWidth;
    // A mark at or left of the text's start is ignored, and the leftmost of the remaining ones
    // wins because right shrinks as the loop goes on.
    for (const int mark : {GetFeaturedX(), GetFavoriteX()})
        if (mark > info.mTextX && mark < right)
            right = mark;
    return std::max(0, right - info.mTextX);
}

void PresetBrowserResultList::OnMouseClick(int kind)
{
    const int row = PendingClickRow();
    // A row without a name, such as the placeholder added by the constructor, swallows the click:
    // neither the favourite toggle nor the generic handling sees it.
    if (row < 0 || row >= static_cast<int>(mRows.size()) || mRows[static_cast<size_t>(row)].mName.empty())
        return;
    const int x = PendingClickX();
    const int x0 = GetFavoriteX();
    // Both edges are excluded: with x0 at 580 and a row height of 20, the columns 581 to 599
    // toggle the mark.
    if (x0 < x && x < x0 + GetRowHeight())
    {
        SBrowserRow& record = mRows[static_cast<size_t>(row)];
        record.mFavorite = !record.mFavorite;
        repaint();
        // Listeners get a copy, because one of them may replace mRows during the call and leave
        // the reference dangling.
        const SBrowserRow told = record;
        TellListeners([&](ResultList::IListener& listener) {
            if (auto* preset = dynamic_cast<IListener*>(&listener))
                preset->OnFavoriteClicked(row, told);
        });
        return;
    }
    ResultList::OnMouseClick(kind);
}

// Keys are offered in a fixed order: Tab to the search bar, then the controller, then the Escape
// signal, then the generic list. The first taker ends the chain, and used stays false if none is
// reached.
bool PresetBrowserResultList::keyPressed(const juce::KeyPress& key)
{
    bool used = false;
    GuardGui(*this, "keyPressed", [&] {
        const juce::ModifierKeys mods = key.getModifiers();
        // Shift is masked out, so Tab and Shift+Tab both move to the search bar, while Tab with
        // another modifier falls through to the steps below.
        if (mSearchBar != nullptr && key.getKeyCode() == juce::KeyPress::tabKey &&
            (mods.getRawFlags() & juce::ModifierKeys::allKeyboardModifiers & ~juce::ModifierKeys::shiftModifier) == 0)
        {
            if (!FocusIfSearchBar(mSearchBar))
                mSearchBar->grabKeyboardFocus();
            used = true;
            return;
        }
        using EKey = PresetBrowserController::EPlaylistKey;
        const EKey playlistKey = key.isKeyCode(juce::KeyPress::upKey)     ? EKey::kUp
                                 : key.isKeyCode(juce::KeyPress::downKey) ? EKey::kDown
                                                                          : EKey::kOther;
        // Other keys are reported too, as kOther, so the controller sees every key that the Tab
        // step did not take.
        if (mController.OnPlaylistKeyPressed(playlistKey))
        {
            used = true;
            return;
        }
        // Escape is announced and still goes on to the generic list. A false result from Emit
        // means that the list did not survive the signal, so no member may be touched after it.
        if (key.getKeyCode() == juce::KeyPress::escapeKey && !mods.isAnyModifierKeyDown())
            if (!mEscapePressed.Emit(*this))
                return;
        used = ResultList::keyPressed(key);
    });
    return used;
}

void PresetBrowserResultList::mouseUp(const juce::MouseEvent& event)
{
    // Receivers of the drop signal or the drag-ended callback may delete the list, so its survival
    // is tracked here and checked before the base class is called.
    juce::Component::SafePointer<juce::Component> self(this);
    if (IsDraggingRows())
    {
        bool alive = true;
        GuardGui(*this, "mouseUp", [&] {
            alive = mPresetDropped.Emit(*this);
            if (alive && mDragEndedCallback)
                DragEnded();
            // The drop runs after this release, from the cache a held project row filled;
            // what it left goes afterwards, so no later drag hands it out.
            if (alive)
            {
                // The message may run after the list has been destroyed; the safe pointer then
                // reads null and nothing is cleared.
                juce::Component::SafePointer<PresetBrowserResultList> list(this);
                juce::MessageManager::callAsync([list] {
                    if (list != nullptr)
                        list->ClearCachedPresets();
                });
            }
        });
        if (!alive || self == nullptr)
            return;
    }
    ResultList::mouseUp(event);
}

void PresetBrowserResultList::UpdateAfterChildrenLoading()
{
    ResultList::UpdateAfterChildrenLoading();
    // PaintBackground draws no marks until this is set.
    mChildrenLoaded = true;
}

void PresetBrowserResultList::InitAfterAllGUILoaded(SmartComponent* root)
{
    ResultList::InitAfterAllGUILoaded(root);
    // The bar is searched from the root because it lives outside this list. A null root ends in
    // the same exception as a missing bar.
    mSearchBar = root != nullptr ? root->FindOptionalChild(kSearchBarName, true) : nullptr;
    if (mSearchBar == nullptr)
        throw CException("[PresetBrowserResultList] cannot find searchbar", "InitAfterAllGUILoaded", 223);
}

void PresetBrowserResultList::StartDraggingRows(juce::DragAndDropContainer& container, const juce::ScaledImage& image,
                                                juce::Point<int> offset)
{
    const std::vector<int>& dragged = GetDraggedRows();
    // Only the first dragged row is tested, and a row without text starts no drag. The max keeps a
    // negative row from becoming a huge size_t.
    if (dragged.empty() || GetRowText(static_cast<size_t>(std::max(0, dragged.front())), 0).empty())
        return;
    // A new drag hands out the rows it starts with, never what an earlier one cached.
    ClearCachedPresets();
    container.startDragging(juce::String(kDragResultRows), this, image, false, &offset);
    // Both values are copied before the signals, since a receiver may change the dragged rows or
    // delete the list behind the reference.
    const int count = static_cast<int>(dragged.size());
    const int first = dragged.front();
    // The list signal goes out for any count, the single one only for a count of 1: three rows
    // emit just the first signal, with 3, and one row emits both.
    if (!mStartDraggingPresetList.Emit(*this, count))
        return;
    if (count == 1 && first >= 0 && first < static_cast<int>(mRows.size()))
        mStartDraggingPreset.Emit(*this);
}

// ---- Dropping playlist entries ----

bool PresetBrowserResultList::isInterestedInDragSource(const SourceDetails& details)
{
    return details.description.toString().toStdString() == kDragPresetsFromPlaylists;
}

void PresetBrowserResultList::itemDragEnter(const SourceDetails& /*details*/)
{
    mDragEntered = true;
}

void PresetBrowserResultList::itemDragMove(const SourceDetails& /*details*/) {}

void PresetBrowserResultList::itemDropped(const SourceDetails& details)
{
    GuardGui(*this, "itemDropped", [&] {
        if (details.description.toString().toStdString() != kDragPresetsFromPlaylists || IsDraggingRows())
            return;
        // A drop counts only after an enter, and it uses that enter up.
        if (!mDragEntered)
            return;
        mDragEntered = false;
        // The source component is weakly held, so it may be gone by now; the cast then gives null
        // and nothing is deleted.
        if (auto* playlist = dynamic_cast<IPlaylistDragSource*>(details.sourceComponent.get()))
            playlist->DeleteCurrentSelection();
    });
}

// ---- Dragging rows out ----

std::vector<int> PresetBrowserResultList::DraggedEntryRows() const
{
    // Example: with 10 entries, dragged rows 3, 8 and 12 come back as 3 and 8, and one row is
    // logged as left out.
    const auto& entries = mController.GetModel().mEntries;
    std::vector<int> rows;
    size_t left = 0;
    for (int row : GetDraggedRows())
    {
        if (row >= 0 && static_cast<size_t>(row) < entries.size())
            rows.push_back(row);
        else
            ++left;
    }
    if (left != 0)
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, left,
                                          " dragged rows left out: the results changed during the drag");
    return rows;
}

// Counts every dragged row, including those that no longer name an entry, so it can be higher than
// the number of presets handed out.
int PresetBrowserResultList::GetDraggedPresetCount()
{
    return static_cast<int>(GetDraggedRows().size());
}

// A path exists only for a drag of exactly one row that still names an entry; otherwise the result
// is empty.
std::string PresetBrowserResultList::GetDraggedPresetPath()
{
    if (GetDraggedRows().size() != 1)
        return std::string();
    const std::vector<int> rows = DraggedEntryRows();
    if (rows.empty())
        return std::string();
    return mController.FindPresetFilePath(mController.GetModel().mEntries.Entry(static_cast<size_t>(rows.front())).id,
                                          true);
}

// The result may be shorter than the drag: an entry without a name or pack is skipped silently,
// one that cannot be resolved or read is skipped with a log line.
std::vector<PresetData> PresetBrowserResultList::GetDraggedPresets()
{
    std::vector<PresetData> presets;
    for (int row : DraggedEntryRows())
    {
        const PresetDataId id = mController.GetModel().mEntries.Entry(static_cast<size_t>(row)).id;
        if (id.mName.empty() || id.mPack.empty())
            continue;
        const std::string path = mController.FindPresetFilePath(id, true);
        // A path of the database is read only inside the presets and playlist folders.
        const std::string resolved = mController.ResolvePresetFilePath(path);
        PresetData preset;
        if (!resolved.empty() && ReadPresetFile(resolved, preset, true, false, true))
            presets.push_back(std::move(preset));
        else
            CSingleton<CLog>::Instance()->Log("internal", CLog::kError, "Preset " + path + " could not be read");
    }
    return presets;
}

void PresetBrowserResultList::OpenRecommendation()
{
    SignalSlotEntry entry;
    // The signal is emitted only if the lookup finds it on this list.
    if (GetSignal("NewTooltipMessage", entry))
        if (!EmitString("NewTooltipMessage", std::string()))
            return;
    if (!mOpenRecommendation.Emit(*this))
        return;
    juce::Viewport* viewport = GetContainingViewport();
    const std::vector<int>& selected = GetSelectedRows();
    if (selected.empty() || viewport == nullptr || viewport->getViewedComponent() == nullptr)
        return;
    const int row = selected.front();
    const int height = GetRowHeight();
    const int count = static_cast<int>(mRows.size()) + GetExtraRows();
    // Scrolling moves the content up, hence the negative offset: row 10 at a height of 20 gives
    // -200. A row out of range gives the top.
    int y = row >= 0 && row < count ? -(row * height) : 0;
    juce::Component& content = *viewport->getViewedComponent();
    // The furthest the content may move up with its end still at the viewport's bottom: a height
    // of 300 and content of 400 give -100, so -200 becomes -100.
    const int lowest = viewport->getHeight() - content.getHeight();
    y = std::min(0, y);
    if (lowest < 0)
        y = std::max(lowest, y);
    content.setBounds(0, y, content.getWidth(), content.getHeight());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreatePresetBrowserResultList(const SWidgetArgs& args)
{
    // Checked first because the manager is dereferenced in the call below.
    if (args.mPresetManager == nullptr)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return PresetBrowserResultList::Create(args.mElement, args.mComponentName, *args.mShared, *args.mPresetManager);
}
} // namespace JuceKelvoraLib::DeclarativeUI
