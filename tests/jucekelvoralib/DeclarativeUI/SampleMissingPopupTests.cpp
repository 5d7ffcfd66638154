// The missing-sample popup: its layout and attach errors, the rows that status events make and
// remove, its managers, the file chooser that locates a sample and the copy mode.

#include "SampleMissingPopupFixture.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "../../support/Waits.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace SampleMissingTest;
using JuceKelvoraLib::SampleMissingPopup;
namespace fs = std::filesystem;

namespace
{
// Drives the missing-sample popup through status events from fake managers and through answers of
// a recording file chooser, then checks its rows, height and visibility. A missing status makes or
// updates a row and a usable or empty one removes it. Locating a sample opens the chooser, and the
// chosen path goes to the managers of all rows that expect the same file. In copy mode NewPathFor
// first copies the file into the expected folder and passes on the copy's path. Managers belong to
// the fixture and outlive the popups that listen to them.
constexpr int kMissing = ISamplesManager::kSampleFileNotFound;

// A file that can't be opened reads as an empty string, so a missing copy fails the comparison of
// contents instead of throwing.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of its statement, so the bytes are on file
// before the next read. Existing contents are replaced.
void WriteAll(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace

// Each layout breaks one rule: the top part is left out, the Ok part has the right title but is a
// plain component and not a button, or the popup has another title. The build has to fail each
// time with a message that names the problem.
TEST_F(SampleMissingPopupTest, AttachingNamesWhatTheLayoutLacks)
{
    const struct
    {
        std::string mLayout;
        const char* mError;
    } cases[] = {
        {PopupLayout(R"(title="SampleMissingPopup" w="480")", ""),
         "Missing mandatory Top and/or Bottom part in SampleMissingPopup"},
        {PopupLayout(R"(title="SampleMissingPopup" w="480")",
                     R"(<smartcomponent title="SampleMissingPopup Top" x="0" y="0" w="480" h="60"/>)",
                     R"(<smartcomponent title="SampleMissingPopup Ok Button" x="0" y="0" w="80" h="40"/>)"),
         "Missing mandatory Ok Button in SampleMissingPopup"},
        {PopupLayout(R"(title="X" w="480")"), "sample-missing-popup must have title=\"SampleMissingPopup\"."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError);
        Fresh();
        EXPECT_FALSE(Build(c.mLayout));
        EXPECT_THAT(Error(), ::testing::HasSubstr(c.mError));
    }
}

TEST_F(SampleMissingPopupTest, RowsArePlacedFromTheWidthAndTheHeightFollowsTheirCount)
{
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_FLOAT_EQ(popup->GetRowRatio(), 100.0f / 480.0f);
    // The layout declares a height of 180, but without rows the popup shrinks to its two parts of
    // 60 each.
    EXPECT_EQ(popup->getHeight(), 120) << "top and bottom only";
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1, 2});
    popup->AddSamplesManager(&manager);
    manager.Announce(1, kMissing, "/s/a.wav");
    manager.Announce(2, kMissing, "/s/b.wav");
    ASSERT_EQ(popup->GetRows().size(), 2u);
    const float w = 480.0f;
    // Uses the same float steps and truncations as the popup's height is expected to, because a
    // product a hair under 200 would be cut to 199. Without such a loss the sum is 60 + 60 + 200 =
    // 320.
    const int expected = int(w * (60.0f / w)) + int(w * (60.0f / w)) + int(w * (100.0f / w) * 2.0f);
    EXPECT_EQ(popup->getHeight(), expected);
    EXPECT_EQ(popup->getHeight(), popup->RestHeight());
    // Margin 14, row 100, gap 10, item 80; the first row under the 60-high top.
    EXPECT_EQ(popup->GetRows()[0].mBox->getBounds(), juce::Rectangle<int>(14, 70, 384, 80));
    // The box ends at 14 + 384 = 398 and the button starts one margin later at 412. Its width of
    // 54 ends at 466, which leaves the same margin of 14 to the right edge at 480.
    EXPECT_EQ(popup->GetRows()[0].mButton->getBounds(), juce::Rectangle<int>(412, 70, 54, 80));
    // One row height of 100 below the first: 70 + 100 = 170. The items are 80 high with 10 above
    // and below them.
    EXPECT_EQ(popup->GetRows()[1].mBox->getBounds(), juce::Rectangle<int>(14, 170, 384, 80));
    EXPECT_EQ(Find("SampleMissingPopup Bottom")->getBounds(), juce::Rectangle<int>(0, expected - 60, 480, 60));
}

TEST_F(SampleMissingPopupTest, APopupAttachedAtWidthZeroTakesItsRatiosAtItsFirstWidth)
{
    JuceKelvoraLib::DeclarativeUI::SmartComponent parent("Parent");
    parent.setSize(480, 600);
    std::unique_ptr<SampleMissingPopup> popup = PopupByHand(parent, 0);
    EXPECT_FALSE(popup->HasRatios());
    // A ratio taken by dividing by the width would be infinite or not a number here, so the popup
    // has to hold it back until it has a width.
    EXPECT_TRUE(std::isfinite(popup->GetRowRatio()));
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1});
    popup->AddSamplesManager(&manager);
    manager.Announce(1, kMissing, "/s/a.wav");
    // The event still makes its row at width 0. Only the placement waits, so no missing sample is
    // lost before the first real layout.
    ASSERT_EQ(popup->GetRows().size(), 1u);
    EXPECT_EQ(popup->GetRows()[0].mBox->getBounds(), juce::Rectangle<int>()) << "nothing laid out at width 0";

    // The first width above zero fixes the ratios and places the row that already exists, with the
    // same bounds as in a popup that had its width from the start.
    popup->setSize(480, popup->getHeight());
    EXPECT_TRUE(popup->HasRatios());
    EXPECT_FLOAT_EQ(popup->GetRowRatio(), 100.0f / 480.0f);
    EXPECT_EQ(popup->GetRows()[0].mBox->getBounds(), juce::Rectangle<int>(14, 70, 384, 80));
    EXPECT_EQ(popup->getHeight(), popup->RestHeight());
    popup->RemoveComponent(&manager);
    // The test owns this popup, not the parent, so it is destroyed here while the parent is still
    // alive.
    popup.reset();
}

// The steps build on each other, since one popup and one manager run through all of them. Id 1
// gets a row, then a new path in that same row, id 2 adds a second row, and the two are removed in
// turn. The popup shows itself with the first row and hides when the last one goes.
TEST_F(SampleMissingPopupTest, StatusEventsMakeReplaceAndRemoveRows)
{
    const struct
    {
        const char* mStep;
        uint32_t mId;
        int mStatus;
        const char* mPath;
        std::vector<std::string> mRows;
        bool mVisible;
    } steps[] = {
        {"missing new id", 1, ISamplesManager::kSamplePathNotInIndexer, "/s/a.wav", {"/s/a.wav | Locate"}, true},
        {"missing again", 1, ISamplesManager::kSamplePathNotInIndexer, "/s/b.wav", {"/s/b.wav | Locate"}, true},
        {"another id", 2, kMissing, "/s/c.wav", {"/s/b.wav | Locate", "/s/c.wav | Locate"}, true},
        {"first usable", 1, ISamplesManager::kSampleOk, "", {"/s/c.wav | Locate"}, true},
        {"last empty", 2, ISamplesManager::kSampleEmpty, "", {}, false},
    };
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1, 2});
    popup->AddSamplesManager(&manager);
    EXPECT_FALSE(popup->isVisible());
    int height = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mStep);
        manager.Announce(step.mId, step.mStatus, step.mPath);
        EXPECT_EQ(RowTexts(*popup), step.mRows);
        EXPECT_EQ(popup->isVisible(), step.mVisible);
        // The height of the step before is compared only here, where the path changes but the
        // number of rows does not.
        if (std::string(step.mStep) == "missing again")
            EXPECT_EQ(popup->getHeight(), height) << "a replaced path keeps the height";
        height = popup->getHeight();
    }

    // An event that is not missing for an unknown id still closes a visible, empty popup.
    popup->OpenComponent(std::string());
    ASSERT_TRUE(popup->isVisible());
    // Id 7 has no row and the manager doesn't list it, so nothing is removed. The popup still
    // checks whether it is empty and closes.
    manager.Announce(7, ISamplesManager::kSampleOk, "");
    EXPECT_FALSE(popup->isVisible());

    // Ok closes and keeps the rows; the next missing event shows the popup again.
    manager.Announce(1, kMissing, "/s/a.wav");
    popup->onSmartComponentClicked(dynamic_cast<JuceKelvoraLib::Button*>(Find("SampleMissingPopup Ok Button")),
                                   SmartTest::MouseAt(*popup, 1, 1));
    EXPECT_FALSE(popup->isVisible());
    // Closing with Ok leaves the sample unresolved, so its row has to stay for the next time the
    // popup opens.
    EXPECT_EQ(popup->GetRows().size(), 1u);
    // Same id, same path and a row that already exists: the event changes no row but still has to
    // show the popup again.
    manager.Announce(1, kMissing, "/s/a.wav");
    EXPECT_TRUE(popup->isVisible());
}

// The same event that gives a Locate button in the default mode gives a Reimport button when the
// layout sets copy-no-relocate.
TEST_F(SampleMissingPopupTest, CopyModeLabelsItsButtonsReimport)
{
    SampleMissingPopup* popup = BuildPopup(R"(copy-no-relocate="1")");
    ASSERT_NE(popup, nullptr) << Error();
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1});
    popup->AddSamplesManager(&manager);
    manager.Announce(1, ISamplesManager::kSamplePathNotInIndexer, "/s/a.wav");
    EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/a.wav | Reimport"}));
}

TEST_F(SampleMissingPopupTest, AnEventFromAnotherThreadArrivesOnTheMessageThread)
{
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1});
    popup->AddSamplesManager(&manager);
    // Joined at once, so the announcement has returned before the rows are read and the two
    // threads never touch the popup together. The event then waits as a posted message, which is
    // why the rows are empty until the loop is pumped.
    std::thread([&] { manager.Announce(1, kMissing, "/s/a.wav"); }).join();
    EXPECT_TRUE(popup->GetRows().empty()) << "not made off the message thread";
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return popup->GetRows().size() == 1; }));
    EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/a.wav | Locate"}));
}

TEST_F(SampleMissingPopupTest, ManagersAreRegisteredOnceAndTakeTheirRowsWithThem)
{
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    FakeSamplesManager& first = NewManager(std::vector<uint32_t>{1, 2});
    FakeSamplesManager& second = NewManager(std::vector<uint32_t>{3});
    FakeSamplesManager& unknown = NewManager(std::vector<uint32_t>{4});
    popup->AddSamplesManager(&first);
    // Registering the same manager again has to leave one listener entry and one set of rows.
    popup->AddSamplesManager(&first);
    popup->AddSamplesManager(&second);
    EXPECT_EQ(first.GetListeners().size(), 1u);
    EXPECT_EQ(first.GetListeners().count(popup), 1u);
    first.Announce(1, kMissing, "/s/1.wav");
    first.Announce(2, kMissing, "/s/2.wav");
    second.Announce(3, kMissing, "/s/3.wav");

    // This manager was never added, so removing it has to leave the three rows of the others
    // alone.
    popup->RemoveComponent(&unknown);
    EXPECT_EQ(popup->GetRows().size(), 3u);
    popup->RemoveComponent(&first);
    EXPECT_TRUE(first.GetListeners().empty());
    // Rows belong to the manager that announced them. Removing the first takes the rows of ids 1
    // and 2 and leaves id 3.
    EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/3.wav | Locate"}));
    first.Announce(1, kMissing, "/s/1.wav");
    EXPECT_EQ(popup->GetRows().size(), 1u) << "a removed manager is no longer heard";

    // Destroys the popup along with the layout. The local popup pointer is invalid from here on,
    // so only the manager is looked at.
    mLayout.reset();
    mRoot.reset();
    EXPECT_TRUE(second.GetListeners().empty()) << "the destroyed popup leaves its managers";
}

TEST_F(SampleMissingPopupTest, TheChooserAsksForTheSampleWithTheManagersExtensions)
{
    const struct
    {
        std::vector<std::string> mExtensions;
        // Each extension gets a star in front and the parts are joined with semicolons. A manager
        // without extensions gives an empty pattern.
        const char* mPattern;
    } cases[] = {{{".wav", ".aif"}, "*.wav;*.aif"}, {{}, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mPattern);
        SampleMissingPopup* popup = BuildPopup();
        ASSERT_NE(popup, nullptr) << Error();
        FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1}, c.mExtensions);
        popup->AddSamplesManager(&manager);
        manager.Announce(1, kMissing, "/s/Drums/kick.wav");
        // A click posts the request; the chooser starts after it.
        popup->onSmartComponentClicked(popup->GetRows()[0].mButton.get(), SmartTest::MouseAt(*popup, 1, 1));
        // The click has only posted a message so far, so the chooser is not called until the loop
        // runs.
        EXPECT_TRUE(mChooser->mRequests.empty());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mChooser->mRequests.empty(); }));
        const JuceKelvoraLib::SFileChooserRequest& request = mChooser->mRequests[0];
        EXPECT_EQ(request.mTitle, "Locate Sample kick.wav");
        EXPECT_EQ(request.mInitialLocation, "/s/Drums/kick.wav");
        EXPECT_EQ(request.mWildcard, c.mPattern);
        EXPECT_EQ(request.mFlags, juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles);

        // The first dialog has not been answered yet, so the chooser refuses this launch and
        // records nothing.
        popup->LocateSample(1, "/s/Drums/kick.wav");
        EXPECT_EQ(mChooser->mRequests.size(), 1u) << "a second locate while one is open is ignored";
        // An empty list is how a cancel arrives. SetSample is not called and the row keeps its
        // path and its button.
        mChooser->Answer({});
        EXPECT_TRUE(manager.mSet.empty()) << "a cancel changes nothing";
        EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/Drums/kick.wav | Locate"}));
    }
}

// Rows are matched by the path they expect, across managers, and not by the id that was clicked.
// Locating id 2 also resolves id 1 and, at the other manager, id 3, while id 4 expects another
// file and keeps its row. Only the first of the chosen paths is used.
TEST_F(SampleMissingPopupTest, ALocatedFileGoesToEveryRowExpectingTheSamePath)
{
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1, 2});
    FakeSamplesManager& other = NewManager(std::vector<uint32_t>{3, 4});
    popup->AddSamplesManager(&manager);
    popup->AddSamplesManager(&other);
    for (uint32_t id : {1u, 2u, 3u})
        (id < 3 ? manager : other).Announce(id, kMissing, "/s/Drums/kick.wav");
    other.Announce(4, kMissing, "/s/Drums/snare.wav");
    manager.mAnswers["/new/kick.wav"] = ISamplesManager::kSampleOk;
    other.mAnswers["/new/kick.wav"] = ISamplesManager::kSampleOk;

    popup->LocateSample(2, "/s/Drums/kick.wav");
    mChooser->Answer({"/new/kick.wav", "/new/other.wav"});
    using Set = std::vector<std::pair<uint32_t, std::string>>;
    // Each manager is asked once per matching row, in the order of the rows, so id 1 comes before
    // the located id 2.
    EXPECT_EQ(manager.mSet, (Set{{1, "/new/kick.wav"}, {2, "/new/kick.wav"}}));
    EXPECT_EQ(other.mSet, (Set{{3, "/new/kick.wav"}}));
    // These managers don't notify, so the popup has removed the three rows from the returned
    // status alone.
    EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/Drums/snare.wav | Locate"}));
}

TEST_F(SampleMissingPopupTest, ThePopupUpdatesTheRowOnlyWhenTheManagerDidNotNotify)
{
    for (const bool notifies : {true, false})
    {
        SCOPED_TRACE(notifies ? "notifying" : "silent");
        SampleMissingPopup* popup = BuildPopup();
        ASSERT_NE(popup, nullptr) << Error();
        FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1});
        // A notifying manager calls its listeners from inside SetSample, so the popup hears the
        // event before its own call has returned. A silent one leaves it to the popup to apply the
        // returned status.
        manager.mNotifies = notifies;
        manager.mAnswers["/new/kick.wav"] = ISamplesManager::kSampleBadFileName;
        // Counts what the popup hears besides the manager.
        struct Counter : ISamplesManager::IListener
        {
            void OnSampleChanged(uint32_t, int, const std::string&) override { ++mHeard; }
            int mHeard = 0;
        } counter;
        popup->AddSamplesManager(&manager);
        manager.AddListener(&counter);
        manager.Announce(1, kMissing, "/s/kick.wav");
        // The announcement that made the row was counted too, so the count restarts just before
        // the part under test.
        counter.mHeard = 0;

        popup->LocateSample(1, "/s/kick.wav");
        mChooser->Answer({"/new/kick.wav"});
        EXPECT_EQ(counter.mHeard, notifies ? 1 : 0);
        EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/new/kick.wav | Locate"}))
            << "the status the manager answered keeps the row, with the new path";
        // The counter ends with this pass of the loop while the manager lives until the end of the
        // test, so it has to leave the listener set first.
        manager.RemoveListener(&counter);
    }
}

TEST_F(SampleMissingPopupTest, AThrowingManagerIsLoggedAndTheRowsStay)
{
    struct Throwing : FakeSamplesManager
    {
        using FakeSamplesManager::FakeSamplesManager;
        // Throws before anything is recorded or announced, so the popup gets neither a status nor
        // an event for the chosen file.
        int SetSample(const std::string&, uint32_t, bool) override { throw std::runtime_error("disk gone"); }
    };
    SampleMissingPopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    Throwing& manager = NewManager<Throwing>(std::vector<uint32_t>{1});
    popup->AddSamplesManager(&manager);
    manager.Announce(1, kMissing, "/s/kick.wav");
    popup->LocateSample(1, "/s/kick.wav");
    // The exception has to stop inside the popup and not reach the chooser that runs the callback.
    // The row then still shows the old path, so the user can try again.
    EXPECT_NO_THROW(mChooser->Answer({"/new/kick.wav"}));
    EXPECT_EQ(RowTexts(*popup), (std::vector<std::string>{"/s/kick.wav | Locate"}));
}

// Gives each test a chosen file with known contents and a popup in copy mode. The base SetUp runs
// first, and the chosen file lies outside the folders the tests expect samples in. A failed build
// leaves mPopup null, which is why each test checks it before use.
class SampleCopyTest : public SampleMissingPopupTest
{
protected:
    void SetUp() override
    {
        SampleMissingPopupTest::SetUp();
        mBase = fs::path(mDir.Path()) / "copy";
        mSource = mBase / "chosen" / "kick-new.wav";
        WriteAll(mSource, "NEW");
        mPopup = BuildPopup(R"(copy-no-relocate="1")");
    }

    fs::path mBase;
    fs::path mSource;
    SampleMissingPopup* mPopup = nullptr;
};

TEST_F(SampleCopyTest, AMissingFolderIsMadeAndTheCopyKeepsTheChosenName)
{
    ASSERT_NE(mPopup, nullptr) << Error();
    const fs::path expected = mBase / "lib" / "Drums" / "kick.wav";
    // The folder comes from the expected path and the file name from the chosen one:
    // lib/Drums/kick.wav and chosen/kick-new.wav give lib/Drums/kick-new.wav. Neither lib nor
    // Drums exists before the call.
    const std::string copy = mPopup->NewPathFor(mSource.string(), expected.string());
    EXPECT_EQ(copy, (mBase / "lib" / "Drums" / "kick-new.wav").string());
    EXPECT_EQ(ReadAll(copy), "NEW");

    // An older file of that name is replaced.
    WriteAll(mSource, "NEWER");
    // The returned path is the same as before, so the new contents show that the existing copy was
    // overwritten and not kept.
    EXPECT_EQ(mPopup->NewPathFor(mSource.string(), expected.string()), copy);
    EXPECT_EQ(ReadAll(copy), "NEWER");
}

TEST_F(SampleCopyTest, AFileThatIsAlreadyTheTargetIsNotCopied)
{
    ASSERT_NE(mPopup, nullptr) << Error();
    const fs::path folder = mBase / "lib";
    const fs::path inPlace = folder / "kick.wav";
    WriteAll(inPlace, "KEEP");
    // Gives the same folder a second name, so the chosen path and the target can differ as text
    // and still be one file.
    fs::create_directory_symlink(folder, mBase / "link");
    const struct
    {
        const char* mCase;
        fs::path mChosen;
    } cases[] = {{"in the expected folder", inPlace}, {"through a link", mBase / "link" / "kick.wav"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mCase);
        // The target is the folder of other.wav plus the name kick.wav, which is the chosen file
        // itself. Copying a file onto itself could destroy it, so the path comes back exactly as
        // chosen, with the link still in it.
        EXPECT_EQ(mPopup->NewPathFor(c.mChosen.string(), (folder / "other.wav").string()), c.mChosen.string());
        EXPECT_EQ(ReadAll(inPlace), "KEEP");
    }
}

// Copying needs an absolute expected path without dot parts or linked folders. In the other cases
// NewPathFor returns the chosen path unchanged, so the sample can still be used from where it is.
TEST_F(SampleCopyTest, AnUnsafeExpectedPathCopiesNothing)
{
    ASSERT_NE(mPopup, nullptr) << Error();
    const fs::path realFolder = mBase / "real";
    fs::create_directories(realFolder);
    fs::create_directory_symlink(realFolder, mBase / "linked");
    // Joining paths with the slash operator does not resolve dots, so the parts with one and two
    // dots reach the popup as written.
    const std::string cases[] = {
        "Drums/kick.wav",
        (mBase / "lib" / ".." / "escaped" / "kick.wav").string(),
        (mBase / "." / "lib" / "kick.wav").string(),
        (mBase / "linked" / "kick.wav").string(),
    };
    for (const std::string& expected : cases)
    {
        SCOPED_TRACE(expected);
        EXPECT_EQ(mPopup->NewPathFor(mSource.string(), expected), mSource.string());
    }
    // The returned path alone would not show a folder made on the way or a stray copy, so the
    // places each case could have written to are checked as well.
    EXPECT_FALSE(fs::exists(mBase / "escaped"));
    EXPECT_FALSE(fs::exists(mBase / "lib"));
    EXPECT_TRUE(fs::is_empty(realFolder));
}

// Runs the whole chain in copy mode: the announced path becomes the expected one, the chooser's
// answer is copied next to it, and SetSample receives the copy's path instead of the chosen one.
// The manager answers with kSampleOk, so the row goes.
TEST_F(SampleCopyTest, TheCopysPathReachesTheManager)
{
    ASSERT_NE(mPopup, nullptr) << Error();
    FakeSamplesManager& manager = NewManager(std::vector<uint32_t>{1});
    mPopup->AddSamplesManager(&manager);
    const std::string expected = (mBase / "lib" / "kick.wav").string();
    manager.Announce(1, kMissing, expected);
    mPopup->LocateSample(1, expected);
    mChooser->Answer({mSource.string()});
    using Set = std::vector<std::pair<uint32_t, std::string>>;
    EXPECT_EQ(manager.mSet, (Set{{1, (mBase / "lib" / "kick-new.wav").string()}}));
    EXPECT_TRUE(mPopup->GetRows().empty());
}
