#pragma once

// The popup menu of presets by pack and by type, built from the preset database through the
// browser controller (its rows read once per menu), with ticks on the current preset. It keeps, for the last menu built,
// the preset each item id stands for (id - 1 is its entry). Shown asynchronously through the
// menu presenter; the choice arrives in a callback.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Preset/Records/PresetData.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class PresetMenuRows;

// One menu item's preset: single index -1 for a row of "Filter", 0 for a plain preset, the
// single's index for a single of a multi preset.
struct SPopupEntry
{
    PresetDataId mId;
    int32_t mSingleIndex = 0;
};

class PresetPopupMenu : public IPresetManager::IListener
{
public:
    static constexpr int kSingleMode = 0;
    static constexpr int kMultiMode = 1;
    static constexpr int kAllMode = 2;
    static constexpr int kPacksMenu = 0;
    static constexpr int kTypesMenu = 1;
    static constexpr int kAllBanks = 2;
    static constexpr int32_t kAllInstruments = 62;
    static constexpr int kMaximumColumns = 5;

    // Joins the manager's listener set for its whole life: the manager outlives the menu.
    PresetPopupMenu(IPresetManager& manager, int mode, bool displayMultiChild);
    ~PresetPopupMenu() override;
    PresetPopupMenu(const PresetPopupMenu&) = delete;
    PresetPopupMenu& operator=(const PresetPopupMenu&) = delete;

    // Builds the menu of the kind (0 by packs, 1 by types over all packs, other: empty) and
    // mEntries. Without show: -1. With show: hands the menu to the presenter and answers 0 at
    // once; the choice is applied when the presenter answers (only while the owner exists)
    // and then given to onChosen: the id, or 0 when nothing was chosen or the id had no
    // entry. A failure of the browser or its database is thrown after mEntries was emptied.
    int ShowPopupMenu(int kind, bool show, std::function<void(int)> onChosen = nullptr);
    // Steps after the choice: the id's entry becomes the current preset; the id, or 0 (an id
    // without entry is logged). Resolved against the entries of the menu that was shown, or
    // without them against mEntries.
    int ApplyChoice(int id);
    int ApplyChoice(int id, const std::vector<SPopupEntry>& entries);

    SPopupEntry GetSelectedPreset() const { return {mCurrentPresetId, mCurrentSingleIndex}; }
    void SetCurrentPresetId(const PresetDataId& id) { mCurrentPresetId = id; }
    void SetCurrentSingleIndex(int32_t single) { mCurrentSingleIndex = single; }
    void SetShowFilterMenu(bool show) { mShowFilterMenu = show; }
    // Not owned; the menu opens at it (at least as wide), else at the mouse pointer.
    void SetAnchorComponent(juce::Component* anchor) { mAnchor = anchor; }
    // The component the menu belongs to: it gives the look of a shown menu, and the menu's
    // answer is applied only while it exists. A menu is shown only with an owner.
    void SetOwnerComponent(juce::Component* owner) { mOwner = owner; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mPresenter = std::move(presenter); }

    // The rows of the last menu built.
    const std::vector<SMenuItem>& GetItems() const { return mItems; }
    int GetMode() const { return mMode; }
    bool GetDisplayMultiChild() const { return mDisplayMultiChild; }
    int32_t GetQueryInstrument() const { return mQueryInstrument; }
    int GetQueryMode() const { return mQueryMode; }

    // 1 for instrument 26 (whose presets are all multis), else 2.
    static int GetPopupQueryMode(int32_t instrument);

    void OnPresetManagerChanged() override { mEntries.clear(); }
    void OnEditedPresetChanged() override {}

    std::vector<SPopupEntry> mEntries;
    int mFilterEntryCount = 0;
    int mAllTypesEntryCount = 0;

private:
    // The instrument the queries ask for, from the edited preset.
    int32_t FindQueryInstrument() const;
    std::vector<SMenuItem> BuildPacksMenu(const PresetMenuRows& rows);
    std::vector<SMenuItem> BuildTypesMenu(const PresetMenuRows& rows, const std::string& pack, int bank);
    void BuildPresetItems(const PresetMenuRows& rows, const std::string& pack, int bank, const std::string& type,
                          std::vector<SMenuItem>& menu);
    void AddPresetItem(const PresetDataId& id, std::vector<SMenuItem>& menu);
    bool IsCurrent(const PresetDataId& id) const;
    void ShowItems(std::function<void(int)> onChosen);

    IPresetManager& mPresetManager;
    int mMode;
    bool mDisplayMultiChild;
    int32_t mQueryInstrument = 60;
    int mQueryMode = 2;
    bool mShowFilterMenu = true;
    PresetDataId mCurrentPresetId;
    int32_t mCurrentSingleIndex = 0;
    juce::Component::SafePointer<juce::Component> mAnchor;
    juce::Component::SafePointer<juce::Component> mOwner;
    std::shared_ptr<IMenuPresenter> mPresenter = AsyncMenuPresenter();
    std::vector<SMenuItem> mItems;
    // Expires with the menu: a presenter answering later finds it gone.
    std::shared_ptr<char> mLifetime = std::make_shared<char>(0);
};
} // namespace JuceKelvoraLib
