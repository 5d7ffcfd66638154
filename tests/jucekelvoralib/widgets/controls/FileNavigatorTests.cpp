// The file navigator: its dialogs go through a scripted chooser, it remembers the folder of
// every accepted choice in a 256-byte data parameter and starts its next dialog there, and it
// reports what was chosen through its signals.
#include "../../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"
#include "StubParameterController.h"

#include "jucekelvoralib/src/widgets/controls/FileNavigator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using JuceKelvoraLib::FileNavigator;
using JuceKelvoraLib::IFileChooser;
using JuceKelvoraLib::SFileChooserRequest;
namespace UI = JuceKelvoraLib::DeclarativeUI;
namespace fs = std::filesystem;

namespace
{
// The builder returns this id for the name "Location", and value changes reported to the view
// carry it too.
constexpr uint32_t kLocationId = 9;

// What the chooser was asked and the answers still owed; outlives the navigator.
struct SChooserLog
{
    // One entry for each dialog launched, in order. Answering a dialog does not remove its
    // request, so a test can still inspect it afterwards.
    std::vector<SFileChooserRequest> mRequests;
    std::vector<IFileChooser::Callback> mPending;

    // Answers the last dialog as the toolkit would, later and from outside.
    void Answer(const std::vector<std::string>& paths)
    {
        // A failed assertion leaves this function but not the calling test, which goes on with its
        // own checks.
        ASSERT_FALSE(mPending.empty()) << "no dialog open";
        // The callback is taken out of the list before it runs: if it opened another dialog, the
        // list would grow and could move its elements during the call.
        IFileChooser::Callback callback = std::move(mPending.back());
        mPending.pop_back();
        callback(paths);
    }
};

// Stands in for the toolkit's dialog. It keeps its log by reference because the navigator owns the
// chooser, while a test may still answer after the navigator is gone.
class ScriptedChooser : public IFileChooser
{
public:
    explicit ScriptedChooser(SChooserLog& log) : mLog(log) {}
    // Returns at once without an answer, so the test decides when the choice arrives and what
    // happens in between.
    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        mLog.mRequests.push_back(request);
        mLog.mPending.push_back(std::move(onChosen));
        return true;
    }

private:
    SChooserLog& mLog;
};

// The 256 bytes of the location parameter, and what the controllers wrote into it.
struct SLocationModel
{
    // All zero bytes mean that no location has been stored yet.
    std::vector<uint8_t> mBytes = std::vector<uint8_t>(FileNavigator::kLocationSize, 0);
    bool mIsData = true;
    // Counts writes made through a controller. SetFromElsewhere does not add to it.
    int mWrites = 0;
    int mControllers = 0;
    // The view of the controller created last, not owned. It is null until a bound navigator has
    // been built, so SetFromElsewhere needs one first.
    UI::IViewControlled* mView = nullptr;

    // Returns all the bytes including the zeros, so it has to be compared with a padded text such
    // as Stored() gives.
    std::string Text() const { return std::string(mBytes.begin(), mBytes.end()); }
    // Set from elsewhere (a preset, the host's state): the controller tells its view.
    void SetFromElsewhere(const std::string& text)
    {
        // Clearing first keeps the tail of a longer earlier path from staying behind a shorter
        // one. The text may have at most 256 bytes, since the copy does not check the room.
        mBytes.assign(FileNavigator::kLocationSize, 0);
        std::copy(text.begin(), text.end(), mBytes.begin());
        mView->OnParamValueChanged(kLocationId);
    }
};

// A data parameter as the plug-in's controller serves it: a write with notify tells the view.
class LocationController : public TestStubs::StubParameterController
{
public:
    LocationController(SLocationModel& model, UI::IViewControlled* view)
        : StubParameterController(kLocationId, "Location"), mModel(model), mView(view)
    {
        ++mModel.mControllers;
        mModel.mView = view;
    }
    bool IsDataParameter() const override { return mModel.mIsData; }
    uint64_t GetDataSize() const override { return mModel.mBytes.size(); }
    // Hands out the model's own buffer, so the pointer holds until the bytes are next replaced.
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = mModel.mBytes.data();
        size = mModel.mBytes.size();
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // Takes over exactly the size it is given. A write shorter than the full 256 bytes would
        // therefore shrink the parameter and fail the comparison with Stored().
        mModel.mBytes.assign(begin, begin + size);
        ++mModel.mWrites;
        if (notify)
            mView->OnParamValueChanged(kLocationId);
    }

private:
    SLocationModel& mModel;
    UI::IViewControlled* mView;
};

// Serves the one parameter known here and answers null for any other id. The model lives in the
// builder, so a test can prepare it before a navigator exists and read it after the navigator is
// gone.
class LocationBuilder : public UITest::TestBuilder
{
public:
    using TestBuilder::TestBuilder;
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return id == kLocationId ? new LocationController(mModel, view) : nullptr;
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        return name == "Location" ? kLocationId : 0xFFFFFFFFu;
    }
    SLocationModel mModel;
};

// Everything the navigator emits, in order.
class NavigatorSignals
{
public:
    explicit NavigatorSignals(UI::Signals& owner)
    {
        // These three carry a text and can share one listener type; FileChangedVoid has no
        // argument and is connected separately below. All write to one list, which keeps their
        // order.
        for (const char* name : {"FileChanged", "MultiFileChanged", "FolderChanged"})
        {
            UI::SignalSlotEntry entry;
            EXPECT_TRUE(owner.GetSignal(name, entry)) << name;
            mConnections.push_back(boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect(
                [this, name](const std::string& text) { mEmitted.push_back(std::string(name) + " " + text); }));
        }
        UI::SignalSlotEntry entry;
        EXPECT_TRUE(owner.GetSignal("FileChangedVoid", entry));
        mConnections.push_back(boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object)->connect(
            [this] { mEmitted.push_back("FileChangedVoid"); }));
    }
    // The listeners capture this object, so they must be cut off if the navigator lives longer. If
    // the navigator went first, disconnecting an ended connection does nothing.
    ~NavigatorSignals()
    {
        for (auto& connection : mConnections)
            connection.disconnect();
    }

    std::vector<std::string> mEmitted;

private:
    std::vector<boost::signals2::connection> mConnections;
};

// Sig must be the slot's exact signature, such as void() or void(int), because the any_cast throws
// on any other type.
template <class Sig, class... Args>
void CallNavigatorSlot(UI::Slots& owner, const std::string& name, Args... args)
{
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(owner.GetSlot(name, entry)) << name;
    boost::any_cast<UI::Slot<Sig>>(entry.object)(args...);
}

class FileNavigatorTest : public ViewTest::WidgetTest
{
protected:
    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        // Resolves symbolic links, so the paths built from it are already in their final form when
        // they are compared with what the navigator stores.
        mTmp = fs::canonical(mDir.Path()).string();
        mSamples = mTmp + "/Samples";
        fs::create_directories(mSamples + "/Loops");
        for (const char* name : {"kick.wav", "a.wav", "b.wav"})
            CoreTest::WriteFile(mSamples + "/" + name, "RIFF");
        fs::create_directories(mTmp + "/data");
    }

    std::unique_ptr<FileNavigator> Make(const std::string& xml)
    {
        // The parsed element is gone when this function returns, so the navigator must have taken
        // what it needs from it by then.
        const UITest::Xml element(xml);
        std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(element.Root(), "Nav", mBuilder.GetShared()));
        // Put in place before any dialog opens, so that every request lands in the log.
        navigator->SetFileChooser(std::make_unique<ScriptedChooser>(mChooser));
        navigator->UpdateAfterChildrenLoading();
        return navigator;
    }
    std::unique_ptr<FileNavigator> MakeBound(const std::string& attributes = "")
    {
        return Make(R"(<file_navigator title="Nav" param="Location" )" + attributes + "/>");
    }

    // The parameter holding that text, then zero bytes up to its size.
    static std::string Stored(const std::string& text)
    {
        // The text may have at most 256 bytes; a longer one would make the unsigned subtraction
        // wrap around.
        return text + std::string(FileNavigator::kLocationSize - text.size(), '\0');
    }
    // Opens a dialog, notes its start folder and cancels it. An empty answer stores nothing, so
    // asking does not change what the next dialog does.
    std::string StartOfNextDialog(FileNavigator& navigator)
    {
        EXPECT_TRUE(navigator.OpenFileBrowser(true));
        const std::string start = mChooser.mRequests.back().mInitialLocation;
        mChooser.Answer({});
        return start;
    }
    // Counts over the whole log of the test so far. Loops therefore compare the count before and
    // after a step.
    int Warnings(const std::string& part) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == "warning" && line.mText.find(part) != std::string::npos)
                ++count;
        return count;
    }
    // A folder under Samples whose path has exactly that many bytes.
    std::string FolderOfLength(size_t length) const
    {
        std::string folder = mSamples;
        while (folder.size() < length)
        {
            // One byte is set aside for the slash. Say Samples has 40 bytes and 255 are wanted:
            // room is 214, so a part of 100 brings the path to 141; then room is 113, which is
            // used whole, and 141 + 1 + 113 = 255. Parts stop at 120 bytes, well below the usual
            // limit of 255 for one name. Cutting at 100 without this margin could leave a room of
            // zero, and the path would end in a bare slash.
            const size_t room = length - folder.size() - 1;
            // No part of a single byte is left for the last step.
            folder += "/" + std::string(room > 120 ? 100 : room, 'd');
        }
        fs::create_directories(folder);
        return folder;
    }
    // Where a dialog starts when no location is known. Unlike mTmp, its symbolic links are not
    // resolved.
    std::string Home() const { return juce::File(mDir.Path()).getFullPathName().toStdString(); }

    // Declared before the builder, which is given its address.
    UITest::FakePresetManager mPresets;
    LocationBuilder mBuilder{&mPresets};
    SChooserLog mChooser;
    std::string mTmp;
    std::string mSamples;
    // Unset for every test, so the environment of whoever runs them cannot decide where program
    // data lies.
    CoreTest::ScopedEnv mXdg{"XDG_DATA_HOME", std::nullopt};
};
} // namespace

TEST_F(FileNavigatorTest, EachAnswerStoresTheFolderAndEmitsWhatWasAccepted)
{
    const std::string deleted = mSamples + "/gone.wav";
    // Files in folders of 255 bytes (kept with the closing zero) and of 256 and more (not).
    const std::string longest = FolderOfLength(FileNavigator::kLocationSize - 1);
    const std::string tooLong = FolderOfLength(FileNavigator::kLocationSize);
    const std::string deep = FolderOfLength(290);
    for (const std::string& folder : {longest, tooLong, deep})
        CoreTest::WriteFile(folder + "/long.wav", "RIFF");

    const std::string none = std::string(FileNavigator::kLocationSize, '\0');
    // What is stored and what is accepted are separate results. The folder containing the chosen
    // path is stored even when the choice is refused, as with a folder picked for a file. A chosen
    // folder stores its parent, so Loops leaves Samples. A folder too long to store still lets the
    // file be accepted and emitted.
    const struct
    {
        const char* mWhat;
        const char* mSlot;
        std::vector<std::string> mAnswer;
        std::string mParameter;
        // Several files travel as one text with a semicolon after each, the last one included. A
        // refused choice emits nothing, not even FileChangedVoid.
        std::vector<std::string> mSignals;
        bool mAccepted;
    } cases[] = {
        {"file", "OpenFileBrowser", {mSamples + "/kick.wav"}, Stored(mSamples),
         {"FileChanged " + mSamples + "/kick.wav", "FileChangedVoid"}, true},
        {"two files", "OpenMultiFileBrowser", {mSamples + "/a.wav", mSamples + "/b.wav"}, Stored(mSamples),
         {"MultiFileChanged " + mSamples + "/a.wav;" + mSamples + "/b.wav;", "FileChangedVoid"}, true},
        {"folder", "OpenFolderBrowser", {mSamples + "/Loops"}, Stored(mSamples),
         {"FolderChanged " + mSamples + "/Loops", "FileChangedVoid"}, true},
        {"a folder for a file", "OpenFileBrowser", {mSamples + "/Loops"}, Stored(mSamples), {}, false},
        {"a file deleted meanwhile", "OpenFileBrowser", {deleted}, Stored(mSamples), {}, false},
        {"a folder among files", "OpenMultiFileBrowser", {mSamples + "/a.wav", mSamples + "/Loops"},
         Stored(mSamples), {}, false},
        {"cancelled", "OpenFolderBrowser", {}, none, {}, false},
        {"the longest folder kept", "OpenFileBrowser", {longest + "/long.wav"}, Stored(longest),
         {"FileChanged " + longest + "/long.wav", "FileChangedVoid"}, true},
        {"a folder of 256 bytes", "OpenFileBrowser", {tooLong + "/long.wav"}, none,
         {"FileChanged " + tooLong + "/long.wav", "FileChangedVoid"}, true},
        {"a folder of 290 bytes", "OpenFileBrowser", {deep + "/long.wav"}, none,
         {"FileChanged " + deep + "/long.wav", "FileChangedVoid"}, true},
    };
    for (const auto& c : cases)
    {
        // Assigning keeps the model at the same address while clearing its bytes and counters, so
        // no case sees the location stored by the one before.
        mBuilder.mModel = SLocationModel{};
        // The file has to be there when the dialog opens and is removed while it is open, so the
        // check must happen when the answer arrives.
        CoreTest::WriteFile(deleted, "RIFF");
        auto navigator = MakeBound();
        NavigatorSignals signals(*navigator);
        CallNavigatorSlot<void()>(*navigator, c.mSlot);
        fs::remove(deleted);
        const int warningsBefore = Warnings("not kept");
        mChooser.Answer(c.mAnswer);

        EXPECT_EQ(mBuilder.mModel.Text(), c.mParameter) << c.mWhat;
        EXPECT_EQ(signals.mEmitted, c.mSignals) << c.mWhat;
        EXPECT_EQ(navigator->GetLastChoiceAccepted(), c.mAccepted) << c.mWhat;
        // One warning is due exactly when there was an answer but the parameter stayed empty,
        // which holds for the folders of 256 and 290 bytes. The cancelled dialog also leaves it
        // empty, but gives no warning.
        EXPECT_EQ(Warnings("not kept") - warningsBefore, c.mParameter == none && !c.mAnswer.empty() ? 1 : 0)
            << c.mWhat;
    }
    EXPECT_EQ(Warnings("location of " + std::to_string(deep.size()) + " bytes not kept (at most 255): " + deep), 1);
}

TEST_F(FileNavigatorTest, WithoutNotifyTheChoiceIsKeptButNothingIsEmitted)
{
    auto navigator = MakeBound();
    NavigatorSignals signals(*navigator);
    ASSERT_TRUE(navigator->OpenFileBrowser(false));
    mChooser.Answer({mSamples + "/kick.wav"});
    EXPECT_TRUE(signals.mEmitted.empty());
    // The last path names the file itself, while the parameter holds the folder it is in.
    EXPECT_EQ(navigator->GetLastPath(), mSamples + "/kick.wav");
    EXPECT_EQ(mBuilder.mModel.Text(), Stored(mSamples));
}

TEST_F(FileNavigatorTest, DialogsStartWhereTheParameterSaysOnlyForAnAbsoluteExistingFolder)
{
    auto navigator = MakeBound();
    EXPECT_EQ(StartOfNextDialog(*navigator), Home()) << "first dialog";

    mBuilder.mModel.SetFromElsewhere(mSamples);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples);

    mBuilder.mModel.SetFromElsewhere("");
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples) << "an empty location leaves it";

    // Each of these is refused for its own reason: not absolute, not there, a file instead of a
    // folder, and a path with ".." in it although the folder it leads to exists.
    for (const std::string& outside :
         {std::string("relative/dir"), mTmp + "/missing", mSamples + "/kick.wav", mSamples + "/Loops/../Loops"})
    {
        const int before = Warnings("location ignored");
        mBuilder.mModel.SetFromElsewhere(outside);
        // The last good location stays in force after each refusal, so every round expects Samples
        // again.
        EXPECT_EQ(StartOfNextDialog(*navigator), mSamples) << outside;
        EXPECT_EQ(Warnings("location ignored, not an absolute path of a folder: " + outside) , 1) << outside;
        // The check above finds this path's warning; this one makes sure that no second warning
        // came with it.
        EXPECT_EQ(Warnings("location ignored") - before, 1) << outside;
    }

    // A location of the full 256 bytes without a zero is read no further than its size.
    std::string full = mTmp + "/";
    // Fills the parameter to its last byte, so no zero ends the text and a reader looking for one
    // would run past the buffer. The folder does not exist, so the location is refused like the
    // others.
    while (full.size() < FileNavigator::kLocationSize)
        full += "x";
    mBuilder.mModel.SetFromElsewhere(full);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples);
    EXPECT_EQ(Warnings(": " + full), 1);
}

TEST_F(FileNavigatorTest, TheDefaultPathSlotOverridesTheParameterUntilSwitchedOff)
{
    // The attribute may be repeated; the first path that names an existing folder is the one used.
    auto navigator = MakeBound(R"(default-path=")" + mTmp + R"(/nothing" default-path=")" + mTmp + R"(/data")");
    mBuilder.mModel.SetFromElsewhere(mSamples);

    CallNavigatorSlot<void(int)>(*navigator, "UseDefaultPath", 1);
    EXPECT_EQ(StartOfNextDialog(*navigator), mTmp + "/data") << "the second default-path, the first names nothing";
    // Switching off brings back Samples, so the default path had not replaced the location taken
    // from the parameter.
    CallNavigatorSlot<void(int)>(*navigator, "UseDefaultPath", 0);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples);
    // Switched on again first, so that the -1 after it has something to switch off.
    CallNavigatorSlot<void(int)>(*navigator, "UseDefaultPath", 1);
    CallNavigatorSlot<void(int)>(*navigator, "UseDefaultPath", -1);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples);
}

TEST_F(FileNavigatorTest, ProgramDataNamesTheXdgDataHomeWithATrailingSeparator)
{
    const struct
    {
        // No value stands for an unset variable, in which case the folder is .local/share under
        // the home folder.
        std::optional<std::string> mXdg;
        std::string mExpected;
    } cases[] = {
        {mTmp + "/data", mTmp + "/data/"},
        {std::nullopt, mTmp + "/.local/share/"},
    };
    // Must exist, since a default path that names no folder is passed over.
    fs::create_directories(mTmp + "/.local/share");
    for (const auto& c : cases)
    {
        // Set before the navigator is built, because the string constant is already expected to be
        // there right after that.
        CoreTest::ScopedEnv xdg("XDG_DATA_HOME", c.mXdg);
        auto navigator = MakeBound(R"(default-path="__PROGRAM_DATA__")");
        EXPECT_EQ(mBuilder.GetShared().mStringConstants["__PROGRAM_DATA__"], c.mExpected);
        CallNavigatorSlot<void(int)>(*navigator, "UseDefaultPath", 1);
        EXPECT_EQ(StartOfNextDialog(*navigator), c.mExpected);
    }
}

TEST_F(FileNavigatorTest, TitlesWildcardAndFlagsReachTheChooser)
{
    using Browser = juce::FileBrowserComponent;
    // The three dialogs stay unanswered; their requests are logged at launch, which is all this
    // test needs.
    auto defaults = MakeBound();
    defaults->OpenFileBrowser(true);
    defaults->OpenMultiFileBrowser(true);
    defaults->OpenFolderBrowser(true);
    // Defined before the second navigator is built. Its title "Pick WHAT" must come out as "Pick a
    // loop".
    mBuilder.GetShared().mStringConstants["WHAT"] = "a loop";
    auto given = MakeBound(R"(wildcard="*.wav;*.aif" file-navigator-title="Pick WHAT")");
    given->OpenFileBrowser(true);

    // Stops the test here if a request is missing, since the loop below indexes four of them.
    ASSERT_EQ(mChooser.mRequests.size(), 4u);
    const struct
    {
        std::string mTitle;
        std::string mWildcard;
        // Compared as a whole, so an extra flag fails the test just as a missing one does.
        int mFlags;
    } expected[] = {
        {"Please select a file to load...", "*", Browser::openMode | Browser::canSelectFiles},
        {"Please select one or multiple files to load...", "*",
         Browser::openMode | Browser::canSelectFiles | Browser::canSelectMultipleItems},
        {"Please select a folder to load...", "*", Browser::openMode | Browser::canSelectDirectories},
        {"Pick a loop", "*.wav;*.aif", Browser::openMode | Browser::canSelectFiles},
    };
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mChooser.mRequests[i].mTitle, expected[i].mTitle) << i;
        EXPECT_EQ(mChooser.mRequests[i].mWildcard, expected[i].mWildcard) << i;
        EXPECT_EQ(mChooser.mRequests[i].mFlags, expected[i].mFlags) << i;
    }
}

TEST_F(FileNavigatorTest, AClickOnTheSelectorChildOpensTheFileDialog)
{
    // Built by hand instead of through Make(), because the children have to be added before
    // UpdateAfterChildrenLoading() runs and can look for the one named by selector-name.
    const UITest::Xml element(R"(<file_navigator title="Nav" param="Location" selector-name="Pick"/>)");
    std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(element.Root(), "Nav", mBuilder.GetShared()));
    navigator->SetFileChooser(std::make_unique<ScriptedChooser>(mChooser));
    navigator->setBounds(0, 0, 100, 20);
    auto* pick = new UI::SmartComponent("Pick");
    auto* other = new UI::SmartComponent("Other");
    navigator->AddChildWithRelativeBounds(pick);
    navigator->AddChildWithRelativeBounds(other);
    navigator->UpdateAfterChildrenLoading();

    // A single left click at 1,1 that was not dragged, addressed to the given component.
    const auto at = [](juce::Component& c) {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {1, 1}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0, 0, 0,
                                0, 0, &c, &c, now, {1, 1}, now, 1, false);
    };
    // The release goes straight to the child. A sibling with another name must open nothing, so
    // the navigator does not react to its children in general.
    other->mouseUp(at(*other));
    EXPECT_TRUE(mChooser.mRequests.empty()) << "another child";
    pick->mouseUp(at(*pick));
    ASSERT_EQ(mChooser.mRequests.size(), 1u);
    // This title belongs to the dialog for a single file, which tells it apart from the other two
    // kinds.
    EXPECT_EQ(mChooser.mRequests[0].mTitle, "Please select a file to load...");
}

TEST_F(FileNavigatorTest, WithoutParamNothingIsBoundAndTheLocationStaysInMemory)
{
    auto navigator = Make(R"(<file_navigator title="Nav"/>)");
    EXPECT_FALSE(navigator->IsBound());
    ASSERT_TRUE(navigator->OpenFileBrowser(true));
    mChooser.Answer({mSamples + "/kick.wav"});
    // The navigator must not even ask for a controller when its layout names no parameter.
    EXPECT_EQ(mBuilder.mModel.mControllers, 0);
    EXPECT_EQ(mBuilder.mModel.mWrites, 0);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples);
}

TEST_F(FileNavigatorTest, APathIsNeverWrittenIntoAParameterThatHoldsNoData)
{
    // Set before the navigator is built, so its controller reports a parameter without data from
    // the start.
    mBuilder.mModel.mIsData = false;
    auto navigator = MakeBound();
    ASSERT_TRUE(navigator->OpenFileBrowser(true));
    mChooser.Answer({mSamples + "/kick.wav"});
    EXPECT_EQ(mBuilder.mModel.mWrites, 0);
    EXPECT_EQ(StartOfNextDialog(*navigator), mSamples) << "kept in memory";
}

TEST_F(FileNavigatorTest, ANavigatorDeletedBeforeTheAnswerAppliesAndEmitsNothing)
{
    auto navigator = MakeBound();
    std::vector<std::string> emitted;
    {
        // Declared in an inner block after the navigator, so the recorder is still listening when
        // the navigator is deleted and the late answer arrives.
        NavigatorSignals signals(*navigator);
        ASSERT_TRUE(navigator->OpenFileBrowser(true));
        navigator.reset();
        // The log still holds the callback of the open dialog. Calling it now must notice that the
        // navigator is gone and touch neither the parameter nor the listeners.
        mChooser.Answer({mSamples + "/kick.wav"});
        emitted = signals.mEmitted;
    }
    EXPECT_TRUE(emitted.empty());
    EXPECT_EQ(mBuilder.mModel.mWrites, 0);
}

TEST_F(FileNavigatorTest, AFailingListenerIsLoggedWithTheNavigatorsName)
{
    auto navigator = MakeBound();
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(navigator->GetSignal("FileChanged", entry));
    // The exception is thrown inside the emission, which runs inside the chooser's callback. It
    // must not get out of there, since a real answer is delivered by the toolkit's message loop.
    boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object)->connect([](const std::string&) {
        throw CException("no sample loader", "test", 1);
    });
    CallNavigatorSlot<void()>(*navigator, "OpenFileBrowser");
    EXPECT_NO_THROW(mChooser.Answer({mSamples + "/kick.wav"}));
    int logged = 0;
    // Exactly one error line is expected, with the name "Nav" that was passed to Create(), so the
    // log tells which navigator had the failing listener.
    for (const UiTest::SLogLine& line : Logged())
        if (line.mCategory == "gui" && line.mLevel == "error" &&
            line.mText.find("file_navigator Nav: no sample loader") != std::string::npos)
            ++logged;
    EXPECT_EQ(logged, 1);
}
