#pragma once

// The feature mixin that shows what the sound engine reports back for a slider's parameter:
// one fed-back value, or a history of the values carried in a data parameter's block, shown
// as its lowest, highest and average value. An "assigned" parameter or a slot shows and
// hides it; while shown it may hide the view's own value indicator.

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/widgets/sliders/FeedbackStatistics.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeature.h"

#include "basictools/XmlTools.h"

#include <boost/circular_buffer.hpp>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class AttributesMap;
namespace DeclarativeUI
{
struct SShared;
}

class WithFeedback : public SliderFeature
{
public:
    enum FeedbackDataType : uint32_t
    {
        kFloatData = 0,
        kByteData = 1
    };
    // The history is an allocation the layout sizes: no more values than this.
    static constexpr uint64_t kMaxHistorySize = 65536;
    static constexpr uint32_t kDefaultColour = 0xFFFF0000u;

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const SParameterAttribute& parameters);
    void PaintFeature(juce::Graphics& graphics) { PaintFeedback(graphics); }
    void OnParamValueChanged(uint32_t paramId);

    static uint32_t ParseDataType(const std::string& text, const std::string& owner);

    const SFeedbackStatistics& GetFeedbackStatistics() const { return mStatistics; }
    // Oldest first.
    std::vector<float> GetFeedbackHistory() const { return {mHistory.begin(), mHistory.end()}; }
    bool IsFeedbackShown() const { return mShown; }
    uint64_t GetFeedbackHistorySize() const { return mHistorySize; }
    uint64_t GetFeedbackDataSize() const { return mDataSize; }
    uint64_t GetCurrentDataOffset() const { return mCurrentDataOffset; }
    uint32_t GetSmoothWindow() const { return mSmoothWindow; }
    int32_t GetFeedbackParamIdx() const { return mFeedbackIdx; }

protected:
    // Nothing without a feedback parameter or while hidden.
    void PaintFeedback(juce::Graphics& graphics);
    // The change of the shown state that the "assigned" parameter and the slot make.
    void SetFeedbackShown(bool shown);
    // Forgets the history: no trail until the next update.
    void ClearFeedbackHistory();
    // The main-display state the feedback asks for when no modulation is shown.
    int32_t FeedbackDisplayState() const { return mHideMain && mShown ? 2 : 0; }
    bool HasAssignedParam() const { return mAssignedIdx >= 0; }
    int32_t GetAssignedIdx() const { return mAssignedIdx; }
    uint64_t GetBaseDataOffset() const { return mBaseDataOffset; }
    void SetCurrentDataOffset(uint64_t offset) { mCurrentDataOffset = offset; }
    bool IsOverModulation() const { return mOverModulation; }

private:
    uint32_t FeedbackParamId() const;
    uint32_t AssignedParamId() const;
    // The shown state as the "assigned" parameter stands, read and never written.
    void ReadFeedbackState();
    // The bytes of the current slice of the feedback parameter's block: within the block's
    // reported size, the whole block when it is shorter than offset + data size.
    std::pair<const uint8_t*, uint64_t> CurrentSlice() const;
    void AppendSlice(const uint8_t* bytes, uint64_t size);
    SFeedbackStatistics ComputeStatistics() const;
    float ReadValue(const uint8_t* bytes, uint64_t index) const;

    bool mReverse = false;
    bool mHideMain = false;
    uint32_t mSmoothWindow = 0;
    bool mOverModulation = false;
    uint32_t mDataType = kFloatData;
    uint64_t mBaseDataOffset = 0;
    uint64_t mCurrentDataOffset = 0;
    uint64_t mDataSize = 0;
    uint64_t mHistorySize = 0;
    juce::Colour mColour{kDefaultColour};
    bool mShown = true;
    int32_t mFeedbackIdx = -1;
    int32_t mAssignedIdx = -1;
    SFeedbackStatistics mStatistics;
    // Oldest first; its capacity is the history size, so an update drops the oldest values.
    boost::circular_buffer<float> mHistory;
};
} // namespace JuceKelvoraLib
