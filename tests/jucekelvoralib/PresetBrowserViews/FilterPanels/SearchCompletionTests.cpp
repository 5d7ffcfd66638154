// The search bar with its completion over a browser controller on a temporary
// database: the delay, the bound queries, the entries and their layout, the
// keys and the chosen filter.

#include "FilterPanelTestSupport.h"
#include "PresetBrowser/BrowserControllerTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/PresetBrowser/Model/BrowserViewInterfaces.h"
#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/ActiveFiltersComponent.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SearchResultDialog.h"
#include "jucekelvoralib/src/PresetBrowserViews/Search/SmartSearchBarPresetBrowser.h"

#include "basictools/XmlTools.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace BrowserTest;
using namespace JuceKelvoraLib;
using FilterPanelTest::SignalLog;
using UISmart = JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Prefixes of the component names the dialog looks up, "Type Filter Zone" and "Type Filter Result"
// for instance, in the order of its sections. Designer must stay last: the reduced view's test
// leaves it out by stopping one short.
const char* const kSections[] = {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer"};

// A browser view with a result list that records what the bar hands it.
class ListView : public IBrowserView
{
public:
    // Only the chips' panel can be found, and only after a test has set mChips; any other name
    // gives null.
    IFilterPanel* FindPanel(const std::string& name, EChild) override
    {
        return name == "Active Filters" ? mChips : nullptr;
    }
    IProjectView* FindProjectView(const std::string&) override { return &mProject; }
    bool HasResultList() const override { return true; }
    void FocusResultList() override { mCalls.push_back("focus"); }
    // Claims each key as handled, so a key the bar passes on comes back as true from its
    // keyPressed.
    bool PassKeyToResultList(int keyCode) override
    {
        mCalls.push_back("key " + std::to_string(keyCode));
        return true;
    }
    // "focus" and "key N" in the order the bar made the calls, which shows that the focus moves
    // before the key is passed on.
    std::vector<std::string> mCalls;
    IProjectView mProject;
    // Not owned: the panel belongs to the test and must live as long as this view is attached.
    IFilterPanel* mChips = nullptr;
};

class ReducedViewManager : public IPresetManager
{
public:
    bool IsReducedViewEnabled() const override { return true; }
};

// Each test starts with a filled database, a controller on it, and a bar and a dialog under one
// root. No message loop runs the delay: tests call timerCallback themselves, or call the dialog
// directly.
class SearchCompletionTest : public BrowserFixture
{
protected:
    void SetUp() override
    {
        BrowserFixture::SetUp();
        SPresetFields bass;
        // Type and subtype keep their defaults, which the searches find as "Bass" and "Sub Bass".
        // The two presets below clear the subtype, so "Sub Bass" remains the only one.
        bass.mCharacteristics = {{"Styles", {"Rock'n Roll"}}};
        WritePreset("Mine", "Low", bass);
        SPresetFields keys;
        keys.mType = "Electric Piano";
        keys.mSubtype = "";
        keys.mCharacteristics = {{"Styles", {"Lo_Fi"}}};
        WritePreset("Mine", "Keys", keys);
        SPresetFields lead;
        lead.mType = "Synth Lead";
        lead.mSubtype = "";
        WritePreset("Mine", "Lead", lead);
        // The designers' category lists only a designer of eleven presets or more.
        for (int i = 0; i < 8; ++i)
            WritePreset("Mine", "Low " + std::to_string(i), bass);
        // Low, Keys and Lead with the eight copies make eleven presets, just enough for the
        // designer Ann to be listed.
        mController = Make();
        mController->Initialize(true, false, false);
        // An emptied user bank: the database still names it, the packs category does not list it.
        ASSERT_EQ(mController->GetModel().mDatabase.executeValues("INSERT INTO Packs(name, factory) VALUES(?, 0)",
                                                                   {std::string("Hidden")}, nullptr, nullptr),
                  0);
        // Comes after the insert, so the categories are filled while the hidden bank is already in
        // the database. The qualified name calls the base class's own method, whatever the test
        // controller overrides.
        mController->PresetBrowserController::UpdateSmartFilledControllers(false);

        mRoot = std::make_unique<UISmart>("root");
        mRoot->setSize(800, 600);
        // A raw pointer, because the root takes the dialog over below and deletes it with its
        // other children.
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
            zone->setBounds(0, 80 * section, 600, 60);
            results->setBounds(0, 0, 600, 60);
            mDialog->AddChildWithRelativeBounds(zone);
            zone->AddChildWithRelativeBounds(results);
        }
        // Looks up the zones and results by name and throws if one is missing, so it has to follow
        // the loop.
        mDialog->UpdateAfterChildrenLoading();
        TextBox::STextBoxAttribute attributes;
        attributes.editable = true;
        mBar = std::make_unique<SmartSearchBarPresetBrowser>("searchbar", attributes, mRoot.get(), mController.get());
        mBar->setBounds(10, 10, 300, 24);
        mRoot->addAndMakeVisible(mBar.get());
        mRoot->AddChildWithRelativeBounds(mDialog);
        // The bar is given the root and never the dialog itself, so both must be in the tree
        // before this call.
        mBar->InitAfterAllGUILoaded(mRoot.get());
        mSignals.Listen(*mBar, "SearchChanged");
        mSignals.Listen(*mBar, "SearchChangedString");
    }

    void TearDown() override
    {
        // The bar holds pointers to the root and the controller, and the dialog under the root
        // holds one to the controller, so they go in this order. The log goes later still;
        // disconnecting from a signal that no longer exists does nothing.
        mBar.reset();
        mRoot.reset();
        mController.reset();
        BrowserFixture::TearDown();
    }

    // "Section name" of each entry, in order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        // The section is read from the entry's filter type and not from where it stands on screen.
        // A bank therefore reads "User Bank Mine", although its zone is called "Banks".
        for (const SearchResultComponent* entry : mDialog->mEntries)
            entries.push_back(std::string(GetFilterTypeName(entry->mFilterCallback.mType)) + " " + entry->GetText());
        return entries;
    }

    // Goes straight to the dialog: no timer is started, and neither the bar's text nor its signals
    // change.
    void Search(const std::string& text) { mDialog->Search(text, 0, 40, 600); }

    // True means that the bar used the key up; false lets it travel on to the next listener.
    bool Key(int code) { return mBar->keyPressed(juce::KeyPress(code)); }

    std::unique_ptr<TestController> mController;
    std::unique_ptr<UISmart> mRoot;
    SearchResultDialog* mDialog = nullptr;
    std::unique_ptr<SmartSearchBarPresetBrowser> mBar;
    SignalLog mSignals;
};

TEST_F(SearchCompletionTest, TextsFindTheValuesTheirCategoriesList)
{
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"bass", {"Type Bass", "Subtype Sub Bass"}},
        {"Bass", {"Type Bass", "Subtype Sub Bass"}},
        {"elec tric", {"Type Electric Piano"}},
        {"Rock'n", {"Style Rock'n Roll"}},
        {"Mi", {"User Bank Mine"}},
        {"Hid", {}},
        {"zzz", {}},
        // Spaces are dropped before matching: every listed value; the designers show their first only.
        {"   ", {"Instrument Vexo", "Type Bass", "Type Electric Piano", "Type Synth Lead", "Subtype Sub Bass",
                 "Style Lo_Fi", "Style Rock'n Roll", "User Bank Mine", "Designer Ann"}},
    };
    for (const auto& [text, expected] : cases)
    {
        // Nothing is reset between the cases, so each one also shows that a search replaces the
        // entries, visibility and selection left by the last.
        Search(text);
        EXPECT_EQ(Entries(), expected) << text;
        EXPECT_EQ(mDialog->mIsShown, !expected.empty()) << text;
        EXPECT_EQ(mDialog->mSelectedIndex, -1) << text;
    }
}

TEST_F(SearchCompletionTest, WildcardCharactersOfATextAreMatchedAsThemselves)
{
    // "b_ss" would find "Bass" if "_" stood for any character, "%" every value; "Lo_Fi" is
    // found by its "_".
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"b_ss", {}}, {"%", {}}, {"M%e", {}}, {"\\", {}}, {"Sub_", {}},
        {"_", {"Style Lo_Fi"}}, {"o_f", {"Style Lo_Fi"}}, {"lo fi", {}},
    };
    // As wildcards, "M%e" would find "Mine" and "Sub_" would find "Sub Bass". "lo fi" loses its
    // space and becomes "lofi", which "Lo_Fi" does not contain, while "o_f" does match it because
    // case is ignored.
    for (const auto& [text, expected] : cases)
    {
        Search(text);
        EXPECT_EQ(Entries(), expected) << text;
        EXPECT_EQ(mDialog->mIsShown, !expected.empty()) << text;
    }
    try
    {
        // No filter has type 9. The call must throw, or the next line records the failure.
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
    // The types stand in three columns: 12 at the left, three entries of 188 with gaps of 6, and
    // 12 at the right add up to 600.
    EXPECT_EQ(bass.getBounds(), juce::Rectangle<int>(12, 0, 188, 20));
    // Each section with entries adds 80, so Type and Subtype give 160. The single bank section
    // further down gives 80, which shows that the height also shrinks again.
    EXPECT_EQ(mDialog->getHeight(), 160) << "two sections of this search";
    EXPECT_TRUE(mDialog->isVisible());

    Search("Mi");
    ASSERT_EQ(mDialog->mEntries.size(), 1u);
    // Banks have wider columns: 3 + 294 + 3 makes 300, half of the dialog's 600.
    EXPECT_EQ(mDialog->mEntries[0]->getBounds(), juce::Rectangle<int>(3, 0, 294, 20));
    EXPECT_EQ(mDialog->getHeight(), 80);
}

TEST_F(SearchCompletionTest, TheDialogsRowsGoOnceWithANewSearchOrWithTheDialog)
{
    const auto rows = [&] {
        // A SafePointer turns null when its component is deleted, so the rows can be checked
        // afterwards without touching freed memory.
        std::vector<juce::Component::SafePointer<juce::Component>> pointers;
        for (SearchResultComponent* entry : mDialog->mEntries)
            pointers.emplace_back(entry);
        return pointers;
    };
    const auto allGone = [](const std::vector<juce::Component::SafePointer<juce::Component>>& pointers) {
        // all_of is true for an empty list, which is why the number of rows is asserted before
        // each use.
        return std::all_of(pointers.begin(), pointers.end(), [](const auto& row) { return row == nullptr; });
    };
    Search("bass");
    auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    Search("Mi");
    EXPECT_TRUE(allGone(shown)) << "a new search releases the old rows";
    shown = rows();
    ASSERT_EQ(shown.size(), 1u);
    mRoot->RemoveChildWithRelativeBounds(mDialog);
    // The removal deleted the dialog, so the pointer must not be used again, and the teardown runs
    // without one.
    mDialog = nullptr;
    EXPECT_TRUE(allGone(shown)) << "the rows go with the dialog, each once";
}

TEST_F(SearchCompletionTest, TypingReportsOnceAfterTheDelay)
{
    for (const char* text : {"b", "ba", "bas", "bass"})
    {
        // Each change starts the same single timer again, so four texts leave one report to come,
        // and it carries the last of them.
        mBar->SetText(text);
        EXPECT_TRUE(mBar->isTimerRunning());
        EXPECT_EQ(mBar->getTimerInterval(), 400);
    }
    EXPECT_TRUE(mSignals.Take().empty());
    mBar->timerCallback();
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:bass"}));
    EXPECT_FALSE(mBar->isTimerRunning());
    EXPECT_TRUE(mDialog->mIsShown);

    mBar->SetText("");
    // An empty text is reported like any other, with nothing after the colon, but it closes the
    // completion.
    mBar->timerCallback();
    EXPECT_FALSE(mDialog->mIsShown);
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:"}));
}

TEST_F(SearchCompletionTest, RefusedCharactersDoNotRestartTheDelay)
{
    // Thirty-two characters fill the bar, so one more is refused. The callback stops the timer
    // first; a timer running afterwards could only have been started by the refused character.
    mBar->SetText(std::string(32, 'a'));
    mBar->timerCallback();
    mSignals.Take();
    for (const char* typed : {"a", "%", "*"})
    {
        mBar->mEditor.moveCaretToEnd();
        // Inserted at the editor's caret, so the text passes through the same input filter as
        // typing does, which SetText need not use.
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
    // The highlight is the entry's hover colour set as its background.
    EXPECT_EQ(mDialog->mEntries[0]->GetBgColour(), mDialog->mEntries[0]->GetHoverColour());
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 1);
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    // The index runs from -1, before the first entry, to the number of entries, here 2. Both ends
    // mean that nothing is highlighted, and one step back from either returns to an entry.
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
    // Return acts on the highlighted entry, so Down has to move from -1 to the first one, "Type
    // Bass".
    Key(juce::KeyPress::downKey);
    EXPECT_TRUE(Key(juce::KeyPress::returnKey));
    EXPECT_EQ(mBar->GetText(), "");
    EXPECT_FALSE(mDialog->mIsShown);
    // The emptied text is reported at once: both signals are here although the timer callback was
    // not called again.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:"}));
    EXPECT_EQ(mController->Categories().GetCategoryOfFilterType(1)->mSelectedValues, (std::set<std::string>{"Bass"}));

    // The same steps a second time: choosing a value that is already selected takes it out of its
    // category.
    mBar->SetText("bass");
    mBar->timerCallback();
    Key(juce::KeyPress::downKey);
    Key(juce::KeyPress::returnKey);
    EXPECT_TRUE(mController->Categories().GetCategoryOfFilterType(1)->mSelectedValues.empty()) << "chosen again, it goes";
}

TEST_F(SearchCompletionTest, WithoutAResultListTheArrowsStillMoveAndOneLineIsLogged)
{
    Search("bass");
    EXPECT_TRUE(Key(juce::KeyPress::downKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 0);
    // The first Escape is used up by closing the dialog. The second finds it closed and would go
    // to the result list, but no view is attached, so it is left unused.
    EXPECT_TRUE(Key(juce::KeyPress::escapeKey)) << "the open dialog closes";
    EXPECT_FALSE(mDialog->mIsShown);
    EXPECT_FALSE(Key(juce::KeyPress::escapeKey)) << "no list to give it to";
    EXPECT_FALSE(Key(juce::KeyPress::tabKey));
}
TEST_F(SearchCompletionTest, RightPassesOverEntriesBeyondTheDialogsEdge)
{
    // Three types at x 12, 206 and 400, each 188 wide: the third ends beyond 400.
    mDialog->mSearchResultWidth = 400;
    // The dialog keeps to the 400 set above, although the search passes 600. The second type ends
    // at 206 + 188 = 394 and fits; the third would end at 588.
    Search("a");
    ASSERT_EQ(mDialog->getWidth(), 400);
    Key(juce::KeyPress::downKey);
    ASSERT_EQ(mDialog->mSelectedIndex, 0);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 1);
    EXPECT_TRUE(Key(juce::KeyPress::rightKey));
    // Entries 0 to 2 are the types and 3 is the subtype, so Right goes from 1 over the hidden 2 to
    // 3. Left passes over it in the same way on the way back.
    EXPECT_EQ(mDialog->mSelectedIndex, 3) << "the third type is cut off: on to the subtype";
    EXPECT_TRUE(Key(juce::KeyPress::leftKey));
    EXPECT_EQ(mDialog->mSelectedIndex, 1);
}

TEST_F(SearchCompletionTest, DownStaysInTheDesignerSection)
{
    Search("a");
    ASSERT_EQ(Entries(), (std::vector<std::string>{"Type Bass", "Type Electric Piano", "Type Synth Lead",
                                                   "Subtype Sub Bass", "Designer Ann"}));
    // Down goes to the first entry of the next section and not to the next entry: from 0 it passes
    // the types 1 and 2 to the subtype at 3, then to the designer at 4. In this last section it
    // stays, while from a last entry in an earlier section it steps past the end.
    for (int expected : {0, 3, 4, 4})
    {
        EXPECT_TRUE(Key(juce::KeyPress::downKey));
        EXPECT_EQ(mDialog->mSelectedIndex, expected);
    }
    EXPECT_EQ(mDialog->GetSelectedSection(), kSectionCount - 1);
}

TEST_F(SearchCompletionTest, WithTheDialogClosedTheKeysGoToTheResultList)
{
    ListView view;
    mController->setBrowserComponent(&view);
    mController->PresetBrowserController::Refilter(true, false);
    ASSERT_FALSE(mController->GetModel().mEntries.empty());
    // Forgets what the refilter loaded, so that the load checked below can only come from Return.
    mController->mLoads.clear();

    // With nothing highlighted before, Return selects row 0 and loads it, yet reports the key as
    // unused so that the list can act on it as well.
    EXPECT_FALSE(Key(juce::KeyPress::returnKey)) << "the list's own Return follows";
    EXPECT_EQ(mController->GetModel().mSelectedIndex, 0);
    EXPECT_EQ(mController->mLoads, (std::vector<int32_t>{0}));

    EXPECT_TRUE(Key(juce::KeyPress::escapeKey));
    // Escape first gives the list the focus and then passes the key on. Tab, checked below, only
    // moves the focus and closes an open completion.
    EXPECT_EQ(view.mCalls, (std::vector<std::string>{"focus", "key " + std::to_string(juce::KeyPress::escapeKey)}));
    view.mCalls.clear();

    Search("bass");
    ASSERT_TRUE(mDialog->mIsShown);
    EXPECT_TRUE(Key(juce::KeyPress::tabKey));
    EXPECT_EQ(view.mCalls, (std::vector<std::string>{"focus"}));
    EXPECT_FALSE(mDialog->mIsShown);
    // The view is a local, while the controller lives until the teardown, so it must let go of its
    // pointer to the view here.
    mController->DetachView(&view);
}

TEST_F(SearchCompletionTest, LeavingTheBarWithinTheDelaySearchesTheTextWithoutOpeningItsCompletion)
{
    ListView view;
    mController->setBrowserComponent(&view);
    // One way of leaving the bar: whether a completion is already open, the key pressed, and the
    // calls the view should get.
    struct SCase
    {
        const char* mLabel;
        bool mDialogOpen;
        int mKey;
        std::vector<std::string> mViewCalls;
    };
    const std::vector<SCase> cases = {
        {"Escape to the list", false, juce::KeyPress::escapeKey,
         {"focus", "key " + std::to_string(juce::KeyPress::escapeKey)}},
        {"Tab to the list", false, juce::KeyPress::tabKey, {"focus"}},
        {"Escape closing an earlier text's completion", true, juce::KeyPress::escapeKey, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mLabel);
        if (c.mDialogOpen)
        {
            // Opens the completion for "ba", so the text set further down is pending while results
            // of an earlier one still show.
            mBar->SetText("ba");
            mBar->timerCallback();
            ASSERT_TRUE(mDialog->mIsShown);
        }
        mSignals.Take();
        view.mCalls.clear();
        mBar->SetText("bass");
        ASSERT_TRUE(mBar->isTimerRunning());
        EXPECT_TRUE(Key(c.mKey));
        // The key itself reports the pending text, as no timer callback has run. The timer must be
        // stopped with it, or it would open the completion after the focus has left.
        EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:bass"}));
        EXPECT_FALSE(mBar->isTimerRunning()) << "nothing left to open the completion later";
        EXPECT_FALSE(mDialog->mIsShown);
        EXPECT_EQ(view.mCalls, c.mViewCalls);
        // Clears the text and closes the completion for the next case. The signals this sends are
        // dropped by the Take at the start of that case.
        mBar->SetText("");
        mBar->timerCallback();
    }
    mController->DetachView(&view);
}

TEST_F(SearchCompletionTest, ReturnOnAClosedDialogWithNoRowsLoadsNothing)
{
    ListView view;
    mController->setBrowserComponent(&view);
    // With no rows there is no row 0 to select, so Return must neither load anything nor touch the
    // view.
    mController->GetModel().mEntries.clear();
    mController->mLoads.clear();
    EXPECT_FALSE(Key(juce::KeyPress::returnKey));
    EXPECT_TRUE(mController->mLoads.empty());
    EXPECT_TRUE(view.mCalls.empty());
    mController->DetachView(&view);
}

TEST_F(SearchCompletionTest, AnActiveFilterIsDrawnInTheActiveColour)
{
    mDialog->mItemTextColour = juce::Colour(0xFFC0C0C0);
    mDialog->mItemTextColourActive = juce::Colour(0xFF00FF00);
    // The active filter is of type 1 with the name "Bass". "Sub Bass" has another type and name,
    // so it keeps the normal colour although the same search finds it.
    mController->GetActiveFilters().mEntries.emplace_back("Bass", FilterCallback(1, "Bass", mController.get()));
    Search("bass");
    ASSERT_EQ(mDialog->mEntries.size(), 2u);
    SearchResultComponent& bass = *mDialog->mEntries[0];
    SearchResultComponent& subBass = *mDialog->mEntries[1];
    EXPECT_EQ(bass.GetTextColour(), juce::Colour(0xFF00FF00));
    EXPECT_EQ(subBass.GetTextColour(), juce::Colour(0xFFC0C0C0));

    // Some pixel of the active entry's text is painted in that colour.
    const juce::Image image = bass.createComponentSnapshot(bass.getLocalBounds());
    bool found = false;
    // Smoothed glyph edges are mixed with the background, so a range is tested instead of the
    // exact colour. The normal text colour has 192 in each channel and fails both limits, so it
    // can't be taken for the active one.
    for (int y = 0; y < image.getHeight() && !found; ++y)
        for (int x = 0; x < image.getWidth() && !found; ++x)
            found = image.getPixelAt(x, y).getGreen() > 200 && image.getPixelAt(x, y).getRed() < 60;
    EXPECT_TRUE(found);
}

TEST_F(SearchCompletionTest, TheDelayIsReadAndHeldInItsRange)
{
    // The delay is held between 1 and 10000 ms. Text that is no number, a negative value and 0 all
    // end at 1, and 20000 is cut to 10000.
    const std::pair<const char*, int> cases[] = {{"x", 1}, {"-5", 1}, {"0", 1}, {"250", 250}, {"20000", 10000}};
    for (const auto& [value, interval] : cases)
    {
        // Must be a writable string that outlives the document: the parser works in place, and its
        // nodes point into this buffer.
        std::string xml = std::string("<smartsearchbarpresetbrowser refresh-delay=\"") + value + "\"/>";
        XmlTools::Document document;
        document.parse<0>(xml.data());
        mBar->ReadRefreshDelay(document.first_node());
        // The interval is only seen once a changed text starts the timer, so each case sets a text
        // of its own, "bx" and then "b-5" for example.
        mBar->SetText(std::string("b") + value);
        EXPECT_EQ(mBar->getTimerInterval(), interval) << value << ": 0 ms runs as the shortest timer";
        mBar->stopTimer();
    }
}

TEST_F(SearchCompletionTest, TheReducedViewNeedsNoDesignerAndFillsFiveSections)
{
    ReducedViewManager manager;
    // A second controller on the fixture's database, this time with a manager that reports the
    // reduced view. The manager is declared first, so it outlives the controller that points to
    // it.
    auto controller = std::make_unique<TestController>(
        DatabaseFile(), &manager, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)}, MakeOptions());
    controller->Initialize(true, false, false);
    controller->PresetBrowserController::UpdateSmartFilledControllers(false);
    auto dialog = std::make_unique<SearchResultDialog>("SearchResultDialog", controller.get());
    dialog->setSize(600, 480);
    // Stops one short of the last section, so no Designer zone or result exists and the dialog has
    // to load without them.
    for (int section = 0; section + 1 < kSectionCount; ++section)
    {
        auto* zone = new UISmart(std::string(kSections[section]) + " Filter Zone");
        auto* results = new UISmart(std::string(kSections[section]) + " Filter Result");
        zone->SetPlacementMode(2);
        results->SetPlacementMode(2);
        zone->setBounds(0, 80 * section, 600, 60);
        results->setBounds(0, 0, 600, 60);
        dialog->AddChildWithRelativeBounds(zone);
        zone->AddChildWithRelativeBounds(results);
    }
    ASSERT_NO_THROW(dialog->UpdateAfterChildrenLoading());
    dialog->Search("a", 0, 40, 600);
    std::vector<std::string> types;
    for (const SearchResultComponent* entry : dialog->mEntries)
        types.push_back(GetFilterTypeName(entry->mFilterCallback.mType));
    // In the full view the same search also finds "Designer Ann", so her absence here comes from
    // the reduced view and not from the text.
    EXPECT_EQ(types, (std::vector<std::string>{"Type", "Type", "Type", "Subtype"})) << "no designer entry";
    // The dialog was given the controller's address, so it goes first.
    dialog.reset();
    controller.reset();
}

TEST_F(SearchCompletionTest, AMissingZoneIsNamedInTheError)
{
    SearchResultDialog dialog("SearchResultDialog", mController.get());
    // All six results and five of the zones are added, so the Banks zone alone can cause the
    // error.
    for (int section = 0; section < kSectionCount; ++section)
    {
        auto* results = new UISmart(std::string(kSections[section]) + " Filter Result");
        dialog.AddChildWithRelativeBounds(results);
        if (std::string(kSections[section]) != "Banks")
            dialog.AddChildWithRelativeBounds(new UISmart(std::string(kSections[section]) + " Filter Zone"));
    }
    try
    {
        dialog.UpdateAfterChildrenLoading();
        ADD_FAILURE() << "no Banks zone";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "SearchResultDialog not all mandatory Zones component have been found.");
    }
}
TEST_F(SearchCompletionTest, AClickedChipRemovesItsOwnFilter)
{
    SimpleFilledComponent::SFilledComponentData data;
    data.mItemHeight = 20;
    data.mElemByRow = 4;
    data.mCross = true;
    ActiveFiltersComponent chips("Active Filters", data);
    chips.setSize(400, 60);
    // Finds the chips for the controller through FindPanel. Declared after the panel, it goes
    // before it, so mChips never dangles.
    ListView view;
    view.mChips = &chips;
    mController->setBrowserComponent(&view);
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (size_t i = 0; i < chips.GetNbItems(); ++i)
            texts.push_back(chips.GetItem(i)->GetText());
        return texts;
    };
    const auto click = [&](size_t chip) {
        EditableButton& button = *chips.GetItem(chip);
        // Calls the panel's click handler directly with a left click made up for that button, so
        // no hover or hit test is involved.
        chips.onSmartComponentClicked(&button, juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                                {2.0f, 2.0f}, juce::ModifierKeys::leftButtonModifier,
                                                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button,
                                                                juce::Time(), {2.0f, 2.0f}, juce::Time(), 1, false));
    };
    auto& filters = mController->GetActiveFilters();
    // Types 1, 2 and 8 are the type, the subtype and the designer.
    const std::pair<FilterType, const char*> chosen[] = {{1, "Bass"}, {2, "Sub Bass"}, {8, "Ann"}};
    for (const auto& [type, name] : chosen)
    {
        // A chosen filter is kept in two places, the list behind the chips and the selected values
        // of its category. Both are filled here, so that a removal can be checked in both.
        filters.mEntries.emplace_back(name, FilterCallback(type, name, mController.get()));
        mController->Categories().GetCategoryOfFilterType(type)->mSelectedValues.insert(name);
    }
    // Rebuilds the chips from the active filters. After direct changes to the list this call is
    // needed before the chips show them.
    mController->UpdateResultList();
    ASSERT_EQ(shown(), (std::vector<std::string>{"Bass", "Sub Bass", "Ann"}));

    click(1);
    EXPECT_TRUE(mController->Categories().GetCategoryOfFilterType(2)->mSelectedValues.empty()) << "the subtype is off";
    EXPECT_EQ(mController->Categories().GetCategoryOfFilterType(1)->mSelectedValues, (std::set<std::string>{"Bass"}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bass", "Ann"}));

    // Two chips of one text: the one clicked is found by its place.
    filters.mEntries.emplace_back("Bass", FilterCallback(8, "Bass", mController.get()));
    mController->UpdateResultList();
    ASSERT_EQ(shown(), (std::vector<std::string>{"Bass", "Ann", "Bass"}));
    // Placed in a row, as the panel's layout places them.
    for (size_t i = 0; i < 3; ++i)
        chips.GetItem(i)->setBounds(static_cast<int>(i) * 100, 0, 90, 20);
    // Chips 0 and 2 both read "Bass". A search by text would stop at chip 0 and take the type's
    // filter away; the clicked one stands at x 200 and belongs to type 8.
    click(2);
    EXPECT_EQ(mController->Categories().GetCategoryOfFilterType(1)->mSelectedValues, (std::set<std::string>{"Bass"}))
        << "the type's chip stays";
    EXPECT_EQ(shown(), (std::vector<std::string>{"Bass", "Ann"}));
    mController->DetachView(&view);
}
} // namespace
