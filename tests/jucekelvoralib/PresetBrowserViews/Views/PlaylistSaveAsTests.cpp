// Saving a playlist entry as a preset (the popup gets the edited state for the loaded entry,
// the stored file for another) and importing a chosen bundle into the playlists.

#include "PlaylistViewTestSupport.h"

#include "../../../support/CoreTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/PlaylistModel/PlaylistController.h"
#include "jucekelvoralib/src/Support/FileChooser.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace PlaylistViewTest
{
namespace
{
using JuceKelvoraLib::IFileChooser;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetSavePopup;
using JuceKelvoraLib::SFileChooserRequest;
namespace fs = std::filesystem;

// A user who answers the dialog later with the path given, or cancels it (no path).
class AnsweringChooser : public IFileChooser
{
public:
    explicit AnsweringChooser(std::vector<std::string> answer) : mAnswer(std::move(answer)) {}
    // The answer is posted, not given at once: onChosen runs only when the message queue is
    // pumped, after Launch has returned. The lambda copies the callback and the paths, so it needs
    // nothing from this chooser by then.
    bool Launch(const SFileChooserRequest& request, Callback onChosen) override
    {
        mRequest = request;
        juce::MessageManager::callAsync([onChosen, answer = mAnswer] { onChosen(answer); });
        return true;
    }
    std::vector<std::string> mAnswer;
    SFileChooserRequest mRequest;
};

// The save popup of the hand-built tree has no fields to lay out: it records that it was
// shown instead.
class OpenedSavePopup : public PresetSavePopup
{
public:
    using PresetSavePopup::PresetSavePopup;
    void OpenComponent(const std::string&) override { mOpen = true; }
    void CloseComponent(const std::string&) override { mOpen = false; }
    bool mOpen = false;
};

class PlaylistSaveAsTest : public PlaylistViewFixture
{
protected:
    void SetUp() override
    {
        PlaylistViewFixture::SetUp();
        // Repeats the base fixture's settings and adds the playlist category, whose lines the
        // failed import test looks for in the log.
        Configure("LogInRelease 1\ngui notice\ninternal notice\npreset notice\nplaylist notice\n");
        // The ordinary save popup is left out so that the recording one can take its name.
        // BuildTree does not run the view's init hook, so it is called last, once the tree is
        // complete.
        BuildTree(0, {"PresetSavePopup"});
        mSavePopup = Add(*mRoot, new OpenedSavePopup("PresetSavePopup", mManager));
        mView->InitAfterAllGUILoaded(mRoot.get());
    }
    // The loaded row is 3; the selection is the row given.
    void SaveRow(int row)
    {
        // A failed ASSERT here leaves only this helper, and the calling test goes on. The row is
        // selected after the load, so the row given is the one selected when SavePresetAs runs.
        // That call only queues the work, so callers must pump the queue before they check the
        // popup.
        ASSERT_TRUE(Playlists().SelectPreset(3, false, false));
        mView->SetSelectedRow(row);
        mView->SavePresetAs();
    }
    void ExpectMessage(const std::string& title, const std::string& text)
    {
        EXPECT_TRUE(mPopup->isVisible());
        EXPECT_EQ(mPopup->GetTitleText(), title);
        EXPECT_EQ(mPopup->GetMessageText(), text);
    }
    AnsweringChooser& Answer(std::vector<std::string> paths)
    {
        auto chooser = std::make_unique<AnsweringChooser>(std::move(paths));
        // The reference is taken before the pointer is moved into the view, which owns the chooser
        // from then on. It can be used for as long as the view keeps that chooser.
        AnsweringChooser& kept = *chooser;
        mView->SetFileChooser(std::move(chooser));
        return kept;
    }
    void Import(const std::string& path)
    {
        // The chooser must be set before the import asks for it. ImportInPlaylists returns before
        // any path is known, so the bundle is read only during the pump that follows.
        Answer({path});
        mView->ImportInPlaylists();
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    bool Logged(const std::string& category, const std::string& text) const
    {
        // Text and category must occur in the same line. Two lines that hold one each do not
        // count.
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos && line.find(category) != std::string::npos)
                return true;
        return false;
    }
    // A preset bundle of presets named in order.
    std::string Bundle(const std::string& file, const std::vector<std::string>& names)
    {
        std::vector<PresetData> presets;
        // Each preset is written to disk and read back, so the bundle holds presets as a file
        // gives them, in the order of the names.
        for (const std::string& name : names)
            presets.push_back(PlaylistTest::ReadPreset(WritePreset("Bundled", name)));
        const std::string path = mDir.File(file);
        EXPECT_TRUE(JuceKelvoraLib::PresetBundle::Export(path, presets, {}));
        return path;
    }
    // Needs at least one playlist: with none the index is -1, which turns into a huge size_t, and
    // at() throws.
    std::vector<std::string> LastPlaylistNames() { return Names(Playlists().GetPlaylistCount() - 1); }

    OpenedSavePopup* mSavePopup = nullptr;
};

TEST_F(PlaylistSaveAsTest, TheLoadedEntryOffersTheEditedStateWithItsUnsavedChange)
{
    mManager.mCurrentPreset = PlaylistTest::ReadPreset(RowPath(3));
    // This value is set in memory only and never written to the file of row 3. Finding 0.25 in the
    // preset to save therefore shows that it came from the edited state.
    mManager.mCurrentPreset.mValues["Cutoff"] = 0.25f;
    SaveRow(3);
    EXPECT_FALSE(mSavePopup->mOpen) << "the task runs later";
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mSavePopup->mOpen);
    EXPECT_EQ(mSavePopup->GetBaseId().mName, "a3");
    EXPECT_EQ(mSavePopup->GetListener(), mView);
    EXPECT_EQ(mView->GetPresetToSave().mValues.at("Cutoff"), 0.25f);
}

TEST_F(PlaylistSaveAsTest, AnotherEntryOffersItsFileAsStored)
{
    mManager.mCurrentPreset = PlaylistTest::ReadPreset(RowPath(3));
    // The edit belongs to the loaded row 3. It must not turn up in the preset saved from row 5,
    // which has to equal a fresh read of its own file.
    mManager.mCurrentPreset.mValues["Cutoff"] = 0.25f;
    SaveRow(5);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mSavePopup->mOpen);
    EXPECT_EQ(mSavePopup->GetBaseId().mName, "a5");
    EXPECT_EQ(mView->GetPresetToSave().mValues, PlaylistTest::ReadPreset(RowPath(5)).mValues);
    EXPECT_EQ(mView->GetPresetToSave().mValues.count("Cutoff"), 0u);
}

TEST_F(PlaylistSaveAsTest, AMissingFileSaysItCouldNotBeRead)
{
    // Only the file goes. The playlist entry stays and can still be selected, so the failure
    // arises when the task reads the preset.
    fs::remove(RowPath(5));
    SaveRow(5);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(mSavePopup->mOpen);
    ExpectMessage("Error", "An error occured while reading preset file.");
}

TEST_F(PlaylistSaveAsTest, RowsRebuiltBeforeTheTaskKeepTheEntryThatWasAskedFor)
{
    SaveRow(5);
    // Removing a2 while the task is queued moves a5 from row 5 to row 4, its index 3 in A. Row 5
    // now holds a6, so a task that had kept the row number would offer the wrong preset.
    Playlists().RemovePresetFromPlaylists({RowPath(2)});
    ASSERT_EQ(Name(0, 3), "a5") << "a5 moved up a row";
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(mSavePopup->GetBaseId().mName, "a5");

    // An entry that has gone meanwhile does nothing.
    mSavePopup->CloseComponent(std::string());
    // A marker in the preset to save: it survives only if the task for the removed entry leaves
    // that preset alone.
    mView->GetPresetToSave().mId.mName = "untouched";
    SaveRow(6);
    // The path is copied out first, because the removal below rebuilds the row it is read from.
    const std::string gone = RowPath(6);
    Playlists().RemovePresetFromPlaylists({gone});
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(mSavePopup->mOpen);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mView->GetPresetToSave().mId.mName, "untouched");
}

TEST_F(PlaylistSaveAsTest, AViewGoneBeforeTheTaskIsLeftAlone)
{
    SaveRow(5);
    // Destroys the view while its task is still queued. The pump then has to run that task without
    // reaching the view, and mView is cleared because it would otherwise dangle.
    mRoot.reset();
    mView = nullptr;
    EXPECT_TRUE(TestWaits::PumpQueued());
}

TEST_F(PlaylistSaveAsTest, TheMenuOffersSaveAsPresetForOneEntryOnly)
{
    // Gives the first menu row with that label, or an empty string when the menu lacks it.
    const auto saveAsRow = [&] {
        for (const std::string& row : mPresenter->Rows())
            if (row.find("Save As Preset") != std::string::npos)
                return row;
        return std::string();
    };
    ClickRow(0);
    mView->ShowContextMenu(*mView->GetItem(0));
    EXPECT_EQ(saveAsRow(), "") << "not for a header";
    // The edited state is a5 too, so the popup must show that name whether the preset comes from
    // the editor or from the file.
    mManager.mCurrentPreset = PlaylistTest::ReadPreset(RowPath(5));
    ClickRow(5);
    mView->ShowContextMenu(*mView->GetItem(5));
    EXPECT_EQ(saveAsRow(), "6 Save As Preset");
    mPresenter->Choose(PlaylistComponent::kMenuSaveAsPreset);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_TRUE(mSavePopup->mOpen);
    EXPECT_EQ(mSavePopup->GetBaseId().mName, "a5");
}

TEST_F(PlaylistSaveAsTest, ABundleOfThreePresetsIsAppendedToTheLastPlaylistInItsOrder)
{
    ASSERT_TRUE(Playlists().CreatePlaylist("D", -1, false));
    // D becomes index 3, after A, B and C. It starts with a1, so the result shows that the bundle
    // goes behind what is already there.
    Playlists().DropInConcert({RowPath(1)}, 3, -1);
    const std::string bundle = Bundle("three.vxp", {"p1", "p2", "p3"});
    AnsweringChooser& chooser = Answer({bundle});
    mView->ImportInPlaylists();
    // The chooser is launched within ImportInPlaylists, so its request can be checked before the
    // pump. The playlists change only once the answer arrives.
    EXPECT_EQ(chooser.mRequest.mTitle, "Import");
    EXPECT_EQ(chooser.mRequest.mWildcard, "*") << "no toolbar: every file";
    EXPECT_EQ(chooser.mRequest.mFlags, 5);
    EXPECT_TRUE(chooser.mRequest.mInitialLocation.empty());
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(LastPlaylistNames(), (std::vector<std::string>{"a1", "p1", "p2", "p3"}));
    EXPECT_EQ(Names(2), std::vector<std::string>{}) << "C is not the last";
}

TEST_F(PlaylistSaveAsTest, ABundleWithNoPlaylistMakesTheUntitledOneFirst)
{
    // Leaves no last playlist to append to, so the import has to create one before it adds p1 and
    // p2.
    ASSERT_TRUE(Playlists().DeleteAllPlaylists());
    Import(Bundle("two.vxp", {"p1", "p2"}));
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"Untitled Song"}));
    EXPECT_EQ(Names(0), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(PlaylistSaveAsTest, TheExtensionChoosesPlaylistBundleOrPresetBundle)
{
    // A playlist bundle in capitals, holding one playlist of one preset.
    const std::string top = "set.QDPLAYLIST";
    const std::string archive = mDir.File(top);
    {
        PresetData preset = PlaylistTest::ReadPreset(WritePreset("Live", "gig1"));
        const std::string copy = mDir.File("gig1");
        ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(copy, preset));
        // The second entry's name is the archive's file name, the playlist's name and the path
        // attribute from the XML, joined by slashes. Change one of these and the others must
        // follow.
        const std::vector<std::pair<std::string, std::string>> entries{
            {top + "/plugin.concert.xml",
             "<rootnode><playlist name=\"Gig\" notes=\"\"><preset name=\"gig1\" path=\"0000000010/User/Live/gig1\"/>"
             "</playlist></rootnode>"},
            {top + "/Gig/0000000010/User/Live/gig1", CoreTest::ReadFile(copy)}};
        std::ofstream out(archive, std::ios::binary);
        Poco::Zip::Compress compress(out, true);
        for (const auto& [name, content] : entries)
        {
            std::istringstream in(content);
            // The Unix style makes Poco split the name at forward slashes on every platform.
            compress.addFile(in, Poco::DateTime(), Poco::Path(name, Poco::Path::PATH_UNIX));
        }
        // Closing writes the zip's central directory. The stream is then flushed and closed at the
        // end of the block, before Import opens the file.
        compress.close();
    }
    Import(archive);
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C", "Gig"}));
    EXPECT_EQ(Names(3), std::vector<std::string>{"gig1"});
    EXPECT_FALSE(mPopup->isVisible());

    // Another extension after the playlist bundle's: a preset bundle.
    const std::string zipped = Bundle("set.qdplaylist.zip", {"p1"});
    Import(zipped);
    // Gig, added by the first import, is now the last playlist, so p1 lands behind gig1.
    EXPECT_EQ(LastPlaylistNames(), (std::vector<std::string>{"gig1", "p1"}));
}

TEST_F(PlaylistSaveAsTest, FailedImportsAreLoggedAndShownWithThePath)
{
    struct SCase
    {
        std::string file;
        std::string category;
        std::string line;
    };
    // The cases differ in category and in the number within the logged text, so a match also tells
    // which of the two import branches reported the failure.
    const std::vector<SCase> cases{{"broken.QDPLAYLIST", "playlist", "PlaylistComponent:362"},
                                   {"broken.vxp", "preset", "PlaylistComponent:379"}};
    for (const SCase& each : cases)
    {
        const std::string path = mDir.File(each.file);
        // The content begins like a zip entry but no archive follows, so the file exists and the
        // import fails on what it holds. The space after \x04 also ends the hex escape.
        CoreTest::WriteFile(path, "PK\x03\x04 not really a zip");
        Import(path);
        EXPECT_TRUE(Logged(each.category, each.line + " [ ImportInPlaylists ] An error occured while importing " + path))
            << each.file;
        ExpectMessage("Error", "An error occured while importing " + path);
        // Closed after each case, so the next visible popup must come from the next failure.
        mPopup->CloseComponent(std::string());
    }
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(PlaylistSaveAsTest, ACancelledDialogClosesTheMessageAndChangesNothing)
{
    // The message is opened first so that the cancelled dialog has something to close.
    mView->ShowMessage("Import", "Importing, please wait . . .");
    ASSERT_TRUE(mPopup->isVisible());
    // Empty braces give an empty vector, which means cancelled, and not a list with one empty
    // path.
    Answer({});
    mView->ImportInPlaylists();
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(PlaylistNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names(0).size(), 7u);
}
} // namespace
} // namespace PlaylistViewTest
