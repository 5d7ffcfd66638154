// The simple toolbar's filter menu over the fixture's banks "Basics", "Drafts", "Mine" and
// types "Bass", "Synth Lead": the ids and ticks, what each choice does to the packs and types
// selections, and deleting the preset shown.

#include "BrowserToolbarTestSupport.h"

#include "jucekelvoralib/src/PresetBrowserViews/Views/SimpleBrowserToolbarPreset.h"

namespace
{
using namespace ToolbarTest;
using JuceKelvoraLib::SimpleBrowserToolbarPreset;
namespace fs = std::filesystem;

using Strings = std::vector<std::string>;

// Drives the toolbar as a user would. OpenRows clicks the preset button and reads back the menu
// the recording presenter was given, Choose answers that menu, and Refilters shows what the answer
// made the controller do. Choose needs a menu opened beforehand by OpenRows.
class SimpleToolbarTest : public ToolbarFixture
{
protected:
    void SetUp() override
    {
        ToolbarFixture::SetUp();
        BuildSimple(0);
    }
    // Part 0 stands for the whole preset; a higher part picks one of the preset's slots. Calling
    // this again from a test replaces the toolbar that SetUp built, and mSimple then points at the
    // new one.
    void BuildSimple(uint32_t part, bool inlineDelete = false)
    {
        // The arguments are captured by value because the factory is stored in the fixture and can
        // run after this call has returned.
        mMakeToolbar = [this, part, inlineDelete] {
            mSimple = new SimpleBrowserToolbarPreset("PresetToolbar", mManager, "vxp", false, part);
            mSimple->SetInlineDelete(inlineDelete);
            return mSimple;
        };
        Build();
    }
    Strings OpenRows()
    {
        // The count is taken before the click, so the check below proves that this click opened
        // exactly one menu.
        const int shown = mPresenter->mShowCount;
        Button* button = mSimple->GetPresetButton();
        mSimple->onSmartComponentClicked(button, SmartTest::MouseAt(*button, 1, 1));
        EXPECT_EQ(mPresenter->mShowCount, shown + 1);
        EXPECT_TRUE(button->GetToggleState()) << "pressed while open";
        return mPresenter->Rows();
    }
    // Clearing the log first means that Refilters afterwards covers this choice alone, without
    // calls from building the toolbar or from earlier choices. The button must be released after
    // any answer, a dismissal included.
    void Choose(int id)
    {
        mController->mCalls.clear();
        mPresenter->Choose(id);
        EXPECT_FALSE(mSimple->GetPresetButton()->GetToggleState());
    }
    Strings Refilters() const { return mController->mCalls; }
    void PressOk()
    {
        JuceKelvoraLib::DeclarativeUI::SmartComponent* ok = mMessage->GetButton(0);
        ASSERT_NE(ok, nullptr);
        ok->mouseUp(SmartTest::MouseAt(*ok, 1, 1));
    }

    SimpleBrowserToolbarPreset* mSimple = nullptr;
};

TEST_F(SimpleToolbarTest, BanksThenTypesFollowAllAndATypeChoiceRestrictsToThatTypeAlone)
{
    // Ids run on through the menu: ALL is 1, the three banks take 2 to 4 and the types continue at
    // 5. A type's id therefore shifts when the number of banks changes.
    EXPECT_EQ(OpenRows(), (Strings{"1 ALL ticked", "separator", "sub Banks", "  2 Basics", "  3 Drafts", "  4 Mine",
                                   "sub Types", "  5 Bass", "  6 Synth Lead"}));
    EXPECT_EQ(mPresenter->mTarget, mSimple->GetPresetButton());
    EXPECT_EQ(mPresenter->mOptions.mMaximumColumns, 5);
    // A bank is selected beforehand to show that the type choice drops it rather than combining
    // with it.
    mController->Categories().SetSelectedPacks({"Mine"});
    // With three banks, id 6 is 2 + 3 + 1, the type at index 1, "Synth Lead".
    Choose(6);
    EXPECT_EQ(mController->Categories().GetSelectedTypes(), Strings{"Synth Lead"});
    EXPECT_TRUE(mController->Categories().GetSelectedPacks().empty());
    EXPECT_EQ(mSimple->GetListFilterKind(), SimpleBrowserToolbarPreset::kType);
    EXPECT_EQ(Refilters(), Strings{"refilter rebuild select"});
    EXPECT_EQ(OpenRows(), (Strings{"1 ALL", "separator", "sub Banks", "  2 Basics", "  3 Drafts", "  4 Mine",
                                   "sub Types", "  5 Bass", "  6 Synth Lead ticked"}));
}

TEST_F(SimpleToolbarTest, ABankChoiceClearsTheTypesAndAllClearsBoth)
{
    mController->Categories().SetSelectedTypes({"Bass"});
    OpenRows();
    Choose(3);
    EXPECT_EQ(mController->Categories().GetSelectedPacks(), Strings{"Drafts"});
    EXPECT_TRUE(mController->Categories().GetSelectedTypes().empty());
    EXPECT_EQ(mSimple->GetListFilterKind(), SimpleBrowserToolbarPreset::kBank);
    // Index 4 is the second bank: ALL, the separator and the "Banks" heading fill rows 0 to 2, and
    // "Basics" is row 3.
    EXPECT_EQ(OpenRows()[4], "  3 Drafts ticked");
    // Selections made elsewhere (a browser panel) go too.
    mController->Categories().SetSelectedTypes({"Lead"});
    Choose(1);
    EXPECT_TRUE(mController->Categories().GetSelectedPacks().empty());
    EXPECT_TRUE(mController->Categories().GetSelectedTypes().empty());
    EXPECT_EQ(mSimple->GetListFilterKind(), SimpleBrowserToolbarPreset::kAll);
    EXPECT_EQ(Refilters(), Strings{"refilter rebuild select"});
}

TEST_F(SimpleToolbarTest, DismissedOrStaleAnswersChangeNothing)
{
    OpenRows();
    // JUCE menus answer 0 when they are dismissed without a choice.
    Choose(0);
    // An id past the lists the menu showed, as if a bank went while it was open.
    OpenRows();
    // The last id shown is 6, for one ALL, three banks and two types, so 7 is the first id that
    // matches nothing.
    Choose(7);
    EXPECT_TRUE(Refilters().empty());
    EXPECT_EQ(mSimple->GetListFilterKind(), SimpleBrowserToolbarPreset::kAll);
}

// The toolbar remembers the kind of restriction, not the value chosen. The tick is worked out from
// the controller's selection whenever the menu opens, so a type picked in another view moves it.
TEST_F(SimpleToolbarTest, ASelectionChangedElsewhereIsWhatTheKindTicks)
{
    OpenRows();
    Choose(6);
    mController->Categories().SetSelectedTypes({"Bass"});
    Strings rows = OpenRows();
    EXPECT_EQ(rows[0], "1 ALL");
    EXPECT_EQ(rows[7], "  5 Bass ticked");
    Choose(0);
    // With the kind still a type and no type selected, no row is ticked, not even ALL.
    mController->Categories().SetSelectedTypes({});
    rows = OpenRows();
    EXPECT_EQ(rows[0], "1 ALL") << "the kind stays a type restriction";
    EXPECT_EQ(rows[7], "  5 Bass");
    EXPECT_EQ(rows[8], "  6 Synth Lead");
}

// A type is chosen first, so the tick on ALL comes from the lists being empty and not from the
// kind having been ALL all along.
TEST_F(SimpleToolbarTest, EmptyListsTickAllAndDisableBothSubmenus)
{
    OpenRows();
    Choose(6);
    for (const std::string& path : {mLeadPath, mIdeaPath, mSubBassPath})
        mController->DeletePresetAtPath(path);
    EXPECT_EQ(OpenRows(), (Strings{"1 ALL ticked", "separator", "sub Banks disabled", "sub Types disabled"}));
}

TEST_F(SimpleToolbarTest, DeleteCurrentAsksAboutTheShownPresetAndLeavesTheFilters)
{
    BuildSimple(0, true);
    const Strings rows = OpenRows();
    ASSERT_GE(rows.size(), 2u);
    // Inline delete adds its entry near the end of the menu, followed by a closing separator. Its
    // id of -1 cannot collide with the filter ids, which count up from 1.
    EXPECT_EQ(rows[rows.size() - 2], "-1 Delete current");
    EXPECT_EQ(rows.back(), "separator");
    mController->Categories().SetSelectedTypes({"Lead"});
    Choose(SimpleBrowserToolbarPreset::kDeleteId);
    EXPECT_EQ(mController->Categories().GetSelectedTypes(), Strings{"Lead"});
    // Choosing the entry just opens the question. The refilter expected further down can therefore
    // come from the confirmed deletion alone.
    EXPECT_TRUE(Refilters().empty());
    EXPECT_TRUE(mMessage->isVisible());
    EXPECT_EQ(mMessage->GetTitleText(), "Delete Presets");
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete preset Lead?");
    PressOk();
    EXPECT_FALSE(fs::exists(mLeadPath));
    EXPECT_EQ(Refilters(), Strings{"refilter rebuild select"});
}

// The preset to delete is fixed when the question is asked. If it were looked up again on OK, the
// preset loaded in between would be lost instead of the one named in the message.
TEST_F(SimpleToolbarTest, OkDeletesThePresetAskedAboutEvenAfterThePresetChanged)
{
    BuildSimple(0, true);
    mSimple->AskToDeleteShownPreset();
    ASSERT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete preset Lead?");
    // A program change loads another preset while the question is open.
    mManager.EditedPreset().mPreset.mId = IdOf("Drafts", "Idea", false);
    PressOk();
    EXPECT_FALSE(fs::exists(mLeadPath));
    EXPECT_TRUE(fs::exists(mIdeaPath));
}

TEST_F(SimpleToolbarTest, AFactoryPresetIsProtectedOutsideSoundDesign)
{
    BuildSimple(0, true);
    mManager.EditedPreset().mPreset.mId = IdOf("Basics", "Sub Bass", true);
    mSimple->AskToDeleteShownPreset();
    EXPECT_EQ(mMessage->GetMessageText(), "You are not allowed to delete the selected preset");
    // Here OK merely closes the refusal, so the file must still be there.
    PressOk();
    EXPECT_TRUE(fs::exists(mSubBassPath));
    // The same preset, asked about again in sound design mode, gets the ordinary question and is
    // deleted on OK.
    mManager.mSoundDesign = true;
    mSimple->AskToDeleteShownPreset();
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete preset Sub Bass?");
    PressOk();
    EXPECT_FALSE(fs::exists(mSubBassPath));
}

// Parts count from 1 and slots from 0, so part 2 asks about mSlotIds[1], which is "Idea".
TEST_F(SimpleToolbarTest, APartsToolbarAsksAboutItsPartWhenThereIsOne)
{
    BuildSimple(2, true);
    PresetData& edited = mManager.EditedPreset().mPreset;
    edited.mSlotIds = {IdOf("Mine", "Lead", false), IdOf("Drafts", "Idea", false)};
    mSimple->AskToDeleteShownPreset();
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete preset Idea?");
    // With one slot left, index 1 is past the end; the toolbar must check the size before it reads
    // the slot, and then asks about "Lead".
    edited.mSlotIds.resize(1);
    mSimple->AskToDeleteShownPreset();
    EXPECT_EQ(mMessage->GetMessageText(), "Are you sure you want to delete preset Lead?");
}

// The inner catch compares the text and rethrows, so that EXPECT_THROW can still check the type of
// the exception.
TEST_F(SimpleToolbarTest, WithoutABrowserControllerTheMenuFailsWithItsMessage)
{
    mManager.mBrowser = nullptr;
    EXPECT_THROW(
        {
            try
            {
                mSimple->BuildFilterMenu();
            }
            catch (const std::runtime_error& error)
            {
                EXPECT_STREQ(error.what(), "The preset Browser Controller hasn't been created yet");
                throw;
            }
        },
        std::runtime_error);
    // Teardown destroys the toolbar after this, so the manager gets its controller back first.
    mManager.mBrowser = mController.get();
}
} // namespace
