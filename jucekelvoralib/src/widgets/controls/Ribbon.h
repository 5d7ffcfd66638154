#pragma once

// A touch strip bound to a parameter, as a pitch ribbon: the value rests at the centre, a drag
// moves it relative to where the press began, and the release returns it to the centre. A
// cursor image shows the position while the value moves and hides a second after the last
// change. The press is one host gesture, from the press to the release's return to the centre.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Ribbon : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kCursorTimeoutMs = 1000;

    Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
           const std::vector<uint32_t>& paramIds);
    ~Ribbon() override;

    static Ribbon* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void enablementChanged() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void UpdateAfterChildrenLoading() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;

    // The cursor's travel: the width less the cursor image's width.
    int GetTravel() const;
    bool IsCursorShown() const { return mShowCursor; }
    int GetTouchX() const { return mTouchX; }
    // Where the cursor is drawn for the current value, 0 .. travel.
    int CursorX();

private:
    // The press's start, or the middle of the travel without one.
    int TouchOrCentre(int travel) const;
    void ReleaseToCentre();

    bool mShowCursor = false;
    int mTouchX = -1;
    bool mPressed = false;
    // The value last shown: a refresh that changes nothing (the editor's opening) shows no cursor.
    float mShownValue = std::numeric_limits<float>::quiet_NaN();
};
} // namespace JuceKelvoraLib
