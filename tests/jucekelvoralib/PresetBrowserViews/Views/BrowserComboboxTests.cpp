/*
 * Checks the preset browser's combo box through what a user would see. A test builds a box in the
 * types or packs mode, calls ShowMenu, reads the rows that arrived in mPresenter and answers with
 * Choose, where 0 stands for a dismissed menu. The answer then shows up in the box's text, the
 * chosen type, the editable state, the recorded signals and the listener's endings. Row ids belong
 * to the menu that was shown, so a test looks them up after ShowMenu and not before.
 */
#include "SaveDialogTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace SaveTest;
using Mode = BrowserCombobox::EMode;

namespace
{
class ComboTest : public SaveDialogFixture
{
protected:
    // Keeps the base presets and adds two of type A to the bank Drafts, so the types menu has one
    // submenu with two known subtypes and the packs menu has a second user bank beside Mine.
    void WritePresetFiles() override
    {
        SaveDialogFixture::WritePresetFiles();
        for (const auto& [type, subtype] : {std::pair{"A", "a1"}, {"A", "a2"}})
        {
            SPresetFields fields;
            fields.mType = type;
            fields.mSubtype = subtype;
            // Both parts are char pointers, which + can't join, so the first is turned into a
            // string; the names come out as Aa1 and Aa2.
            WritePreset("Drafts", std::string(type) + subtype, fields);
        }
    }
    void SetUp() override
    {
        SaveDialogFixture::SetUp();
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 400, 400);
        mRecorder = std::make_unique<SignalRecorder>(mSignals);
    }
    // The recorder and the listener are attached after UpdateAfterChildrenLoading, so whatever the
    // box sends while it is set up stays out of mSignals and mEvents. Boxes made in the same test
    // share both lists.
    BrowserCombobox* Make(Mode mode)
    {
        BrowserCombobox* combo = Combo(*mRoot, mode == Mode::kTypes ? "Types" : "Packs", mode);
        combo->UpdateAfterChildrenLoading();
        EXPECT_TRUE(mRecorder->Listen(*combo, "TextIsEditable"));
        combo->AddListener(&mEvents);
        return combo;
    }
    // The id of a row of the last menu, from its text and the title of its submenu.
    int IdOf(const std::string& text, const std::string& under = "") const
    {
        for (const SMenuItem& item : mPresenter->mItems)
        {
            // Without a submenu title a row is sought at the top level. The title is needed for
            // texts such as " + New", which stands in each type's submenu with a different id.
            if (under.empty() && item.mText == text)
                return item.mId;
            if (item.mText == under)
                for (const SMenuItem& sub : item.mSubItems)
                    if (sub.mText == text)
                        return sub.mId;
        }
        // No match gives -1, which can't be mistaken for the 0 of a dismissed menu.
        return -1;
    }

    class EditingListener : public SmartTest::ISmartComponentListener
    {
    public:
        void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
        void onTextBoxEditingEnded(SmartComponent* c, bool validated) override
        {
            mEnded.push_back(c->getName().toStdString() + (validated ? " accepted" : " refused"));
        }
        std::vector<std::string> mEnded;
    };
    EditingListener mEvents;
    std::vector<std::string> mSignals;
    // Declared after mSignals, which it writes into, so it is destroyed before that list.
    std::unique_ptr<SignalRecorder> mRecorder;
};

using JuceKelvoraLib::SMenuItem;

// Ids run through the subtypes of all types first and through the New rows after that. With t
// subtypes in total, A has 1 and 2, Bass starts at 3, A's New row is t + 1 and Bass's is t + 2.
TEST_F(ComboTest, TheTypesMenuNumbersSubtypesThenOneNewEntryPerType)
{
    BrowserCombobox* combo = Make(Mode::kTypes);
    combo->ShowMenu();
    // The stored types by name, then the other types of the table ("Bass" is stored).
    ASSERT_GE(mPresenter->mItems.size(), 3u);
    EXPECT_EQ(mPresenter->mItems[0].mText, "A");
    EXPECT_EQ(mPresenter->mItems[1].mText, "Bass");
    // Each submenu ends with its New row, so it holds one subtype fewer than rows: A's three rows
    // count as two.
    size_t total = 0;
    for (const SMenuItem& type : mPresenter->mItems)
        total += type.mSubItems.size() - 1;
    const int t = static_cast<int>(total);
    const std::vector<std::string> rows = MenuTest::RecordingPresenter::RowsOf({mPresenter->mItems[0]});
    EXPECT_EQ(rows, (std::vector<std::string>{"sub A", "  1 a1", "  2 a2", "  " + std::to_string(t + 1) + "  + New"}));
    for (size_t i = 0; i < mPresenter->mItems.size(); ++i)
        EXPECT_EQ(mPresenter->mItems[i].mSubItems.back().mId, t + 1 + static_cast<int>(i)) << mPresenter->mItems[i].mText;
    EXPECT_EQ(mPresenter->mItems[1].mSubItems.front().mId, 3) << "numbered on from the first type's";
    EXPECT_EQ(mPresenter->mOptions.mMaximumColumns, 1);
    EXPECT_EQ(mPresenter->mOptions.mMinimumWidth, combo->getWidth());
    EXPECT_EQ(mPresenter->mTarget, combo);
}

// One menu after another, each answered as the user would, with what the box shows after it.
TEST_F(ComboTest, ChoicesInTheTypesMenuSetTheTextTheTypeAndTheEditableState)
{
    BrowserCombobox* combo = Make(Mode::kTypes);
    TextBox& box = *combo->GetTextBox();
    struct SStep
    {
        std::string mChoice;
        std::string mUnder;
        std::string mText;
        std::string mType;
        bool mEditable;
        std::vector<std::string> mSignals;
        std::vector<std::string> mEnded;
    };
    // The steps build on each other in one box. Picking a2 ends the editing at once; New empties
    // the text, takes the submenu's type and leaves the editing open, so no ending is recorded;
    // dismissing the next menu keeps that half-finished state and sends nothing.
    const SStep steps[] = {
        {"a2", "A", "a2", "A", false, {"TextIsEditable 0"}, {"Types accepted"}},
        {" + New", "Custom", "", "Custom", true, {"TextIsEditable 1"}, {}},
        {"dismiss", "", "", "Custom", true, {}, {}},
    };
    for (const SStep& step : steps)
    {
        mSignals.clear();
        mEvents.mEnded.clear();
        combo->ShowMenu();
        // Looked up only now, because IdOf reads the menu that ShowMenu has just handed over.
        mPresenter->Choose(step.mChoice == "dismiss" ? 0 : IdOf(step.mChoice, step.mUnder));
        EXPECT_EQ(box.GetText(), step.mText) << step.mChoice;
        EXPECT_EQ(combo->GetChosenType(), step.mType) << step.mChoice;
        EXPECT_EQ(box.IsEditable(), step.mEditable) << step.mChoice;
        EXPECT_EQ(mSignals, step.mSignals) << step.mChoice;
        EXPECT_EQ(mEvents.mEnded, step.mEnded) << step.mChoice;
    }

    // The new subtype left empty: the type held before comes back and the box is read-only.
    mSignals.clear();
    // The false stops JUCE from sending a text change, so the return key on its own ends the
    // editing.
    box.mEditor.setText("", false);
    box.textEditorReturnKeyPressed(box.mEditor);
    EXPECT_EQ(combo->GetChosenType(), "A");
    EXPECT_FALSE(box.IsEditable());
    EXPECT_EQ(mSignals, std::vector<std::string>{"TextIsEditable 0"});
}

TEST_F(ComboTest, APackMenuOffersTheUserBanksOutsideSoundDesignAndTicksTheCurrentText)
{
    BrowserCombobox* combo = Make(Mode::kPacks);
    combo->SetText("Mine");
    for (bool soundDesign : {false, true})
    {
        mManager.mSoundDesign = soundDesign;
        combo->ShowMenu();
        std::vector<std::string> texts;
        for (const SMenuItem& item : mPresenter->mItems)
            texts.push_back(item.mText + (item.mTicked ? " ticked" : ""));
        // Sorted so that the check depends on which banks are offered and not on their order in
        // the menu.
        std::sort(texts.begin(), texts.end());
        const std::vector<std::string> expected =
            soundDesign ? std::vector<std::string>{"Basics", "Drafts", "Mine ticked"}
                        : std::vector<std::string>{"Drafts", "Mine ticked"};
        EXPECT_EQ(texts, expected) << soundDesign;
    }

    mManager.mSoundDesign = false;
    combo->ShowMenu();
    mPresenter->Choose(0);
    EXPECT_EQ(combo->GetBoxText(), "Mine") << "dismissed";
    // A text given through SetText is not a choice from the list, so no index belongs to it even
    // though Mine is ticked.
    EXPECT_EQ(combo->GetSelectedIndex(), -1);
    const int drafts = IdOf("Drafts");
    combo->ShowMenu();
    mPresenter->Choose(drafts);
    EXPECT_EQ(combo->GetBoxText(), "Drafts");
    // Ids start at 1 because 0 means dismissed, while the index starts at 0: id 1 is index 0.
    EXPECT_EQ(combo->GetSelectedIndex(), drafts - 1);
    EXPECT_EQ(mEvents.mEnded, std::vector<std::string>{"Packs accepted"});
}

// The list may be refilled while the menu is open: the choice is read against the list shown.
TEST_F(ComboTest, AChoiceIsReadAgainstTheListTheMenuShowed)
{
    BrowserCombobox* combo = Make(Mode::kPacks);
    combo->ShowMenu();
    const int drafts = IdOf("Drafts");
    // Taken out before the second ShowMenu, which hands the presenter a callback of its own. The
    // second list also has Basics, so the same id may stand for another bank there.
    auto answer = std::move(mPresenter->mOnChosen);
    mManager.mSoundDesign = true;
    combo->ShowMenu();
    answer(drafts);
    EXPECT_EQ(combo->GetBoxText(), "Drafts");
    answer(99);
    EXPECT_EQ(combo->GetBoxText(), "Drafts") << "an id outside the shown list is no choice";
}

TEST_F(ComboTest, EnablingGivesPacksAnEditableTextAndTypesAReadOnlyOne)
{
    for (Mode mode : {Mode::kPacks, Mode::kTypes})
    {
        mSignals.clear();
        BrowserCombobox* combo = Make(mode);
        combo->setEnabled(false);
        EXPECT_FALSE(combo->GetButton()->isVisible());
        EXPECT_FALSE(combo->GetTextBox()->isEnabled());
        combo->setEnabled(true);
        const bool packs = mode == Mode::kPacks;
        EXPECT_EQ(combo->GetTextBox()->IsEditable(), packs);
        // The list was last cleared before the box was made and then disabled and enabled, so a
        // single entry also shows that disabling sends no signal.
        EXPECT_EQ(mSignals, std::vector<std::string>{packs ? "TextIsEditable 1" : "TextIsEditable 0"});
        EXPECT_TRUE(combo->GetButton()->isVisible());
    }
}

// Every change in the parent chain reaches the combo box: the width changes once each way.
TEST_F(ComboTest, TwoDisablesInARowWidenTheTextBoxOnce)
{
    auto* parent = Add(*mRoot, new SmartComponent("holder"));
    parent->setBounds(0, 0, 300, 40);
    auto* combo = Add(*parent, new BrowserCombobox("Packs", mManager, *mController, Mode::kPacks, false));
    combo->setBounds(0, 0, 150, 20);
    TextBox::STextBoxAttribute attributes;
    attributes.editable = true;
    attributes.ellipsize = true;
    auto* box = Add(*combo, new TextBox("Packs text", attributes));
    box->setBounds(0, 0, 130, 20);
    Add(*combo, new Button("Packs button", false))->setBounds(130, 0, 20, 20);
    // Needs the text box and the button in place already; the last test shows it throwing when a
    // child is not of the expected kind.
    combo->UpdateAfterChildrenLoading();
    combo->SetEllipsis();
    ASSERT_TRUE(combo->IsNarrowed());
    // Narrowed by 20, as much as the button is wide here: 130 - 20 = 110.
    ASSERT_EQ(box->getWidth(), 110);

    combo->setEnabled(false);
    EXPECT_EQ(box->getWidth(), 130);
    // The box's own flag is already off, yet the parent's change is passed down to it. Widening
    // once per notice would give 150 here.
    parent->setEnabled(false);
    EXPECT_EQ(box->getWidth(), 130) << "a second disable leaves it";
    parent->setEnabled(true);
    // Enabling the parent isn't enough, as a JUCE component counts as enabled only when its own
    // flag and its parents' are on.
    combo->setEnabled(true);
    EXPECT_EQ(box->getWidth(), 110);
    combo->SetEllipsis();
    EXPECT_EQ(box->getWidth(), 110) << "already narrowed";
    combo->SetNoEllipsis();
    EXPECT_EQ(box->getWidth(), 130);
}

TEST_F(ComboTest, TheFactoryAndTheChildrenRefuseWhatTheyCannotUse)
{
    namespace UI = JuceKelvoraLib::DeclarativeUI;
    UI::SShared shared;
    // Gives the outcome of the factory as a word: the exception's text, "mode none" or "built".
    const auto failure = [&](const std::string& xml, IPresetManager& manager) -> std::string {
        // rapidxml parses in place and its nodes point into the text, so it needs a writable copy
        // that outlives the document.
        std::string text = xml;
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        try
        {
            std::unique_ptr<BrowserCombobox> combo(BrowserCombobox::Create(document.first_node(), "Combo", shared, manager));
            return combo->GetMode() == Mode::kNone ? "mode none" : "built";
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
    };
    EXPECT_THAT(failure("<browsercombobox/>", mManager), testing::HasSubstr("Attribute (item-type) required not defined"));
    // An unknown type is not an error for the factory, unlike a missing one; it ends as a box with
    // an empty menu, as checked below.
    EXPECT_EQ(failure("<browsercombobox item-type=\"Fader\"/>", mManager), "mode none");
    EXPECT_EQ(failure("<browsercombobox item-type=\"Packs\"/>", mManager), "built");
    // Unlike the fixture's manager this one has no browser controller, which Create requires.
    ViewManager without;
    EXPECT_EQ(failure("<browsercombobox item-type=\"Packs\"/>", without),
              "The preset Browser Controller hasn't been created yet");

    BrowserCombobox* none = Combo(*mRoot, "None", Mode::kNone);
    none->UpdateAfterChildrenLoading();
    none->ShowMenu();
    EXPECT_TRUE(mPresenter->mItems.empty()) << "an unknown item type gives an empty menu";

    // The child is named after its box, like "Packs text" above, but is a plain SmartComponent,
    // and the exception says which of the two kinds was wanted.
    for (const auto& [child, text] : {std::pair{"Bad text", "TextBox is nullptr"}, {"Bad button", "button is nullptr"}})
    {
        auto* combo = Add(*mRoot, new BrowserCombobox("Bad", mManager, *mController, Mode::kPacks, false));
        Add(*combo, new SmartComponent(child));
        EXPECT_THAT([&] { combo->UpdateAfterChildrenLoading(); }, testing::ThrowsMessage<std::runtime_error>(testing::StrEq(text)));
    }
}
} // namespace
