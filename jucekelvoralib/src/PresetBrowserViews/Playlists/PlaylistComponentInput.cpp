// The playlist view's keys and its row menu.

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include "basictools/Log.h"
#include "basictools/Singleton.h"

namespace JuceKelvoraLib
{
bool PlaylistComponent::keyPressed(const juce::KeyPress& key)
{
    // Set before each action runs, so a key that belongs to the view stays consumed even when its
    // action fails. A return inside the lambda leaves only the lambda; this flag is the answer.
    bool consumed = false;
    RebuildIfFailed("keyPressed", [&] {
        const int code = key.getKeyCode();
        const int32_t current = mController.mCurrentRow;
        const int32_t rows = mController.GetRowCount();
        if (code == juce::KeyPress::downKey && current != -1)
        {
            consumed = true;
            // Headers are stepped over, each becoming the current row on the way. With headers at
            // rows 0 and 2 and presets at 1 and 3, Down from 1 passes 2 and loads 3. With no
            // preset below, the last header passed stays current and is reported after the loop.
            for (int32_t row = current + 1; row < rows; ++row)
            {
                if (!mController.mRows[static_cast<size_t>(row)].mIsPlaylist)
                {
                    mController.SelectPreset(row, false, false);
                    return;
                }
                mController.mCurrentRow = row;
            }
            OnCurrentRowChanged(mController.mCurrentRow);
            return;
        }
        if (code == juce::KeyPress::upKey && current != -1)
        {
            consumed = true;
            // The clamp covers a current row beyond the end of the list: with 4 rows and a current
            // row of 9 the search starts at row 3.
            for (int32_t row = std::min(current, rows) - 1; row >= 0; --row)
            {
                if (!mController.mRows[static_cast<size_t>(row)].mIsPlaylist)
                {
                    mController.SelectPreset(row, false, false);
                    return;
                }
                mController.mCurrentRow = row;
            }
            // On row 0 there is nothing above and nothing changed, so no change is reported,
            // though the key is still consumed.
            if (current != 0)
                OnCurrentRowChanged(mController.mCurrentRow);
            return;
        }
        // All keys from here on act on the selection; without one they are left unconsumed for
        // other components.
        if (mSelection.empty())
            return;
        const juce::ModifierKeys mods = key.getModifiers();
        if (code == juce::KeyPress::deleteKey)
        {
            if (mods.isAnyModifierKeyDown())
                return;
            consumed = true;
            DeleteCurrentSelection();
            return;
        }
        // Ctrl on Windows and Linux, Command on macOS.
        if (!mods.isCommandDown())
            return;
        // Letters are compared in upper case, so the case of the key code does not matter.
        switch (juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(code)))
        {
        case 'V':
            consumed = true;
            // Pastes after the lowest selected row on screen, the set's largest number: with rows
            // 2 and 5 selected, after row 5.
            MoveItems(*mSelection.rbegin(), mClipboard, mPasteCopies, true);
            break;
        case 'C':
            consumed = true;
            CopySelection();
            break;
        case 'D':
            consumed = true;
            DuplicateCurrentSelection();
            break;
        default:
            break;
        }
    });
    return consumed;
}

void PlaylistComponent::onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component,
                                                   const juce::MouseEvent& /*event*/)
{
    // Only a layout that connected the tooltip signal has it; none is made here.
    if (dynamic_cast<PlaylistDetailComponent*>(component) != nullptr)
        EmitString("NewTooltipMessage", "Drag & Drop presets from the presets list");
}

void PlaylistComponent::onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component,
                                                  const juce::MouseEvent& /*event*/)
{
    if (dynamic_cast<PlaylistDetailComponent*>(component) != nullptr)
        EmitString("NewTooltipMessage", std::string());
}

void PlaylistComponent::CopySelection()
{
    // The clipboard holds row numbers, not presets, so it is tied to the current order of the
    // rows.
    mClipboard = mSelection;
    mPasteCopies = true;
}

void PlaylistComponent::ShowContextMenu(EditableButton& item)
{
    int pasteTarget = -2;
    if (!mClipboard.empty())
        pasteTarget = GetInsertIndexAt({item.getX(), item.getBottom() - 1}, mClipboard, mPasteCopies);
    const bool selected = !mSelection.empty();
    std::vector<SMenuItem> items;
    const auto add = [&items](int id, const char* text, bool enabled) {
        items.emplace_back(id, text);
        items.back().mEnabled = enabled;
    };
    add(kMenuCopy, "Copy", selected);
    add(kMenuPaste, "Paste", pasteTarget != -2);
    add(kMenuDelete, "Delete", selected);
    add(kMenuDuplicate, "Duplicate", selected && CanDuplicate());
    // The size is tested first, because an empty selection has no first row to look at.
    if (mSelection.size() == 1 && !IsHeaderItem(*mSelection.begin()))
    {
        items.emplace_back();
        items.back().mKind = SMenuItem::kSeparator;
        add(kMenuSaveAsPreset, "Save As Preset", CanSaveAsPreset());
    }
    if (mMenuPresenter == nullptr)
        return;
    // The choice can arrive after the view is deleted or its items are rebuilt. The pointer covers
    // the first case, the build number the second; pasteTarget is a row number and holds only for
    // that build.
    juce::Component::SafePointer<PlaylistComponent> self(this);
    const int builds = mBuilds;
    mMenuPresenter->Show(*this, items, [self, builds, pasteTarget](int id) {
        if (self != nullptr)
            self->RebuildIfFailed("menu", [&] { self->OnMenuChosen(id, builds, pasteTarget); });
    });
}

void PlaylistComponent::OnMenuChosen(int id, int builds, int pasteTarget)
{
    if (id == 0)
        return;
    // The rows the menu was opened on are gone.
    if (builds != mBuilds)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "PlaylistComponent",
                                          "the playlists changed while the menu was open: choice " +
                                              std::to_string(id) + " ignored");
        return;
    }
    switch (id)
    {
    case kMenuCopy:
        CopySelection();
        break;
    case kMenuPaste:
        // The target dates from the opening of the menu, while the clipboard and the selection are
        // read as they are when the choice arrives.
        if (pasteTarget != -2)
            MoveItems(pasteTarget, mClipboard, mPasteCopies, true);
        break;
    case kMenuDelete:
        DeleteCurrentSelection();
        break;
    case kMenuDuplicate:
        DuplicateCurrentSelection();
        break;
    case kMenuSaveAsPreset:
        SavePresetAs();
        break;
    default:
        break;
    }
}
} // namespace JuceKelvoraLib
