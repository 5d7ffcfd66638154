// The envelope's own shapes in the product's editor: the two step buttons of the Envelope
// panel's title bar load the shipped shapes into the four stages, each load one undo step,
// and browsing writes nothing; between them the current shape's name lists the shapes.
#include "ProductEditorWindowFixture.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowser.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetManager.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include "tests/support/Waits.h"
#include "tests/support/WindowFocus.h"
#include "tests/wrapperlib/VST3/StateStreamFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

// The id of the menu's row of that text ("Save As"), 0 for none: ids move with the rows above.
int RowId(const MenuTest::RecordingPresenter& menus, const std::string& text)
{
    // Section headers are passed over because they can't be chosen, even where one has the same
    // text as a row. The first match wins, and the ids are those of the menu last recorded.
    for (const JuceKelvoraLib::SMenuItem& item : menus.mItems)
        if (item.mText == text && item.mKind != JuceKelvoraLib::SMenuItem::kSectionHeader)
            return item.mId;
    return 0;
}

// The user's shape file of that name.
std::string UserShape(const std::string& name)
{
    // User shapes live under the user data folder, apart from the shipped ones, so a test can tell
    // from this path alone whether a save took place.
    return Kelvora::UserDataFolder() + "/resources/envelope/User/" + name + ".env";
}

// The shape browser's menu answered with "Save As": the browser, the popup's name field and the
// presenter that recorded the menu; null members when the layout lacks one.
struct SSaveAs
{
    JuceKelvoraLib::LocalPresetComboboxBrowser* mBrowser = nullptr;
    // Filled in last, once the menu has been answered. A caller that finds it non-null therefore
    // knows that the browser was found too and needs only this one check.
    JuceKelvoraLib::TextBox* mField = nullptr;
    // Shared with the browser, so it goes on recording: a test that opens the menu again reads the
    // new rows here.
    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
};
// A free function, because tests on two different fixtures use it; the template takes whatever
// builder pointer GetUIBuilder returns.
template <class Builder>
SSaveAs ChooseSaveAs(Builder* builder)
{
    SSaveAs saveAs;
    saveAs.mBrowser =
        dynamic_cast<JuceKelvoraLib::LocalPresetComboboxBrowser*>(builder->FindComponent("Envelope_Presets"));
    auto* field = dynamic_cast<JuceKelvoraLib::TextBox*>(builder->FindComponent("Save LocalPreset Name Editor"));
    if (saveAs.mBrowser == nullptr || field == nullptr)
        return saveAs;
    // The presenter has to be in place before the menu opens, and the row id is looked up only
    // afterwards, since it comes from the items recorded by that opening.
    saveAs.mBrowser->SetMenuPresenter(saveAs.mMenus);
    saveAs.mBrowser->OpenMenu();
    saveAs.mMenus->Choose(RowId(*saveAs.mMenus, "Save As"));
    saveAs.mField = field;
    return saveAs;
}

class ProductEnvelopePresetsTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    // Normalized values in the order attack, decay, sustain, release, which is the order of the
    // expected lists in the tests. They come from the controller, so a knob may still be showing
    // an older value.
    std::vector<float> Stages()
    {
        std::vector<float> values;
        for (const char* name : {"Attack", "Decay", "Sustain", "Release"})
            values.push_back(mController->getParamNormalized(IdOf(name)));
        return values;
    }
    // A wrong size ends only this helper, not the calling test, because a fatal assertion returns
    // from the function it stands in. The size check comes first so that the loop can't index past
    // the end of the expected list.
    static void ExpectStages(const std::vector<float>& actual, const std::vector<float>& expected)
    {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6) << "stage " << i;
    }
    // Looked up afresh on each call, because closing and reopening the editor replaces the
    // component. Null when the name is not found or belongs to another type of component.
    JuceKelvoraLib::LocalPresetComboboxBrowser* Browser()
    {
        return dynamic_cast<JuceKelvoraLib::LocalPresetComboboxBrowser*>(Find("Envelope_Presets"));
    }
    // Chooses a shape's row of the browser's menu; true once the browser shows its name.
    bool ChooseShape(int row, const std::string& name)
    {
        JuceKelvoraLib::LocalPresetComboboxBrowser* browser = Browser();
        if (browser == nullptr)
            return false;
        // A new presenter for each choice, so the row is picked from this menu and not from one
        // recorded earlier. The row is the item's id, counted from 1: 2 is Organ.
        auto menus = std::make_shared<MenuTest::RecordingPresenter>();
        browser->SetMenuPresenter(menus);
        browser->OpenMenu();
        menus->Choose(row);
        return ShowsShape(name);
    }
    // Runs the message loop until the name matches. The browser is looked up again at each poll,
    // and a missing one counts as not there yet.
    bool ShowsShape(const std::string& name)
    {
        // The name before any shortening to the browser's width.
        return TestWaits::PumpUntil([&] { return Browser() != nullptr && Browser()->GetPresetName() == name; });
    }
    // Clicks one step button; true once its load is one more step of the history.
    bool Step(const char* button)
    {
        // Changes closer together than the merge window join one step.
        TestWaits::PumpFor(static_cast<int>(WrapperLib::UndoSystem::kMergeWindowNs / 1.0e6f) + 1);
        JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
        // Counted after the wait and just before the click. The test for exactly one more fails
        // both when the load joins the previous step and when the four stages are recorded as
        // separate steps.
        const uint64_t before = undo->GetNumberOfTransactions();
        Click(*Find(button));
        return TestWaits::PumpUntil([&] { return undo->GetNumberOfTransactions() == before + 1; });
    }
};

TEST_F(ProductEnvelopePresetsTest, NextLoadsOrganAsOneUndoStepAndUndoRestoresTheStages)
{
    ASSERT_NE(Find("EnvNext"), nullptr);
    ExpectStages(Stages(), {0.0f, 0.5f, 0.7f, 0.5f});
    // Moves the sustain off the default 0.7, so the undo has to bring back 0.3, the value before
    // the load, and not merely the Default shape. Step's wait keeps this edit out of the load's
    // own step.
    mController->setParamNormalized(IdOf("Sustain"), 0.3);
    const std::vector<float> before = Stages();

    ASSERT_TRUE(Step("EnvNext"));
    ExpectStages(Stages(), {0.0f, 0.5f, 1.0f, 0.1f});
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
    EXPECT_EQ(undo->GetTransactionDescription(static_cast<unsigned>(undo->GetCurrentTransactionNumber())),
              "Load Organ");
    // The knob of Sustain shows its whole span.
    auto* knob = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(Find("Knob_Sustain"));
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return knob->GetParamController(IdOf("Sustain"))->GetValue() == 1.0f; }));

    undo->Undo();
    // The wait needs an exact match; the comparison after it repeats the check with a tolerance
    // and names the stage that differs if the wait ran out.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Stages() == before; }));
    ExpectStages(Stages(), before);
}

TEST_F(ProductEnvelopePresetsTest, PreviousFromTheFirstShapeWrapsToTheLastAndBrowsingWritesNothing)
{
    ASSERT_NE(Find("EnvPrev"), nullptr);
    ASSERT_TRUE(Step("EnvPrev"));
    // These are Pluck's stages: from Default, the first of four, one step back goes round to the
    // fourth.
    ExpectStages(Stages(), {0.0f, 0.3f, 0.0f, 0.35f});
    // The user's envelope folder must not even have been created, since a step only reads shapes.
    EXPECT_FALSE(fs::exists(Kelvora::UserDataFolder() + "/resources/envelope"));
    size_t files = 0;
    // Folders turn up in the walk as well, so only regular files are counted. Four are the shipped
    // shapes; a fifth would be something that browsing wrote.
    for (const auto& entry : fs::recursive_directory_iterator(mDir.File(mResources + "envelope")))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4u);
}

TEST_F(ProductEnvelopePresetsTest, TheShippedShapesReadBackValid)
{
    for (const char* name : {"Default", "Organ", "Pad", "Pluck"})
    {
        const std::string path = std::string(VEXO_RESOURCES_DIR) + "/envelope/Factory/" + name + ".env";
        // Declared before the document so that it outlives it: the parsed nodes refer to this
        // text.
        std::string text;
        ASSERT_TRUE(XmlTools::ReadWholeFile(path, text)) << path;
        XmlTools::Document document;
        const XmlTools::Node* root = JuceKelvoraLib::LocalPresets::ParsePresetText(path, document, text);
        ASSERT_NE(root, nullptr) << name;
        std::vector<JuceKelvoraLib::LocalPresets::SStoredValue> values;
        int code = 0;
        EXPECT_TRUE(JuceKelvoraLib::LocalPresets::ReadPresetValues(root, path, values, code)) << name;
        // One stored value for each of the four stages.
        EXPECT_EQ(values.size(), 4u) << name;
        EXPECT_TRUE(JuceKelvoraLib::LocalPresets::IsFactory(root)) << name;
    }
}

TEST_F(ProductEnvelopePresetsTest, TheStepGlyphsShowInTheirBoxesOfTheTitleBar)
{
    JuceKelvoraLib::DeclarativeUI::SmartComponent* panel = Find("Panel_Envelope");
    ASSERT_NE(panel, nullptr);
    const auto& shared = mController->GetEditor().GetUIBuilder(0)->GetShared();
    const juce::Colour ink = shared.mColourConstants.at("INK_BRIGHT");
    const int side = static_cast<int>(shared.mConstants.at("ENV_STEP_SIDE"));
    const int titleHeight = static_cast<int>(shared.mConstants.at("TITLE_H"));
    EXPECT_EQ(side, 24);
    // Centres the box in the title bar: a title 32 pixels high would give (32 - 24) / 2 = 4.
    const int top = (titleHeight - side) / 2;
    // The previous button's left edge is a layout constant, while the next button is placed from
    // the right: it ends 8 pixels before the panel's edge and so starts at the width less 32.
    const juce::Rectangle<int> boxes[] = {{static_cast<int>(shared.mConstants.at("ENV_PREV_X")), top, side, side},
                                          {panel->getWidth() - 8 - side, top, side, side}};
    EXPECT_EQ(Find("EnvPrev")->getBounds(), boxes[0]);
    EXPECT_EQ(Find("EnvNext")->getBounds(), boxes[1]);
    // Taken at scale 1, so a pixel of the image has the same coordinates as in the panel and the
    // boxes can be used on it directly.
    const juce::Image image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
    for (const juce::Rectangle<int>& box : boxes)
    {
        // Counts pixels whose three channels each lie within 24 of the ink, which lets slightly
        // blended edges count. Asking for more than four keeps a few stray pixels from passing for
        // a glyph.
        int inked = 0;
        for (int y = box.getY(); y < box.getBottom(); ++y)
            for (int x = box.getX(); x < box.getRight(); ++x)
            {
                const juce::Colour pixel = image.getPixelAt(x, y);
                inked += std::abs(pixel.getRed() - ink.getRed()) < 24 && std::abs(pixel.getGreen() - ink.getGreen()) < 24 &&
                                 std::abs(pixel.getBlue() - ink.getBlue()) < 24
                             ? 1
                             : 0;
            }
        EXPECT_GT(inked, 4) << "glyph pixels in " << box.toString();
    }
}
TEST_F(ProductEnvelopePresetsTest, TheShapesNameListsTheShippedShapesAndFollowsTheSteps)
{
    auto* browser = dynamic_cast<JuceKelvoraLib::LocalPresetComboboxBrowser*>(Find("Envelope_Presets"));
    ASSERT_NE(browser, nullptr) << "the browser itself, not a placeholder";
    JuceKelvoraLib::DeclarativeUI::SmartComponent* panel = Find("Panel_Envelope");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isParentOf(browser)) << "in the envelope's panel, whose box it is placed in";
    const auto& constants = mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants;
    // Bounds are relative to the parent, so these are positions in the title bar. The next two
    // checks leave a gap of 4 pixels on either side of the name.
    EXPECT_EQ(browser->getBounds(), juce::Rectangle<int>(static_cast<int>(constants.at("ENV_SHAPE_BOX_X")), 4,
                                                         static_cast<int>(constants.at("ENV_SHAPE_BOX_W")), 24));
    EXPECT_EQ(browser->getRight() + 4, Find("EnvNext")->getX()) << "between the two steps";
    EXPECT_EQ(Find("EnvPrev")->getRight() + 4, browser->getX());
    // No shape has been chosen yet, so the box says None, although the stages start out equal to
    // Default's.
    EXPECT_EQ(browser->GetText(), "None");
    auto menus = std::make_shared<MenuTest::RecordingPresenter>();
    browser->SetMenuPresenter(menus);
    browser->OpenMenu();
    const std::vector<std::string> rows = menus->Rows();
    ASSERT_GE(rows.size(), 4u);
    // Each row reads as id, text and marks. None is ticked while no shape is chosen, and only the
    // first four are compared, so rows that follow the shapes don't matter here.
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 4),
              (std::vector<std::string>{"1 Default custom", "2 Organ custom", "3 Pad custom", "4 Pluck custom"}));

    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
    const uint64_t before = undo->GetNumberOfTransactions();
    menus->Choose(2);
    // Checked without running the message loop: the stages and the undo step must be there as soon
    // as the choice returns. Only the name in the box is given time to follow.
    ExpectStages(Stages(), {0.0f, 0.5f, 1.0f, 0.1f});
    EXPECT_EQ(undo->GetNumberOfTransactions(), before + 1);
    EXPECT_EQ(undo->GetTransactionDescription(static_cast<unsigned>(undo->GetCurrentTransactionNumber())),
              "Load Organ");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return browser->GetText() == "Organ"; })) << browser->GetText();

    ASSERT_TRUE(Step("EnvNext"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return browser->GetText() == "Pad"; })) << browser->GetText();
    // Takes back only the step to Pad, because Step waited out the merge window after Organ was
    // chosen; the name must go back along with the stages.
    undo->Undo();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return browser->GetText() == "Organ"; })) << browser->GetText();
}
// A host's state restored: the next step is one step of the history again, and its undo
// brings back the restored shape, its stages and its name.
TEST_F(ProductEnvelopePresetsTest, AStepAfterAHostsStateIsOneUndoStep)
{
    ASSERT_TRUE(ChooseShape(3, "Pad"));
    StateFakes::MemoryStream saved;
    ASSERT_EQ(mController->getState(&saved), Steinberg::kResultOk);
    // Moves away from Pad after saving it. Otherwise the browser would show Pad whether or not the
    // restore did anything.
    ASSERT_TRUE(ChooseShape(2, "Organ"));
    // A second stream made from the saved bytes does the reading, so it doesn't depend on the
    // position the writing left in the first.
    StateFakes::MemoryStream restored(saved.Bytes());
    ASSERT_EQ(mController->setState(&restored), Steinberg::kResultOk);
    // The load may still be running when setState returns, so the name and stages are read only
    // once it has ended.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    ASSERT_TRUE(ShowsShape("Pad")) << Browser()->GetPresetName();
    const std::vector<float> pad = Stages();

    ASSERT_TRUE(Step("EnvNext")) << "the step after the state is one more step of the history";
    EXPECT_TRUE(ShowsShape("Pluck")) << Browser()->GetPresetName();
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
    EXPECT_EQ(undo->GetTransactionDescription(static_cast<unsigned>(undo->GetCurrentTransactionNumber())),
              "Load Pluck");
    // Shows that the step changed the stages, without which the undo check below would prove
    // nothing.
    EXPECT_NE(Stages(), pad);

    undo->Undo();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return Stages() == pad; }));
    ExpectStages(Stages(), pad);
    EXPECT_TRUE(ShowsShape("Pad")) << Browser()->GetPresetName();
}

// The steps go from the shape the browser shows, however it came to show it: an undo, a
// host's preset or an editor opened anew (whose list starts at its first shape).
TEST_F(ProductEnvelopePresetsTest, TheStepsGoFromTheShapeShown)
{
    // Default, Organ, Pad, Pluck: rows 1 to 4.
    struct SCase
    {
        const char* mWhat;
        // Brings the browser to mShown along the route that mWhat names, and returns false if a
        // part of that fails. The two names after mShown are what one step forward or back from
        // there must load.
        std::function<bool()> mReach;
        const char* mShown;
        const char* mNext;
        const char* mPrevious;
    };
    const SCase cases[] = {
        {"undo after a step",
         [&] {
             // Organ is chosen, the step goes to Pad and the undo returns to Organ. The comma
             // expression only turns the Undo call into a true result, so it can end the chain of
             // conditions.
             return ChooseShape(2, "Organ") && Step("EnvNext") && ShowsShape("Pad") &&
                    (mController->GetUndoSystem()->Undo(), true);
         },
         "Organ", "Pad", "Default"},
        {"a host's preset",
         [&] {
             if (!ChooseShape(3, "Pad"))
                 return false;
             StateFakes::MemoryStream saved;
             // Organ is chosen after the state is taken, so that restoring Pad is a real change. A
             // step that still went from Organ would load Pad or Default instead of Pluck or
             // Organ.
             if (mController->getState(&saved) != Steinberg::kResultOk || !ChooseShape(2, "Organ"))
                 return false;
             StateFakes::MemoryStream restored(saved.Bytes());
             return mController->setState(&restored) == Steinberg::kResultOk &&
                    TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); });
         },
         "Pad", "Pluck", "Organ"},
        {"an editor opened anew",
         [&] {
             if (!ChooseShape(3, "Pad"))
                 return false;
             // The controller outlives the editor, so Pad has to come back from what the
             // controller holds. A step counted from the new list's first shape would give Organ
             // as the next one, not Pluck.
             CloseEditor();
             mView = mController->createView("editor");
             return mView != nullptr && TestWaits::PumpQueued();
         },
         "Pad", "Pluck", "Organ"},
    };
    // The route is run again for each direction, because the step itself leaves the shape that the
    // case is about.
    for (const SCase& each : cases)
        for (const bool next : {true, false})
        {
            ASSERT_TRUE(each.mReach()) << each.mWhat;
            ASSERT_TRUE(ShowsShape(each.mShown)) << each.mWhat << ": " << Browser()->GetPresetName();
            // Nanoseconds to milliseconds, plus one for the fraction the cast drops, so this
            // click's load is not merged with the changes the route has just made.
            TestWaits::PumpFor(static_cast<int>(WrapperLib::UndoSystem::kMergeWindowNs / 1.0e6f) + 1);
            Click(*Find(next ? "EnvNext" : "EnvPrev"));
            const std::string loaded = next ? each.mNext : each.mPrevious;
            EXPECT_TRUE(ShowsShape(loaded)) << each.mWhat << (next ? ", next: " : ", previous: ")
                                            << Browser()->GetPresetName();
        }
}

// A shape saved as the user's, edited, then "Save": the list the name came from is replaced by
// the save, and the shape keeps its name in the box, the menu and the name parameter.
TEST_F(ProductEnvelopePresetsTest, SaveOfAUserShapeKeepsItsNameAndStoresTheEdit)
{
    SSaveAs saveAs = ChooseSaveAs(mController->GetEditor().GetUIBuilder(0));
    ASSERT_NE(saveAs.mField, nullptr);
    JuceKelvoraLib::LocalPresetComboboxBrowser* browser = saveAs.mBrowser;
    JuceKelvoraLib::TextBox* field = saveAs.mField;
    const std::shared_ptr<MenuTest::RecordingPresenter>& menus = saveAs.mMenus;
    // Save As only opens the popup; nothing is stored until its Ok button is clicked.
    ASSERT_TRUE(browser->IsSavePopupOpen());
    field->mEditor.setText("Mine", true);
    // The field takes its editor's text once the change's message has run, as between keys.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return field->GetText() == "Mine"; }));
    Click(*Find("LocalPreset Save Buttons Ok"));
    ASSERT_TRUE(ShowsShape("Mine")) << browser->GetPresetName();
    ASSERT_TRUE(fs::exists(UserShape("Mine")));

    const uint32_t attack = IdOf("Attack");
    ASSERT_EQ(mController->setParamNormalized(attack, 0.4), Steinberg::kResultOk);
    auto* knob = dynamic_cast<JuceKelvoraLib::DeclarativeUI::IViewControlled*>(Find("Knob_Attack"));
    ASSERT_NE(knob, nullptr);
    // Waits until the edit has reached the editor's knob before saving. The exact comparison holds
    // because 0.4 narrowed to float is the same value as 0.4f.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob->GetParamController(attack)->GetValue() == 0.4f; }));
    // Remembers how many log lines there are, so that the loop at the end looks for errors only
    // among those written from the save onwards.
    const size_t logged = SinkLines().size();
    browser->OpenMenu();
    // Save sits directly below the row of the user's shape, so its id is one higher. Both ids are
    // read from the menu just opened, as they shift with the rows above.
    EXPECT_EQ(RowId(*menus, "Save"), RowId(*menus, "Mine") + 1);
    menus->Choose(RowId(*menus, "Save"));

    EXPECT_TRUE(ShowsShape("Mine")) << browser->GetPresetName();
    EXPECT_EQ(browser->GetText(), "Mine");
    uint64_t size = 0;
    const void* data = nullptr;
    bool modified = false;
    mController->GetParamData(IdOf("Envelope Preset Name"), size, data, modified);
    ASSERT_NE(data, nullptr);
    // The parameter hands out a pointer and a size; strnlen stops at the first zero byte or at the
    // size, so data without a terminator is not read past its end.
    EXPECT_EQ(std::string(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size)), "Mine");
    browser->OpenMenu();
    const std::vector<std::string> rows = menus->Rows();
    // The saved shape must be listed under its name and be the ticked one, which shows that the
    // replaced list still knows which shape is current.
    EXPECT_NE(std::find(rows.begin(), rows.end(), std::to_string(RowId(*menus, "Mine")) + " Mine custom ticked"),
              rows.end());
    std::string text;
    ASSERT_TRUE(XmlTools::ReadWholeFile(UserShape("Mine"), text));
    XmlTools::Document document;
    const XmlTools::Node* root = JuceKelvoraLib::LocalPresets::ParsePresetText(UserShape("Mine"), document, text);
    ASSERT_NE(root, nullptr) << text;
    std::vector<JuceKelvoraLib::LocalPresets::SStoredValue> values;
    int code = 0;
    ASSERT_TRUE(JuceKelvoraLib::LocalPresets::ReadPresetValues(root, UserShape("Mine"), values, code)) << text;
    ASSERT_EQ(values.size(), 4u) << text;
    // The first stored value is the attack, so the file must hold the edited 0.4 and not the value
    // from the first save.
    EXPECT_NEAR(std::stof(values[0].mText), 0.4f, 1e-6) << text;
    const std::vector<std::string> lines = SinkLines();
    for (size_t line = logged; line < lines.size(); ++line)
        EXPECT_EQ(lines[line].find("| error  |"), std::string::npos) << lines[line];
}

// GoogleTest wants all tests of a suite to use the same fixture class, so the tests that need a
// real window have a suite of their own.
class ProductEnvelopePresetsWindowTest : public ProductLayoutSupport::ProductEditorWindowTest
{
};

// Save As from the shape's menu: the name is typed at once, no click on its field first.
TEST_F(ProductEnvelopePresetsWindowTest, SaveAsTakesTheTypedNameAtOnceNeedsDisplay)
{
    ASSERT_TRUE(OpenWindow()) << "needs an X server (scripts/xvfb-run-with-atoms)";
    // The window needs the display's focus before the popup opens, since the test then waits for
    // the name field to take the keyboard.
    ASSERT_TRUE(TestWaits::FocusWindow(*mEditor)) << "the editor's window never took the display's focus";
    const SSaveAs saveAs = ChooseSaveAs(mController->GetEditor().GetUIBuilder(0));
    ASSERT_NE(saveAs.mField, nullptr);
    JuceKelvoraLib::LocalPresetComboboxBrowser* browser = saveAs.mBrowser;
    JuceKelvoraLib::TextBox* field = saveAs.mField;
    ASSERT_TRUE(Find("LocalPresetSavePopup")->isVisible());
    // Passing true lets focus on a child of the text editor count as well.
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return field->mEditor.hasKeyboardFocus(true); }))
        << "the name field never took the focus";
    // Keys go to the window's peer and not to the field, so the name arrives only if the field
    // really has the focus. The key code is 0 because the text character alone carries the letter.
    for (const char character : std::string("Typed"))
        mEditor->getPeer()->handleKeyPress(juce::KeyPress(0, juce::ModifierKeys(), character));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return field->GetText() == "Typed"; })) << field->GetText();
    // A click through the peer too, so the button must lie uncovered at that point of the window
    // to receive it.
    ClickOn(*Find("LocalPreset Save Buttons Ok"));
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return browser->GetPresetName() == "Typed"; }))
        << browser->GetPresetName();
    // The name shown is not enough: the shape must be on disk under the typed name, and the popup
    // must have closed.
    EXPECT_TRUE(fs::exists(UserShape("Typed")));
    EXPECT_FALSE(Find("LocalPresetSavePopup")->isVisible());
}
} // namespace
#endif
