/*
 * Checks which dragged paths a drop target accepts, what it emits on a drop and how it looks while
 * a drag hovers over it. Acceptance depends on what a path is on disk, so the fixture first fills
 * a temporary folder with real files, a subfolder and a FIFO. Each test then builds a target from
 * a string of layout attributes and calls its drag handlers directly, with no real drag. The
 * wildcard matcher is also tested alone, against an equivalent regular expression, and faulty
 * patterns must already fail while the target is being built.
 */
#include "../samples/SampleWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/FileDropTarget.h"

#include <sys/stat.h>

#include <filesystem>
#include <regex>

using namespace SampleWidgetTest;
using ButtonTest::Recorder;
using JuceKelvoraLib::FileDropTarget;
using JuceKelvoraLib::MatchesWildcard;

namespace
{
namespace fs = std::filesystem;

class FileDropTargetTest : public SampleWidgetFixture
{
protected:
    void SetUp() override
    {
        SampleWidgetFixture::SetUp();
        // Ends with a slash, so a bare name can be appended to it.
        mFolder = mDir.Path() + "/t/";
        // Creates the parent folder as well, which must exist before the files below can be opened
        // for writing.
        fs::create_directories(mFolder + "folder");
        // The names cover an upper-case extension, an extension in the middle of a name, and
        // literal brackets next to the plain x.wav that a character class would match.
        for (const char* name : {"A.WAV", "a.wav.txt", "b.aif", "[x].wav", "x.wav", "c.wv", "one.wav", "two.wav"})
            std::ofstream(mFolder + name).close();
        // A FIFO exists but is neither a regular file nor a folder. Nothing here opens it, since
        // opening one for reading would wait for a writer.
        ASSERT_EQ(mkfifo((mFolder + "fifo.wav").c_str(), 0600), 0);
    }

    std::unique_ptr<FileDropTarget> Target(const std::string& attributes)
    {
        return Make<FileDropTarget>("<filedroptarget " + attributes + "/>", &FileDropTarget::Create, 100, 40);
    }

    // A name that is empty or starts with a slash stays as it is; any other is taken to lie in the
    // fixture's folder.
    juce::StringArray Paths(std::initializer_list<std::string> names) const
    {
        juce::StringArray paths;
        for (const std::string& name : names)
            paths.add(name.empty() || name[0] == '/' ? name : mFolder + name);
        return paths;
    }

    std::string mFolder;
};

TEST_F(FileDropTargetTest, ADragIsTakenByTheKindNumberAndNameOfItsPaths)
{
    struct SCase
    {
        std::string mAttributes;
        std::vector<std::string> mPaths;
        bool mInterested;
    };
    // The name has 304 bytes, more than the 255 that the usual Linux file systems allow, so
    // looking it up fails with a different error than a missing file gives. The last two rows keep
    // these apart: this path is refused, the missing one is taken.
    const std::string longName = "/tmp/" + std::string(300, 'n') + ".wav";
    const SCase cases[] = {
        {"", {"one.wav"}, true},
        {"", {"folder"}, false},
        {"", {"one.wav", "two.wav"}, false},
        {"", {}, true},
        {"accept-multiple=\"1\"", {"one.wav", "two.wav"}, true},
        {"accept-file=\"0\"", {"one.wav"}, false},
        {"accept-file=\"0\" accept-folder=\"1\"", {"folder"}, true},
        {"accept-file=\"0\" accept-folder=\"1\"", {"one.wav"}, false},
        {"wildcard=\"*.wav\"", {"A.WAV"}, true},
        {"wildcard=\"*.wav\"", {"a.wav.txt"}, false},
        {"wildcard=\"*.wav\" accept-folder=\"1\"", {"folder"}, true},
        {"wildcard=\"*.wav;*.aif\"", {"b.aif"}, true},
        {"wildcard=\"*.wav;*.aif\"", {"c.wv"}, false},
        {"wildcard=\"*[x].wav\"", {"[x].wav"}, true},
        {"wildcard=\"*[x].wav\"", {"x.wav"}, false},
        {"wildcard=\"*/?.wav\"", {"x.wav"}, true},
        {"regex=\".*\\.wa?v\"", {"c.wv"}, true},
        {"regex=\".*\\.wa?v\"", {"b.aif"}, false},
        {"", {"fifo.wav"}, false},
        {"accept-folder=\"1\"", {"fifo.wav"}, false},
        {"accept-folder=\"1\"", {longName}, false},
        {"accept-folder=\"1\"", {"/no/such/file.wav"}, true},
    };
    for (const SCase& test : cases)
    {
        juce::StringArray paths;
        for (const std::string& path : test.mPaths)
            paths.add(path[0] == '/' ? path : mFolder + path);
        EXPECT_EQ(Target(test.mAttributes)->isInterestedInFileDrag(paths), test.mInterested)
            << test.mAttributes << " " << paths.joinIntoString(";");
    }
}

TEST_F(FileDropTargetTest, TheWildcardAnswersAsItsExpressionWould)
{
    // The expression the wildcard stands for: '*' any run, '?' one character, ';' between
    // alternatives, all else literal.
    auto expression = [](const std::string& wildcard) {
        // For example "a?c*" becomes "a.c.*", which matches "abc" and "aXcZZ" but not "acb".
        // "a;;b" becomes "a||b", whose empty middle alternative matches the empty text.
        std::string out;
        for (char c : wildcard)
        {
            if (c == '*')
                out += ".*";
            else if (c == '?')
                out += ".";
            else if (c == ';')
                out += "|";
            else if (std::string("\\^.$()[]+/").find(c) != std::string::npos)
                out += std::string("\\") + c;
            else
                out += c;
        }
        return std::regex(out, std::regex::ECMAScript | std::regex::icase);
    };
    const char* const wildcards[] = {"*.wav", "*.wav;*.aif;*.flac", "a?c*", "*a*b*c", "(x)+.wav", "", "*", "a;;b"};
    const char* const texts[] = {"/t/A.WAV", "x.flac", "abc", "aXcZZ", "aabbcc", "acb", "(x)+.wav", "", "b", "a"};
    // Every wildcard meets every text, 8 times 10 pairs, so refusals are compared as well as
    // matches. regex_match has to cover the whole text, hence "*.wav" must not accept a mere part
    // of one.
    for (const char* wildcard : wildcards)
        for (const char* text : texts)
            EXPECT_EQ(MatchesWildcard(wildcard, text), std::regex_match(text, expression(wildcard)))
                << wildcard << " on " << text;
}

TEST_F(FileDropTargetTest, PatternErrorsStopTheBuild)
{
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText([&] { Target("wildcard=\"*.wav\" regex=\".*\""); })),
              "filedroptarget: pattern and regex are mutually exclusive.");
    const std::string regexError = UITest::ThrownText([&] { Target("regex=\"(\""); });
    // The wording of a regex error belongs to the standard library, so the test provokes the same
    // error with the same flags instead of spelling the text out.
    std::string description;
    try
    {
        std::regex("(", std::regex::ECMAScript | std::regex::icase);
    }
    catch (const std::regex_error& error)
    {
        description = error.what();
    }
    EXPECT_EQ(UITest::MessageOf(regexError), "Bad regex in filedroptarget: \"(\" : " + description);
}

TEST_F(FileDropTargetTest, ADropTellsEveryPathThenTheWholeDrop)
{
    auto target = Target("accept-multiple=\"1\"");
    Recorder signals;
    for (const char* signal : {"FileDropped", "FileDroppedVoid", "MultipleFilesDropped"})
        signals.Watch(*target, signal);
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(target->GetSignal("FileDroppedCoords", entry));
    // The any_cast below throws unless the type matches exactly, so the signature is checked
    // first.
    ASSERT_EQ(entry.type, UI::e_void_string_int_int);
    boost::any_cast<UI::SignalOf<UI::e_void_string_int_int>*>(entry.object)
        ->connect([&](const std::string& path, int x, int y) {
            // Goes into the same list as the watched signals, so that the order between this
            // signal and the others can be checked.
            signals.mEvents.push_back("FileDroppedCoords " + path + " " + std::to_string(x) + " " + std::to_string(y));
        });

    // The position belongs to the drop as a whole, so all three paths report 12 34.
    target->filesDropped(Paths({"/a", "/b", "/c"}), 12, 34);
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"FileDropped /a", "FileDroppedCoords /a 12 34", "FileDropped /b",
                                                        "FileDroppedCoords /b 12 34", "FileDropped /c",
                                                        "FileDroppedCoords /c 12 34", "FileDroppedVoid",
                                                        "MultipleFilesDropped /a;/b;/c"}));
}

TEST_F(FileDropTargetTest, AHoveringDragShowsItsColourAndTextUntilItLeavesOrDrops)
{
    const juce::Colour loaded(0xFF102030u);
    const juce::Colour drag(0xFF40C080u);
    for (const bool background : {false, true})
    {
        // Both colours start out the same, and use-bg-color decides which of them the drag colour
        // replaces. Checking the other one as well catches a hover that changes both.
        auto target = Target(std::string("fg-color=\"FF102030\" bg-color=\"FF102030\" text=\"Drop here\" "
                                         "fg-color-drag=\"FF40C080\" drag-text=\"Release\" use-bg-color=\"") +
                             (background ? "1" : "0") + "\"");
        auto replaced = [&] { return background ? target->GetBgColour() : target->GetForegroundColour(); };
        auto other = [&] { return background ? target->GetForegroundColour() : target->GetBgColour(); };
        ASSERT_EQ(replaced(), loaded);
        target->fileDragEnter(Paths({"one.wav"}), 1, 1);
        EXPECT_EQ(replaced(), drag) << background;
        EXPECT_EQ(other(), loaded) << background;
        EXPECT_EQ(target->GetText(), "Release");
        target->fileDragExit(Paths({"one.wav"}));
        EXPECT_EQ(replaced(), loaded);
        EXPECT_EQ(target->GetText(), "Drop here");

        // This time the drop comes without an exit call before it, so the drop itself has to
        // restore the colour and the text.
        target->fileDragEnter(Paths({"one.wav"}), 1, 1);
        target->filesDropped(Paths({"one.wav"}), 1, 1);
        EXPECT_EQ(replaced(), loaded);
        EXPECT_EQ(target->GetText(), "Drop here");
    }
}
} // namespace
