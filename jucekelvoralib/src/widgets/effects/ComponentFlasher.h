#pragma once

// Draws the eye to components: one of their colours is tinted towards a flash colour and
// faded back, paced by the flasher's own timer. Built from the layout's "component-flasher"
// element, or directly by widgets that flash their own parts (AddComponent, then Flash).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

// What a flash looks like; a caller that builds a flasher directly fills all of it.
struct ComponentFlasherAttributes
{
    // Always opaque: the strength is mFlashAlpha.
    juce::Colour mFlashColour{0xFFFFFFFFu};
    // The fraction of the way to the flash colour reached at the peak, 0 to 1.
    float mFlashAlpha = 1.0f;
    // Ticks from the component's colour to the peak; 0 starts at the peak.
    uint32_t mFadeInSteps = 0;
    // Ticks from the peak back to the component's colour.
    uint32_t mFadeOutSteps = 20;
    // Ticks per second.
    uint32_t mRefreshRate = 20;
    uint32_t mCurrentStep = 0;
    bool mFadingIn = true;
};

class ComponentFlasher : public DeclarativeUI::ISmartComponentListener,
                         public DeclarativeUI::Slots,
                         public juce::Timer,
                         public ComponentFlasherAttributes
{
public:
    // Which colour of a component is flashed.
    static constexpr int kBackground = 0;
    static constexpr int kForeground = 1;
    static constexpr int kText = 2;
    // Passed as the colour of AddComponent: the flasher's own colour and strength.
    static constexpr uint32_t kOwnColour = 0x00FFFFFFu;
    static constexpr double kMaxRefreshRate = 1000.0;
    static constexpr double kMaxFadeMs = 600000.0;

    static ComponentFlasher* Create(const XmlTools::Node* element, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    ComponentFlasher(const std::string& name, const ComponentFlasherAttributes& attributes);
    ~ComponentFlasher() override;

    // Enters or replaces the component's record and listens to it; null is ignored.
    void AddComponent(DeclarativeUI::SmartComponent* component, int flashType,
                      juce::Colour colour = juce::Colour(kOwnColour));
    // Restores whatever is mid-flash, then flashes every registered component.
    void FlashAll();
    // The same for one registered component; an unregistered one is ignored.
    void Flash(DeclarativeUI::SmartComponent* component);
    // Stops the timer and puts back the colours the flash replaced.
    void StopFlashing();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void timerCallback() override;

    bool IsFlashing() const { return isTimerRunning(); }
    int GetIntervalMs() const;

    // The colour of that type of the component; transparent white for an unknown type.
    static juce::Colour ReadColour(const DeclarativeUI::SmartComponent& component, int flashType);
    static void WriteColour(DeclarativeUI::SmartComponent& component, int flashType, juce::Colour colour);

private:
    struct SFlashedComponent
    {
        int mFlashType = kBackground;
        juce::Colour mFlashColour{0xFFFFFFFFu};
        float mAlpha = 1.0f;
        juce::Colour mSavedColour{0xFFFFFFFFu};
        juce::Colour mLastColour{0xFFFFFFFFu};
        // The flasher wrote this colour and still animates it.
        bool mChanged = false;
    };

    void StartPhase();
    void StartOne(DeclarativeUI::SmartComponent& component, SFlashedComponent& record);
    juce::Colour StepColour(const SFlashedComponent& record, uint32_t total) const;
    void Write(DeclarativeUI::SmartComponent& component, SFlashedComponent& record, juce::Colour colour);

    std::map<DeclarativeUI::SmartComponent*, SFlashedComponent> mComponents;
};
} // namespace JuceKelvoraLib
