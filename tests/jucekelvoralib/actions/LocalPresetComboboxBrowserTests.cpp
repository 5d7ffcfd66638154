/*
 * Plays a user's part against the preset combobox and checks what reaches the parameters, the box
 * text, the message popup and the disk. A typical test writes factory and user files, calls
 * Build() to wire a browser to a manager, lists the menu as text with Open() and answers it with
 * Choose(). Menu rows count from 1 while preset indices count from 0, with factory presets before
 * user presets in one shared sequence and -1 for no preset. Open() comes before Choose(), because
 * the choice answers the menu opened last.
 */
#include "LocalPresetBrowserTestSupport.h"

namespace LocalPresetTest
{
namespace
{
using JuceKelvoraLib::LocalPresetComboboxBrowserControlled;

class LocalPresetComboboxBrowserTest : public LocalPresetBrowserTestBase
{
protected:
    // Factory Default, Soft and Hard (entry 0 at 0.0, 0.1, 0.2), user Mine (0.9).
    void FourPresets()
    {
        // The values follow the order written here, not the sorted order of the list. Sorting
        // gives Default, Hard, Soft, so row 2 (index 1) is Hard and loads 0.2, while Soft at row 3
        // holds 0.1.
        Factory({"Default", "Soft", "Hard"});
        User("Mine");
    }
};

TEST_F(LocalPresetComboboxBrowserTest, TheMenuListsFactoryThenUserPresetsAndTheSaveRows)
{
    FourPresets();
    Build();
    Open();
    // Row 4 follows the three factory rows, so it is Mine at index 3. Making a user preset current
    // first is what leaves the Save row enabled in the list below.
    Choose(4);
    EXPECT_EQ(Values({40}), "0.9");
    EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), 3);

    // Separators take no id, so with four presets Save gets id 5 and Save As id 6. Only the row of
    // the current preset carries the tick.
    EXPECT_EQ(Open(), (std::vector<std::string>{"1 Default custom", "2 Hard custom", "3 Soft custom", "separator",
                                                "4 Mine custom ticked", "separator", "5 Save", "6 Save As"}))
        << "the factory list sorts its names with Default first";
    for (int id : {1, 2, 3})
        EXPECT_FALSE(Row(id)->IsDeletable()) << id;
    EXPECT_TRUE(Row(4)->IsDeletable());
    EXPECT_TRUE(Row(4)->IsCurrent());

    Choose(2);
    EXPECT_EQ(Values({40}), "0.2") << "row 2 is preset 1";
    EXPECT_EQ(Shown(), "Hard");
    const std::vector<std::string> rows = Open();
    // Positions in this vector count the separators too: 0 to 2 are the factory rows, 3 a
    // separator, 4 Mine, 5 a separator, 6 Save and 7 Save As.
    EXPECT_EQ(rows[6], "5 Save disabled") << "a factory preset is current";
    EXPECT_EQ(rows[7], "6 Save As");
}

TEST_F(LocalPresetComboboxBrowserTest, AFileRemovedBetweenOpeningsLeavesNoRowCurrent)
{
    FourPresets();
    Build();
    Open();
    Choose(4);
    // The file goes behind the browser's back while index 3 is still its current preset. The next
    // opening lists three presets, so index 3 lies past the end; it has to become -1 before the
    // manager is asked about it, since an out of range index is logged as an error.
    fs::remove(UserFolder() + "Mine.env");
    for (const std::string& row : Open())
        EXPECT_EQ(row.find("ticked"), std::string::npos) << row;
    EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), -1);
    EXPECT_TRUE(ManagerErrors().empty()) << "the stale index is not looked up";
}

TEST_F(LocalPresetComboboxBrowserTest, SubfoldersGiveOneHeaderAndTheirShortNames)
{
    Factory({"Pads/Warm", "Pads/Cold", "Bass"});
    // The first argument holds the browser's attributes, the second the manager's. Save rows are
    // not requested here, so the list ends at the separator behind the factory presets.
    Build(R"(show-preset-name="1" browser-header="Shapes")", R"(show-subfolders="1")");
    // Headers take no id either: Bass is 1, and the two presets below the Pads header go on with 2
    // and 3. Bass comes first because presets at the top of the folder precede those in
    // subfolders.
    EXPECT_EQ(Open(), (std::vector<std::string>{"header Shapes", "1 Bass custom", "header Pads", "2 Cold custom",
                                                "3 Warm custom", "separator"}));
    Choose(3);
    EXPECT_EQ(Shown(), "Warm");
}

// "Save" writes the current entry's own file: a subfolder preset keeps its folder, whether
// the menu or a step made it current, and a user preset named as a factory one stays the
// user's when a step lands on it.
TEST_F(LocalPresetComboboxBrowserTest, SaveRewritesTheCurrentEntrysOwnFile)
{
    struct SCase
    {
        const char* mWhat;
        std::vector<std::string> mFactory;
        std::string mUser;
        int mRow;   // chosen in the menu; 0: reached by steps instead
        int mSteps; // "LoadNext" from the start
        std::string mShown; // in the box and the name parameter after the save, as a load shows it
    };
    const SCase cases[] = {
        {"Pads/Warm from the menu", {"Default"}, "Pads/Warm", 2, 0, "Warm"},
        {"Pads/Warm by a step", {"Default"}, "Pads/Warm", 0, 1, "Warm"},
        {"user Organ by steps", {"Default", "Organ"}, "Organ", 0, 2, "Organ"},
    };
    for (const SCase& each : cases)
    {
        // Both folders start empty in each case, so the file count further down sees nothing left
        // by the case before.
        fs::remove_all(UserFolder());
        fs::remove_all(FactoryFolder());
        Factory(each.mFactory);
        User(each.mUser, "0.9");
        Build(R"(show-save="1" show-preset-name="1")", R"(show-subfolders="1")");
        // The previous case's name goes: the steps start from the list's start.
        Invoke<DeclarativeUI::e_void_void>(*mBrowser, "UnselectPreset");
        // With no preset current, a step counts from index 0. One "LoadNext" therefore lands on
        // index 1, which is Pads/Warm behind Default. Two steps pass the factory Organ at index 1
        // and land on the user's Organ at index 2.
        if (each.mRow > 0)
        {
            Open();
            Choose(each.mRow);
        }
        for (int step = 0; step < each.mSteps; ++step)
            Invoke<DeclarativeUI::e_void_void>(*mManager, "LoadNext");
        // The value 0.9 proves that the user's file was loaded: the factory files of these cases
        // hold 0.0 and 0.1, so a mix-up between the two Organ presets would show here.
        ASSERT_EQ(Values({40}), "0.9") << each.mWhat;
        // Moves the parameter away from the stored 0.9, so that the file can hold 0.4 only if the
        // save really rewrote it.
        Model().mParams[40].mValue = 0.4f;

        const std::vector<std::string> rows = Open();
        // Looks for a row ending in " Save". A disabled row ends in "Save disabled" and the other
        // one in "Save As", so neither matches. The size test comes first because size() - 5 is
        // unsigned and would wrap on a shorter row.
        EXPECT_NE(std::find_if(rows.begin(), rows.end(),
                               [](const std::string& row) {
                                   return row.size() > 5 && row.compare(row.size() - 5, 5, " Save") == 0;
                               }),
                  rows.end())
            << each.mWhat << ": Save is enabled";
        Choose("Save");
        // Searches for the start of the number, since values are written with six decimals.
        EXPECT_NE(Read(UserFolder() + each.mUser + ".env").find("value=\"0.4"), std::string::npos)
            << each.mWhat << ": " << Read(UserFolder() + each.mUser + ".env");
        // Warm.env at the top of the user folder is what a save under the displayed short name
        // would create in place of Pads/Warm.env.
        EXPECT_FALSE(fs::exists(UserFolder() + "Warm.env")) << each.mWhat;
        // Folders such as Pads are passed over and regular files counted. One file means the save
        // replaced the preset and added nothing beside it.
        size_t files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(UserFolder()))
            files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 1u) << each.mWhat << ": no copy";
        EXPECT_EQ(Message(), "") << each.mWhat;
        EXPECT_EQ(Shown(), each.mShown) << each.mWhat;
        EXPECT_EQ(mManager->GetPresetNameParamText(0), each.mShown) << each.mWhat;
        // The single user preset follows all factory presets, so its index equals their number: 1
        // behind Default, 2 behind Default and Organ.
        EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), static_cast<int>(each.mFactory.size())) << each.mWhat;
        EXPECT_TRUE(ManagerErrors().empty()) << each.mWhat;
        for (const std::string& error : LoggedTexts("gui", "error"))
            EXPECT_EQ(error.find("menu choice"), std::string::npos) << each.mWhat << ": " << error;
    }
}

TEST_F(LocalPresetComboboxBrowserTest, TheCustomRowSignalsOnlyWhenConnected)
{
    FourPresets();
    Build(R"(custom-item="More...")");
    // The custom row takes the next free id after the presets. No save rows are requested in this
    // build, so four presets make it 5.
    EXPECT_EQ(Open().back(), "5 More...");
    // Nothing is connected to the signal yet. The choice must pass quietly and must not be taken
    // for a fifth preset, which would write parameters.
    Choose(5);
    EXPECT_TRUE(Model().TakeWrites().empty());

    int heard = 0;
    DeclarativeUI::SignalSlotEntry entry;
    ASSERT_TRUE(mBrowser->GetSignal("CustomItemClicked", entry));
    // The signal travels as a pointer inside a boost::any, so the cast has to name exactly the
    // stored type; any other type makes any_cast throw.
    boost::any_cast<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>*>(entry.object)->connect([&] { ++heard; });
    Open();
    Choose(5);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(Model().TakeWrites().empty());
}

TEST_F(LocalPresetComboboxBrowserTest, ARowPlacesItsNameAndGlyphAndLightensTheCurrentRow)
{
    // In a row of 200 by 21 the text starts at x 24 and is 148 wide, ending at 172 where the glyph
    // area begins; the glyph's 27 pixels end at 199, one short of the edge. Without a glyph the
    // text runs on to 196. A row only 4 wide must yield width 0, as a negative width would follow
    // from plain subtraction.
    EXPECT_EQ(LocalPresetPopupItem::TextArea(200, 21, true), juce::Rectangle<int>(24, 1, 148, 19));
    EXPECT_EQ(LocalPresetPopupItem::GlyphArea(200, 21), juce::Rectangle<int>(172, 1, 27, 19));
    EXPECT_EQ(LocalPresetPopupItem::TextArea(200, 21, false), juce::Rectangle<int>(24, 1, 172, 19));
    EXPECT_EQ(LocalPresetPopupItem::TextArea(4, 21, true), juce::Rectangle<int>(3, 1, 0, 19)) << "never negative";

    auto popup = std::make_shared<JuceKelvoraLib::SLocalPresetPopup>();
    popup->mHoverColour = juce::Colour(79, 195, 247);
    popup->mTextColour = juce::Colours::white;
    popup->mHighlightedTextColour = juce::Colours::black;
    LocalPresetPopupItem current("Mine", true, true, popup);
    current.setSize(200, 21);
    const juce::Image image = current.createComponentSnapshot(current.getLocalBounds(), true, 1.0f);
    // The pixel at (3, 3) lies left of the text area, so it shows the plain background. Each
    // channel's distance to 255 is divided by 1.2: for red, 255 - 79 = 176 becomes 146.7, which
    // leaves 108.
    EXPECT_EQ(image.getPixelAt(3, 3), juce::Colour(108, 205, 248));
    // Black becomes 42 by the same rule, 255 - 255 / 1.2 = 42.5 cut down, and the alpha of 0x80
    // passes through unchanged.
    EXPECT_EQ(LocalPresetPopupItem::CurrentColour(juce::Colour(0x80000000u)), juce::Colour::fromRGBA(42, 42, 42, 0x80));
}

TEST_F(LocalPresetComboboxBrowserTest, OnlyAPressInTheGlyphZoneOfAUserRowAsksForRemoval)
{
    struct SCase
    {
        bool deletable;
        float x;
        bool requested;
    };
    // The press zone starts between 170.4 and 170.6, slightly left of the drawn glyph at 172. The
    // third case presses well inside the zone, but on a row that cannot be deleted.
    for (const SCase& test : {SCase{true, 170.6f, true}, SCase{true, 170.4f, false}, SCase{false, 190.0f, false}})
    {
        auto popup = std::make_shared<JuceKelvoraLib::SLocalPresetPopup>();
        LocalPresetPopupItem row("Row", test.deletable, false, popup);
        row.setSize(200, 21);
        // The press leaves its mark in the popup state shared by the rows, which is why each case
        // makes a new one: a flag set by the first case would otherwise show up in the second.
        row.mouseDown(PressAt(row, test.x, 10.0f));
        EXPECT_EQ(popup->mDeleteRequested, test.requested) << test.x;
    }

    FourPresets();
    Build();
    Open();
    Choose(2, true);
    EXPECT_EQ(Values({40}), "0.2") << "the same press on a factory row loads it";
    EXPECT_EQ(Message(), "");
}

TEST_F(LocalPresetComboboxBrowserTest, LongNamesLoseFourCharactersAtATimeAndKeepWholeCharacters)
{
    const juce::Font font(12.0f);
    const juce::String name("Very long preset name");
    // Each round drops the last four characters, earlier dots included, and appends "...", so the
    // text gets one shorter: 21 characters become 20, then 19, then 18. The width passed is
    // exactly that of the expected text, so a text that just fits has to be accepted.
    for (const char* expected : {"Very long preset ...", "Very long preset...", "Very long prese..."})
        EXPECT_EQ(LocalPresetComboboxBrowser::Shorten(name, font, font.getStringWidthFloat(expected)).toStdString(),
                  expected);
    // Nothing fits into one pixel, so the rounds go on until five characters turn into one letter
    // and three dots. Without that lower limit the loop would find no end.
    EXPECT_EQ(LocalPresetComboboxBrowser::Shorten(name, font, 1.0f).length(), 4) << "stops below five characters";

    // Six characters of two bytes each. One round removes four characters and keeps two; counting
    // bytes instead would keep four of them, or cut one in half with an odd count.
    const juce::String umlauts = juce::String::fromUTF8("\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6\xC3\xB6");
    const juce::String cut = LocalPresetComboboxBrowser::Shorten(umlauts, font, font.getStringWidthFloat(umlauts) - 1);
    EXPECT_EQ(cut.toStdString(), "\xC3\xB6\xC3\xB6...");
}

TEST_F(LocalPresetComboboxBrowserTest, SaveAsWritesTheUserFileAndShowsItsName)
{
    FourPresets();
    Build();
    // No preset is loaded at this point, so Save As has to store the live parameter value rather
    // than a copy of some preset.
    Model().mParams[40].mValue = 0.7f;
    Open();
    Choose("Save As");
    EXPECT_TRUE(mBrowser->IsSavePopupOpen());
    mField->mField = "Bright";
    mBrowser->onSmartComponentClicked(mOk, PressAt(*mOk, 1, 1));
    EXPECT_TRUE(fs::exists(UserFolder() + "Bright.env"));
    // The list now reads Default, Hard, Soft, Bright, Mine. The new preset's index must be found
    // after relisting, because it pushes Mine from 3 to 4.
    EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), 3) << "Bright sorts before Mine";
    EXPECT_EQ(Shown(), "Bright");
    // The field is emptied after a successful save, so the next Save As does not offer the old
    // name.
    EXPECT_EQ(mField->mField, "");
    EXPECT_FALSE(mBrowser->IsSavePopupOpen());

    Open();
    Choose("Save As");
    EXPECT_TRUE(mBrowser->IsSavePopupOpen());
    mField->mField = "Other";
    mBrowser->onSmartComponentClicked(mCancel, PressAt(*mCancel, 1, 1));
    EXPECT_FALSE(fs::exists(UserFolder() + "Other.env")) << "Cancel writes nothing";
    EXPECT_EQ(Message(), "");
}

TEST_F(LocalPresetComboboxBrowserTest, SavingRefusesAnExistingOrEmptyName)
{
    FourPresets();
    Build();
    struct SCase
    {
        std::string name;
        std::string message;
    };
    // The empty name has a message of its own here, while the manager's SavePreset reports an
    // empty name as "Could not create file.", the text that "../x" gets.
    for (const SCase& test : {SCase{"Mine", "Error / Preset already existing. Please choose another name."},
                              SCase{"", "Error / Please enter a preset name."},
                              SCase{"../x", "Error / Could not create file."}})
    {
        // Hides the popup of the previous case, so that the message read below was shown by this
        // one.
        mMessages->setVisible(false);
        Open();
        Choose("Save As");
        mField->mField = test.name;
        mBrowser->onSmartComponentClicked(mOk, PressAt(*mOk, 1, 1));
        EXPECT_EQ(Message(), test.message) << test.name;
    }
    EXPECT_EQ(Read(UserFolder() + "Mine.env"), PresetText({{"0", "0.9"}})) << "the existing file is kept";
    // ".env" is the file an empty name would produce.
    EXPECT_FALSE(fs::exists(UserFolder() + ".env"));
}

TEST_F(LocalPresetComboboxBrowserTest, RemovalAsksFirstAndRemovesTheRememberedFile)
{
    FourPresets();
    User("Zed", "0.8");
    Build();
    Open();
    // Row 5 is Zed, behind Default, Hard, Soft and Mine. The second argument presses the row's
    // glyph instead of its name.
    Choose(5, true);
    EXPECT_EQ(Message(), "Delete Preset / Are you sure you want to remove this preset ?");
    EXPECT_EQ(mMessages->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(mMessages->GetButton(1)->GetText(), "Cancel");
    EXPECT_TRUE(Model().TakeWrites().empty()) << "the glyph does not load";

    // Aaa arrives while the question is open and shifts the user presets: Aaa is now 3, Mine 4 and
    // Zed 5. Removing by the old index 4 would delete Mine, so the browser has to remember the
    // file.
    User("Aaa", "0.1");
    PressMessageButton(0);
    EXPECT_FALSE(fs::exists(UserFolder() + "Zed.env")) << "the file chosen, though its index moved";
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(fs::exists(UserFolder() + "Aaa.env"));
    EXPECT_TRUE(fs::exists(UserFolder() + "Mine.env"));

    Open();
    Choose(4, true);
    PressMessageButton(1);
    EXPECT_TRUE(fs::exists(UserFolder() + "Aaa.env")) << "Cancel removes nothing";

    Open();
    Choose(4, true);
    // The file vanishes between the question and its answer, so the confirmed removal has to
    // report an error instead of success.
    fs::remove(UserFolder() + "Aaa.env");
    PressMessageButton(0);
    EXPECT_EQ(Message(), "Error / File not found.");

    // Locked sorts before Mine and takes row 4. It lies in the user folder, but its own "Factory"
    // flag protects it, and the refusal comes only after the question was answered.
    User("Locked", "0.3", "Factory");
    Open();
    Choose(4, true);
    PressMessageButton(0);
    EXPECT_EQ(Message(), "Error / Removing factory presets is not allowed.");
    EXPECT_TRUE(fs::exists(UserFolder() + "Locked.env"));
}

TEST_F(LocalPresetComboboxBrowserTest, TheBuildRefusesMissingCompanions)
{
    FourPresets();
    UITest::Xml xml("<localpresetcombobrowser/>");
    mBrowser.reset(LocalPresetComboboxBrowser::Create(xml.Root(), "Browser", Shared()));
    // No manager has named this browser as its handler yet, and that check comes before the search
    // for the popups.
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { mBrowser->InitAfterAllGUILoaded(mRoot.get()); })),
              "Local Preset Combo Browser : no manager linked.");

    struct SCase
    {
        std::string removed;
        std::string message;
    };
    for (const SCase& test : {SCase{"LocalPresetSavePopup", "Mandatory component local preset save popup not found"},
                              SCase{"MessagePopup", "Mandatory component MessagePopup not found"}})
    {
        // Takes one companion out of the root and owns it for the length of the case. It is handed
        // back at the end, so the second case lacks the message popup alone.
        std::unique_ptr<SmartComponent> taken(mRoot->TakeChildWithRelativeBounds(test.removed));
        mBrowser.reset(LocalPresetComboboxBrowser::Create(xml.Root(), "Browser", Shared()));
        mBrowser->setSize(200, 24);
        // The browser has to be registered under its name before Make(), because the manager looks
        // its handler up there. Once linked, the initialisation gets past the manager check and
        // reaches the missing popup.
        Shared().mComponents["Browser"] = mBrowser.get();
        Make(Params({40}, std::to_string(kName)), R"(handler="Browser")");
        try
        {
            mBrowser->InitAfterAllGUILoaded(mRoot.get());
            ADD_FAILURE() << test.message;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_EQ(std::string(error.what()), test.message);
        }
        mRoot->AddChildWithRelativeBounds(taken.release());
    }

    UITest::Xml controlled(R"(<localpresetcombobrowser_controlled param="40"/>)");
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] {
                  // Create() is expected to throw, since parameter 40 has no discrete steps. The
                  // delete frees the browser if it returns one after all.
                  delete LocalPresetComboboxBrowserControlled::Create(controlled.Root(), "C", Shared());
              })),
              "Local Preset Combo Browser Controlled: parameter must be discrete.");
}

TEST_F(LocalPresetComboboxBrowserTest, TheControlledBrowserShowsTheTargetOfItsParameterLessTheOffset)
{
    Factory({"Default"});
    // Four steps make this parameter discrete. With an offset of 1 its steps 0 to 3 select the
    // targets 0, 0, 1 and 2.
    Model().mParams[48] = {"Target", {"a", "b", "c", "d"}, 0.0f, false, {}};
    for (uint32_t id = 49; id <= 51; ++id)
        Model().mParams[id] = {"Name" + std::to_string(id), {}, 0.0f, true, std::vector<uint8_t>(16, 0), 0.0f};
    UITest::Xml xml(R"(<localpresetcombobrowser_controlled param="48" target-id-offset="1" show-preset-name="1"/>)");
    // mBrowser takes ownership; the raw pointer stays for OnParamValueChanged(), which is called
    // through the controlled type.
    auto* controlled = LocalPresetComboboxBrowserControlled::Create(xml.Root(), "Browser", Shared());
    mBrowser.reset(controlled);
    mBrowser->setSize(200, 24);
    mRoot->addAndMakeVisible(*mBrowser);
    Shared().mComponents["Browser"] = mBrowser.get();
    Make(Params({40}, "49") + Params({41}, "50") + Params({42}, "51"), R"(handler="Browser")");
    mBrowser->SetMenuPresenter(mMenus);
    mBrowser->InitAfterAllGUILoaded(mRoot.get());
    mManager->SetPresetNameParam(0, "Zero");
    mManager->SetPresetNameParam(2, "Two");

    struct SCase
    {
        float value;
        int target;
        std::string shown;
    };
    // The value times 3 gives the step: 1.0 is step 3 and so target 2, 2/3 is step 2 and so target
    // 1. Step 0 less the offset would be -1 and is held at 0. Target 1 was given no name, hence
    // "None".
    for (const SCase& test : {SCase{0.0f, 0, "Zero"}, SCase{1.0f, 2, "Two"}, SCase{2.0f / 3.0f, 1, "None"}})
    {
        Model().mParams[48].mValue = test.value;
        controlled->OnParamValueChanged(48);
        EXPECT_EQ(mBrowser->GetTargetId(), test.target) << test.value;
        EXPECT_EQ(Shown(), test.shown) << test.value;
    }
}

TEST_F(LocalPresetComboboxBrowserTest, TheBrowserFollowsTheManagersNameChangesAndItsSlots)
{
    FourPresets();
    Build();
    EXPECT_EQ(Shown(), "None");
    // The step goes through the manager and not the browser, so the box can learn of it only by
    // being told.
    Invoke<DeclarativeUI::e_void_void>(*mManager, "LoadNext");
    EXPECT_EQ(Shown(), "Hard") << "the relay of the name parameter";
    EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), 1);

    // Changing the value first shows that the reload reads the preset again, although it is
    // already current.
    Model().mParams[40].mValue = 0.5f;
    Invoke<DeclarativeUI::e_void_void>(*mBrowser, "ReloadCurrentPreset");
    EXPECT_EQ(Values({40}), "0.2");

    Invoke<DeclarativeUI::e_void_void>(*mBrowser, "UnselectPreset");
    EXPECT_EQ(mBrowser->GetCurrentPresetIndex(), -1);
    // Unselecting also clears the name parameter; the box then turns the empty name into "None".
    EXPECT_EQ(mManager->GetPresetNameParamText(0), "");
    EXPECT_EQ(Shown(), "None");
}

TEST_F(LocalPresetComboboxBrowserTest, AnAnswerAfterTheBrowserIsGoneDoesNothing)
{
    FourPresets();
    Build();
    Open();
    // The browser dies while its menu is still open. The late answer must notice this and do
    // nothing, since acting on it would reach into a destroyed object.
    mBrowser.reset();
    Choose(2);
    EXPECT_TRUE(Model().TakeWrites().empty());
}
} // namespace
} // namespace LocalPresetTest
