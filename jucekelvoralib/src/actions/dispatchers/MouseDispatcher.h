#pragma once

// Hands the mouse presses, releases and drags of one component, the mask, on to other
// components by button: right-click targets get right-button (or Ctrl) gestures, left-click
// targets left-button ones.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;

class MouseDispatcher : public ISmartComponentListener
{
public:
    enum ETargetKind : int32_t
    {
        kRightClick = 0,
        kLeftClick = 1,
    };
    struct STarget
    {
        // The dispatcher does not watch its targets: one destroyed first is skipped.
        juce::Component::SafePointer<SmartComponent> mComponent;
        ETargetKind mKind = kLeftClick;
    };

    // Raises CException on a malformed element; the caller owns the result.
    static MouseDispatcher* Create(const XmlTools::Node* element, const std::string& name, SShared& shared);

    MouseDispatcher(const std::string& name, SmartComponent* mask);
    ~MouseDispatcher() override;

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    SmartComponent* GetMask() const { return mMask.getComponent(); }
    const std::vector<STarget>& GetTargets() const { return mTargets; }

private:
    void GetDispatcherTargets(const XmlTools::Node* element, SShared& shared);
    // Visits the right-click targets for a popup-menu click, then the left-click targets
    // for a left button.
    template <class Visit>
    void Dispatch(const juce::MouseEvent& event, Visit&& visit);

    juce::Component::SafePointer<SmartComponent> mMask;
    std::vector<STarget> mTargets;
};
} // namespace JuceKelvoraLib::DeclarativeUI
