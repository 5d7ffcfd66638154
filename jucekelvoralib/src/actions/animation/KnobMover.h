#pragma once

// A short show or hide animation over a group of knobs and components: stand-ins drawn like
// the real widgets sit in a container; "StartAnimation" shows the container and sweeps the
// stand-in knobs between the centre and the real positions while fading the others, then
// hides it again with "AnimationEnded".

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/actions/animation/FakeComponents.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class KnobMover : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer
{
public:
    struct SAttributes
    {
        int32_t mTimeMs = 0;
        int32_t mNbStep = 1;
        std::string mType;
    };

    static KnobMover* Create(const XmlTools::Node* element, const std::string& name,
                             DeclarativeUI::SmartComponent* container, DeclarativeUI::SShared& shared);
    static SAttributes ReadAttributes(const XmlTools::Node* element, const std::string& name);

    KnobMover(const std::string& name, DeclarativeUI::SmartComponent* container, int32_t timeMs, int32_t nbStep,
              std::string type);
    ~KnobMover() override;

    void GetComponents(const XmlTools::Node* element, DeclarativeUI::SShared& shared);
    void StartAnimation();
    void StopAnimation();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void timerCallback() override;

    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }
    DeclarativeUI::SmartComponent* GetContainer() const { return mContainer.getComponent(); }
    int32_t GetStepCounter() const { return mStepCounter; }

private:
    void DestroyFakes();
    void Tick();

    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mAnimationEnded;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mAnimationLastStep;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mContainer;
    int32_t mTimeMs = 0;
    int32_t mNbStep = 1;
    std::string mType;
    std::vector<std::unique_ptr<FakeSlider>> mFakeSliders;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    int32_t mStepCounter = 0;
};
} // namespace JuceKelvoraLib
