// The preset menu's builders, on the rows read once for the menu; item ids run 1, 2, ... in
// build order, and entry id - 1 is the preset of item id.

#include "jucekelvoralib/src/PresetWidgets/PresetPopupMenu.h"

#include "jucekelvoralib/src/PresetWidgets/PresetMenuRows.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "basictools/Log.h"
#include "basictools/Timing.h"
#include "enginelib/src/Params/PartParameterPrefix.h"

#include <utility>

namespace JuceKelvoraLib
{
namespace
{
bool IsMulti(const PresetDataId& id)
{
    return id.mMode != 0;
}

// Only a sub-menu that can give an id is added.
void AddSubMenu(std::vector<SMenuItem>& menu, const std::string& title, std::vector<SMenuItem> items, bool ticked)
{
    // A dropped sub-menu still leaves its entries in mEntries, because its items were built before
    // this call. Later ids therefore don't shift, and id - 1 stays the right index.
    if (!HasActiveItem(items))
        return;
    SMenuItem sub;
    sub.mKind = SMenuItem::kSubMenu;
    sub.mText = title;
    sub.mTicked = ticked;
    sub.mSubItems = std::move(items);
    menu.push_back(std::move(sub));
}

// Never first, never two in a row.
void AddSeparator(std::vector<SMenuItem>& menu)
{
    if (menu.empty() || menu.back().mKind == SMenuItem::kSeparator)
        return;
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    menu.push_back(std::move(separator));
}
} // namespace

PresetPopupMenu::PresetPopupMenu(IPresetManager& manager, int mode, bool displayMultiChild)
    : mPresetManager(manager), mMode(mode), mDisplayMultiChild(displayMultiChild)
{
    mPresetManager.AddListener(this);
}

PresetPopupMenu::~PresetPopupMenu()
{
    // The manager holds a plain pointer to this object from the constructor on, so it must be
    // taken back before the members go.
    mPresetManager.RemoveListener(this);
}

int PresetPopupMenu::GetPopupQueryMode(int32_t instrument)
{
    return instrument == 26 ? 1 : 2;
}

int32_t PresetPopupMenu::FindQueryInstrument() const
{
    const PresetData& edited = mPresetManager.GetEditedPreset().mPreset;
    int32_t instrument = edited.mId.mInstrumentIndex;
    const int32_t slot = mPresetManager.GetCurrentSlot();
    // Slots count from 1 and slot 0 keeps the host's own instrument: slot 3 reads mSlotIds[2]. The
    // slot > 0 test must come before the cast, since a negative value would turn into a huge
    // index.
    if (IPresetManager::IsHostProductInstrument(instrument) && slot > 0 &&
        static_cast<size_t>(slot - 1) < edited.mSlotIds.size())
        instrument = edited.mSlotIds[static_cast<size_t>(slot - 1)].mInstrumentIndex;
    return instrument == 0 ? kAllInstruments : instrument;
}

int PresetPopupMenu::ShowPopupMenu(int kind, bool show, std::function<void(int)> onChosen)
{
    mEntries.clear();
    mItems.clear();
    try
    {
        // Both query members have to be set before the build: the rows are read with them, and
        // AddPresetItem uses mQueryInstrument to count and label the singles of a multi.
        mQueryInstrument = FindQueryInstrument();
        mQueryMode = GetPopupQueryMode(mQueryInstrument);
        if (kind == kTypesMenu || kind == kPacksMenu)
        {
            CTiming timing(kind == kPacksMenu ? "Popup Menu : Pack" : "Popup Menu : Types", CLog::kNotice, true);
            // The rows live only for this block. That is enough, as the entries and items hold
            // copies of the ids and names.
            const PresetMenuRows rows(mPresetManager.GetPresetBrowserController(), mQueryMode,
                                      static_cast<uint32_t>(mQueryInstrument));
            mItems = kind == kPacksMenu ? BuildPacksMenu(rows) : BuildTypesMenu(rows, std::string(), kAllBanks);
        }
    }
    catch (...)
    {
        // No partial list: the ids of a half-built menu would point at the wrong presets.
        mEntries.clear();
        mItems.clear();
        throw;
    }
    if (!show)
        return -1;
    ShowItems(std::move(onChosen));
    return 0;
}

std::vector<SMenuItem> PresetPopupMenu::BuildPacksMenu(const PresetMenuRows& rows)
{
    std::vector<SMenuItem> menu;
    // The argument is built in full before the sub-menu is added, so "All Packs" takes the lowest
    // ids and each pack continues from there. A preset listed in several places gets a separate id
    // in each.
    AddSubMenu(menu, "All Packs", BuildTypesMenu(rows, std::string(), kAllBanks), false);
    AddSeparator(menu);
    // Bank 0 is ticked only for a current preset with mFactory set, bank 1 only without it, so a
    // pack name present in both banks is ticked in just one.
    for (const std::string& pack : rows.PackNames(0))
        AddSubMenu(menu, pack, BuildTypesMenu(rows, pack, 0),
                   pack == mCurrentPresetId.mPack && mCurrentPresetId.mFactory);
    AddSeparator(menu);
    for (const std::string& pack : rows.PackNames(1))
        AddSubMenu(menu, pack, BuildTypesMenu(rows, pack, 1),
                   pack == mCurrentPresetId.mPack && !mCurrentPresetId.mFactory);
    return menu;
}

std::vector<SMenuItem> PresetPopupMenu::BuildTypesMenu(const PresetMenuRows& rows, const std::string& pack, int bank)
{
    std::vector<SMenuItem> menu;
    if (mShowFilterMenu)
    {
        std::vector<SMenuItem> filter;
        for (const PresetDataId& id : rows.GetResults())
        {
            // The entry goes in before the name is tested, so an unnamed row uses up an id without
            // showing an item: of three rows with the second unnamed, the items get ids 1 and 3.
            mEntries.push_back({id, -1});
            if (id.mName.empty())
                continue;
            SMenuItem item(static_cast<int>(mEntries.size()), id.mName);
            item.mTicked = IsCurrent(id);
            filter.push_back(std::move(item));
        }
        AddSubMenu(menu, "Filter", std::move(filter), false);
    }
    // This is the index in mEntries where the "All Types" block starts. With 40 filter rows and 25
    // presets in a types menu it becomes 40, and the count below 65 - 40 = 25. In a packs menu
    // each call overwrites both values.
    mFilterEntryCount = static_cast<int>(mEntries.size());

    std::vector<SMenuItem> allTypes;
    BuildPresetItems(rows, pack, bank, std::string(), allTypes);
    mAllTypesEntryCount = static_cast<int>(mEntries.size()) - mFilterEntryCount;
    AddSubMenu(menu, "All Types", std::move(allTypes), rows.IsTypeFilterEmpty());
    AddSeparator(menu);
    for (const std::string& type : rows.TypeNames(pack, bank))
    {
        std::vector<SMenuItem> presets;
        BuildPresetItems(rows, pack, bank, type, presets);
        AddSubMenu(menu, type, std::move(presets), !rows.IsTypeFilterEmpty() && type == mCurrentPresetId.mType);
    }
    return menu;
}

void PresetPopupMenu::BuildPresetItems(const PresetMenuRows& rows, const std::string& pack, int bank,
                                       const std::string& type, std::vector<SMenuItem>& menu)
{
    menu.clear();
    // A hidden preset gets neither item nor entry, so unlike an unnamed one it uses no id.
    for (const PresetDataId* id : rows.Presets(pack, bank, type))
        if (id->mHideInBrowser == 0)
            AddPresetItem(*id, menu);
}

// Adds one row for a plain preset, or for any named preset outside single mode. In single mode a
// multi becomes a sub-menu with an item per single, or is left out when multi children are not
// displayed.
void PresetPopupMenu::AddPresetItem(const PresetDataId& id, std::vector<SMenuItem>& menu)
{
    if (id.mName.empty())
    {
        mEntries.push_back({id, 0});
        return;
    }
    if (mMode != kSingleMode || !IsMulti(id))
    {
        mEntries.push_back({id, 0});
        SMenuItem item(static_cast<int>(mEntries.size()), id.mName);
        item.mTicked = IsCurrent(id);
        menu.push_back(std::move(item));
        return;
    }
    if (!mDisplayMultiChild)
        return;
    const bool current = id.mName == mCurrentPresetId.mName;
    SMenuItem sub;
    sub.mKind = SMenuItem::kSubMenu;
    sub.mText = id.mName;
    sub.mTicked = current;
    const int32_t singles = IPresetManager::GetMaxSingleCount(static_cast<uint32_t>(mQueryInstrument));
    for (int32_t single = 0; single < singles; ++single)
    {
        // The push comes first so that the new size is the item's id: with 10 entries present and
        // 4 singles, singles 0 to 3 get ids 11 to 14.
        mEntries.push_back({id, single});
        SMenuItem item(static_cast<int>(mEntries.size()),
                       WrapperLib::GetPartParameterPrefix(single, mQueryInstrument).mDisplayPrefix);
        item.mTicked = current && single == mCurrentSingleIndex;
        sub.mSubItems.push_back(std::move(item));
    }
    // With no singles the multi still appears, but disabled; this path doesn't go through
    // AddSubMenu, which would drop it.
    sub.mEnabled = !sub.mSubItems.empty();
    menu.push_back(std::move(sub));
}

bool PresetPopupMenu::IsCurrent(const PresetDataId& id) const
{
    return id.mType == mCurrentPresetId.mType && id.mName == mCurrentPresetId.mName &&
           id.mPack == mCurrentPresetId.mPack;
}

void PresetPopupMenu::ShowItems(std::function<void(int)> onChosen)
{
    // A SafePointer turns null when its component is deleted, so a menu whose anchor has gone
    // falls back to the owner and opens at the mouse.
    juce::Component* target = mAnchor != nullptr ? mAnchor.getComponent() : mOwner.getComponent();
    // On this path onChosen is dropped without a call, while ShowPopupMenu still returns 0.
    if (mPresenter == nullptr || mOwner == nullptr || target == nullptr)
    {
        CLog::Instance()->Log("gui", CLog::kWarning, LOG_SOURCE, " [ ShowPopupMenu ] ",
                              "no component to show the preset menu at");
        return;
    }
    SMenuOptions options;
    if (mAnchor != nullptr)
    {
        options.mMinimumWidth = mAnchor->getWidth();
        options.mMaximumColumns = kMaximumColumns;
    }
    else
        options.mAtMousePosition = true;
    // The callback captures a raw this, so it has to test this weak pointer before it touches a
    // member.
    std::weak_ptr<char> alive = mLifetime;
    juce::Component::SafePointer<juce::Component> owner = mOwner;
    // The answer names an item of this menu: a rebuild or an emptying of mEntries while it is
    // open must not make the id stand for another preset.
    mPresenter->Show(
        *target, mItems,
        [this, alive, owner, shown = mEntries, onChosen = std::move(onChosen)](int id) {
            // The menu lives in its owner; either gone, the answer has nowhere to go.
            if (alive.expired() || owner == nullptr)
                return;
            // The choice is applied before onChosen runs, so the callback can already read the new
            // preset through GetSelectedPreset.
            const int result = ApplyChoice(id, shown);
            if (onChosen)
                onChosen(result);
        },
        options);
}

int PresetPopupMenu::ApplyChoice(int id)
{
    // After a manager change mEntries is empty, so any positive id given here is logged and
    // answered with 0 until the next build.
    return ApplyChoice(id, mEntries);
}

int PresetPopupMenu::ApplyChoice(int id, const std::vector<SPopupEntry>& entries)
{
    // Nothing was chosen: the current preset stays as it was, and id - 1 below can't go negative.
    if (id <= 0)
        return id;
    // An id equal to the size is still valid: with 12 entries, id 12 reads index 11 and id 13 is
    // refused.
    if (static_cast<size_t>(id) > entries.size())
    {
        CLog::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [ ShowPopupMenu ] ",
                              "could not find the preset from index ", id);
        return 0;
    }
    const SPopupEntry entry = entries[static_cast<size_t>(id - 1)];
    mCurrentPresetId = entry.mId;
    // A "Filter" row stores -1 here, which matches no single, so the next menu ticks none inside a
    // multi.
    mCurrentSingleIndex = entry.mSingleIndex;
    CLog::Instance()->Log("gui", CLog::kNotice, LOG_SOURCE, " [ ShowPopupMenu ] ",
                          "presetselected on popupmenu : Name [ " + entry.mId.mName + " ] - Pack [ " +
                              entry.mId.mPack + " ] - Idx [ " + std::to_string(entry.mSingleIndex) + " ]");
    return id;
}
} // namespace JuceKelvoraLib
