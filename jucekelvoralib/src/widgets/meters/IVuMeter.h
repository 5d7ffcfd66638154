#pragma once

// The base of the parameter-bound level meters: one bound amplitude, its position on the
// meter's scale, and the level and peak ballistics in 40 ms ticks. The concrete meter says
// whether a change shows and paints.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class IVuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 40;
    enum class EMapping : int32_t
    {
        kPpm = 0,
        kParam = 1
    };
    enum ELevelKind
    {
        kLevel = 0,
        kPeak = 1
    };

    IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~IVuMeter() override;

    virtual void ReadAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    // Whether the change of the level (kind 0) or the peak (kind 1) from old to new shows.
    virtual bool NeedsRepaint(int kind, float oldValue, float newValue) = 0;
    virtual void OnLevelUpdated() {}
    virtual void OnPeakUpdated() {}
    // The position on the meter (0 empty, 1 full) of a value of the bound parameter.
    virtual float MapLevel(float value);

    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    // One step of the ballistics.
    void UpdateLevels();

    float GetTarget() const { return mTarget; }
    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    bool IsVertical() const { return mVertical; }
    bool IsInverted() const { return mInvert; }
    bool IsPeakShown() const { return mPeakShown; }
    int GetReleaseSteps() const { return mReleaseSteps; }
    int GetPeakHoldSteps() const { return mPeakHoldSteps; }
    int GetPeakCursorSize() const { return mPeakCursorSize; }
    float GetRelativeCursorSize() const { return mRelativeCursorSize; }
    EMapping GetMapping() const { return mMapping; }
    // Zero when the meter has had no length yet: no cursor then.
    bool HasCursorSize() const { return mCursorSizeKnown; }
    // How many repaints the ballistics asked for.
    long GetRepaintRequests() const { return mRepaintRequests; }

protected:
    // The meter's length along its axis.
    int AxisLength() const { return mVertical ? getHeight() : getWidth(); }
    int CrossLength() const { return mVertical ? getWidth() : getHeight(); }
    void SetPeakShown(bool shown) { mPeakShown = shown; }

private:
    void TakeCursorSize();
    // The release step from value towards the target.
    float Release(float value) const;
    void RepaintIfShown(int kind, float oldValue, float newValue);

    EMapping mMapping = EMapping::kPpm;
    bool mVertical = true;
    int mReleaseSteps = 0;
    int mPeakHoldSteps = 0;
    int mPeakCursorSize = 0;
    bool mInvert = false;
    float mTarget = 0;
    float mLevel = 0;
    float mPeak = 0;
    int mHoldCountdown = 0;
    bool mPeakShown = false;
    float mRelativeCursorSize = 0.1f;
    bool mCursorSizeKnown = false;
    long mRepaintRequests = 0;
};
} // namespace JuceKelvoraLib
