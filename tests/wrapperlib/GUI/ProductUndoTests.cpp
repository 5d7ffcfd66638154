// Undo and redo in the product's header, in the editor the controller builds for a host: the
// buttons follow the controller's one undo system, a click on Undo sends the host the value
// from before the gesture (and keeps it when a macro driving the parameter moves later), and an
// undo that rebuilds the editor leaves the freed button alone.
#include "ProductEditorFixture.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/displays/UndoSystemDisplay.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::Button;
using JuceKelvoraLib::ISlider;

using ProductLayoutSupport::KnobEvent;

class ProductUndoTest : public ProductLayoutSupport::ProductEditorTest
{
protected:
    Button* UndoButton() { return dynamic_cast<Button*>(Find("Undo")); }
    Button* RedoButton() { return dynamic_cast<Button*>(Find("Redo")); }

    // One gesture up by 60 pixels on the Cutoff knob; true once its undo step is recorded.
    bool DragCutoff()
    {
        auto* knob = dynamic_cast<ISlider*>(Find("Knob_Cutoff"));
        if (knob == nullptr)
            return false;
        knob->SetPointerPort(&mPointer);
        const uint64_t before = mController->GetUndoSystem()->GetNumberOfTransactions();
        knob->mouseDown(KnobEvent(*knob, 40.0f, 40.0f, false));
        for (float step = 10.0f; step <= 60.0f; step += 10.0f)
            knob->mouseDrag(KnobEvent(*knob, 40.0f - step, 40.0f, true));
        knob->mouseUp(KnobEvent(*knob, -20.0f, 40.0f, true));
        const bool recorded = TestWaits::PumpUntil(
            [&] { return mController->GetUndoSystem()->GetNumberOfTransactions() == before + 1; });
        knob->SetPointerPort(nullptr);
        return recorded;
    }

    ProductLayoutSupport::KnobPointer mPointer;
};

TEST_F(ProductUndoTest, AtStartBothButtonsAreDisabledInTheHeaderBesideAbout)
{
    ASSERT_NE(UndoButton(), nullptr);
    ASSERT_NE(RedoButton(), nullptr);
    EXPECT_FALSE(UndoButton()->isEnabled());
    EXPECT_FALSE(RedoButton()->isEnabled());
    auto* history = dynamic_cast<JuceKelvoraLib::UndoSystemDisplay*>(Find("History"));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->getParentComponent(), Find("Header"));
    const auto& constants = mController->GetEditor().GetUIBuilder(0)->GetShared().mConstants;
    const int editorW = static_cast<int>(constants.at("EDITOR_W"));
    EXPECT_EQ(history->getBounds(), juce::Rectangle<int>(editorW - 16 - 32 - 8 - 68, 16, 68, 32));
    EXPECT_EQ(UndoButton()->GetTooltipText(), "Undo");
    EXPECT_EQ(constants.at("MSG_LEFT"), constants.at("NAME_LEFT")) << "the message line sits under the name";
    EXPECT_GE(constants.at("MSG_W"), constants.at("NAME_W"));
    EXPECT_LT(constants.at("MSG_LEFT") + constants.at("MSG_W"), constants.at("TOOL_LEFT"))
        << "and ends before the toolbar";
    EXPECT_EQ(constants.at("BROWSE_LEFT") + constants.at("BROWSE_W"), constants.at("UNDO_LEFT") - 8)
        << "the toggle sits left of the buttons";
}

TEST_F(ProductUndoTest, AClickOnUndoSendsTheHostTheValueBeforeTheGestureAndRedoSendsItBack)
{
    const uint32_t id = IdOf("Cutoff");
    const float before = mController->getParamNormalized(id);
    ASSERT_TRUE(DragCutoff());
    const float after = mController->getParamNormalized(id);
    ASSERT_NE(after, before);
    ASSERT_TRUE(UndoButton()->isEnabled());
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
    EXPECT_EQ(UndoButton()->GetTooltipText(), "Undo \"" + undo->GetTransactionDescription(1) + "\"");

    mHost.mCalls.clear();
    Click(*UndoButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Performed(id).empty(); }));
    ASSERT_EQ(Performed(id).size(), 1u);
    EXPECT_NEAR(Performed(id).front(), before, 1e-6f);
    EXPECT_TRUE(undo->CanRedo());
    EXPECT_TRUE(RedoButton()->isEnabled());
    EXPECT_FALSE(UndoButton()->isEnabled());
    EXPECT_FALSE(UndoButton()->GetToggleState());

    mHost.mCalls.clear();
    Click(*RedoButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !Performed(id).empty(); }));
    EXPECT_NEAR(Performed(id).back(), after, 1e-6f);
    EXPECT_FALSE(undo->CanRedo());
}

// A step of three changes whose middle one refuses its undo: the click leaves all three as they
// were, the step stays on the undo side, and the editor's message popup names it.
TEST_F(ProductUndoTest, AnUndoThatCannotCompleteKeepsItsStepWholeAndTellsTheUser)
{
    const uint32_t cutoff = IdOf("Cutoff");
    const uint32_t resonance = IdOf("Resonance");
    JuceKelvoraLib::IPresetManager::IUndoSystem& undo = *mController->GetUndoSystem();
    // The history records once the quiet time after the start's preset load is over.
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return undo.WillStartNewTransaction(); }));
    undo.BeginTransaction("Three edits", true);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, cutoff, 0.3f);
    int routing = 3;
    undo.AddLambdaChange([&] { return (routing = 3) != 0; }, []() -> bool { throw std::runtime_error("refused"); },
                         "Routing");
    mController->SetParamValue(WrapperLib::kFirstControllerSource, resonance, 0.6f);
    undo.EndTransaction(false);
    ASSERT_EQ(undo.GetTransactionDescription(static_cast<unsigned>(undo.GetCurrentTransactionNumber())),
              "Three edits");
    const int32_t step = undo.GetCurrentTransactionNumber();
    auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(Find("MessagePopup"));
    ASSERT_NE(popup, nullptr);
    ASSERT_FALSE(popup->isVisible());

    Click(*UndoButton());
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !undo.IsBusy() && popup->isVisible(); }));
    EXPECT_FLOAT_EQ(mController->GetParamValue(cutoff), 0.3f);
    EXPECT_EQ(routing, 3);
    EXPECT_FLOAT_EQ(mController->GetParamValue(resonance), 0.6f);
    EXPECT_EQ(undo.GetCurrentTransactionNumber(), step);
    EXPECT_TRUE(UndoButton()->isEnabled());
    EXPECT_EQ(UndoButton()->GetTooltipText(), "Undo \"Three edits\"");
    EXPECT_EQ(popup->GetMessageText(), "Could not undo \"Three edits\": it is kept as it was and can still be undone.");
}

TEST_F(ProductUndoTest, TheButtonsFollowTheControllersOneHistoryWhateverStepsIt)
{
    ASSERT_TRUE(DragCutoff());
    // What the editor's Ctrl+Z does in the standalone application.
    mController->GetUndoSystem()->Undo();
    EXPECT_FALSE(UndoButton()->isEnabled());
    EXPECT_TRUE(RedoButton()->isEnabled());
    EXPECT_EQ(RedoButton()->GetTooltipText(),
              "Redo \"" + mController->GetUndoSystem()->GetTransactionDescription(1) + "\"");
}

TEST_F(ProductUndoTest, AnUndoThatRebuildsTheEditorLeavesTheFreedButtonAlone)
{
    JuceKelvoraLib::IPresetManager::IUndoSystem* undo = mController->GetUndoSystem();
    // As the undo of a preset load does: the view is built again, the old buttons freed.
    undo->AddLambdaChange([] { return true; },
                          [this] {
                              mController->GetEditor().ReloadGui();
                              return true;
                          },
                          "Rebuild");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return UndoButton() != nullptr && UndoButton()->isEnabled(); }));
    juce::Component::SafePointer<juce::Component> old(UndoButton());
    Click(*UndoButton());
    EXPECT_EQ(old.getComponent(), nullptr) << "the editor was rebuilt";
    EXPECT_EQ(undo->GetCurrentTransactionNumber(), 0);
    ASSERT_NE(UndoButton(), nullptr) << "the new editor has its own";
    EXPECT_FALSE(UndoButton()->isEnabled());
    EXPECT_TRUE(RedoButton()->isEnabled());
}
// With the product's macros: Brightness drives Cutoff, so a drag of Cutoff moves what the
// mapping keeps under the macro's share, and an undo must move it back.
class ProductMacroUndoTest : public ProductUndoTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ProductUndoTest::PrepareResources(resources);
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The host's automation takes Brightness away and back: each pass sets Cutoff again from
    // the mapping.
    void HostMovesBrightnessAndBack()
    {
        const uint32_t macro = IdOf("Macro 1");
        const double at = mController->getParamNormalized(macro);
        mController->setParamNormalized(macro, at > 0.5 ? at - 0.2 : at + 0.2);
        mController->setParamNormalized(macro, at);
    }
    float Cutoff() const { return static_cast<float>(mController->getParamNormalized(IdOf("Cutoff"))); }
};

TEST_F(ProductMacroUndoTest, AnUndoneDragStaysUndoneWhenTheMacroDrivingTheParameterMoves)
{
    uint32_t target = WrapperLib::kInvalidParamId;
    ASSERT_TRUE(mController->GetParamMappingMgr().GetNthMappedParamId(IdOf("Macro 1"), target, 0));
    ASSERT_EQ(target, IdOf("Cutoff")) << "Brightness drives Cutoff";
    const float before = Cutoff();
    HostMovesBrightnessAndBack();
    ASSERT_NEAR(Cutoff(), before, 1e-6f) << "the macro's pass leaves an untouched Cutoff where it was";
    ASSERT_TRUE(DragCutoff());
    const float after = Cutoff();
    ASSERT_GT(after, before + 0.1f);

    Click(*UndoButton());
    ASSERT_NEAR(Cutoff(), before, 1e-6f);
    // What the host reads back for Cutoff once the mapping moved it.
    HostMovesBrightnessAndBack();
    EXPECT_NEAR(Cutoff(), before, 1e-6f) << "the undone drag came back";
    EXPECT_FALSE(UndoButton()->isEnabled());
    EXPECT_TRUE(RedoButton()->isEnabled());

    Click(*RedoButton());
    ASSERT_NEAR(Cutoff(), after, 1e-6f);
    HostMovesBrightnessAndBack();
    EXPECT_NEAR(Cutoff(), after, 1e-6f) << "the redone drag stays";
}
} // namespace
#endif
