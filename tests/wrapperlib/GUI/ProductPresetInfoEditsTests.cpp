// The info viewer of the product's browser editing two user presets at once: an edit of the
// designer, the comment or the bank leaves each preset's favourite as it was, in its row, in
// the list and in its file, whether the two differ (the heart shows off) or both are
// favourites.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFileSave.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetBrowser.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetInfoViewer.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetInfoViewer;
using JuceKelvoraLib::TextBox;

// Writes pairs of user presets, types one edit into the info viewer for both at once and reads
// each favourite back from the database row, the result list and the preset file. AddUserPreset
// makes file and row, a refilter brings the rows into the list, Select hands them to the viewer,
// and Commit plays the typing. A preset must be in the list before it can be selected, and names
// must be unique in the library, since rows are found by name alone.
class ProductPresetInfoEditTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // asked for here before the editor is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForTheBrowsersLists());
        mViewer = dynamic_cast<PresetInfoViewer*>(Find("Preset Info"));
        mBrowserView = dynamic_cast<JuceKelvoraLib::PresetBrowser*>(Find("Preset Browser"));
        ASSERT_NE(mViewer, nullptr);
        ASSERT_NE(mBrowserView, nullptr);
        ASSERT_NE(mBrowserView->GetResultList(), nullptr);
    }

    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(
            mController->GetPresetManager()->GetPresetBrowserController());
    }
    // A user preset of the bank "Mine", written with its row.
    void AddUserPreset(const std::string& name, bool favourite)
    {
        JuceKelvoraLib::IPresetManager& manager = *mController->GetPresetManager();
        // This is a copy, so the new identity does not touch the edited preset; the sound is
        // whatever is loaded at the time.
        PresetData preset = manager.GetEditedPreset().mPreset;
        preset.mId.mName = name;
        preset.mId.mPack = "Mine";
        preset.mId.mFactory = false;
        preset.mId.mFavorite = favourite;
        ASSERT_TRUE(JuceKelvoraLib::SaveToFile(preset, manager.GetRootFolder(), Browser().GetDatabaseFiles(), false));
    }
    // A column name cannot be bound as a parameter, so it is joined into the text, while the
    // preset's name is bound. Numbers come back as text, a favourite as "1" or "0".
    std::string Column(const std::string& column, const std::string& name)
    {
        std::string value;
        Browser().GetModel().mDatabase.ExecuteText("SELECT " + column + " FROM Preset_Id WHERE name = ?", &value,
                                                   {name});
        return value;
    }
    PresetData File(const std::string& name)
    {
        PresetData read;
        // The path is asked of the row at each call, so the file is read from where the row places
        // it after an edit.
        const std::string path = Column("file_path", name);
        EXPECT_TRUE(JuceKelvoraLib::ReadPresetFile(path, read, true, false, true)) << name << " at " << path;
        return read;
    }
    // The rows of those presets selected in the result list, as a user's clicks select them.
    void Select(const std::vector<std::string>& names)
    {
        JuceKelvoraLib::PresetBrowserResultList& list = *mBrowserView->GetResultList();
        std::vector<int> rows;
        for (const std::string& name : names)
            for (size_t row = 0; row < list.GetRowCount(); ++row)
                if (list.GetRowText(row, 0) == name)
                    rows.push_back(static_cast<int>(row));
        // Two names must give two rows: a preset not yet listed leaves one too few, a name listed
        // twice one too many.
        ASSERT_EQ(rows.size(), names.size()) << "each listed once";
        list.SetSelectedRows(rows, false);
        mBrowserView->OnResultListSelectionChanged();
    }
    // The heart of the preset's row in the result list; false when it is not listed.
    bool ListedHeart(const std::string& name) const
    {
        // The list's own rows are read, not the database, so a list left stale by an edit shows up
        // as a difference.
        const JuceKelvoraLib::PresetBrowserResultList& list = *mBrowserView->GetResultList();
        for (const JuceKelvoraLib::SBrowserRow& row : list.mRows)
            if (row.mName == name)
                return row.mFavorite;
        ADD_FAILURE() << name << " is not listed";
        return false;
    }
    // Typed into the editor, then committed as its editing ends.
    void Commit(TextBox& box, const std::string& text)
    {
        box.mEditor.setText(text, true);
        box.CommitText();
        mViewer->onTextBoxEditingEnded(&box, true);
    }

    PresetInfoViewer* mViewer = nullptr;
    JuceKelvoraLib::PresetBrowser* mBrowserView = nullptr;
};

TEST_F(ProductPresetInfoEditTest, AnEditOfTwoPresetsKeepsEachFavouriteInItsRowAndFile)
{
    // Each row pairs the editor to type in with the field of the file that must then hold the
    // typed text, so a new field needs both.
    const struct
    {
        const char* mField;
        std::function<TextBox*(PresetInfoViewer&)> mEditor;
        const char* mTyped;
        std::function<std::string(const PresetData&)> mWritten;
    } fields[] = {
        {"designer", [](PresetInfoViewer& viewer) { return viewer.GetDesignerEditor(); }, "Nova",
         [](const PresetData& preset) { return preset.mId.mSoundDesigner; }},
        {"comment", [](PresetInfoViewer& viewer) { return viewer.GetCommentEditor(); }, "Soft",
         [](const PresetData& preset) { return preset.mId.mComment; }},
        {"bank", [](PresetInfoViewer& viewer) { return viewer.GetBankSelector()->GetTextBox(); }, "Later",
         [](const PresetData& preset) { return preset.mId.mPack; }},
    };
    for (const bool bothFavourites : {false, true})
        for (const auto& field : fields)
        {
            // Six groups come of this, from "Mixed designer" to "Loved bank", and so twelve
            // different names, which the lookups by name depend on.
            const std::string group = std::string(bothFavourites ? "Loved " : "Mixed ") + field.mField;
            SCOPED_TRACE(group);
            const std::string first = group + " A";
            const std::string second = group + " B";
            ASSERT_NO_FATAL_FAILURE(AddUserPreset(first, true));
            ASSERT_NO_FATAL_FAILURE(AddUserPreset(second, bothFavourites));
            // A user preset loaded: the viewer edits what is selected.
            ASSERT_TRUE(Browser().LoadPresetFile(0, Column("file_path", first), false));
            ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
            // The two presets were written without the browser, so the list is refilled before
            // Select looks for them.
            Browser().Refilter(true, true);
            ASSERT_NO_FATAL_FAILURE(Select({first, second}));
            ASSERT_EQ(mViewer->GetShownInfos().presetKeys.size(), 2u);
            ASSERT_TRUE(mViewer->IsEditing());
            ASSERT_NE(mViewer->GetFavoriteButton(), nullptr);
            EXPECT_EQ(mViewer->GetFavoriteButton()->GetToggleState(), bothFavourites) << "a mixed heart shows off";

            TextBox* editor = field.mEditor(*mViewer);
            ASSERT_NE(editor, nullptr);
            Commit(*editor, field.mTyped);
            for (const std::string& name : {first, second})
            {
                SCOPED_TRACE(name);
                // In a Mixed group A stays true and B false; in a Loved group both stay true. An
                // edit that also wrote the shown heart, which is off for a mixed pair, would clear
                // A's favourite.
                const bool favourite = name == first || bothFavourites;
                EXPECT_EQ(Column("favorite", name), favourite ? "1" : "0") << "the row";
                EXPECT_EQ(ListedHeart(name), favourite) << "the list";
                const PresetData file = File(name);
                EXPECT_EQ(file.mId.mFavorite, favourite) << "the file";
                // Without this the favourites would also pass if the edit had done nothing.
                EXPECT_EQ(field.mWritten(file), field.mTyped) << "the edit itself is written";
            }
        }
}
} // namespace
#endif
