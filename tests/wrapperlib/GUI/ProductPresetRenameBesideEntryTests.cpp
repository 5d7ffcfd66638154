// A rename of a preset that is not the loaded one while a playlist entry is: the preset's file,
// row and list row take the name and nothing else changes; the entry stays the loaded one, and
// the next save writes the entry's copy, not the renamed preset.

#include "LibraryModelObserve.h"
#include "LibraryModelProduct.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowserViews/Playlists/PlaylistComponent.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using LibraryModel::SPresetName;

class ProductPresetRenameBesideEntryTest : public LibraryModel::LibraryModelProduct
{
protected:
    // The preset's file as its row names it: "name knob"; "no row" when it has none.
    std::string StoredPreset(const SPresetName& preset)
    {
        std::string key, path;
        if (!FindRow(preset, key, path))
            return "no row";
        return FileOf(Browser().ResolvePresetFilePath(path));
    }
    // The file's name and knob value, "unreadable" when it does not read.
    static std::string FileOf(const std::string& path)
    {
        JuceKelvoraLib::PresetData data;
        if (!JuceKelvoraLib::ReadPresetFile(path, data, false, false, false))
            return "unreadable";
        char knob[16] = {};
        std::snprintf(knob, sizeof(knob), "%.2f", LibraryModel::KnobValueIn(data).value_or(-1.0f));
        return data.mId.mName + " " + knob;
    }
    std::string EntryCopy() { return Playlists().GetPlaylist(0).mPresets.at(0).mFilePath; }

    // The playlist view's rows drawn as the loaded one.
    std::vector<int> MarkedRows()
    {
        auto* builder = mController->GetEditor().GetUIBuilder(0);
        auto* column = builder != nullptr ? dynamic_cast<JuceKelvoraLib::ZoomableComponent*>(
                                                builder->FindComponent("Playlists Zoomable"))
                                          : nullptr;
        auto* view = column != nullptr ? dynamic_cast<JuceKelvoraLib::PlaylistComponent*>(column->GetAttachedComponent())
                                       : nullptr;
        std::vector<int> marked;
        EXPECT_NE(view, nullptr);
        for (int row = 0; view != nullptr && row < view->GetItemCount(); ++row)
            if (!view->IsHeaderItem(row) && view->GetItem(row)->GetEnabledTextColour() == view->GetActiveTextColour())
                marked.push_back(row);
        return marked;
    }
};

TEST_F(ProductPresetRenameBesideEntryTest, RenamingThePresetLoadedBeforeTheEntryLeavesTheEntryLoaded)
{
    const SPresetName amber{"Mine", "Amber", false};
    const SPresetName renamed{"Mine", "Amber Two", false};
    const SPresetName brass{"Mine", "Brass Fog", false};
    ASSERT_TRUE(StartOnFreshLibrary()) << Log();
    ASSERT_TRUE(SaveAs(amber, 0.2f));
    ASSERT_TRUE(SaveAs(brass, 0.4f));
    ASSERT_TRUE(AddToPlaylist(brass, 0, "Set"));
    // Amber loaded, then the entry (Brass Fog's copy) over it.
    ASSERT_TRUE(Load(amber));
    ASSERT_TRUE(LoadEntry(0, 0));
    std::string key, amberPath;
    ASSERT_TRUE(FindRow(amber, key, amberPath));
    amberPath = Browser().ResolvePresetFilePath(amberPath);

    ASSERT_TRUE(Rename(amber, "Amber Two")) << Log();
    const auto expectRenamed = [&](const std::string& when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(std::filesystem::exists(amberPath));
        EXPECT_EQ(StoredPreset(amber), "no row");
        EXPECT_EQ(StoredPreset(renamed), "Amber Two 0.20");
        EXPECT_EQ(ListRowOf(amber), -1);
        EXPECT_GE(ListRowOf(renamed), 0);
        EXPECT_EQ(StoredPreset(brass), "Brass Fog 0.40");
    };
    expectRenamed("renamed");
    // Row 0 is the playlist's header, row 1 its entry.
    EXPECT_EQ(MarkedRows(), std::vector<int>{1});
    EXPECT_EQ(Playlists().GetCurrentPreset().mFilePath, EntryCopy());
    const JuceKelvoraLib::PresetDataId& edited = Manager().GetEditedPreset().mPreset.mId;
    EXPECT_NE(edited.mPlaylistPreset, 0);
    EXPECT_EQ(edited.mName, "Brass Fog");

    // The save goes to the entry's copy.
    ASSERT_TRUE(Save(0.9f));
    EXPECT_EQ(FileOf(EntryCopy()), "Brass Fog 0.90");
    expectRenamed("saved");
    EXPECT_EQ(MarkedRows(), std::vector<int>{1});

    ASSERT_TRUE(Restart()) << Log();
    expectRenamed("after a restart");
    EXPECT_EQ(FileOf(EntryCopy()), "Brass Fog 0.90");
}
} // namespace
#endif
