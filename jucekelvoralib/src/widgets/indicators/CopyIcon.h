#pragma once

// The round marker of one block in the copy selector: four statuses shown through the text
// colour and a filled circle, hover colours, and a three-cycle pulse to the active colours.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/indicators/ICopyIcon.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <string>

namespace JuceKelvoraLib
{
class CopyIcon : public DeclarativeUI::SmartComponent, public juce::Timer, public ICopyIcon
{
public:
    // One pulse cycle: x = 0, 0.04 ... 0.96, then 1.
    static constexpr int kTicksPerCycle = 26;
    static constexpr int kPulseCycles = 3;

    struct SColours
    {
        juce::Colour mDefault{0x00000000};
        juce::Colour mSelected{0x00000000};
        juce::Colour mActive{0x00000000};
        juce::Colour mDefaultCircle{0x00000000};
        // "active-circle-color" made darker serves statuses 1 and 3.
        juce::Colour mSelectedCircle{0x00000000};
        juce::Colour mActiveCircle{0x00000000};
    };
    struct SSettings
    {
        int mIndex = 1;
        bool mHover = false;
        bool mShowOnCopy = false;
        bool mSmartComponentStyle = false;
        SColours mColours;
    };

    CopyIcon(const std::string& name, const SSettings& settings);
    ~CopyIcon() override;

    static CopyIcon* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // ICopyIcon
    int GetIndex() const override { return mSettings.mIndex; }
    void SetCopyMode(int copyMode) override { mCopyMode = copyMode; }
    int GetCopyMode() const override { return mCopyMode; }
    void SetIconText(const std::string& text) override;
    void StartPulse(int periodMs) override;
    int GetStatus() const override { return mStatus; }
    void UpdateStatus(int blockIndex, int status) override;
    void SetIconVisible(bool visible) override { setVisible(visible); }
    bool IsIconVisible() const override { return isVisible(); }

    juce::Colour GetCurrentTextColour() const { return mCurrentText; }
    juce::Colour GetCurrentCircleColour() const { return mCurrentCircle; }
    const SSettings& GetSettings() const { return mSettings; }

    bool RegisterSlotImpl(const std::string& name) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void timerCallback() override;

private:
    // The text and circle colours of a status.
    std::pair<juce::Colour, juce::Colour> ColoursOf(int status) const;
    void TakeColours(juce::Colour text, juce::Colour circle);
    void HideUnlessCopying();

    SSettings mSettings;
    bool mAnimating = false;
    int mCycles = 0;
    int mSteps = 0;
    int mStatus = 0;
    int mCopyMode = 0;
    juce::Colour mCurrentCircle{0x00000000};
    juce::Colour mCurrentText{0x00000000};
};
} // namespace JuceKelvoraLib
