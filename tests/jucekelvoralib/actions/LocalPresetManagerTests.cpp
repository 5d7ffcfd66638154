/*
 * Tests the preset manager without the combobox: stepping, loading, saving, removing, undo and
 * what its handlers hear. A manager is declared with one or more blocks, and a block's parameters
 * become numbered entries; preset files store those entry numbers, so the order of the entries
 * decides which parameter a value reaches. Loads and saves name a block, counted from 0. Results
 * are read from the model's parameters, the error code, the log and the files. Calling Make()
 * again replaces the manager and forgets the current preset.
 */
#include "LocalPresetTestSupport.h"

namespace LocalPresetTest
{
namespace
{
class LocalPresetManagerTest : public LocalPresetTestBase
{
protected:
    // Factory presets "Default", "P1", "P2" setting entry 0 to 0.0, 0.1 and 0.2.
    void ThreePresets()
    {
        for (const char* name : {"Default", "P1", "P2"})
        {
            // The digit in the name becomes the decimal: "P2" gives "0.2", while a name starting
            // with D gives "0.0".
            const std::string value = name[0] == 'D' ? "0.0" : std::string("0.") + name[1];
            Write(FactoryFolder() + name + ".env", PresetText({{"0", value}}));
        }
    }
    // Reads the entries in file order. The tests call InitParamIdsFromTarget() first, as that is
    // what fills the list for a block.
    std::vector<uint32_t> EntryIds() const
    {
        std::vector<uint32_t> ids;
        for (const auto& entry : mManager->GetParamEntries())
            ids.push_back(entry.paramId);
        return ids;
    }
    std::string HistoryTop() const
    {
        const auto& history = mRig.mHistory;
        return history.GetTransactionDescription(static_cast<unsigned>(history.GetCurrentTransactionNumber()));
    }
};

TEST_F(LocalPresetManagerTest, TheSlotsStepFromPresetZeroAndWrap)
{
    ThreePresets();
    Make(Params({40}));
    // With nothing loaded yet, stepping counts from index 0, so the first step loads index 1. The
    // third one leaves index 2 and wraps round to 0.
    Invoke<e_void_void>(*mManager, "LoadNext");
    EXPECT_EQ(Values({40}), "0.1");
    Invoke<e_void_void>(*mManager, "LoadNext");
    Invoke<e_void_void>(*mManager, "LoadNext");
    EXPECT_EQ(Values({40}), "0") << "after the last comes the first";

    // A new manager starts from index 0 again, so one step back has to wrap to the last index, 2.
    Make(Params({40}));
    Invoke<e_void_void>(*mManager, "LoadPrevious");
    EXPECT_EQ(Values({40}), "0.2") << "before preset 0 comes the last";
    EXPECT_EQ(mManager->GetCurrentPreset(), 2u);
    Model().TakeWrites();
    // One below the first index and one above the last. Unlike a step, LoadIdx does not wrap: it
    // writes nothing.
    for (int index : {-1, 3})
        Invoke<e_void_int>(*mManager, "LoadIdx", index);
    EXPECT_TRUE(Model().TakeWrites().empty());
    Invoke<e_void_int>(*mManager, "LoadIdx", 1);
    EXPECT_EQ(Values({40}), "0.1");
}

TEST_F(LocalPresetManagerTest, SteppingThroughNoPresetsOnlyLogs)
{
    Make(Params({40}));
    // Wrapping divides by the number of presets, or compares with it, so an empty list needs its
    // own way out. Both directions end as a failed lookup and add one line each to the log.
    Invoke<e_void_void>(*mManager, "LoadPrevious");
    EXPECT_EQ(mManager->GetErrorCode(), 2);
    EXPECT_EQ(mManager->GetErrorString(), "File not found.");
    Invoke<e_void_void>(*mManager, "LoadNext");
    const std::vector<std::string> lines = ManagerErrors();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("LocalPresetManager:[0-9]+ \\[ GetPresetPathFromIdx \\]  Preset idx out of bounds\\.")))
        << lines[0];
    EXPECT_TRUE(Model().TakeWrites().empty());
}

TEST_F(LocalPresetManagerTest, ABlockBeyondTheBlocksChangesNothing)
{
    ThreePresets();
    Make(Params({40}));
    // The second argument is the block. Only block 0 exists, so 1 is just past the end for the
    // load and for the save.
    EXPECT_FALSE(Load(1, 1));
    EXPECT_EQ(mManager->GetErrorCode(), 1);
    EXPECT_EQ(mManager->GetErrorString(), "Could not load/save parameters.");
    EXPECT_FALSE(mManager->SavePreset("x", 1, false));
    EXPECT_EQ(mManager->GetErrorCode(), 1);
    EXPECT_TRUE(Model().TakeWrites().empty());
    // The block is checked before anything is created, hence not even the user's folder exists
    // after the refused save.
    EXPECT_FALSE(fs::exists(UserFolder()));
}

TEST_F(LocalPresetManagerTest, ThePrioritaryParameterOfTheLastViewComesFirst)
{
    View("V1", {40, 41, 42});
    View("V2", {43, 44});
    Make(R"(<controlled-block><controlled name="V1"/><controlled name="V2"/><controlled name="Nothing"/></controlled-block>)",
         R"(prioritary-param="0")");
    // "prioritary-param" is a place within a view. Each view moves its own parameter to the front
    // of the whole list: first 40, then 43, which ends up before it. A name without a component
    // adds no entries.
    ASSERT_TRUE(mManager->InitParamIdsFromTarget(0));
    EXPECT_EQ(EntryIds(), (std::vector<uint32_t>{43, 40, 41, 42, 44}));
    Make(R"(<controlled-block><controlled name="V1"/><controlled name="V2"/></controlled-block>)");
    ASSERT_TRUE(mManager->InitParamIdsFromTarget(0));
    EXPECT_EQ(EntryIds(), (std::vector<uint32_t>{40, 41, 42, 43, 44}));
}

TEST_F(LocalPresetManagerTest, EachViewsPrioritaryParameterGoesToTheFront)
{
    for (uint32_t id = 50; id <= 52; ++id)
        Model().mParams[id] = {"X" + std::to_string(id), {}, 0.9f, false, {}, 0.5f};
    struct SCase
    {
        std::vector<std::vector<uint32_t>> views;
        std::vector<uint32_t> entries;
    };
    // Place 2 of the first view is 42, which moves ahead of 40. With a second view, 52 then moves
    // ahead of 42, giving 52, 42, 40, 41, 50, 51. Files store places in this list, so a change of
    // the order would send stored values to other parameters.
    for (const SCase& test : {SCase{{{40, 41, 42, 43}}, {42, 40, 41, 43}},
                              SCase{{{40, 41, 42}, {50, 51, 52}}, {52, 42, 40, 41, 50, 51}}})
    {
        std::string block = "<controlled-block>";
        for (size_t n = 0; n < test.views.size(); ++n)
        {
            View("P" + std::to_string(n), test.views[n]);
            block += "<controlled name=\"P" + std::to_string(n) + "\"/>";
        }
        Make(block + "</controlled-block>", R"(prioritary-param="2")");
        ASSERT_TRUE(mManager->InitParamIdsFromTarget(0));
        EXPECT_EQ(EntryIds(), test.entries) << test.views.size() << " views";
    }
}

TEST_F(LocalPresetManagerTest, ARecursivePanelCoversOnlyItsBoundChildren)
{
    SmartComponent panel("Panel");
    SmartComponent label("Label");
    BoundView& slider = View("Slider", {41});
    // The label has no parameter, so the walk through the panel's children has to pass over it and
    // return the slider's 41 alone.
    panel.addAndMakeVisible(label);
    panel.addAndMakeVisible(slider);
    Shared().mComponents["Panel"] = &panel;
    Make(R"(<controlled-block><controlled name="Panel" recursive="1"/></controlled-block>)");
    ASSERT_TRUE(mManager->InitParamIdsFromTarget(0));
    EXPECT_EQ(EntryIds(), (std::vector<uint32_t>{41}));
    // The panel is a local while View() handed out the slider by reference, so the children are
    // detached before the panel goes.
    panel.removeAllChildren();
}

TEST_F(LocalPresetManagerTest, OnlyTheBlockWithANameParameterIsTold)
{
    RecordingBrowser& browser = Browser("B");
    // Block 0 has a name parameter and block 1 has none. A name set on block 1 must therefore not
    // reach the browser, which notes what it hears as block and name.
    Make(Params({40}, std::to_string(kName)) + Params({41}), R"(handler="B")");
    mManager->SetPresetNameParam(1, "Other");
    mManager->SetPresetNameParam(0, "Mine");
    EXPECT_EQ(browser.mHeard, (std::vector<std::string>{"0:Mine"}));
}

TEST_F(LocalPresetManagerTest, UnsavableAndDataParametersKeepTheirPlaces)
{
    Make(Params({40, kUnsaved, kData}));
    ASSERT_TRUE(mManager->InitParamIdsFromTarget(0));
    // Leaving the parameter out closes the gap, so kData becomes entry 1 instead of 2. Files are
    // read and written with these closed up numbers.
    EXPECT_EQ(EntryIds(), (std::vector<uint32_t>{40, kData})) << "the unsavable one is left out";
}

TEST_F(LocalPresetManagerTest, EntriesTheFileDoesNotNameGoBackToTheirDefaults)
{
    Write(FactoryFolder() + "Default.env", PresetText({{"0", "0.7"}, {"1", "0.7"}, {"2", "0.7"}}));
    // Names seven entries where the block has six, the last of them data. The surplus must not
    // fail the load or keep the five numbers from being set.
    Write(FactoryFolder() + "Seven.env",
          PresetText({{"0", "0.6"}, {"1", "0.6"}, {"2", "0.6"}, {"3", "0.6"}, {"4", "0.6"}, {"5", "0.6"}, {"6", "0.6"}}));
    Make(Params({40, 41, 42, 43, 44, kData}));
    ASSERT_TRUE(Load(0));
    // The file holds three values, so entries 3 and 4 return to their defaults of 0.4 and 0.5
    // instead of keeping 0.9.
    EXPECT_EQ(Values({40, 41, 42, 43, 44}), "0.7 0.7 0.7 0.4 0.5");
    EXPECT_EQ(Hex(Model().mParams[kData].mData), "01020304") << "data keeps its bytes";
    ASSERT_TRUE(Load(1)) << "Seven";
    EXPECT_EQ(Values({40, 41, 42, 43, 44}), "0.6 0.6 0.6 0.6 0.6");
}

// Covered: the first entries, as many as the file holds values, and every entry it names.
// The host records a load as one touch of each parameter it writes: every value inside a
// begin/end of its own parameter, the file's values and the defaults alike, all begun first.
TEST_F(LocalPresetManagerTest, ALoadWritesEachValueInsideAGestureOfItsParameter)
{
    Write(FactoryFolder() + "Default.env", PresetText({{"0", "0.7"}, {"1", "0.7"}, {"2", "0.7"}}));
    Make(Params({40, 41, 42, 43, 44, kData}));
    // Drops what was recorded up to here, so that the list holds the load's edits alone.
    Model().mHostEdits.clear();
    ASSERT_TRUE(Load(0));
    EXPECT_EQ(Model().FirstPerformOutsideAGesture(), "");
    const std::vector<std::string>& edits = Model().mHostEdits;
    ASSERT_FALSE(edits.empty());
    EXPECT_EQ(std::count_if(edits.begin(), edits.end(), [](const std::string& e) { return e.rfind("perform", 0) == 0; }),
              5) << "the three values and the two defaults";
    EXPECT_EQ(edits.front(), "begin 40");
    // Five numeric parameters are written, so positions 0 to 4 hold the begins of 40 to 44. The
    // data parameter is not among the five writes, as it keeps its bytes.
    EXPECT_EQ(edits.at(4), "begin 44") << "all begun before the first write";
}

TEST_F(LocalPresetManagerTest, TheFirstEntriesAndTheNamedOnesAreCovered)
{
    for (uint32_t id = 50; id <= 52; ++id)
        Model().mParams[id] = {"M" + std::to_string(id), {}, 0.9f, false, {}, 0.01f * static_cast<float>(id + 11)};
    const struct
    {
        const char* mName;
        std::vector<uint32_t> mBlock;
        std::vector<std::pair<std::string, std::string>> mFile;
        std::string mValues;
    } cases[] = {
        {"a hidden middle view: ids 0, 2, 3 of five", {40, 41, 42, 43, 44}, {{"0", "0.8"}, {"2", "0.8"}, {"3", "0.8"}},
         "0.8 0.9 0.8 0.8 0.5"},
        {"the second view hidden: ids 0 ... 3 of eight", {40, 41, 42, 43, 44, 50, 51, 52},
         {{"0", "0.8"}, {"1", "0.8"}, {"2", "0.8"}, {"3", "0.8"}}, "0.8 0.8 0.8 0.8 0.5 0.61 0.62 0.63"},
        {"ids 1, 2 of three", {40, 41, 42}, {{"1", "0.8"}, {"2", "0.8"}}, "0.9 0.8 0.8"},
    };
    for (const auto& test : cases)
    {
        // Sets every parameter of the cases to 0.9, a value that is neither a default nor in a
        // file, so "kept" can be told from the other two outcomes.
        for (uint32_t id : {40u, 41u, 42u, 43u, 44u, 50u, 51u, 52u})
            Model().mParams[id].mValue = 0.9f;
        fs::remove_all(FactoryFolder());
        Write(FactoryFolder() + "Preset.env", PresetText(test.mFile));
        Make(Params(test.mBlock));
        ASSERT_TRUE(Load(0)) << test.mName;
        EXPECT_EQ(Values(test.mBlock), test.mValues) << test.mName;
    }
}

TEST_F(LocalPresetManagerTest, AHiddenViewIsNeitherSavedNorKeptOnLoad)
{
    juce::Component panel;
    panel.setVisible(true);
    BoundView& first = View("V1", {40, 41, 42});
    BoundView& second = View("V2", {43, 44});
    for (BoundView* view : {&first, &second})
    {
        panel.addAndMakeVisible(*view);
    }
    // Comes after addAndMakeVisible(), which would otherwise make the view visible again.
    second.setVisible(false);
    Make(R"(<controlled-block><controlled name="V1"/><controlled name="V2"/></controlled-block>)",
         R"(save-only-shown-targets="1")");
    ASSERT_TRUE(mManager->SavePreset("Shown", 0, false)) << mManager->GetErrorString();
    const std::string text = Read(UserFolder() + "Shown.env");
    EXPECT_NE(text.find("nb-params=\"3\""), std::string::npos) << text;
    EXPECT_EQ(text.find("id=\"3\""), std::string::npos) << text;
    ASSERT_TRUE(Load(0));
    // The hidden view's entries are missing from the file, so the load treats them like any entry
    // not covered and sets 0.4 and 0.5, hidden or not.
    EXPECT_EQ(Values({40, 41, 42, 43, 44}), "0.9 0.9 0.9 0.4 0.5");
}

TEST_F(LocalPresetManagerTest, SavingAllTargetsCoversEveryBlock)
{
    Model().mParams[41].mValue = 0.25f;
    Make(Params({40}) + Params({41}), R"(save-all-targets="1")");
    // Saves block 0, yet the file also holds parameter 41 of block 1 as entry 1: the blocks are
    // numbered through as one list. The block passed still has to exist, as the refused 2 shows.
    ASSERT_TRUE(mManager->SavePreset("All", 0, false));
    const std::string text = Read(UserFolder() + "All.env");
    EXPECT_NE(text.find("<param id=\"1\" value=\"0.250000\"/>"), std::string::npos) << text;
    EXPECT_FALSE(mManager->SavePreset("All", 2, false));
    EXPECT_EQ(mManager->GetErrorCode(), 1);
}

TEST_F(LocalPresetManagerTest, SavesRefuseTakenAndUnsafeNames)
{
    Make(Params({40}));
    ASSERT_TRUE(mManager->SavePreset("Mine", 0, true));
    Model().mParams[40].mValue = 0.3f;
    // The last argument asks for a refusal when the name is taken. Passing false replaces the file
    // instead, which the next call relies on.
    EXPECT_FALSE(mManager->SavePreset("Mine", 0, true));
    EXPECT_EQ(mManager->GetErrorCode(), 6);
    EXPECT_EQ(mManager->GetErrorString(), "Preset already existing. Please choose another name.");
    EXPECT_TRUE(mManager->SavePreset("Mine", 0, false)) << "replaced when asked";
    EXPECT_NE(Read(UserFolder() + "Mine.env").find("0.300000"), std::string::npos);

    fs::create_directories(mDir.Path() + "/outside");
    // The link points to a file that does not exist yet, so an ordinary write through it would
    // create target.env outside the user's folder.
    fs::create_symlink(mDir.Path() + "/outside/target.env", UserFolder() + "Link.env");
    fs::create_directory_symlink(mDir.Path() + "/outside", UserFolder() + "Out");
    // The length is given for "a\0b" because the string would otherwise end at the zero byte and
    // become a plain "a". The "a/b" is refused here since subfolders are not shown.
    for (const std::string& name : {std::string("../x"), std::string("a\0b", 3), std::string(300, 'n'), std::string(),
                                    std::string("."), std::string("a\\b"), std::string("a/b"), std::string("Link"),
                                    std::string("tab\there")})
    {
        EXPECT_FALSE(mManager->SavePreset(name, 0, false)) << name;
        EXPECT_EQ(mManager->GetErrorCode(), 7) << name;
    }
    EXPECT_EQ(mManager->GetErrorString(), "Could not create file.");
    EXPECT_FALSE(fs::exists(mDir.Path() + "/outside/target.env"));
    EXPECT_EQ(mManager->GetUserPresets(), (std::vector<std::string>{"Mine"}));

    Make(Params({40}), R"(show-subfolders="1")");
    // With subfolders shown a slash is allowed, but a save does not create the folder: it succeeds
    // once Pads exists. A linked folder is still refused.
    EXPECT_FALSE(mManager->SavePreset("Pads/Warm", 0, false)) << "no folder Pads";
    EXPECT_FALSE(mManager->SavePreset("Out/x", 0, false)) << "a linked folder";
    EXPECT_FALSE(fs::exists(mDir.Path() + "/outside/x.env"));
    fs::create_directory(UserFolder() + "Pads");
    EXPECT_TRUE(mManager->SavePreset("Pads/Warm", 0, false));
    EXPECT_EQ(mManager->GetUserPresets(), (std::vector<std::string>{"Mine", "Pads/Warm"}));
}

TEST_F(LocalPresetManagerTest, OnlyUserFilesAreRemoved)
{
    // The flag "None" is there to show that a preset from the factory folder is refused for where
    // it lies, without regard to what the file says.
    Write(FactoryFolder() + "Default.env", PresetText({}, "None"));
    Write(UserFolder() + "A.env", PresetText({}));
    Write(UserFolder() + "B.env", PresetText({}));
    Make(Params({40}));
    EXPECT_TRUE(mManager->RemovePreset(1));
    // Removing index 1 refreshes the list at once, and B moves from 2 to 1. A caller that held
    // index 2 would now be past the end.
    EXPECT_EQ(mManager->GetPresetCount(), 2u);
    EXPECT_FALSE(fs::exists(UserFolder() + "A.env"));

    EXPECT_FALSE(mManager->RemovePreset(0)) << "a factory file, whatever its flag";
    EXPECT_EQ(mManager->GetErrorCode(), 9);
    EXPECT_TRUE(fs::exists(FactoryFolder() + "Default.env"));

    fs::remove(UserFolder() + "B.env");
    EXPECT_FALSE(mManager->RemovePreset(1));
    EXPECT_EQ(mManager->GetErrorCode(), 2);
    EXPECT_EQ(mManager->GetErrorString(), "File not found.");
}

TEST_F(LocalPresetManagerTest, ALoadIsOneUndoStepAndTellsTheBrowsersOnce)
{
    ThreePresets();
    RecordingBrowser& browser = Browser("B");
    Make(Params({40, 41}, std::to_string(kName)), R"(handler="B")");
    EXPECT_EQ(browser.mManager, mManager.get());
    // Moves the rig's clock on, so that the load does not share its time with an earlier history
    // step.
    mRig.mNow += 1000000000LL;
    ASSERT_TRUE(Load(1));
    EXPECT_EQ(HistoryTop(), "Load P1");
    // Two parameters and the name change, yet the browser hears of the load a single time, with
    // the finished name.
    EXPECT_EQ(browser.mHeard, (std::vector<std::string>{"0:P1"}));
    EXPECT_EQ(mManager->GetPresetNameParamText(0), "P1");
    // P1 stores entry 0 only, so 41 takes its default of 0.2. The undo below has to bring back
    // this default write, the stored value and the name together.
    EXPECT_EQ(Values({40, 41}), "0.1 0.2");
    mRig.mHistory.Undo();
    EXPECT_EQ(Values({40, 41}), "0.9 0.9") << "one undo restores both";
    EXPECT_EQ(Model().mParams[kName].mData, std::vector<uint8_t>(16, 0));

    mRig.mNow += 1000000000LL;
    ASSERT_TRUE(mManager->SavePreset("Saved", 0, false));
    EXPECT_EQ(browser.mHeard.back(), "0:Saved");
}

TEST_F(LocalPresetManagerTest, AControllerThrowingMidLoadLeavesNoStepOpen)
{
    ThreePresets();
    Make(Params({40, 41}), R"(history-description="Shape")");
    // The controller of 41 throws after the load has opened its history step. The step has to be
    // closed on that way out as well, and the slot turns the exception into a log line.
    mRig.mThrowing.insert(41);
    mRig.mNow += 1000000000LL;
    Invoke<e_void_int>(*mManager, "LoadIdx", 1);
    EXPECT_FALSE(mRig.mHistory.IsInTransaction());
    // The attribute replaces the word "Load" in front of the preset's name.
    EXPECT_EQ(HistoryTop(), "Shape P1");
    EXPECT_EQ(CountLogged("gui", "error", "LP LoadIdx: the parameter refused the value"), 1);

    mRig.mThrowing.clear();
    const auto before = mRig.mHistory.GetNumberOfTransactions();
    mRig.mNow += 1000000000LL;
    // Two separate changes have to give two new steps. If the failed load had left its step open,
    // both would have been swallowed by it.
    HistoryController(mRig, 42, nullptr).SetValue(0.3f, true);
    mRig.mNow += 1000000000LL;
    HistoryController(mRig, 43, nullptr).SetValue(0.3f, true);
    EXPECT_EQ(mRig.mHistory.GetNumberOfTransactions(), before + 2);
}

TEST_F(LocalPresetManagerTest, HandlersForgetAManagerThatWent)
{
    RecordingBrowser& browser = Browser("B");
    Make(Params({40}, std::to_string(kName)), R"(handler="B")");
    mManager.reset();
    // The manager's destructor clears the link it had set in its handler; otherwise the browser
    // would keep a pointer to a destroyed object.
    EXPECT_EQ(browser.mManager, nullptr);

    Make(Params({40}, std::to_string(kName)), R"(handler="B")");
    // Now the browser goes first. The manager must notice that before it passes on the name, but
    // still has to store the name in its parameter.
    mBrowsers.clear();
    Shared().mComponents.erase("B");
    mManager->SetPresetNameParam(0, "gone");
    EXPECT_EQ(mManager->GetPresetNameParamText(0), "gone") << "a destroyed browser is not called";
}

TEST_F(LocalPresetManagerTest, DeclarationErrorsNameTheManager)
{
    // Registered under its name but not able to act as a handler, which separates "not a
    // GuiHandler" from "not found".
    SmartComponent plain("Plain");
    Shared().mComponents["Plain"] = &plain;
    Browser("B");
    EXPECT_EQ(Refusal(R"(<controlled-block><controlled name="B" param="40"/></controlled-block>)"),
              "LP: controlled can't have both 'name' and 'param' attribute.");
    EXPECT_EQ(Refusal(R"(<controlled-block><controlled/></controlled-block>)"),
              "LP: controlled requires either 'name' or 'param' attribute.");
    EXPECT_EQ(Refusal(Params({40}), R"(handler="Missing")"), "Local Preset Manager : handler Missing not found.");
    EXPECT_EQ(Refusal(Params({40}), R"(handler="Plain")"), "Local Preset Manager : handler Plain not a GuiHandler.");
    // An empty block is an error of its own, since a manager without parameters would have nothing
    // to load or save.
    EXPECT_EQ(Refusal("<controlled-block/>"), "Init failed, no param id defined for component");
}
} // namespace
} // namespace LocalPresetTest
