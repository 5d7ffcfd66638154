#pragma once

// The rows of the playlist view: a header per playlist and a numbered row per preset. Both
// rename in place with an editor restricted to the characters playlist names accept.

#include "jucekelvoralib/src/Preset/Manager/IPlaylistController.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

#include <string>

namespace JuceKelvoraLib
{
class PlaylistComponent;

class PlaylistComponentEditableButton : public EditableButton
{
public:
    static const char* const kAllowedChars;

    PlaylistComponentEditableButton(const std::string& name, int maxLength);

    // The name committed with Return or by leaving the editor; never empty.
    virtual void OnTextValidated(const std::string& text) = 0;

    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed(juce::TextEditor& editor) override;
    void textEditorFocusLost(juce::TextEditor& editor) override;

private:
    // Closes the editor; with commit, a text that is not empty goes to OnTextValidated.
    void EndEditing(juce::TextEditor& editor, bool commit);
};

class PlaylistDetailComponent : public PlaylistComponentEditableButton
{
public:
    static constexpr int kMaxNameLength = 30;

    PlaylistDetailComponent(const std::string& name, const SPlaylist& playlist, PlaylistComponent* owner);
    void OnTextValidated(const std::string& text) override;

    SPlaylist mPlaylist;
    PlaylistComponent* mOwner;
};

class PresetsDetailComponent : public PlaylistComponentEditableButton
{
public:
    static constexpr int kMaxNameLength = 32;

    PresetsDetailComponent(const std::string& name, const SPlaylistPreset& preset, int playlistIdx,
                           PlaylistComponent* owner);
    void OnTextValidated(const std::string& text) override;

    // The position from 1, padded with spaces to five characters, then the name.
    static std::string MakeLabel(int32_t position, const std::string& name);

    SPlaylistPreset mPreset;
    PlaylistComponent* mOwner;
    int mPlaylistIdx;
};
} // namespace JuceKelvoraLib
