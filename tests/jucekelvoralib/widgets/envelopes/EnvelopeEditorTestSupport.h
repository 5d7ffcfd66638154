/*
 * Tests call the mouse handlers directly with built events and then read what was recorded: calls
 * in the owner, sends in the editor, steps in the pointer port. An editor goes through two stages,
 * Read for its attributes and port, then Load for its parameters, its size and the build. The
 * build depends on all of these, so Load comes last. The parameter arrays stand apart from the
 * editor's own working values, which its gestures change.
 */
#pragma once

// The envelope editors' rig: an owner that records what its points tell it, an editor whose
// parameters are plain arrays and which records every value it sends, and the mouse events
// and pointer port the gestures need.

#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace EnvelopeTest
{
using JuceKelvoraLib::DraggablePoint;
using JuceKelvoraLib::IMultiPointEnvelopeEditor;

// Plain ints, so that a test can combine them with | before Event wraps them.
constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kShift = juce::ModifierKeys::shiftModifier;

// A mouse event on the component at `at`, pressed at `down`.
inline juce::MouseEvent Event(juce::Component& component, juce::Point<float> at, int mods = kLeft,
                              juce::Point<float> down = {}, int clicks = 1)
{
    // Both positions are local to the component. The last argument marks the mouse as dragged
    // whenever the two differ, so an event away from the default press at (0, 0) counts as a drag.
    // Press and event times are both the present, so no long hold is simulated.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys(mods), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), down,
                            juce::Time::getCurrentTime(), clicks, at != down);
}

struct SOwnerCall
{
    std::string mWhat;
    int mIndex;
    // Stays (0, 0) for double clicks, enters and exits, which report no position.
    juce::Point<int> mPosition;
};

// It records and does nothing else: the point is not moved in answer to a drag, so a test that
// needs it moved does so itself.
class RecordingOwner : public juce::Component, public DraggablePoint::Owner
{
public:
    void OnPointDragged(DraggablePoint*, int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        mCalls.push_back({"dragged", index, position});
    }
    void OnPointUp(DraggablePoint*, int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        mCalls.push_back({"up", index, position});
    }
    void OnPointDown(DraggablePoint*, int index, juce::Point<int> position, const juce::MouseEvent&) override
    {
        mCalls.push_back({"down", index, position});
    }
    void OnPointDoubleClicked(DraggablePoint*, int index, const juce::MouseEvent&) override
    {
        mCalls.push_back({"double", index, {}});
    }
    void OnPointEnter(DraggablePoint*, int index, const juce::MouseEvent&) override { mCalls.push_back({"enter", index, {}}); }
    void OnPointExit(DraggablePoint*, int index, const juce::MouseEvent&) override { mCalls.push_back({"exit", index, {}}); }

    std::vector<SOwnerCall> mCalls;
};

// Parameters in arrays; the basic editors' conversions: x = int(W × x),
// y = int((H − P) × (1 − y) + half) for a point of P pixels.
class RecordingEditor : public IMultiPointEnvelopeEditor
{
public:
    explicit RecordingEditor(const std::string& name = "env") : IMultiPointEnvelopeEditor(name) {}

    // The count is separate from the arrays, so it can exceed them; the getters below then use
    // their fallbacks.
    int GetNbPointsFromParam() override { return mCount; }
    float GetPointXFromParam(int i) override { return Param(mXs, i, 0.0f); }
    float GetPointYFromParam(int i) override { return Param(mYs, i, 0.0f); }
    // The fallback 0.5 is a straight segment, which is why Load can leave the tensions empty.
    float GetSegmentTensionFromParam(int i) override { return Param(mTensions, i, 0.5f); }
    float GetPointRandXFromParam(int i) override { return Param(mRandXs, i, 0.0f); }
    float GetPointRandYFromParam(int i) override { return Param(mRandYs, i, 0.0f); }
    float PixelToNormX(int pixelX, int) override
    {
        // The second argument is ignored, so no limit from neighbouring points is applied here. At
        // a width of 400, pixel 220 gives 0.55.
        return static_cast<float>(pixelX) / static_cast<float>(getWidth());
    }
    float PixelToNormY(int pixelY) override
    {
        // The inverse of NormToPixelY. The top half point is value 1 and the bottom one value 0:
        // at a height of 200 those are rows 32 and 168.
        return 1.0f - static_cast<float>(pixelY - HalfPointSize()) / static_cast<float>(getHeight() - PointSize());
    }
    int NormToPixelX(int i) override
    {
        // This is the one conversion with the hook, so a test can make a rebuild fail while it is
        // looking up pixels.
        Hook();
        // Reads the editor's working value, not the parameter array. A bad index throws from at()
        // instead of reading past the end, and the cast drops the fraction.
        return static_cast<int>(static_cast<float>(getWidth()) * mX.at(static_cast<size_t>(i)));
    }
    int NormToPixelY(int i) override
    {
        return static_cast<int>(static_cast<float>(getHeight() - PointSize()) * (1.0f - mY.at(static_cast<size_t>(i))) +
                                static_cast<float>(HalfPointSize()));
    }
    void SendPoint(int i) override { Record("SendPoint", i); }
    // The -1 tells Record that there is no index to write.
    void SendNbPoints() override { Record("SendNbPoints", -1); }
    void SendSegmentTension(int i) override { Record("SendSegmentTension", i); }
    void SendPointRandomness(int i) override { Record("SendPointRandomness", i); }
    void SendAddedPoint(int i) override { Record("SendAddedPoint", i); }
    void SendRemovedPoint(int i) override { Record("SendRemovedPoint", i); }
    bool CanRemoveLastPoint() override { return mCanRemoveLast; }

    void ShowRandomness(bool show) { mShowRandomness = show; }
    void SetUnconstrained() { mConstrainedLastPoint = false; }
    // The editor's working tensions, as opposed to mTensions, the parameters they are loaded from.
    const std::vector<float>& Tensions() const { return mTension; }

    int mCount = 0;
    std::vector<float> mXs, mYs, mTensions, mRandXs, mRandYs;
    std::vector<std::string> mSent;
    bool mCanRemoveLast = false;
    bool mThrowInHook = false;

private:
    static float Param(const std::vector<float>& values, int i, float fallback)
    {
        // A negative index gets the fallback as well as one past the end.
        return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<size_t>(i)] : fallback;
    }
    void Record(const char* what, int i)
    {
        // Gives entries such as "SendSegmentTension(0)", or the bare name when there is no index.
        mSent.push_back(i < 0 ? std::string(what) : std::string(what) + "(" + std::to_string(i) + ")");
    }
    void Hook() const
    {
        if (mThrowInHook)
            throw std::runtime_error("pixel lookup failed");
    }
};

class RecordingPointerPort : public JuceKelvoraLib::IPointerPort
{
public:
    // Every gesture is allowed to move the pointer unbounded, so that path can be tested without a
    // real mouse.
    bool CanMoveUnbounded(const juce::MouseEvent&) override { return true; }
    void SetUnbounded(const juce::MouseEvent&, bool unbounded) override
    {
        mSteps.push_back(unbounded ? "unbounded on" : "unbounded off");
    }
    void MovePointerTo(juce::Point<float> position) override
    {
        mSteps.push_back("move");
        mMoves.push_back(position);
    }

    // Both kinds of call go into one list, which is what lets a test check their order against
    // each other.
    std::vector<std::string> mSteps;
    std::vector<juce::Point<float>> mMoves;
};

// Editors read from an element, then built from their parameter arrays at 400 × 200.
class EditorFixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::TestBuilder>
{
protected:
    // Four points at most leaves room to add one to the three that Load gives by default.
    static constexpr const char* kBase = R"(segment-color="FFFF8000" max-points="4")";

    // Reads the element; the editor is built once Load runs.
    std::unique_ptr<RecordingEditor> Read(const std::string& attributes)
    {
        auto editor = std::make_unique<RecordingEditor>();
        const UITest::Xml element("<env " + attributes + "/>");
        editor->ReadAttributes(element.Root(), Shared());
        // The editor gets the address of the fixture's port, so it must not be used after the
        // fixture is gone.
        editor->SetPointerPort(&mPort);
        return editor;
    }
    // Points (0, 0), (0.5, 1), (1, 0) and straight segments unless told.
    static void Load(RecordingEditor& editor, std::vector<float> xs = {0.0f, 0.5f, 1.0f},
                     std::vector<float> ys = {0.0f, 1.0f, 0.0f}, std::vector<float> tensions = {})
    {
        // The count is taken before xs is moved away; afterwards its size could no longer be
        // relied on.
        editor.mCount = static_cast<int>(xs.size());
        editor.mXs = std::move(xs);
        editor.mYs = std::move(ys);
        editor.mTensions = std::move(tensions);
        // The size has to be set before the build, since the pixel conversions use the width and
        // height.
        editor.setBounds(0, 0, 400, 200);
        editor.UpdateAfterChildrenLoading();
        // Whatever the build sent is dropped, so a test sees just what its own gesture sends.
        editor.mSent.clear();
    }
    std::unique_ptr<RecordingEditor> Make(const std::string& attributes = kBase)
    {
        auto editor = Read(attributes);
        Load(*editor);
        return editor;
    }
    // A press of the point at its centre, a drag by the offset, optionally the release.
    static void DragPoint(DraggablePoint& point, juce::Point<float> offset, int mods = kLeft, bool release = true)
    {
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(Event(point, centre, mods, centre));
        // One jump to the end, not pixel by pixel. Without the release the gesture stays open, and
        // a test can look at the state in the middle of the drag.
        point.mouseDrag(Event(point, centre + offset, mods, centre));
        if (release)
            point.mouseUp(Event(point, centre + offset, mods, centre));
    }

    RecordingPointerPort mPort;
};
} // namespace EnvelopeTest
