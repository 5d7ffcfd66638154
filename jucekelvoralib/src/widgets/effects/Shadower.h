#pragma once

// A wrapper that draws a soft black drop shadow under its one child. It follows the child's
// visibility and, for a button child, its toggle state: a button that is on looks pushed in.
// The sizes scale with the wrapper's height.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/panels/HeightScaledSizes.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib
{
// The listener base comes second so that it is destroyed first: it leaves the child before
// the child list deletes it, and the dying child calls no listener of a dead wrapper.
class Shadower : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    Shadower(const std::string& name, float radius, float offsetX, float offsetY, float alpha);
    ~Shadower() override;

    static Shadower* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void resized() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { repaint(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { repaint(); }
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent*, bool visible) override;

    // Pixels at the current height (0 while the wrapper is 0 high).
    float GetShadowRadius() const { return mSizes.Pixels(0, getHeight()); }
    juce::Point<float> GetShadowOffset() const
    {
        return {mSizes.Pixels(1, getHeight()), mSizes.Pixels(2, getHeight())};
    }
    float GetShadowAlpha() const { return mAlpha; }
    bool IsShadowShown() const { return mShowShadow; }

private:
    bool mShowShadow = true;
    // Radius, offset x, offset y.
    HeightScaledSizes<3> mSizes;
    float mAlpha;
    bool mFollowsButton = false;
};
} // namespace JuceKelvoraLib
