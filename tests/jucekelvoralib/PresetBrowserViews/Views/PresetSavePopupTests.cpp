/*
 * Drives the preset save popup through clicks, key events and direct calls, then checks the
 * message popup's texts, the popup's visibility, the log and the events the listener recorded.
 * Most tests follow one path: build the popup, fill its fields, open it, then click OK. Opening
 * clears the recorded events, so an expected list such as "ok Mine/Pad", "closed" holds only what
 * came after it. The order inside that list matters, because a direct save reports before the
 * closing and a confirmed overwrite reports after it. The mode flag and the browser pointer in the
 * shared manager are changed between steps to steer the same popup down another branch.
 */
#include "SaveDialogTestSupport.h"

#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace SaveTest;

namespace
{
class SavePopupTest : public SaveDialogFixture
{
protected:
    void SetUp() override
    {
        SaveDialogFixture::SetUp();
        // The base set-up has to come first; the log settings then let LoggedPart find the popup's
        // messages among the sink lines.
        Configure("LogInRelease 1\ngui info\npreset info\n");
    }
    // Matches a substring of any line collected so far, so a test need not know the line's prefix.
    // A message logged by an earlier step of the same test matches too.
    bool LoggedPart(const std::string& part) const
    {
        for (const std::string& line : SinkLines())
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Needs BuildPopup first, since it dereferences the popup. The events are cleared after the
    // opening, so neither the opening nor an earlier step shows up in the next expectation.
    void Open()
    {
        mPopup->OpenComponent(std::string());
        mListener.mEvents.clear();
    }
    // Joins title and message in the form the case table uses, for example "Missing information |
    // Bank's name is mandatory."
    std::string Shown() const { return mMessage->GetTitleText() + " | " + mMessage->GetMessageText(); }
};

TEST_F(SavePopupTest, OkChecksTheEntriesInOrderAndKeepsThePopupOpen)
{
    BuildPopup();
    struct SCase
    {
        std::string mName, mAuthor, mBank, mSubtype;
        bool mSoundDesign;
        std::string mShown; // empty: passes
    };
    // Each refused row has one bad entry and the rest valid, so the message shown points to that
    // entry's check. Entries made only of blanks count as missing. FACTORY is refused or accepted
    // by the sound-design flag alone, while " FACTORY" with a leading blank is not taken for the
    // reserved name and fails as a name that is not allowed.
    const SCase cases[] = {
        {"   ", "Ann", "Mine", "Mono Lead", false, "Missing information | Preset Name's name is mandatory."},
        {"Pad", " ", "Mine", "Mono Lead", false, "Missing information | Author's name is mandatory."},
        {"Pad", "Ann", "", "Mono Lead", false, "Missing information | Bank's name is mandatory."},
        {"Pad", "Ann", "Mine", "  ", false, "Missing information | Type's name is mandatory."},
        {"Pad", "Ann", "FACTORY", "Mono Lead", false, "Reserved bank name | FACTORY is a reserved bank name"},
        {"Pad", "Ann", "FACTORY", "Mono Lead", true, ""},
        {"Pad", "Ann", " FACTORY", "Mono Lead", false, "Action canceled | This bank name is not allowed"},
        {"Pad.", "Ann", "Mine", "Mono Lead", false, "Action canceled | This preset name is not allowed"},
        // A bank that a selector put in: it would become a folder outside the bank's.
        {"Pad", "Ann", "a/b", "Mono Lead", false, "Action canceled | This bank name is not allowed"},
        {"Pad", "Ann", "..", "Mono Lead", false, "Action canceled | This bank name is not allowed"},
    };
    for (const SCase& c : cases)
    {
        mManager.mSoundDesign = c.mSoundDesign;
        // Wipes the texts of the previous row and hides the message popup again; otherwise a
        // leftover message could pass for this row's result.
        mMessage->ShowInfo("", "");
        mMessage->setVisible(false);
        Fill(c.mName, c.mAuthor, "", c.mSubtype, "Lead");
        // As a menu could leave it, past the typing filter.
        mPacks->GetTextBox()->KDrawable::SetText(c.mBank);
        // Guards the case itself: had the box altered "a/b" or "..", the row would be testing a
        // different bank name.
        ASSERT_EQ(mPacks->GetBoxText(), c.mBank);
        Open();
        Click(mPopup->GetOkButton());
        const std::string what = c.mName + "/" + c.mAuthor + "/" + c.mBank + "/" + c.mSubtype;
        // A passing row must leave the message popup hidden and report the save before the
        // closing, here "ok FACTORY/Pad" and then "closed".
        if (c.mShown.empty())
        {
            EXPECT_FALSE(mMessage->isVisible()) << what;
            EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"ok " + c.mBank + "/" + c.mName, "closed"})) << what;
            continue;
        }
        EXPECT_TRUE(mMessage->isVisible()) << what;
        EXPECT_EQ(Shown(), c.mShown) << what;
        EXPECT_TRUE(mPopup->isVisible()) << what;
        EXPECT_TRUE(mListener.mEvents.empty()) << what;
        EXPECT_EQ(mPopup->GetNameEditor()->GetText(), c.mName) << "the fields keep their texts";
    }
}

TEST_F(SavePopupTest, TheBuiltIdentityTrimsTrailingBlanksAndResolvesTheType)
{
    BuildPopup();
    PresetDataId base;
    // The base differs from the typed entries in name, bank and factory flag, so each field of the
    // result shows whether it came from the base or from the popup.
    base.mName = "Old";
    base.mPack = "Basics";
    base.mFactory = true;
    base.mFavorite = true;
    base.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    mPopup->SetBaseId(base);

    // No type is passed here: "Sub Bass" alone has to lead to the type "Bass". The trailing blanks
    // of "Bob  " and "Mine " must go, while the comment below keeps its blanks on both sides.
    Fill("Pad", "Bob  ", "Mine ", "Sub Bass");
    mPopup->GetCommentEditor()->SetText("  warm, ");
    PresetDataId id = mPopup->BuildPresetDataId();
    EXPECT_EQ(id.mName, "Pad");
    EXPECT_EQ(id.mSoundDesigner, "Bob");
    EXPECT_EQ(id.mPack, "Mine");
    EXPECT_EQ(id.mSubtype, "Sub Bass");
    EXPECT_EQ(id.mType, "Bass");
    EXPECT_EQ(mTypes->GetChosenType(), "Bass");
    EXPECT_EQ(mTypes->GetPreviousType(), "Bass");
    EXPECT_EQ(id.mComment, "  warm, ");
    // The base says factory, but the flag follows the sound-design mode, which is off here.
    EXPECT_FALSE(id.mFactory);
    EXPECT_TRUE(id.mFavorite) << "the base's other fields stay";
    // The original names come from the base, "Basics" and "Old", while the new ones come from the
    // fields, "Mine" and "Pad".
    EXPECT_EQ(id.mOriginalPackName, "Basics");
    EXPECT_EQ(id.mOriginalPresetName, "Old");
    EXPECT_TRUE(id.mCharacteristics.empty()) << "no characteristic list";
    EXPECT_GT(id.mSaveTime, 1'600'000'000u);

    // A leading blank is kept, unlike a trailing one, and a subtype that belongs to no known type
    // falls back to "Custom".
    Fill("Pad", " Bob", "Mine", "Zzz");
    id = mPopup->BuildPresetDataId();
    EXPECT_EQ(id.mSoundDesigner, " Bob");
    EXPECT_EQ(id.mType, "Custom");

    // The fields are left as they were, so the factory flag and the log line can only come from
    // the mode.
    mManager.mSoundDesign = true;
    id = mPopup->BuildPresetDataId();
    EXPECT_TRUE(id.mFactory);
    EXPECT_TRUE(LoggedPart("Sound Design Mode : save into Factory"));
}

TEST_F(SavePopupTest, OneCharacteristicListGivesExactlyOneKey)
{
    mRoot = std::make_unique<Root>();
    BuildPopup();
    auto* styles = new JuceKelvoraLib::SimpleFilledComponent("Save Viewer Characteristics Styles", {});
    Add(*mPopup, styles);
    // The list is added after the build, so the update is run by hand for the popup to collect it.
    mPopup->UpdateAfterChildrenLoading();
    ASSERT_EQ(mPopup->GetCharacteristicLists().size(), 1u);
    Fill("Pad", "Ann", "Mine", "Mono Lead", "Lead");
    const PresetDataId id = mPopup->BuildPresetDataId();
    ASSERT_EQ(id.mCharacteristics.size(), 1u);
    // The key is the last part of the component's title: "Save Viewer Characteristics Styles"
    // gives "Styles".
    EXPECT_EQ(id.mCharacteristics.begin()->first, "Styles");
}

TEST_F(SavePopupTest, OverAUserPresetTheQuestionAnswersThroughTheListenerOrReopens)
{
    BuildPopup();
    // "Lead" in the bank "Mine" is already listed by the browser, which is what brings up the
    // question instead of a direct save.
    Fill("Lead", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(mPopup->GetOkButton());
    EXPECT_EQ(mMessage->GetTitleText(), "Overwrite existing file ?");
    EXPECT_EQ(mMessage->GetMessageText(), "The preset you chose already exists. Are you sure you want to overwrite it ? "
                                          "This operation can not be reverted.");
    EXPECT_FALSE(mPopup->isVisible());
    // The popup closes while the question is shown, and nothing is reported as saved yet. That is
    // why "closed" comes before "ok Mine/Lead" once answer 0 confirms.
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});
    Answer(0);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"closed", "ok Mine/Lead"}));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_FALSE(mMessage->isVisible());

    Open();
    Click(mPopup->GetOkButton());
    // Answer 1 declines: the popup returns with its fields untouched, and the listener has heard
    // the closing but no save.
    Answer(1);
    EXPECT_TRUE(mPopup->isVisible()) << "reopened with its entries";
    EXPECT_EQ(mPopup->GetNameEditor()->GetText(), "Lead");
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});
    EXPECT_TRUE(LoggedPart("save action canceled by the user to not overwrite another preset p : Lead sd : Ann pk : Mine"));
    ASSERT_TRUE(mPopup->IsFocusTimerRunning());
    EXPECT_FALSE(mPopup->GetNameEditor()->IsEditing());
    // The name editor gets the focus from a timer rather than during the reopening. The callback
    // is called directly so the test need not wait, and it must also stop the timer.
    mPopup->timerCallback();
    EXPECT_FALSE(mPopup->IsFocusTimerRunning());
    EXPECT_TRUE(mPopup->GetNameEditor()->IsEditing()) << "the name editor is active";
}

TEST_F(SavePopupTest, InSoundDesignModeTheQuestionsNameTheFactory)
{
    BuildPopup();
    mManager.mSoundDesign = true;
    // This bank and name belong to a listed factory preset. No base identity has been set yet, so
    // the popup treats the save as a user preset going over a factory one.
    Fill("Sub Bass", "Ann", "Basics", "Sub Bass", "Bass");
    Open();
    Click(mPopup->GetOkButton());
    EXPECT_EQ(mMessage->GetTitleText(), "Overwrite Factory file ?");
    EXPECT_THAT(mMessage->GetMessageText(), testing::StartsWith("You are trying to save a modified USER preset"));

    // With a factory base of the same bank and name, the same entries lead to the ordinary
    // overwrite question with "(FACTORY)" in its text.
    PresetDataId base;
    base.mFactory = true;
    base.mPack = "Basics";
    base.mName = "Sub Bass";
    base.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    mPopup->SetBaseId(base);
    // The first question closed the popup, so it has to be opened again before the next click.
    Open();
    Click(mPopup->GetOkButton());
    EXPECT_EQ(mMessage->GetTitleText(), "Overwrite existing file ?");
    EXPECT_THAT(mMessage->GetMessageText(), testing::StartsWith("The preset you chose already exists (FACTORY). "));
}

TEST_F(SavePopupTest, AFileTheBrowserDoesNotListUnderThatNameIsNotOverwritten)
{
    BuildPopup();
    // The manager here holds no controller of its own: the probe is given the database's folder.
    mPopup->SetFileExistsProbe([this](const std::string&, const PresetDataId& id) {
        return JuceKelvoraLib::PresetFileExists(PresetsFolder(), id);
    });
    // Written after the scan: on disk, without a row.
    std::ofstream(OwnFolder() + "/User/Mine/Ghost") << "x";
    Fill("Ghost", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(mPopup->GetOkButton());
    // The probe finds the file but the browser has no row for it, so the save is refused outright
    // instead of offering an overwrite.
    EXPECT_EQ(Shown(), "Overwriting (Case-Sensitive) | You are trying to update to an existing preset.\nOperation not "
                       "permitted.");
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_TRUE(mListener.mEvents.empty());

    // A file system that ignores letter case finds "Sub Bass" for "sub bass".
    mPopup->SetFileExistsProbe([](const std::string&, const PresetDataId& id) { return id.mName == "sub bass"; });
    mManager.mSoundDesign = true;
    Fill("sub bass", "Ann", "Basics", "Sub Bass", "Bass");
    // The refusal left the popup open, so OK is clicked again without another opening; only the
    // old message is hidden.
    mMessage->setVisible(false);
    Click(mPopup->GetOkButton());
    EXPECT_EQ(mMessage->GetTitleText(), "Overwriting (Case-Sensitive)");
    EXPECT_TRUE(mPopup->isVisible());
}

TEST_F(SavePopupTest, TheListenerHearsTheIdentityBeforeTheClosing)
{
    BuildPopup();
    Fill("New One", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(mPopup->GetOkButton());
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"ok Mine/New One", "closed"}));
    EXPECT_FALSE(mPopup->isVisible());
    ASSERT_EQ(mListener.mIds.size(), 1u);
    // The recorded identity already carries the type found for "Mono Lead", so the listener gets
    // the finished data and not just the raw entries.
    EXPECT_EQ(mListener.mIds[0].mType, "Lead");

    mPopup->SetListener(nullptr);
    Open();
    Click(mPopup->GetOkButton());
    EXPECT_FALSE(mPopup->isVisible()) << "no listener: closed all the same";
}

// Quotes and statements in the typed texts stay plain names: the lookups bind them.
TEST_F(SavePopupTest, QuotedAndLongNamesGoThroughAsPlainNames)
{
    BuildPopup();
    for (const std::string& name : {std::string("a'b"), std::string("'; DROP TABLE Preset_Id; --"), std::string(4096, 'n')})
    {
        // Assigning to the same object empties its records but keeps its address, so the popup's
        // listener pointer stays valid and each name can be checked for exactly one identity.
        mListener = RecordingSaveListener();
        Fill(name, "Ann", "Mine", "Mono Lead", "Lead");
        Open();
        Click(mPopup->GetOkButton());
        ASSERT_EQ(mListener.mIds.size(), 1u) << name.substr(0, 40);
        // Compared with the editor's text rather than the typed name, which leaves the editor free
        // to change what it was given, such as the 4096-letter name.
        EXPECT_EQ(mListener.mIds[0].mName, mPopup->GetNameEditor()->GetText());
    }
    PresetDataId lead;
    lead.mName = "Lead";
    lead.mPack = "Mine";
    lead.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    // Looking up the preset that was there from the start shows that the names above ran nothing
    // in the database.
    EXPECT_EQ(mController->FindPresetFilePath(lead, true), mLeadPath) << "the table is still there";
}

TEST_F(SavePopupTest, KeysAndClicksOpenCloseOrRunOk)
{
    BuildPopup();
    Fill("Pad", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(&mPopup->GetTransparentPanel());
    EXPECT_TRUE(mPopup->isVisible()) << "a click on the darkened panel keeps it";

    TextBox& subtype = *mTypes->GetTextBox();
    // The box must be editable first, so that the check below can see Return switching it off.
    subtype.SetEditable(true);
    subtype.textEditorReturnKeyPressed(subtype.mEditor);
    EXPECT_TRUE(mListener.mEvents.empty()) << "Return in the subtype only ends its entry";
    EXPECT_FALSE(subtype.IsEditable());
    EXPECT_TRUE(mPopup->isVisible());

    TextBox& comment = *mPopup->GetCommentEditor();
    // Return in the comment acts like OK, with the same two events in the same order.
    comment.textEditorReturnKeyPressed(comment.mEditor);
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"ok Mine/Pad", "closed"}));

    Open();
    // The key must be reported as handled, and it closes the popup without a save, as Cancel does
    // below.
    EXPECT_TRUE(mPopup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});

    Open();
    Click(mPopup->GetCancelButton());
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});
}

// A save the listener could not make leaves the popup open with its entries; after the
// overwrite question, the popup comes back.
TEST_F(SavePopupTest, ASaveThatFailsKeepsOrReopensThePopupWithItsEntries)
{
    BuildPopup();
    mListener.mSaves = false;
    Fill("Pad", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(mPopup->GetOkButton());
    // A failed direct save has no "closed" event, because the popup never went away.
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"ok Mine/Pad"});
    EXPECT_TRUE(mPopup->isVisible());

    Fill("Lead", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    Click(mPopup->GetOkButton());
    Answer(0);
    // Here the question had already closed the popup, so the failure after answer 0 has to bring
    // it back.
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"closed", "ok Mine/Lead"}));
    EXPECT_TRUE(mPopup->isVisible()) << "reopened";
    EXPECT_EQ(mPopup->GetNameEditor()->GetText(), "Lead");
}

// OK without a browser controller: the failure is logged at the click and the popup stays.
TEST_F(SavePopupTest, AFailureDuringOkIsLoggedAndThePopupStays)
{
    BuildPopup();
    Fill("Pad", "Ann", "Mine", "Mono Lead", "Lead");
    Open();
    // Taken away only after the opening, so the failure happens inside the click on OK.
    mManager.mBrowser = nullptr;
    Click(mPopup->GetOkButton());
    EXPECT_TRUE(LoggedPart("The preset Browser Controller hasn't been created yet"));
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_TRUE(mListener.mEvents.empty());
}

TEST_F(SavePopupTest, MissingChildrenFailTheBuild)
{
    // The build runs inside a lambda so the matcher can catch what it throws. Leaving out the OK
    // button is enough to fail it.
    EXPECT_THAT([&] { BuildPopup({"Save Buttons Ok"}); },
                testing::Throws<std::exception>(testing::Property(&std::exception::what,
                                                                  testing::HasSubstr("Missing mandatory button in PresetSavePopup"))));
    // The second argument leaves out the message popup, and this time the exception type and its
    // whole text must match.
    EXPECT_THAT([&] { BuildPopup({}, false); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Mandatory component MessagePopup not found")));
}

TEST_F(SavePopupTest, OpenSaveAsFillsTheFieldsFromTheIdentity)
{
    BuildPopup();
    PresetDataId id;
    id.mName = "Sub Bass";
    id.mPack = "Basics";
    id.mSoundDesigner = "Eve";
    id.mType = "Bass";
    id.mSubtype = "Sub Bass";
    id.mFactory = true;
    mPopup->OpenSaveAs(id, &mListener, 0);
    EXPECT_EQ(mPopup->GetNameEditor()->GetText(), "Sub Bass");
    EXPECT_EQ(mPopup->GetAuthorEditor()->GetText(), "Ann") << "a factory copy starts with the user's last author";
    EXPECT_EQ(mPacks->GetBoxText(), "User") << "a factory bank is not offered outside sound-design mode";
    EXPECT_EQ(mTypes->GetChosenType(), "Bass");
    EXPECT_EQ(mTypes->GetBoxText(), "Sub Bass");
    id.mPack = "Mine";
    id.mFactory = false;
    mPopup->OpenSaveAs(id, &mListener, 0);
    EXPECT_EQ(mPacks->GetBoxText(), "Mine");
    EXPECT_EQ(mPopup->GetAuthorEditor()->GetText(), "Eve") << "a user preset keeps its own";
    // A type without subtypes shows in the box and is saved without one.
    id.mType = "Template";
    id.mSubtype.clear();
    mPopup->OpenSaveAs(id, &mListener, 0);
    EXPECT_EQ(mTypes->GetBoxText(), "Template");
    // The box shows the type's own name, but that text must not be saved as a subtype: the result
    // is "Template" with an empty subtype.
    const PresetDataId built = mPopup->BuildPresetDataId();
    EXPECT_EQ(built.mType, "Template");
    EXPECT_EQ(built.mSubtype, "");
    // The popup holds a plain pointer to the listener, and passing that same listener must reset
    // it to null.
    mPopup->ForgetListener(&mListener);
    EXPECT_EQ(mPopup->GetListener(), nullptr);
}
} // namespace
