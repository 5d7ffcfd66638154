/*
 * Reads the attributes of a drop area from its layout element, decides whether a hovering drag is
 * welcome, and turns a drop into signals. ReadFileDropTargetAttributes fills the settings once, at
 * creation, and IsInterestedIn later weighs the dragged paths against them.
 * UpdateAfterChildrenLoading has to run before the first drag, because it saves the resting colour
 * and text that fileDragExit and filesDropped put back. The juce callbacks do their work inside
 * GuardGui, and filesDropped checks after its signals whether a listener has deleted the target.
 */
#include "jucekelvoralib/src/widgets/controls/FileDropTarget.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;
namespace fs = std::filesystem;

namespace
{
// Folds only the letters A to Z. Other bytes, including those of multi-byte characters, come back
// unchanged whatever the locale.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// One alternative against the whole text: the last star is the only backtracking point.
bool MatchesGlob(const char* pattern, const char* patternEnd, const std::string& text)
{
    const char* p = pattern;
    size_t t = 0;
    const char* star = nullptr;
    size_t starText = 0;
    while (t < text.size())
    {
        if (p != patternEnd && *p == '*')
        {
            // The star first stands for an empty run. It is tested before the literal branch, so a
            // '*' in the pattern is a wildcard even where the text holds a '*' too.
            star = p++;
            starText = t;
        }
        else if (p != patternEnd && (*p == '?' || FoldAscii(*p) == FoldAscii(text[t])))
        {
            ++p;
            ++t;
        }
        else if (star != nullptr)
        {
            // On a mismatch the star takes one more character and the rest of the pattern starts
            // again. With "*.wav" and "a.b.wav", the dot at index 1 matches but 'b' is not 'w', so
            // the star grows until the dot at index 3 leads to a full match.
            p = star + 1;
            t = ++starText;
        }
        else
            return false;
    }
    // Stars left over match the empty run, so "a*" accepts "a". Any other leftover character means
    // the text was too short.
    while (p != patternEnd && *p == '*')
        ++p;
    return p == patternEnd;
}
} // namespace

// Tries the alternatives from left to right and stops at the first match. Blanks around ';' belong
// to the alternative, and an empty one, as after the last ';' in "*.wav;", matches only an empty
// text.
bool MatchesWildcard(const std::string& wildcard, const std::string& text)
{
    const char* begin = wildcard.data();
    const char* end = begin + wildcard.size();
    for (const char* from = begin;; )
    {
        const char* to = std::find(from, end, ';');
        if (MatchesGlob(from, to, text))
            return true;
        if (to == end)
            return false;
        from = to + 1;
    }
}

// The whole path is compared, not just the file name: "drum*" refuses "/samples/drum.wav", while
// "*drum*" takes it. Both kinds of pattern ignore the case of ASCII letters.
bool FileDropTargetAttributes::Matches(const std::string& path) const
{
    if (!mHasPattern)
        return true;
    if (mRegex)
        return std::regex_match(path, *mRegex);
    return MatchesWildcard(mWildcard, path);
}

// Each lookup is given both the element and its predefined style. An attribute found in neither
// keeps the default from FileDropTargetAttributes.
FileDropTargetAttributes ReadFileDropTargetAttributes(const XmlTools::Node* node, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    auto find = [&](const char* name) { return Utils::FindAttribute(name, node, style); };
    FileDropTargetAttributes attributes;
    auto flag = [&](const char* name, bool& out) {
        if (const XmlTools::Attribute* attribute = find(name))
            out = XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants);
    };
    flag("accept-file", attributes.mAcceptFile);
    flag("accept-folder", attributes.mAcceptFolder);
    flag("accept-multiple", attributes.mAcceptMultiple);
    flag("use-bg-color", attributes.mUseBackgroundColour);

    const XmlTools::Attribute* wildcard = find("wildcard");
    const XmlTools::Attribute* regex = find("regex");
    const std::string wildcardText = wildcard != nullptr ? LayoutXml::ValueOf(wildcard) : std::string();
    const std::string regexText = regex != nullptr ? LayoutXml::ValueOf(regex) : std::string();
    // The texts are compared, not the presence of the attributes, so an empty "wildcard" beside a
    // filled "regex" is allowed.
    if (!wildcardText.empty() && !regexText.empty())
        THROW_EXCEPTION("filedroptarget: pattern and regex are mutually exclusive.");
    if (!regexText.empty())
    {
        try
        {
            // Compiled once here, so that a bad expression fails while the layout loads and not
            // during a drag.
            attributes.mRegex.emplace(regexText, std::regex::ECMAScript | std::regex::icase);
        }
        catch (const std::regex_error& error)
        {
            THROW_EXCEPTION("Bad regex in filedroptarget: \"" + regexText + "\" : " + error.what());
        }
        attributes.mHasPattern = true;
    }
    else if (!wildcardText.empty())
    {
        // Matched by hand: every character but '*', '?' and ';' is literal, so it cannot fail.
        attributes.mWildcard = wildcardText;
        attributes.mHasPattern = true;
    }
    attributes.mDragColour =
        KColour::Instance()->GetColourAttributeOr("fg-color-drag", node, style, attributes.mDragColour, shared);
    if (const XmlTools::Attribute* text = find("drag-text"))
        attributes.mDragText = LayoutXml::ValueOf(text);
    return attributes;
}

// Registers the addresses of member signals under their names, so the members have to stay in
// place as long as the registration is used.
FileDropTarget::FileDropTarget(const std::string& name, const FileDropTargetAttributes& attributes)
    : SmartComponentOver(name), FileDropTargetAttributes(attributes)
{
    RegisterSignal("FileDropped", e_void_string, &mFileDropped);
    RegisterSignal("FileDroppedCoords", e_void_string_int_int, &mFileDroppedCoords);
    RegisterSignal("FileDroppedVoid", e_void_void, &mFileDroppedVoid);
    RegisterSignal("MultipleFilesDropped", e_void_string, &mMultipleFilesDropped);
}

FileDropTarget* FileDropTarget::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    return new FileDropTarget(name, ReadFileDropTargetAttributes(node, shared));
}

// Saves the same colour that ShowColourAndText will change, background or foreground, as
// mUseBackgroundColour says. The base class step comes first, so the snapshot shows the state it
// leaves behind.
void FileDropTarget::UpdateAfterChildrenLoading()
{
    SmartComponentOver::UpdateAfterChildrenLoading();
    mSavedColour = mUseBackgroundColour ? GetBgColour() : GetForegroundColour();
    mSavedText = GetText();
}

// A drag is taken or refused as a whole: one unsuitable path refuses the rest as well. An empty
// list passes as long as files or folders are accepted at all.
bool FileDropTarget::IsInterestedIn(const std::vector<std::string>& paths) const
{
    if (!mAcceptFile && !mAcceptFolder)
        return false;
    if (paths.size() >= 2 && !mAcceptMultiple)
        return false;
    for (const std::string& path : paths)
    {
        std::error_code error;
        const fs::file_type type = fs::status(path, error).type();
        // A missing path may also set the error code, so not_found is kept apart from real
        // failures such as a folder that may not be read. The status follows links, so a link is
        // judged by its target.
        if (error && type != fs::file_type::not_found)
            return false;
        // With only one kind accepted, the type must be exactly that kind, which also refuses
        // missing paths. They get through to the switch only when files and folders are both
        // accepted.
        if (mAcceptFile && !mAcceptFolder && type != fs::file_type::regular)
            return false;
        if (mAcceptFolder && !mAcceptFile && type != fs::file_type::directory)
            return false;
        switch (type)
        {
        case fs::file_type::not_found:
        case fs::file_type::directory:
        case fs::file_type::symlink:
            break;
        case fs::file_type::regular:
            // The pattern applies to regular files only. With both kinds accepted and "*.wav" set,
            // a folder named "loops" still passes.
            if (!Matches(path))
                return false;
            break;
        default:
            // Devices, FIFOs and sockets.
            return false;
        }
    }
    return true;
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& files)
{
    // Declared outside the guarded block, so a failure or the early return for a modal component
    // leaves it false and the drag is refused.
    bool interested = false;
    GuardGui(*this, "isInterestedInFileDrag", [&] {
        if (isCurrentlyBlockedByAnotherModalComponent())
            return;
        std::vector<std::string> paths;
        paths.reserve(static_cast<size_t>(files.size()));
        for (const juce::String& file : files)
            paths.push_back(file.toStdString());
        interested = IsInterestedIn(paths);
    });
    return interested;
}

void FileDropTarget::ShowColourAndText(juce::Colour colour, const std::string& text)
{
    if (mUseBackgroundColour)
        SetBgColour(colour);
    else
        SetForegroundColour(colour);
    SetText(text);
    repaint();
}

// The toolkit calls this only after isInterestedInFileDrag has accepted the drag, so the paths are
// not examined again.
void FileDropTarget::fileDragEnter(const juce::StringArray& /*files*/, int /*x*/, int /*y*/)
{
    GuardGui(*this, "fileDragEnter", [&] { ShowColourAndText(mDragColour, mDragText); });
}

void FileDropTarget::fileDragExit(const juce::StringArray& /*files*/)
{
    GuardGui(*this, "fileDragExit", [&] { ShowColourAndText(mSavedColour, mSavedText); });
}

// Dropping "a" and "b" emits FileDropped and FileDroppedCoords for "a", then both for "b", then
// FileDroppedVoid once and MultipleFilesDropped with "a;b". A single file goes through the same
// sequence, its joined text having no separator.
void FileDropTarget::filesDropped(const juce::StringArray& files, int x, int y)
{
    juce::Component::SafePointer<juce::Component> self(this);
    GuardGui(*this, "filesDropped", [&] {
        // The resting look comes back before the first signal, because after a signal the target
        // may no longer exist.
        ShowColourAndText(mSavedColour, mSavedText);
        std::string all;
        for (int index = 0; index < files.size(); ++index)
        {
            const std::string path = files[index].toStdString();
            mFileDropped(path);
            // A listener may delete the target. The signals are members, so the next one must not
            // be touched without this check.
            if (self == nullptr)
                return;
            mFileDroppedCoords(path, x, y);
            if (self == nullptr)
                return;
            all += (index == 0 ? "" : ";") + path;
        }
        mFileDroppedVoid();
        if (self == nullptr)
            return;
        mMultipleFilesDropped(all);
    });
}

namespace DeclarativeUI
{
// Entry point for the layout builder. The new component is handed over as a plain pointer, so the
// caller has to take ownership.
SmartComponent* CreateFileDropTarget(const SWidgetArgs& args)
{
    return FileDropTarget::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
