#pragma once

// One area of the editor that can carry a sound design tip: it wraps a target control (found
// among its descendants) and may name a label anywhere in the editor. Four parameters drive
// it: tips shown, tips edited, a preview while the menu's watched component is hovered, and
// the stored mark (two floats, (-1, -1) for none). While tips are visible and a mark is
// stored it lights its target and its label; in edit mode its Edit button adds or removes
// the mark.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace JuceKelvoraLib
{
class Highlightable;
class HighlightOverlay;

class HighlightContainer : public DeclarativeUI::SmartComponent,
                           public DeclarativeUI::IViewControlledWithParamList,
                           public DeclarativeUI::ISmartComponentListener
{
public:
    enum ERole : size_t
    {
        kOnRole,
        kEditRole,
        kHoverRole,
        kRegionRole,
        kRoleCount
    };
    enum EMethod
    {
        kKnob,
        kBorder,
        kNone
    };
    enum ELabelMethod
    {
        kTextColour,
        kToggle,
        kOpenClose
    };

    static const std::vector<std::string>& RoleNames();
    static HighlightContainer* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);

    HighlightContainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                       const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames);
    ~HighlightContainer() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;

    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    void SetHovered(bool hovered);
    void UpdateBackground();
    void UpdateEditButton();
    void ApplyHighlight();
    // Removes the mark (the "RemoveHighlight" slot).
    void RemoveMark();

    // The stored mark, (-1, -1) when there is none or the data is not 8 bytes.
    std::pair<float, float> GetRegion();
    bool HasMark();
    // Tips visible by the lit rule (without the mark).
    bool IsVisibleByRule();
    bool IsLit() { return IsVisibleByRule() && HasMark(); }

    const std::string& GetTargetName() const { return mTargetName; }
    const std::string& GetLabelName() const { return mLabelName; }
    DeclarativeUI::SmartComponent* GetTarget() const { return mTarget.getComponent(); }
    DeclarativeUI::SmartComponent* GetLabel() const { return mLabel.getComponent(); }
    Button& GetEditButton() { return mEditButton; }
    EMethod GetMethod() const { return mMethod; }
    ELabelMethod GetLabelMethod() const { return mLabelMethod; }
    juce::Colour GetHighlightColour() const { return mHighlightColour; }
    bool IsHovered() const override { return mHovered; }
    // Whether the container follows the mouse through the desktop's global listeners.
    bool IsGlobalMouseListener() const { return mGlobalListener; }
    bool GetHasHighlight() const { return mHasHighlight; }

private:
    void ReadAttributes(const XmlTools::Node* node, const XmlTools::Node* style, const std::string& name,
                        DeclarativeUI::SShared& shared);
    void LayoutEditButton();
    bool IsBound(size_t role) const { return mRoleParamIds[role] != DeclarativeUI::kCurrentParamId; }
    void WriteRegion(float low, float high);
    void ListenToDescendants(juce::Component& component, bool listen);
    void SetLabelColour(juce::Colour colour);

    juce::Colour mHighlightColour{0xFFFFFF00u};
    std::string mTargetName;
    std::string mLabelName;
    Button mEditButton;
    int mEditX = -1, mEditY = -1, mEditW = -1, mEditH = -1;
    // Held safely: a partial rebuild of the editor may free either before the container.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mTarget;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mLabel;
    juce::Component::SafePointer<HighlightOverlay> mOverlay;
    Highlightable* mHighlightable = nullptr;
    juce::Colour mSavedBorderColour{0x00FFFFFFu};
    juce::Colour mSavedLabelColour{0x00FFFFFFu};
    bool mHovered = false;
    bool mGlobalListener = false;
    bool mHasHighlight = false;
    EMethod mMethod = kKnob;
    ELabelMethod mLabelMethod = kTextColour;
    bool mHoverOnly = false;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mHasHighlightSignal;
    const AttributesMap::Entry* mBackgroundEntry = nullptr;
    const AttributesMap::Entry* mCornersEntry = nullptr;
};
} // namespace JuceKelvoraLib
