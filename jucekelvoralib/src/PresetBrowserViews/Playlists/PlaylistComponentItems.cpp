#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponentItems.h"

#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

namespace JuceKelvoraLib
{
const char* const PlaylistComponentEditableButton::kAllowedChars =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'";

PlaylistComponentEditableButton::PlaylistComponentEditableButton(const std::string& name, int maxLength)
    : EditableButton(name, false)
{
    SetEditorInputRestrictions(maxLength, kAllowedChars);
    // The whole row takes the click: its background is transparent over the view's highlight.
    mSkipAlphaHitTest = true;
}

void PlaylistComponentEditableButton::EndEditing(juce::TextEditor& editor, bool commit)
{
    // Hiding the editor takes its focus: the loss that follows Return or Escape finds it closed.
    if (!IsEditorShowing())
        return;
    const std::string text = editor.getText().toStdString();
    HideEditor();
    // Out of editing until the next double click opens it again.
    if (TextBox* box = GetEditor())
        box->SetEditable(false);
    // An empty name is dropped without a word.
    if (commit && !text.empty())
        OnTextValidated(text);
}

void PlaylistComponentEditableButton::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    GuardGui(*this, "textEditorReturnKeyPressed", [&] { EndEditing(editor, true); });
}

void PlaylistComponentEditableButton::textEditorEscapeKeyPressed(juce::TextEditor& editor)
{
    GuardGui(*this, "textEditorEscapeKeyPressed", [&] { EndEditing(editor, false); });
}

void PlaylistComponentEditableButton::textEditorFocusLost(juce::TextEditor& editor)
{
    GuardGui(*this, "textEditorFocusLost", [&] { EndEditing(editor, true); });
}

PlaylistDetailComponent::PlaylistDetailComponent(const std::string& name, const SPlaylist& playlist,
                                                 PlaylistComponent* owner)
    : PlaylistComponentEditableButton(name, kMaxNameLength), mPlaylist(playlist), mOwner(owner)
{
}

void PlaylistDetailComponent::OnTextValidated(const std::string& text)
{
    if (mOwner != nullptr)
        mOwner->PlaylistButtonTextValidated(mPlaylist.mIdx, text);
}

PresetsDetailComponent::PresetsDetailComponent(const std::string& name, const SPlaylistPreset& preset,
                                               int playlistIdx, PlaylistComponent* owner)
    : PlaylistComponentEditableButton(name, kMaxNameLength), mPreset(preset), mOwner(owner),
      mPlaylistIdx(playlistIdx)
{
}

void PresetsDetailComponent::OnTextValidated(const std::string& text)
{
    if (mOwner != nullptr)
        mOwner->PresetButtonTextValidated(mPlaylistIdx, mPreset.mIdx, text);
}

std::string PresetsDetailComponent::MakeLabel(int32_t position, const std::string& name)
{
    std::string number = std::to_string(static_cast<int64_t>(position) + 1);
    // One to four digits, then four to one spaces; longer numbers keep one space.
    const size_t width = 5;
    number.append(number.size() < width ? width - number.size() : 1, ' ');
    return number + name;
}
} // namespace JuceKelvoraLib
