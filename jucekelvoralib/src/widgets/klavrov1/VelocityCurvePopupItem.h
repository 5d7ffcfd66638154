#pragma once

// One row of the velocity curve menu: the curve's name, and on user rows a delete glyph whose
// zone, when pressed, asks for the curve's removal instead of its load. The row shares the
// opening's record with the browser, so that the request survives the row.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <string>

namespace JuceKelvoraLib
{
struct SVelocityMenuState;

class VelocityCurvePopupItem : public DeclarativeUI::SmartComponent
{
public:
    struct SLook
    {
        juce::Font mFont;
        juce::Colour mHoverColour;
        juce::Colour mTextColour;
        juce::Colour mHighlightTextColour;
    };

    VelocityCurvePopupItem(const std::string& name, bool isUserCurve, bool isCurrent, const SLook& look,
                           std::shared_ptr<SVelocityMenuState> state);

    static juce::Rectangle<int> TextArea(int width, int height);
    static juce::Rectangle<int> GlyphArea(int width, int height);
    // A press right of this x asks for the removal.
    static double DeleteZoneStart(int width) { return 0.93 * width; }

    bool IsUserCurve() const { return mIsUserCurve; }
    bool IsCurrent() const { return mIsCurrent; }
    juce::Colour GetBackground() const { return mBackground; }

    void PaintBackground(juce::Graphics& graphics) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    bool IsMenuHighlighted() const;

    juce::String mShownText;
    std::optional<juce::Font> mIconFont;
    bool mIsUserCurve;
    bool mIsCurrent;
    juce::Colour mHighlightTextColour;
    juce::Colour mBackground;
    // Weak: the record owns the rows.
    std::weak_ptr<SVelocityMenuState> mMenuState;
};
} // namespace JuceKelvoraLib
