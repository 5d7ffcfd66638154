#pragma once

// A grip in the bottom-right corner of a panel: dragging it resizes the panel (its parent) from
// the panel's fixed top-left corner, within minimum and maximum sizes, optionally keeping the
// aspect ratio, never taller than the room below the panel's top on the screens. It moves back
// into the corner whenever the panel is resized. The library's own, not the toolkit's class.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IDisplayList;
}

class ResizableCornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr int kNoLimit = 0x3fffffff;

    struct SResizeConstraints
    {
        int mMinWidth = 0;
        int mMaxWidth = kNoLimit;
        int mMinHeight = 0;
        int mMaxHeight = kNoLimit;
        double mAspectRatio = 0.0;
    };

    enum class EMode
    {
        kFree,
        kUniform,
        kVertical,
        kHorizontal
    };

    ResizableCornerComponent(const std::string& name, EMode mode, int minWidth, int minHeight, int maxHeight);
    ~ResizableCornerComponent() override;

    static ResizableCornerComponent* Create(const XmlTools::Node* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);

    // The screens the height is limited to; the desktop's when none is set.
    void SetDisplayList(const DeclarativeUI::IDisplayList* displays) { mDisplays = displays; }
    const SResizeConstraints& GetConstraints() const { return mConstraints; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;

private:
    DeclarativeUI::SmartComponent* SmartParent() const;
    float RenderScale() const;
    // The room between the parent's top and the bottom of the lowest display.
    int RoomBelowParentTop(const DeclarativeUI::SmartComponent& parent) const;
    void ReadConstraints(DeclarativeUI::SmartComponent& parent);
    juce::Rectangle<int> SizeFor(juce::Point<int> delta, const DeclarativeUI::SmartComponent& parent) const;

    EMode mMode;
    int mMinWidth;
    int mMinHeight;
    int mMaxHeight;
    juce::Rectangle<int> mStartBounds;
    SResizeConstraints mConstraints;
    const DeclarativeUI::IDisplayList* mDisplays = nullptr;
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mListenedParent;
};
} // namespace JuceKelvoraLib
