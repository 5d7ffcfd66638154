// The curve editor: each tool's samples, the commit on release, the undo and redo history,
// the host's gesture per press and the paint of the fill.
#include "CurveWidgetTestSupport.h"

#include "../../../support/PixelChecks.h"

#include "jucekelvoralib/src/widgets/curves/CurveEditor.h"

#include <cmath>

namespace CurveTest
{
namespace
{
using JuceKelvoraLib::CurveEditor;

constexpr float kHalfSpan = 23.5f;

class CurveEditorTest : public CurveFixture
{
protected:
    // 48 samples in 470 × 200: sample i lies at x = 10 i, and y = 1 - py / 100.
    std::unique_ptr<CurveEditor> Make(float fill = 0.5f, const std::string& attributes = "")
    {
        if (Id("Curve Data") == 0)
            Add("Curve Data");
        Data("Curve Data") = Bytes(std::vector<float>(kSamples, fill));
        auto editor = Load<CurveEditor>("<curve-editor " + attributes + ">" + Titled({{"Curve Data", "Curve"}}) +
                                            "</curve-editor>",
                                        &CurveEditor::Create, 470, 200);
        editor->OnParamValueChanged(Id("Curve Data"));
        mModel.mJournal.clear();
        return editor;
    }
    std::vector<float> Curve() { return Floats(Data("Curve Data")); }
    static float PixelY(float y) { return (1.0f - y) * 100.0f; }
    // A press at the first position, a drag step at each next one, the release at the last.
    static void Drag(CurveEditor& editor, const std::vector<juce::Point<float>>& path, bool release = true)
    {
        editor.mouseDown(At(editor, path[0].x, path[0].y, kLeft, path[0]));
        for (size_t i = 1; i < path.size(); ++i)
            editor.mouseDrag(At(editor, path[i].x, path[i].y, kLeft, path[0]));
        if (release)
            editor.mouseUp(At(editor, path.back().x, path.back().y, kLeft, path[0]));
    }
    static float Position(int sample) { return static_cast<float>(sample) / kHalfSpan - 1.0f; }
};
} // namespace

TEST_F(CurveEditorTest, ThePencilDrawsStraightBetweenItsPositions)
{
    auto editor = Make();
    Drag(*editor, {{100, 50}, {100, 150}});
    EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f)) << "straight up at one x changes nothing";

    Drag(*editor, {{100, 100}, {300, PixelY(0.8f)}});
    const std::vector<float> curve = Curve();
    const float slope = 0.8f / (kHalfSpan * (Position(30) - Position(10)));
    for (int i = 0; i < kSamples; ++i)
    {
        if (i < 10 || i > 30)
            EXPECT_EQ(curve[static_cast<size_t>(i)], 0.5f) << i;
        else
            EXPECT_NEAR(curve[static_cast<size_t>(i)], static_cast<float>(i - 10) * slope, 1e-5f) << i;
    }
}

TEST_F(CurveEditorTest, SegmentToolsPreviewAndCommitAfterTheFirstSample)
{
    struct SCase
    {
        int mTool;
        juce::Point<float> mPress;
        juce::Point<float> mCurrent;
        std::vector<std::pair<int, float>> mExpected; // sample, value after the release
    };
    const float ratio = (1.0f - std::exp(-0.5f)) / (1.0f - std::exp(-1.0f));
    const SCase cases[] = {
        // From right to left: the press and the current point are still joined.
        {CurveEditor::kLine, {300, PixelY(0.8f)}, {100, PixelY(-0.8f)}, {{10, 0.5f}, {20, 0.0f}, {30, 0.8f}}},
        // The left end is 0 whatever the press's height; the middle reaches 0.6225 of y.
        {CurveEditor::kExponential, {100, PixelY(-0.5f)}, {300, PixelY(0.8f)}, {{10, 0.5f}, {11, 0.8f * (1.0f - std::exp(-0.05f)) / (1.0f - std::exp(-1.0f))}, {20, 0.8f * ratio}, {30, 0.8f}}},
        // Nine samples: m = i0 + 4.
        {CurveEditor::kSquare, {100, 100}, {180, PixelY(0.75f)}, {{10, 0.5f}, {13, -0.75f}, {14, 0.75f}, {18, 0.75f}, {19, 0.5f}}},
        {CurveEditor::kSine, {100, 100}, {180, PixelY(0.5f)}, {{12, 0.5f}, {14, 0.0f}, {16, -0.5f}}},
    };
    for (const SCase& each : cases)
    {
        auto editor = Make(0.5f);
        editor->SetTool(each.mTool);
        Drag(*editor, {each.mPress, each.mCurrent}, false);
        EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f)) << each.mTool << ": a preview only";
        EXPECT_FALSE(editor->GetPreviewPath().isEmpty()) << each.mTool;
        if (each.mTool == CurveEditor::kExponential)
            EXPECT_EQ(editor->GetWorkBuffer()[10], 0.0f);
        editor->mouseUp(At(*editor, each.mCurrent.x, each.mCurrent.y, kLeft, each.mPress));
        const std::vector<float> curve = Curve();
        for (const auto& [sample, value] : each.mExpected)
            EXPECT_NEAR(curve[static_cast<size_t>(sample)], value, 1e-5f) << each.mTool << " at " << sample;
    }
}

TEST_F(CurveEditorTest, TheExponentialBecomesItsCurvatureAfterTheRelease)
{
    auto editor = Make();
    editor->SetTool(CurveEditor::kExponential);
    Drag(*editor, {{100, 100}, {300, PixelY(0.8f)}});
    EXPECT_EQ(editor->GetTool(), CurveEditor::kCurvature);
    // Dragged to the top: k = 25 over the last segment, its release height kept.
    Drag(*editor, {{200, 100}, {200, 0}}, false);
    EXPECT_EQ(editor->GetTool(), CurveEditor::kExponential) << "a press turns it back";
    editor->SetTool(CurveEditor::kCurvature);
    editor->mouseDrag(At(*editor, 200, 0, kLeft, {200, 100}));
    EXPECT_FLOAT_EQ(editor->GetCurvature(), 25.0f);
    editor->mouseUp(At(*editor, 200, 0, kLeft, {200, 100}));
    EXPECT_NEAR(Curve()[20], 0.8f * (1.0f - std::exp(-12.5f)) / (1.0f - std::exp(-25.0f)), 1e-5f);
}

TEST_F(CurveEditorTest, ARangeOfOneSampleCommitsNothingAndWritesFiniteValues)
{
    for (const int tool : {CurveEditor::kLine, CurveEditor::kExponential, CurveEditor::kSine, CurveEditor::kSquare})
    {
        auto editor = Make();
        editor->SetTool(tool);
        Drag(*editor, {{100, 100}, {102, 20}});
        EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f)) << tool;
        EXPECT_TRUE(std::isfinite(editor->GetWorkBuffer()[10])) << tool;
    }
}

TEST_F(CurveEditorTest, TheEraserRecordsEachStepAndAnUnknownToolOnlyRefreshes)
{
    auto editor = Make();
    ASSERT_EQ(editor->GetUndoStack().size(), 1u);
    editor->SetTool(CurveEditor::kEraser);
    Drag(*editor, {{100, 100}, {150, 100}, {200, 100}, {250, 100}});
    EXPECT_EQ(editor->GetUndoStack().size(), 4u) << "one snapshot per step";
    EXPECT_EQ(Curve()[10], 0.0f);
    EXPECT_EQ(Curve()[25], 0.0f);
    EXPECT_EQ(Curve()[26], 0.5f);

    CallSlot<void(int)>(*editor, "SetActive", 9);
    const std::vector<float> before = Curve();
    Drag(*editor, {{100, 20}, {300, 180}});
    EXPECT_EQ(Curve(), before);
    EXPECT_FALSE(editor->GetCurvePath().isEmpty());
}

TEST_F(CurveEditorTest, UndoStepsBackAndRedoFollowsOnlyAnUndo)
{
    auto editor = Make();
    CallSlot<void()>(*editor, "Undo");
    EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f)) << "one snapshot: nothing to undo";

    Drag(*editor, {{100, 100}, {300, 100}});
    const std::vector<float> drawn = Curve();
    ASSERT_NE(drawn, std::vector<float>(kSamples, 0.5f));
    CallSlot<void()>(*editor, "Redo");
    EXPECT_EQ(Curve(), drawn) << "nothing to redo after an edit";
    CallSlot<void()>(*editor, "Undo");
    EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f)) << "the first undo steps back";
    CallSlot<void()>(*editor, "Redo");
    EXPECT_EQ(Curve(), drawn);
    CallSlot<void()>(*editor, "Undo");
    EXPECT_EQ(Curve(), std::vector<float>(kSamples, 0.5f));
}

TEST_F(CurveEditorTest, ASnapshotOfAnotherSizeIsDroppedAndTheHistoryIsCapped)
{
    auto editor = Make();
    Drag(*editor, {{100, 100}, {300, 100}});
    Data("Curve Data").resize(kSamples * 4 + 8, 0);
    const std::vector<unsigned char> grown = Data("Curve Data");
    CallSlot<void()>(*editor, "Undo");
    EXPECT_EQ(Data("Curve Data"), grown);
    EXPECT_GE(CountContaining("parameters", "does not fit the curve data"), 1);

    auto busy = Make();
    for (int change = 0; change < 10000; ++change)
    {
        std::vector<float> curve = Curve();
        curve[static_cast<size_t>(change % kSamples)] = static_cast<float>(change);
        Data("Curve Data") = Bytes(curve);
        busy->OnParamValueChanged(Id("Curve Data"));
    }
    EXPECT_EQ(busy->GetUndoStack().size(), CurveEditor::kMaxSnapshots);
}

TEST_F(CurveEditorTest, EachPressIsOneGestureEvenWhenTheDataTurnsInvalid)
{
    auto editor = Make();
    const std::string id = std::to_string(Id("Curve Data"));
    Drag(*editor, {{100, 100}, {200, 50}});
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + id, "end " + id}));
    mModel.mJournal.clear();
    editor->mouseDown(At(*editor, 100, 100, kLeft, {100, 100}));
    Data("Curve Data").resize(190);
    editor->mouseDrag(At(*editor, 200, 100, kLeft, {100, 100}));
    editor->mouseUp(At(*editor, 200, 100, kLeft, {100, 100}));
    EXPECT_EQ(mModel.Gestures(), (std::vector<std::string>{"begin " + id, "end " + id}));
}

TEST_F(CurveEditorTest, TheFillFollowsTheAlphaAndADisabledEditorIsFaint)
{
    // The curve at y 10, the fill down to the centre line at 100.
    auto editor = Make(0.9f, "color=\"FFFFFFFF\"");
    const juce::Colour enabled = Snapshot(*editor).getPixelAt(235, 80);
    EXPECT_TRUE(PixelChecks::NearColour(enabled, juce::Colours::white, 2));
    EXPECT_NEAR(enabled.getAlpha(), 76, 1);

    editor->setEnabled(false);
    const juce::Image image = Snapshot(*editor);
    EXPECT_NEAR(image.getPixelAt(235, 80).getAlpha(), 12, 1);
    EXPECT_NEAR(image.getPixelAt(235, 10).getAlpha(), 12 + 12 * (255 - 12) / 255, 2) << "the curve over the fill";
    EXPECT_EQ(image.getPixelAt(235, 150).getAlpha(), 0);
}
} // namespace CurveTest
