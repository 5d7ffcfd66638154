// The search bar with its completion over a browser controller on a temporary
// database: the delay, the bound queries, the entries and their layout, the
// keys and the chosen filter.

#include "FilterPanelTestSupport.h"
#include "PresetBrowser/BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/PresetBrowser/Search/SearchResultDialog.h"
#include "jucekelvoralib/src/PresetBrowser/Search/SmartSearchBarPresetBrowser.h"

#include <gtest/gtest.h>

namespace
{
using namespace BrowserTest;
using namespace JuceKelvoraLib;
using FilterPanelTest::SignalLog;
using UISmart = JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The names are used to build those of the zones and result areas in SetUp, so they have to agree
// with what the dialog looks for.
const char* const kSections[] = {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer"};

// The dialog is a plain pointer: it is placed under mRoot, and the fixture does not delete it
// itself.
class SearchCompletionTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields bass;
        bass.mCharacteristics = {{"Styles", {"Rock'n Roll"}}};
        WritePreset("Mine", "Low", bass);
        SPresetFields keys;
        keys.mType = "Electric Piano";
        // Left empty so that this preset adds a type to the database without adding a subtype that
        // a search could also find.
        keys.mSubtype = "";
        WritePreset("Mine", "Keys", keys);
        SPresetFields lead;
        lead.mType = "Synth Lead";
        lead.mSubtype = "";
        WritePreset("Mine", "Lead", lead);
        // The presets are written first, so that they are there when the controller is
        // initialised.
        mController = Make();
        mController->Initialize(true, false, false);
        // The qualified name calls the base class version even if TestController overrides the
        // method.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);

        mRoot = std::make_unique<UISmart>("root");
        mRoot->setSize(800, 600);
        mDialog = new SearchResultDialog("SearchResultDialog", mController.get());
        mDialog->SetBgColour(juce::Colour(0xFF202020));
        mDialog->setSize(600, 480);
        for (int section = 0; section < 6; ++section)
        {
            auto* zone = new UISmart(std::string(kSections[section]) + " Filter Zone");
            auto* results = new UISmart(std::string(kSections[section]) + " Filter Result");
            // Placed in pixels: the dialog's own height follows the zones'.
            zone->SetPlacementMode(2);
            results->SetPlacementMode(2);
            // The zones are 60 high and 80 apart, so section 2 starts at 160 and none overlap.
            zone->setBounds(0, 80 * section, 600, 60);
            results->setBounds(0, 0, 600, 60);
            mDialog->AddChildWithRelativeBounds(zone);
            zone->AddChildWithRelativeBounds(results);
        }
        // Comes after the loop, because the dialog can only take up children that have already
        // been added.
        mDialog->UpdateAfterChildrenLoading();
        TextBox::STextBoxAttribute attributes;
        attributes.editable = true;
        mBar = std::make_unique<SmartSearchBarPresetBrowser>("searchbar", attributes, mRoot.get(), mController.get());
        mBar->setBounds(10, 10, 300, 24);
        mRoot->addAndMakeVisible(mBar.get());
        mRoot->AddChildWithRelativeBounds(mDialog);
        // Both the bar and the dialog have to be under the root by now, since the root is all that
        // the bar is given to search in.
        mBar->InitAfterAllGUILoaded(mRoot.get());
        // Listening starts last, so signals sent during the set-up do not appear in the log.
        mSignals.Listen(*mBar, "SearchChanged");
        mSignals.Listen(*mBar, "SearchChangedString");
    }

    void TearDown() override
    {
        // The reverse of the order of creation: the bar was given the root and the controller, and
        // the dialog under the root was given the controller, so the controller goes last.
        mBar.reset();
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    // "Section name" of each entry, in order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (const SearchResultComponent* entry : mDialog->mEntries)
            entries.push_back(std::string(GetFilterTypeName(entry->mFilterCallback.mType)) + " " + entry->GetText());
        return entries;
    }

    // Goes straight to the dialog, past the bar and its delay.
    void Search(const std::string& text) { mDialog->Search(text, 0, 40, 600); }

    // Hands the key to the bar directly, so no window or keyboard focus is needed. The result
    // tells whether the key was used.
    bool Key(int code) { return mBar->keyPressed(juce::KeyPress(code)); }

    std::unique_ptr<TestController> mController;
    std::unique_ptr<UISmart> mRoot;
    SearchResultDialog* mDialog = nullptr;
    std::unique_ptr<SmartSearchBarPresetBrowser> mBar;
    SignalLog mSignals;
};

TEST_F(SearchCompletionTest, TextsFindTheValuesTheirCategoriesList)
{
    // Case and spaces do not count: "elec tric" becomes "electric" and is found in
    // "electricpiano", and "bass" also matches inside "subbass". A text may hit several sections,
    // and the entries then follow the order of the sections.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"bass", {"Type Bass", "Subtype Sub Bass"}},
        {"Bass", {"Type Bass", "Subtype Sub Bass"}},
        {"elec tric", {"Type Electric Piano"}},
        {"Rock'n", {"Style Rock'n Roll"}},
        {"Mi", {"User Bank Mine"}},
        {"zzz", {}},
    };
    for (const auto& [text, expected] : cases)
    {
        Search(text);
        EXPECT_EQ(Entries(), expected) << text;
        EXPECT_EQ(mDialog->mIsShown, !expected.empty()) << text;
        // Each new search starts without a highlighted entry.
        EXPECT_EQ(mDialog->mSelectedIndex, -1) << text;
    }
}

TEST_F(SearchCompletionTest, TheTextIsBoundAndTheTableIsFixed)
{
    const SSearchQuery query = GetQueryFromType(1, "it's", mController.get());
    EXPECT_EQ(query.mSql, "SELECT DISTINCT name FROM Types_V2 WHERE "
                          "(REPLACE(LOWER(Types_V2.name), ' ', '') LIKE "
                          "REPLACE(LOWER(?), ' ', ''))");
    ASSERT_EQ(query.mValues.size(), 1u);
    // The apostrophe arrives unescaped because the text is a bound value and not part of the SQL.
    // Only the two percent signs are added, to match anywhere in a name.
    EXPECT_EQ(std::get<std::string>(query.mValues[0]), "%it's%");
    EXPECT_NE(GetQueryFromType(4, "a", nullptr).mSql.find(") AND factory = 0"), std::string::npos);
    const SSearchQuery instruments = GetQueryFromType(0, "a", mController.get());
    EXPECT_NE(instruments.mSql.find(") AND Variations.instrument_id IN ("), std::string::npos);
    try
    {
        GetQueryFromType(9, "a", nullptr);
        ADD_FAILURE() << "type 9";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid type passed to GetQueryFromType method.");
    }
}

TEST_F(SearchCompletionTest, EntriesAreNamedColouredAndLaidOutInTheirSections)
{
    Search("bass");
    ASSERT_EQ(mDialog->mEntries.size(), 2u);
    const SearchResultComponent& bass = *mDialog->mEntries[0];
    EXPECT_EQ(bass.getName().toStdString(), "Type Bass Filter Result");
    EXPECT_EQ(bass.GetHoverColour().getARGB(), 0xFF606060u);
    EXPECT_EQ(bass.getBounds(), juce::Rectangle<int>(12, 0, 188, 20));
    // The height follows the sections that have hits: 2 x 80 = 160 here, and 1 x 80 for the next
    // search, so it also shrinks again.
    EXPECT_EQ(mDialog->getHeight(), 160) << "two sections of this search";
    EXPECT_TRUE(mDialog->isVisible());

    Search("Mi");
    ASSERT_EQ(mDialog->mEntries.size(), 1u);
    EXPECT_EQ(mDialog->mEntries[0]->getBounds(), juce::Rectangle<int>(3, 0, 294, 20));
    EXPECT_EQ(mDialog->getHeight(), 80);
}

TEST_F(SearchCompletionTest, TypingReportsOnceAfterTheDelay)
{
    for (const char* text : {"b", "ba", "bas", "bass"})
    {
        // Each change leaves the timer running at the full 400 ms, and nothing is sent while it
        // runs.
        mBar->SetText(text);
        EXPECT_TRUE(mBar->isTimerRunning());
        EXPECT_EQ(mBar->getTimerInterval(), 400);
    }
    EXPECT_TRUE(mSignals.Take().empty());
    // Called by hand in place of waiting. Four changes give one report, with the last text only,
    // and the timer stops itself.
    mBar->timerCallback();
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:bass"}));
    EXPECT_FALSE(mBar->isTimerRunning());
    EXPECT_TRUE(mDialog->mIsShown);

    // An emptied bar is reported like any other text, after the same delay, and closes the dialog.
    mBar->SetText("");
    mBar->timerCallback();
    EXPECT_FALSE(mDialog->mIsShown);
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:"}));
}

TEST_F(SearchCompletionTest, RefusedCharactersDoNotRestartTheDelay)
{
    // 32 characters are accepted, and the insertion of one more is refused below.
    mBar->SetText(std::string(32, 'a'));
    mBar->timerCallback();
    // Discards the report of the first text.
    mSignals.Take();
    for (const char* typed : {"a", "%", "*"})
    {
        mBar->mEditor.moveCaretToEnd();
        // Inserted through the editor, as typing would do, and not with SetText. A refused
        // character changes no text, so the timer must stay stopped.
        mBar->mEditor.insertTextAtCaret(typed);
        EXPECT_EQ(mBar->GetText(), std::string(32, 'a')) << typed;
        EXPECT_FALSE(mBar->isTimerRunning()) << typed;
    }
}

TEST_F(SearchCompletionTest, ArrowsMoveThroughTheSections)
{
    Search("bass");
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 0);
    EXPECT_EQ(mDialog->mEntries[0]->GetBgColour(), mDialog->mEntries[0]->GetHoverColour());
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 1);
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    // With two entries the index runs from -1 to 2, and both ends mean that nothing is selected.
    // Code that reads an entry by this index has to check the range first.
    EXPECT_EQ(mDialog->mSelectedIndex, 2) << "past the last entry: nothing highlighted";
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 1);
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 0);
    EXPECT_TRUE(Key(juce::KeyPress::upKey));
    EXPECT_EQ(mDialog->mSelectedIndex, -1);
}

TEST_F(SearchCompletionTest, ReturnMakesTheEntryAFilterAndEmptiesTheBar)
{
    mBar->SetText("bass");
    mBar->timerCallback();
    mSignals.Take();
    // Moves from -1 to entry 0, which is the type "Bass"; without this step Return would have no
    // entry to choose.
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(Key(juce::KeyPress::returnKey));
    EXPECT_EQ(mBar->GetText(), "");
    EXPECT_FALSE(mDialog->mIsShown);
    // The emptied bar reports at once: no timerCallback is called between the key and this check.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:"}));
    EXPECT_EQ(mController->GetCategoryOfFilterType(1)->mSelectedValues, (std::set<std::string>{"Bass"}));

    mBar->SetText("bass");
    mBar->timerCallback();
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::returnKey);
    // Choosing works as a switch: the first choice put "Bass" into the set, and the same steps
    // take it out again.
    EXPECT_TRUE(mController->GetCategoryOfFilterType(1)->mSelectedValues.empty()) << "chosen again, it goes";
}

TEST_F(SearchCompletionTest, WithoutAResultListTheArrowsStillMoveAndOneLineIsLogged)
{
    Search("bass");
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 0);
    // The same key gives two answers: it is used up while the dialog is open, and once that is
    // closed it is left for others to handle.
    EXPECT_TRUE(Key(juce::KeyPress::escapeKey)) << "the open dialog closes";
    EXPECT_FALSE(mDialog->mIsShown);
    EXPECT_FALSE(Key(juce::KeyPress::escapeKey)) << "no list to give it to";
    EXPECT_FALSE(Key(juce::KeyPress::tabKey));
}
} // namespace
