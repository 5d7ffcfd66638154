#include "jucekelvoralib/src/PresetBrowser/Playlists/PlaylistComponentItems.h"

#include "jucekelvoralib/src/widgets/GuiBoundary.h"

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

void PlaylistComponentEditableButton::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    GuardGui(*this, "textEditorReturnKeyPressed", [&] {
        const std::string text = editor.getText().toStdString();
        HideEditor();
        if (!text.empty())
            OnTextValidated(text);
    });
}

void PlaylistComponentEditableButton::textEditorEscapeKeyPressed(juce::TextEditor& /*editor*/)
{
    GuardGui(*this, "textEditorEscapeKeyPressed", [&] { HideEditor(); });
}

void PlaylistComponentEditableButton::textEditorFocusLost(juce::TextEditor& /*editor*/)
{
    GuardGui(*this, "textEditorFocusLost", [&] { HideEditor(); });
}

PlaylistDetailComponent::PlaylistDetailComponent(const std::string& name, const SPlaylist& playlist,
                                                 PlaylistComponent* owner)
    : PlaylistComponentEditableButton(name, kMaxNameLength), mPlaylist(playlist), mOwner(owner)
{
}

// Renaming in place comes with the view's rename flow; until then a typed name changes nothing.
void PlaylistDetailComponent::OnTextValidated(const std::string& /*text*/) {}

PresetsDetailComponent::PresetsDetailComponent(const std::string& name, const SPlaylistPreset& preset,
                                               int playlistIdx, PlaylistComponent* owner)
    : PlaylistComponentEditableButton(name, kMaxNameLength), mPreset(preset), mOwner(owner),
      mPlaylistIdx(playlistIdx)
{
}

void PresetsDetailComponent::OnTextValidated(const std::string& /*text*/) {}

std::string PresetsDetailComponent::MakeLabel(int32_t position, const std::string& name)
{
    std::string number = std::to_string(static_cast<int64_t>(position) + 1);
    // One to four digits, then four to one spaces; longer numbers keep one space.
    const size_t width = 5;
    number.append(number.size() < width ? width - number.size() : 1, ' ');
    return number + name;
}
} // namespace JuceKelvoraLib
