#pragma once

// An area onto which files or folders are dragged from the desktop. It takes or refuses a
// drag by the kind of the paths, their number and a name pattern, shows a colour and a text
// while an accepted drag hovers, and emits the dropped paths through its signals.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponentMouseGroup.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// Whole-text match of a "wildcard": '*' any run, '?' any one character, ';' between
// alternatives, every other character literal; ASCII letters match either case.
bool MatchesWildcard(const std::string& wildcard, const std::string& text);

struct FileDropTargetAttributes
{
    bool mAcceptFile = true;
    bool mAcceptFolder = false;
    bool mAcceptMultiple = false;
    bool mUseBackgroundColour = false;
    // At most one of the two is set.
    std::string mWildcard;
    std::optional<std::regex> mRegex;
    bool mHasPattern = false;
    juce::Colour mDragColour{0x00000000u};
    std::string mDragText;

    // Whether a regular file's whole path matches the pattern (true without one).
    bool Matches(const std::string& path) const;
};

// Throws CException for a "wildcard" beside a "regex" and for an expression that does not
// compile.
FileDropTargetAttributes ReadFileDropTargetAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);

class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    FileDropTarget(const std::string& name, const FileDropTargetAttributes& attributes);
    static FileDropTarget* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    // Never throws: a path whose status cannot be read refuses the drag.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;

    // The paths as a drop would give them.
    bool IsInterestedIn(const std::vector<std::string>& paths) const;

private:
    void ShowColourAndText(juce::Colour colour, const std::string& text);

    juce::Colour mSavedColour{0x00000000u};
    std::string mSavedText;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mFileDropped;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string_int_int> mFileDroppedCoords;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mFileDroppedVoid;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mMultipleFilesDropped;
};
} // namespace JuceKelvoraLib
