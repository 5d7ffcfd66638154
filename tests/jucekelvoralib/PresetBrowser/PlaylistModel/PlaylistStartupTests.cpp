// The start-up of the playlists: the legacy file carried over once, the split into one
// project per playlist, playlists that stay as they are with projects and without, across a
// second start, and a concert that cannot be read.

#include "PlaylistFileFixture.h"

namespace
{
using namespace PlaylistTest;

class PlaylistStartupTest : public PlaylistFileFixture
{
protected:
    void Import() { PlaylistController::ImportPlaylistLegacy(mController->HooksAs<IPlaylistHooks>()); }
    void MarkMigrated()
    {
        mManager.mPreferences["LegacyPlaylistAlreadyLoaded"] = 1;
        mManager.mPreferences["LegacyPlaylistV2AlreadyLoaded"] = 1;
    }
    std::string LegacyFile() const { return mDir.File("data/Kelvora/User/plugin.playlist.xml"); }
    // The legacy form of a preset's path: appended to the presets folder as it stands.
    std::string LegacyItem(const std::string& path) const { return path.substr(PresetsFolder().size()); }
    std::vector<std::string> Flags()
    {
        std::vector<std::string> flags;
        for (const char* name : {"LegacyPlaylistAlreadyLoaded", "LegacyPlaylistV2AlreadyLoaded"})
            if (mManager.mPreferences.count(name) != 0)
                flags.push_back(std::string(name) + "=" + std::to_string(static_cast<int>(mManager.mPreferences[name])));
        return flags;
    }
};

TEST_F(PlaylistStartupTest, TheLegacyFileIsCarriedOverOnceAndRemoved)
{
    RecordingProjects& projects = UseProjects();
    const std::string a = WritePreset("Pack", "a");
    const std::string b = WritePreset("Pack", "b");
    const std::string climbing = "/../../outside";
    CoreTest::WriteFile(LegacyFile(), "<rootnode><playlist idx=\"0\" name=\"First\"><item idx=\"0\" path=\"" +
                                          LegacyItem(a) + "\"/><item idx=\"1\" path=\"" + LegacyItem(b) +
                                          "\"/></playlist><playlist idx=\"x\" name=\"Second\"><item idx=\"0\" "
                                          "path=\"" + climbing + "\"/><item idx=\"1\" path=\"" + LegacyItem(b) +
                                          "\"/></playlist></rootnode>");
    Import();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Second:1", "First:2"}));
    EXPECT_FALSE(fs::exists(LegacyFile()));
    // Without projects the split waits, unmarked.
    EXPECT_EQ(Flags(), (std::vector<std::string>{"LegacyPlaylistAlreadyLoaded=1"}));
    EXPECT_EQ(projects.mCalls.at(0), "create Quodeck 3 Playlists 01");
    EXPECT_EQ(Count("Legacy playlist item " + PresetsFolder() + climbing), 1u);
    // The file now holds them, and the next start loads them from it.
    Start();
    Import();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Second:1", "First:2"}));
}

TEST_F(PlaylistStartupTest, AnUnreadableLegacyFileStaysAndTheFlagIsWrittenAnyway)
{
    const std::string broken = "<rootnode><playlist name=\"NoIndex\"/></rootnode>";
    CoreTest::WriteFile(LegacyFile(), broken);
    Import();
    EXPECT_EQ(CoreTest::ReadFile(LegacyFile()), broken);
    EXPECT_EQ(Flags().at(0), "LegacyPlaylistAlreadyLoaded=1");
    EXPECT_EQ(Count("[ImportPlaylistLegacy][XML] Error on parse playlist file " + LegacyFile() +
                    " : Attribute (idx) required not defined"),
              1u);
}

TEST_F(PlaylistStartupTest, EachPlaylistBecomesAProjectHoldingOnlyItself)
{
    RecordingProjects& projects = UseProjects();
    projects.mNewNames = true;
    projects.mKeepProjects = true;
    projects.mSupports = true;
    mManager.mPreferences["LegacyPlaylistAlreadyLoaded"] = 1;
    WriteConcert({{"A", {"a"}}, {"B", {"b1", "b2"}}});
    Import();
    EXPECT_EQ(projects.mCalls, (std::vector<std::string>{"initialize", "new? A", "save A A;B;", "new? B",
                                                         "save B A;B;", "load A 110", "save A A;", "load B 110",
                                                         "save B B;"}));
    EXPECT_EQ(Names(), std::vector<std::string>{"B:2"});
    EXPECT_EQ(Flags().at(1), "LegacyPlaylistV2AlreadyLoaded=1");
}

// Where projects keep playlists, a project's playlists load as it saved them, none folded into
// another: the view adds playlists and the live panel plays several songs. A full playlist
// beside another changes nothing either.
TEST_F(PlaylistStartupTest, WhereProjectsKeepPlaylistsEachStaysAsSavedAcrossStartsAndProjectLoads)
{
    RecordingProjects& projects = UseProjects();
    projects.mSupports = true;
    projects.mKeepProjects = true;
    MarkMigrated();
    const std::vector<std::pair<std::vector<std::pair<std::string, std::vector<std::string>>>, std::vector<std::string>>>
        cases{{{{"A", {"a1", "a2"}}, {"B", {"b1"}}, {"C", {"c1", "c2"}}}, {"A:2", "B:1", "C:2"}},
              {{{"A", Numbered("a", 128)}, {"B", Numbered("b", 50)}}, {"A:128", "B:50"}}};
    for (const auto& [concert, names] : cases)
    {
        WriteConcert(concert);
        for (int start = 0; start < 2; ++start)
        {
            Start();
            Import();
            SCOPED_TRACE(names.front() + " start " + std::to_string(start));
            EXPECT_EQ(Names(), names);
            EXPECT_EQ(PresetNamesOf(1).front(), "0 " + concert[1].second.front());
            for (const auto& [playlist, presets] : concert)
            {
                EXPECT_TRUE(fs::is_directory(Folder() + "/" + playlist)) << playlist;
                EXPECT_NE(CoreTest::ReadFile(ConcertFile()).find("name=\"" + playlist + "\""), std::string::npos);
            }
        }
        // Saved as a project, another playlist made, the project loaded back.
        projects.SetCurrentProjectName("Gig");
        ASSERT_TRUE(projects.SaveProject());
        ASSERT_TRUE(Playlists().CreatePlaylist("Other", -1, false));
        ASSERT_TRUE(projects.LoadProject("Gig", true, true, false));
        EXPECT_EQ(Names(), names) << "after the project's load";
    }
}

TEST_F(PlaylistStartupTest, WithoutProjectsThePlaylistsStayAcrossStarts)
{
    WriteConcert({{"A", {"a"}}, {"B", {"b"}}, {"C", {"c"}}});
    for (int start = 0; start < 2; ++start)
    {
        Start();
        Import();
        EXPECT_EQ(Names(), (std::vector<std::string>{"A:1", "B:1", "C:1"})) << start;
    }
    // The split into projects waits for them: it is not marked done.
    EXPECT_EQ(Flags(), (std::vector<std::string>{"LegacyPlaylistAlreadyLoaded=1"}));
}

// A second start of the plug-in on the same home keeps every playlist's presets, in their
// order, and the file as the first start wrote it. The copies lie at any depth below their
// playlist's folder: the product's own layout of four levels, and the shallower ones of a
// concert put together by hand (a file straight in the playlist's folder).
TEST_F(PlaylistStartupTest, ASecondStartKeepsThePresetsOfThePlaylistsWhateverTheDepthOfTheirCopies)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> concert{
        {"Live", {"Sub Bass", "Basics/Saw Lead"}}, {"Pads", {"0000000001/User/Pack/Wide Pad", "User/Pack/Soft Pad"}}};
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n";
    for (const auto& [playlist, paths] : concert)
    {
        xml += "\t<playlist name=\"" + playlist + "\" notes=\"\">\n";
        for (const std::string& path : paths)
        {
            const std::string name = fs::path(path).filename().string();
            WritePresetAt(Folder() + "/" + playlist + "/" + path, name);
            xml += "\t\t<preset name=\"" + name + "\" path=\"" + path + "\"/>\n";
        }
        xml += "\t</playlist>\n";
    }
    xml += "</rootnode>\n\n";
    CoreTest::WriteFile(ConcertFile(), xml);
    for (int start = 0; start < 2; ++start)
    {
        Start(true);
        Import();
        EXPECT_EQ(Names(), (std::vector<std::string>{"Live:2", "Pads:2"})) << start;
        EXPECT_EQ(PresetNamesOf(0), (std::vector<std::string>{"0 Sub Bass", "1 Saw Lead"})) << start;
        EXPECT_EQ(PresetNamesOf(1), (std::vector<std::string>{"0 Wide Pad", "1 Soft Pad"})) << start;
        EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), xml) << start;
    }
    EXPECT_TRUE(Backups().empty());
}

// A concert the start cannot read (cut short, or without its root) is left as it is: the
// failure is logged, and neither a later change of the playlists nor a save writes the
// database's playlists over it.
TEST_F(PlaylistStartupTest, AConcertThatCannotBeReadIsNotWrittenOver)
{
    FillPlaylists(Playlists(), {{"Live", {WritePreset("Pack", "a")}}});
    for (const std::string& unreadable : {std::string("<rootnode><playlist name=\"Live\">"), std::string("<notes/>")})
    {
        CoreTest::WriteFile(ConcertFile(), unreadable);
        Start();
        Import();
        ASSERT_TRUE(Playlists().CreatePlaylist("Pads", -1, true)) << unreadable;
        EXPECT_FALSE(Playlists().SaveToFile()) << unreadable;
        EXPECT_EQ(CoreTest::ReadFile(ConcertFile()), unreadable);
    }
    EXPECT_EQ(Count("Failed to parse playlist file."), 2u);
}
} // namespace
