#pragma once

// A small editor of a response curve: a quadratic from (0, start) to (1, end) through one free
// control point, each of the three handles dragged with the mouse, over two axis arrows. The
// four values live in the bound parameters (start, control x, control y, end).

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ModulationCurve : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kNone = -1;
    static constexpr int kStart = 1;
    static constexpr int kControl = 2;
    static constexpr int kEnd = 3;

    ModulationCurve(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& paramIds);

    // Refuses a list of fewer than four parameters.
    static ModulationCurve* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& graphics) override;
    void OnParamValueChanged(uint32_t paramId) override;

    // Pixels of curve coordinates, as painted.
    int X(float x) const;
    int Y(float value) const;
    int GetDraggedHandle() const { return mDraggedHandle; }
    float GetStartValue() const { return mStartValue; }
    float GetControlX() const { return mControlX; }
    float GetControlY() const { return mControlY; }
    float GetEndValue() const { return mEndValue; }

    juce::Colour mLineColour{0x00000000u};
    juce::Colour mArrowColour{0x00000000u};
    juce::Colour mBackgroundColour{0x00000000u};

private:
    // The parameters of a handle: one, or control x then control y.
    std::vector<uint32_t> HandleIds(int handle) const;
    void ReadValues();
    float Read(size_t index);
    void Write(size_t index, float value);
    // Curve coordinates of the mouse.
    juce::Point<float> ToCurve(const juce::MouseEvent& event) const;
    void Press(const juce::MouseEvent& event);
    void DragTo(const juce::MouseEvent& event);
    // A handler's body: what it throws is logged and ends the gesture.
    void Guarded(const char* where, FunctionRef call);

    float mStartValue = 0.0f;
    float mControlX = 0.0f;
    float mControlY = 0.0f;
    float mEndValue = 0.0f;
    int mDraggedHandle = kNone;
    float mPressX = 0.0f;
    float mPressValue = 0.0f;
    float mHandleX = 0.0f;
    float mHandleValue = 0.0f;
    float mViewXMin = -0.055f;
    float mViewXRange = 1.0999999f;
    float mViewYMax = 1.1f;
    float mViewYRange = 1.2f;
};
} // namespace JuceKelvoraLib
