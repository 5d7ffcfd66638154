// Saving from the product's toolbar through its save popup, OK clicked as a user clicks it: a
// new user's first sound made from "Default" is saved under the type the popup shows and the
// author the user types, which the next factory copy offers again, after a restart too; a save
// that cannot write says so in the message popup, keeps the save popup open with its entries
// and the modified mark, and leaves files and rows as the message says.

#include "ProductEditorFixture.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserToolbarPreset.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::BrowserToolbarPreset;
using JuceKelvoraLib::Database;
using JuceKelvoraLib::MessagePopup;
using JuceKelvoraLib::PresetSavePopup;

// Drives a save from the toolbar to the disk and the database, and compares what the user is told
// with what was really written. Turn makes the preset modified, SaveAs or the toolbar's save
// button starts the save, Fill enters the texts, and ClickOk returns once the save's update has
// ended, so files and rows can be read right after it. The fixture keeps no components: each is
// found by name when needed, because Restart closes the plug-in and opens a new view.
class ProductPresetSaveTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    void SetUp() override
    {
        ProductEditorTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForTheBrowsersLists()) << LoggedText();
    }

    BrowserToolbarPreset& Toolbar() { return dynamic_cast<BrowserToolbarPreset&>(*Find("PresetToolbar")); }
    PresetSavePopup& SavePopup() { return dynamic_cast<PresetSavePopup&>(*Find("PresetSavePopup")); }
    MessagePopup& Message() { return dynamic_cast<MessagePopup&>(*Find("MessagePopup")); }
    // Presets lie below it by bank: the user preset "Mine" of the bank "User" is
    // "/User/User/Mine", the factory's "Sub Bass" of "Basics" is "/Factory/Basics/Sub Bass".
    std::string Library() { return Browser().GetDatabaseFolder() + "/Vexo V"; }
    std::string PresetButtonText()
    {
        return dynamic_cast<JuceKelvoraLib::Button&>(*Find(BrowserToolbarPreset::kPresetButtonName)).GetText();
    }
    // The text is read only while the popup is visible, so a message already closed is not taken
    // for a new one.
    std::string Said() { return Message().isVisible() ? Message().GetMessageText() : "<no message>"; }

    // The Cutoff turned, as a knob turns it: the preset shows its modified mark.
    void Turn(float value)
    {
        mController->SetParamValue(WrapperLib::kSourceProgrammatic, IdOf("Cutoff"), WrapperLib::ParamValue(value));
        // The mark is the '*' that ends the button's text. It may come after the call returns,
        // hence the wait; the empty check comes first because back() needs a character.
        ASSERT_TRUE(TestWaits::PumpUntil([&] {
            const std::string text = PresetButtonText();
            return !text.empty() && text.back() == '*';
        })) << PresetButtonText();
    }
    void LoadFactory(const std::string& bank, const std::string& name)
    {
        ASSERT_TRUE(Browser().LoadPresetFile(0, Library() + "/Factory/" + bank + "/" + name, false));
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return PresetButtonText() == name; })) << PresetButtonText();
    }
    // "Save As" from the preset info menu: the popup opens.
    void SaveAs()
    {
        // The presenter records the menu's items instead of showing them, so it has to be in place
        // before the click. The id is then looked up by the item's text and stays -1 when there is
        // none.
        auto menu = std::make_shared<MenuTest::RecordingPresenter>();
        Toolbar().SetMenuPresenter(menu);
        Click(*Find("Preset Info Menu"));
        int saveAs = -1;
        for (const JuceKelvoraLib::SMenuItem& item : menu->mItems)
            if (item.mText == "Save As")
                saveAs = item.mId;
        ASSERT_NE(saveAs, -1);
        menu->Choose(saveAs);
        ASSERT_TRUE(SavePopup().isVisible());
    }
    // The type is left alone, so a save takes what the popup offers.
    void Fill(const std::string& name, const std::string& author, const std::string& bank)
    {
        SavePopup().GetNameEditor()->SetText(name);
        SavePopup().GetAuthorEditor()->SetText(author);
        SavePopup().GetPackSelector()->SetText(bank);
    }
    // OK clicked; the update the save started has ended.
    void ClickOk()
    {
        Click(*SavePopup().GetOkButton());
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
    }
    // "bank|factory|file" of the preset's row, empty without one.
    std::string StoredRow(const std::string& name)
    {
        std::string text;
        // The inner join yields a row only for a preset whose bank is in Packs. A user preset in
        // the bank "User" gives a text starting with "User|0|", the seven characters the tests
        // compare.
        Browser().GetModel().mDatabase.ExecuteText(
            "SELECT p.name || '|' || p.factory || '|' || pi.file_path FROM Preset_Id pi INNER JOIN Packs p "
            "ON p.key_id = pi.pack WHERE pi.name = ?",
            &text, {name});
        return text;
    }
    // "type|subtype|author" of the preset's row.
    std::string StoredKind(const std::string& name)
    {
        std::string text;
        // A preset may have no subtype: the left join keeps its row and COALESCE turns the NULL
        // into an empty text, as a NULL joined with || would make the whole result NULL. Type
        // "Template" and author "Me" give "Template||Me".
        Browser().GetModel().mDatabase.ExecuteText(
            "SELECT t.name || '|' || COALESCE(s.name, '') || '|' || d.name FROM Preset_Id pi "
            "INNER JOIN Types_V2 t ON t.key_id = pi.type_v2 LEFT JOIN Subtypes_V2 s ON s.key_id = pi.subtype_v2 "
            "INNER JOIN Sound_Designers d ON d.key_id = pi.sound_designer WHERE pi.name = ?",
            &text, {name});
        return text;
    }
    void Restart()
    {
        ASSERT_NO_FATAL_FAILURE(ClosePlugIn());
        ASSERT_NO_FATAL_FAILURE(StartPlugIn());
        ASSERT_NO_FATAL_FAILURE(OpenView());
        ASSERT_TRUE(WaitForTheBrowsersLists()) << LoggedText();
    }
    // The operation while a second connection holds the library's write lock, as another
    // instance's write does; the product's writes give up after a short wait.
    void WhileLocked(const std::function<void()>& operation)
    {
        JuceKelvoraLib::SDatabaseOptions options;
        options.mCheckIntegrity = false;
        Database other(Browser().GetDatabaseFilePath(), options);
        // Declared after the connection, so it ends before the connection closes; the lock is held
        // until this method returns.
        Database::Transaction held(other);
        ASSERT_TRUE(held.IsOpen()) << held.GetBeginResult();
        Database& own = Browser().GetModel().mDatabase;
        const unsigned timeout = own.GetBusyTimeout();
        // The shorter timeout keeps the refused write from waiting long. An ASSERT inside the
        // operation returns only from there, so the old value is put back even then.
        own.SetBusyTimeout(20);
        operation();
        own.SetBusyTimeout(timeout);
    }
};

TEST_F(ProductPresetSaveTest, ANewUsersSoundFromDefaultIsSavedAndItsAuthorOfferedAgain)
{
    ASSERT_EQ(PresetButtonText(), "Default");
    ASSERT_NO_FATAL_FAILURE(Turn(0.3f));
    Click(*Find("Toolbar_Save"));
    ASSERT_TRUE(SavePopup().isVisible()) << "a factory preset is saved as a copy";
    EXPECT_EQ(SavePopup().GetTypeSelector()->GetBoxText(), "Template");
    EXPECT_EQ(SavePopup().GetAuthorEditor()->GetText(), "") << "the factory's author is not the user's";
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    EXPECT_EQ(Message().GetMessageText(), "Author's name is mandatory.");
    Click(*Message().GetButton(0));
    ASSERT_TRUE(SavePopup().isVisible());

    SavePopup().GetAuthorEditor()->SetText("Me");
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    EXPECT_FALSE(SavePopup().isVisible()) << Said();
    const std::string file = Library() + "/User/User/Default";
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(StoredRow("Default").substr(0, 7), "User|0|") << StoredRow("Default");
    EXPECT_EQ(StoredKind("Default"), "Template||Me");
    // No '*' at the end: the saved copy is now the loaded, unmodified preset.
    EXPECT_EQ(PresetButtonText(), "Default");

    // Round 0 runs in the session that saved, round 1 after the restart, so the author must have
    // been stored. The type comes from the factory preset just loaded, while the author stays the
    // user's.
    for (int start = 0; start < 2; ++start)
    {
        ASSERT_NO_FATAL_FAILURE(LoadFactory("Basics", "Sub Bass"));
        ASSERT_NO_FATAL_FAILURE(SaveAs());
        EXPECT_EQ(SavePopup().GetAuthorEditor()->GetText(), "Me") << "start " << start;
        EXPECT_EQ(SavePopup().GetTypeSelector()->GetBoxText(), "Sub Bass") << "start " << start;
        Click(*SavePopup().GetCancelButton());
        if (start == 0)
            ASSERT_NO_FATAL_FAILURE(Restart());
    }
}

// Each save that cannot write: the message names the preset and what is on disk, the popup
// stays with what was typed, the edited preset keeps its mark; files and rows are as said.
TEST_F(ProductPresetSaveTest, ASaveThatCannotWriteSaysSoAndKeepsThePopupAndTheMark)
{
    // A user preset of the user's to save over.
    ASSERT_NO_FATAL_FAILURE(Turn(0.3f));
    Click(*Find("Toolbar_Save"));
    Fill("Mine", "Me", "User");
    ASSERT_NO_FATAL_FAILURE(ClickOk());
    const std::string mine = Library() + "/User/User/Mine";
    ASSERT_TRUE(fs::is_regular_file(mine)) << Said();
    const std::string mineRow = StoredRow("Mine");
    ASSERT_FALSE(mineRow.empty());

    // The cases run in order in one session: the second saves over "Mine", which is still the
    // loaded preset because the first case's save failed. mName is compared only where the popup
    // stays open.
    struct SCase
    {
        const char* mWhat;
        std::string mName;
        std::function<void()> mSave;
        std::string mSaid;
        bool mPopupOpen;
        std::function<void()> mCheck;
    };
    fs::create_directories(Library() + "/User");
    // A file named as the new bank's folder makes creating that folder fail.
    CoreTest::WriteFile(Library() + "/User/Taken", "a file where the bank's folder goes");
    const SCase cases[] = {
        {"a new bank whose folder name a file takes", "Pad",
         [&] {
             ASSERT_NO_FATAL_FAILURE(SaveAs());
             Fill("Pad", "Me", "Taken");
             ASSERT_NO_FATAL_FAILURE(ClickOk());
         },
         "The preset \"Pad\" could not be saved: its file could not be written.\nNothing was written; your changes "
         "stay in the editor.",
         true,
         [&] {
             EXPECT_TRUE(fs::is_regular_file(Library() + "/User/Taken"));
             EXPECT_EQ(StoredRow("Pad"), "");
         }},
        {"the loaded user preset, its file now a folder", "Mine",
         [&] {
             // A folder in the file's place cannot be opened for writing. The loaded preset is a
             // user's, so the toolbar saves over it without the popup, and ClickOk's wait is
             // repeated here.
             fs::remove(mine);
             fs::create_directory(mine);
             Click(*Find("Toolbar_Save"));
             ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Browser().UpdateTask().HasUpdateTask(); }));
         },
         "The preset \"Mine\" could not be saved: its file could not be written.\nThe file is left as it was; your "
         "changes stay in the editor.",
         false,
         [&] {
             EXPECT_TRUE(fs::is_directory(mine));
             EXPECT_EQ(StoredRow("Mine"), mineRow);
         }},
        {"a new preset under the library's write lock", "Locked",
         [&] {
             ASSERT_NO_FATAL_FAILURE(SaveAs());
             Fill("Locked", "Me", "User");
             // Only the click runs under the lock, and ClickOk waits for the update there, so the
             // save has ended before the lock is released. The file gets written all the same;
             // only the row is missing.
             WhileLocked([&] { ClickOk(); });
         },
         "The preset \"Locked\" is written, but the preset library is busy or could not be written: the browser "
         "lists it after its next scan.\nYour changes stay in the editor.",
         true,
         [&] {
             EXPECT_TRUE(fs::is_regular_file(Library() + "/User/User/Locked"));
             EXPECT_EQ(StoredRow("Locked"), "");
         }},
    };
    for (const SCase& test : cases)
    {
        // The position in the array gives 0.5, 0.6 and 0.7, after the 0.3 above, so each case
        // really changes the value.
        ASSERT_NO_FATAL_FAILURE(Turn(0.5f + 0.1f * static_cast<float>(&test - cases)));
        const std::string marked = PresetButtonText();
        ASSERT_NO_FATAL_FAILURE(test.mSave());
        EXPECT_EQ(Said(), test.mSaid) << test.mWhat;
        EXPECT_EQ(SavePopup().isVisible(), test.mPopupOpen) << test.mWhat;
        if (test.mPopupOpen)
            EXPECT_EQ(SavePopup().GetNameEditor()->GetText(), test.mName) << test.mWhat;
        EXPECT_EQ(PresetButtonText(), marked) << test.mWhat;
        test.mCheck();
        // The message goes first, then the popup if the case left it open, so the next case starts
        // with neither.
        Click(*Message().GetButton(0));
        if (SavePopup().isVisible())
            Click(*SavePopup().GetCancelButton());
    }
    // The restart scans the library again: the file of "Locked" gets its row, while "Pad" left
    // nothing to find.
    ASSERT_NO_FATAL_FAILURE(Restart());
    EXPECT_EQ(StoredRow("Locked").substr(0, 7), "User|0|") << "the written file is listed at the next scan";
    EXPECT_EQ(StoredRow("Pad"), "");
}
} // namespace
#endif
