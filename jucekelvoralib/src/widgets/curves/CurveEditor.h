#pragma once

// The curve small view as a drawing surface: one of eight tools ("SetActive": pencil, line,
// exponential, sine, noise, square, eraser, curvature of the last exponential) writes the
// curve's samples between the press and the mouse; segment tools preview in the edit colour
// and commit on release. Every distinct curve is kept for "Undo" and "Redo".

#include "jucekelvoralib/src/widgets/curves/CurveSmallView.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/IDrawableComponent.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class CurveEditor : public CurveSmallView, public IDrawableComponent
{
public:
    enum Tool
    {
        kPencil = 0,
        kLine,
        kExponential,
        kSine,
        kNoise,
        kSquare,
        kEraser,
        kCurvature,
    };
    // Each stack keeps this many snapshots, dropping the oldest: outside changes (presets,
    // automation, the engine) push one each.
    static constexpr size_t kMaxSnapshots = 100;

    struct SCurveEditorAttribute
    {
        std::string mColourText;
        juce::Colour mColour{0xFFFFFFFFu};
        float mGlowSize = 1.0f;
        float mAlphaValue = 1.0f;
    };

    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    CurveEditor(const std::string& name, const std::vector<uint32_t>& ids, const std::vector<std::string>& names,
                const SCurveEditorAttribute& attributes, DeclarativeUI::IParameterControllerGenerator* generator);
    ~CurveEditor() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    void RebuildCurvePaths();
    void PushUndoState();
    void Undo();
    void Redo();

    int GetTool() const { return mTool; }
    void SetTool(int tool) { mTool = tool; }
    float GetCurvature() const { return mCurvature; }
    const std::vector<float>& GetWorkBuffer() const { return mWorkBuffer; }
    const std::deque<std::vector<float>>& GetUndoStack() const { return mUndoStack; }
    const std::deque<std::vector<float>>& GetRedoStack() const { return mRedoStack; }
    const juce::Path& GetPreviewPath() const { return mToolPreviewPath; }
    const juce::Path& GetFillPath() const { return mFillPath; }

private:
    struct SPosition
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    SPosition Normalised(juce::Point<float> mouse) const;
    // The sample of a normalised x.
    int IndexOf(float x) const;
    // The curve's bytes into the edit copy; false (and nothing copied) when they are invalid.
    bool LoadEdit();
    float EditSample(int i) const;
    void SetEditSample(int i, float value);
    void HandBack(bool notify);
    void RunTool(SPosition current);
    void Exponential(float left, float right, float amplitude);
    // Puts a snapshot back; false (logged, nothing written) when its size is not the data's.
    bool Restore(const std::vector<float>& snapshot);
    static void PushCapped(std::deque<std::vector<float>>& stack, std::vector<float> snapshot);
    void RegisterSlots();

    juce::Path mToolPreviewPath;
    juce::Path mFillPath;
    int mTool = kPencil;
    float mCurvature = 1.0f;
    juce::Colour mEditColour{0xFFFF00FFu};
    bool mPreviewOn = false;
    bool mLiveEdit = false;
    bool mUndoInProgress = false;
    SPosition mLastPosition;
    SPosition mPressPosition;
    std::vector<float> mWorkBuffer;
    std::deque<std::vector<float>> mUndoStack;
    std::deque<std::vector<float>> mRedoStack;
    float mEditLeft = 0.0f;
    float mEditRight = 0.0f;
    float mLastEditLeft = 0.0f;
    float mLastEditRight = 0.0f;
    float mReleaseY = 0.0f;
    // Computed unsigned (signed overflow is undefined), read as signed.
    uint32_t mNoiseState = 0;
    bool mChildrenLoaded = false;
    SCurveEditorAttribute mAttributes;
    std::vector<unsigned char> mEditBytes;
    // The gesture the press opened, closed by the release whatever the data then holds.
    uint32_t mGestureId = 0xFFFFFFFFu;
    bool mGestureOpen = false;
};
} // namespace JuceKelvoraLib
