#pragma once

// Press one control of a group and sweep the pointer across its neighbours to set them too:
// a pressed toggle button paints its new state onto every button crossed, and a pressed slider
// hands its gesture to the slider under the pointer. Every slider reached is released when the
// mouse button goes up.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ISlider;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;
struct SShared;

class ClickAndDragSelector : public ISmartComponentListener
{
public:
    ClickAndDragSelector(const std::string& name, SmartComponent* parent);
    // The listener base leaves every child still observed.
    ~ClickAndDragSelector() override;

    static ClickAndDragSelector* Create(const XmlTools::Node* element, const std::string& name, SShared& shared);
    // Raises CException for a child that does not report its click at the press.
    void AddChild(SmartComponent* child);

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event) override;
    // Any child destroyed: the selector stops acting.
    void onSmartComponentDeleted(SmartComponent* component) override;

    SmartComponent* GetParent() const { return mParent.getComponent(); }
    size_t GetChildCount() const { return mChildren.size(); }
    // The state painted onto buttons; -1 while idle.
    float GetValue() const { return mValue; }

private:
    using Ref = juce::Component::SafePointer<SmartComponent>;

    void DragButton(SmartComponent& pressed, SmartComponent* hovered);
    void DragClassicSlider(SmartComponent& pressed, SmartComponent* hovered, const juce::MouseEvent& event);
    void DragISlider(ISlider& pressed, SmartComponent* hovered, const juce::MouseEvent& event);
    // The component of the parent at the probe that stays on the pressed row (across) or column.
    SmartComponent* Probe(const juce::MouseEvent& event, bool across) const;
    static void AppendOnce(std::vector<Ref>& list, SmartComponent* component);

    Ref mParent;
    std::vector<Ref> mChildren;
    bool mSwitched = false;
    float mValue = -1.0f;
    bool mInMouseUp = false;
    // Held weakly: a layout rebuild during a sweep frees them.
    Ref mLastSlider;
    std::vector<Ref> mSweptSliders;
    Ref mLastISlider;
    std::vector<Ref> mSweptISliders;
};
} // namespace JuceKelvoraLib::DeclarativeUI
