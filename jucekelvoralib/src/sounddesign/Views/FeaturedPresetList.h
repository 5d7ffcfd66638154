#pragma once

// A hand-ordered list of presets with its name, its counts panel and its file: Export writes
// the browser's featured-list format ("rootnode" of "item" elements with a "path" relative to
// the preset root), Import reads any such file back through the preset database.

#include "jucekelvoralib/src/sounddesign/Views/DraggableList.h"
#include "jucekelvoralib/src/sounddesign/Views/SDLookAndFeel.h"

#include "jucekelvoralib/src/Support/FileChooser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib::SoundDesignManager
{
class FeaturedPresetList : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr juce::uint32 kBackgroundColour = 0xFF27272D;
    static constexpr int kRowHeight = 35;
    static constexpr int kScrollBarThickness = 10;

    FeaturedPresetList(SoundDesignerModeController& controller, const std::string& name);
    ~FeaturedPresetList() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    // Tests answer the dialogs in place of the toolkit's.
    void SetFileChooser(std::unique_ptr<IFileChooser> chooser) { mFileChooser = std::move(chooser); }
    // The list replaced by the file's elements; throws what the parse, the preset root or the
    // missing browser throw, with the list and counts left as they were.
    void ImportFrom(const std::string& path);
    // The list as a featured-list file; a failed write is told in the status line.
    void ExportTo(const std::string& path) const;

    InfoFeatured& GetInfo() { return mInfo; }
    DraggableListBox& GetListBox() { return mListBox; }
    std::vector<PresetDataId>& GetPresets() { return mPresets; }
    juce::TextEditor& GetNameEditor() { return mFileNameEditor; }
    juce::TextButton& GetImportButton() { return mImportButton; }
    juce::TextButton& GetExportButton() { return mExportButton; }
    juce::TextButton& GetInfoButton() { return mInfoButton; }

private:
    void LaunchImport();
    void LaunchExport();
    // The folder the database's paths begin with, canonical.
    std::string PresetRoot() const;

    SDLookAndFeel mLookAndFeel;
    std::unique_ptr<IFileChooser> mFileChooser;
    SoundDesignerModeController& mController;
    InfoFeatured mInfo;
    juce::TextButton mImportButton;
    juce::TextButton mExportButton;
    juce::TextEditor mFileNameEditor;
    std::vector<PresetDataId> mPresets;
    DraggableListBoxModel mListModel;
    DraggableListBox mListBox;
    juce::TextButton mInfoButton;
};
} // namespace JuceKelvoraLib::SoundDesignManager
