#pragma once

// A passive scale beside a slider, fader or meter: ticks at evenly stepped values between the
// ends of a value mapping (its own, or one lent by a parameter at build time), each optionally
// labelled. The marks follow the component's size; nothing else changes them.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct GraduationMark
{
    // Pixels along the axis, from the top edge (vertical) or the left edge (horizontal).
    float mPosition = 0.0f;
    // The label value, factor applied.
    float mValue = 0.0f;
};

class GraduationComponent : public DeclarativeUI::SmartComponent
{
public:
    enum EStyle : int32_t
    {
        kBottomToTop = 0,
        kTopToBottom = 1,
        kLeftToRight = 2,
        kRightToLeft = 3,
    };
    // However small the step, a layout stops adding marks here.
    static constexpr size_t kMaxMarks = 10000;

    struct SSettings
    {
        int32_t mPadding = 0;
        Kelvora::MappingTools::PotardMapping mMapping;
        float mStep = 0.1f;
        int32_t mStyle = kBottomToTop;
        float mFactor = 1.0f;
        int32_t mMinDistance = 15;
        bool mDrawText = true;
    };

    GraduationComponent(const std::string& name, const SSettings& settings);

    static GraduationComponent* Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;

    void ComputeMarks();
    const std::vector<GraduationMark>& GetMarks() const { return mMarks; }

private:
    bool IsVertical() const { return mSettings.mStyle == kBottomToTop || mSettings.mStyle == kTopToBottom; }
    float ValueAt(float normalised) const;
    float NormalisedOf(float value) const;
    // The size ratio to the reference; 1 while no reference is recorded.
    float Ratio() const;
    void PaintVertical(juce::Graphics& graphics, const juce::Font& font);
    void PaintHorizontal(juce::Graphics& graphics, const juce::Font& font);

    SSettings mSettings;
    int32_t mReferenceHeight = 0;
    int32_t mReferenceWidth = 0;
    std::vector<GraduationMark> mMarks;
};
} // namespace JuceKelvoraLib
