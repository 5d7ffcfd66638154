// The fed-back value or history of a slider: its attributes and their checks against the
// feedback parameter's block, the history and its statistics, the shown state and the paint.

#include "jucekelvoralib/src/widgets/sliders/SliderFeaturesFeedback.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/sliders/ISlider.h"
#include "jucekelvoralib/src/widgets/sliders/SliderFeatures.h"
#include "jucekelvoralib/src/widgets/sliders/SliderViewShared.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace JuceKelvoraLib
{
namespace
{
namespace Utils = DeclarativeUI::UIBuilderUtils;
using SliderFeatures::kErrorSource;

// Maps a byte to 0..1: 0 gives 0, 51 gives 0.2 and 255 gives 1.
constexpr float kByteScale = 1.0f / 255.0f;
const juce::Colour kNoOverlay(DeclarativeUI::kUnsetColour);

// Returns -1 when the title is absent, which the rest of the class tests before it turns the index
// into a parameter id. With duplicate titles the first one counts.
int32_t IndexOfTitle(const std::vector<std::string>& titles, const char* title)
{
    const auto found = std::find(titles.begin(), titles.end(), title);
    return found == titles.end() ? -1 : static_cast<int32_t>(found - titles.begin());
}

// a + b in decimal, also when the sum does not fit in 64 bits.
std::string SumText(uint64_t a, uint64_t b)
{
    uint64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum))
        return std::to_string(sum);
    // 2^64 + the wrapped sum, digit by digit.
    std::string big = "18446744073709551616";
    const std::string low = std::to_string(sum);
    int carry = 0;
    for (size_t i = 0; i < big.size(); ++i)
    {
        // Both numbers are walked from their last digit, and a shorter wrapped sum counts as
        // padded with zeros. For 2^64 - 1 plus 2 the wrapped sum is "1", so only the final 6
        // changes, to 7.
        const size_t at = big.size() - 1 - i;
        const int digit = (big[at] - '0') + (i < low.size() ? low[low.size() - 1 - i] - '0' : 0) + carry;
        big[at] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    return carry != 0 ? "1" + big : big;
}
} // namespace

void WithFeedback::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("feedback-hide-main-param", &WithFeedback::mHideMain, false)
        .DefReadWrite("feedback-color", &WithFeedback::mColour, juce::Colour(kDefaultColour))
        .DefReadWrite("feedback-reverse", &WithFeedback::mReverse, false)
        .DefReadWrite("feedback-history-size", &WithFeedback::mHistorySize, uint64_t{0})
        .DefReadWrite("feedback-smooth-window", &WithFeedback::mSmoothWindow, 0u)
        .DefReadWrite("feedback-data-type", &WithFeedback::mDataType, static_cast<uint32_t>(kFloatData),
                      &WithFeedback::ParseDataType)
        .DefReadWrite("feedback-data-offset", &WithFeedback::mBaseDataOffset, uint64_t{0})
        .DefReadWrite("feedback-data-size", &WithFeedback::mDataSize, uint64_t{0})
        .DefReadWrite("feedback-over-modulation", &WithFeedback::mOverModulation, false);
}

// Exact, case-sensitive text. The result decides how ReadValue and AppendSlice split the block, so
// a new type has to be handled in both, and in the count in PaintFeedback.
uint32_t WithFeedback::ParseDataType(const std::string& text, const std::string& owner)
{
    if (text == "float")
        return kFloatData;
    if (text == "byte")
        return kByteData;
    throw CException(owner + ": feedback-data-type unknown: " + text, kErrorSource, 695);
}

// Reads the attributes, then checks them against the feedback parameter's current block and fills
// in sizes left at 0 from it. The history's capacity and the smoothing window depend on the final
// history size, so they are set after that. The shown state is read last, once both parameter
// indices are known.
void WithFeedback::SetAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                                 const SParameterAttribute& parameters)
{
    ISlider& slider = GetSlider();
    const XmlTools::Node* style = SliderViews::PredefinedStyleOf(node, shared);
    mColour = CSingleton<KColour>::Instance()->GetColourAttributeOr("feedback-color", node, style, mColour, shared);
    mOverModulation = SliderViews::ReadFlag("feedback-over-modulation", node, style, shared, mOverModulation);
    mReverse = SliderViews::ReadFlag("feedback-reverse", node, style, shared, mReverse);
    mHideMain = SliderViews::ReadFlag("feedback-hide-main-param", node, style, shared, mHideMain);

    mFeedbackIdx = IndexOfTitle(parameters.mParamNames, "feedback");
    mAssignedIdx = IndexOfTitle(parameters.mParamNames, "assigned");

    constexpr size_t kAnySize = std::numeric_limits<size_t>::max();
    // Limited to 32 bits because the value is narrowed to uint32_t when it is stored below.
    const size_t window = Utils::CheckAttributeRange<size_t>("feedback-smooth-window", node, style, mSmoothWindow,
                                                             shared.mConstants,
                                                             std::numeric_limits<uint32_t>::max());
    mDataType = ParseDataType(Utils::GetStringAttribute("feedback-data-type", node, style, shared.mStringConstants,
                                                        "float"),
                              name);
    mBaseDataOffset = Utils::CheckAttributeRange<size_t>("feedback-data-offset", node, style, 0, shared.mConstants,
                                                         kAnySize);
    mCurrentDataOffset = mBaseDataOffset;
    mDataSize = Utils::CheckAttributeRange<size_t>("feedback-data-size", node, style, 0, shared.mConstants, kAnySize);
    // A partial float at the end of the slice could not be read. A size of 0 passes and is filled
    // in from the block later.
    if (mDataType == kFloatData && mDataSize % sizeof(float) != 0)
        throw CException(name + ": feedback-data-size must be a multiple of 4 for float data-type. Got " +
                             std::to_string(mDataSize) + " bytes.",
                         kErrorSource, 719);
    mHistorySize = Utils::CheckAttributeRange<size_t>("feedback-history-size", node, style, 0, shared.mConstants,
                                                      kAnySize);
    // Runs twice because the history size can come from the layout or, when that gives 0, from the
    // block. The second call stops a large block from setting an excessive capacity.
    auto checkHistory = [&] {
        if (mHistorySize > kMaxHistorySize)
            throw CException(name + ": feedback-history-size too big (" + std::to_string(mHistorySize) +
                                 ", at most " + std::to_string(kMaxHistorySize) + ").",
                             kErrorSource, __LINE__);
    };
    checkHistory();

    if (mFeedbackIdx >= 0)
    {
        IParameterController* controller = slider.GetParamControllerById(slider.GetParamIdFromIdx(mFeedbackIdx));
        if (controller->IsDataParameter())
        {
            const void* bytes = nullptr;
            uint64_t blockSize = 0;
            controller->GetData(bytes, blockSize);
            uint64_t total = 0;
            // The sum is tested for overflow before it is compared, otherwise a huge offset could
            // wrap round to a small total and pass. Once this check has passed, the offset is at
            // most the block size, so the subtractions below cannot wrap.
            if (__builtin_add_overflow(mBaseDataOffset, mDataSize, &total) || blockSize < total)
                throw CException(name + ": bad data size. Param has size " + std::to_string(blockSize) +
                                     ", feedback-data-offset is " + std::to_string(mBaseDataOffset) +
                                     ", feedback-data-size is " + std::to_string(mDataSize) + "(total: " +
                                     SumText(mBaseDataOffset, mDataSize) + ").",
                                 kErrorSource, 730);
            // Without a given size, the history gets one entry per byte after the offset: a block
            // of 512 with offset 128 gives 384.
            if (mHistorySize == 0)
                mHistorySize = blockSize - mBaseDataOffset;
            if (mDataSize == 0)
                mDataSize = blockSize - mBaseDataOffset;
            checkHistory();
        }
    }
    // A larger window averages the whole history, as a history shorter than it does.
    mSmoothWindow = static_cast<uint32_t>(mHistorySize > 0 ? std::min<uint64_t>(window, mHistorySize) : window);
    // The capacity makes the history a ring: once it is full, push_back drops the oldest value.
    // AppendSlice relies on this and never removes anything itself.
    mHistory.set_capacity(static_cast<size_t>(mHistorySize));

    // -1 marks "nothing received yet". PaintFeedback tests the average for it to choose between
    // the trail and the last value of the block.
    mStatistics.mLowest = -1.0f;
    mStatistics.mHighest = -1.0f;
    mStatistics.mAverage = -1.0f;
    slider.RegisterSlot<void(int)>("ShowHideFeedback", DeclarativeUI::e_void_int, [this](int shown) {
        SetFeedbackShown(shown > 0);
        GetSlider().repaint();
    });
    ReadFeedbackState();
}

// Without an "assigned" parameter the feedback is always shown at the start; otherwise its
// position must be above 0.5. The member is set directly because SetFeedbackShown returns early
// when the state is unchanged and would repaint when it is not.
void WithFeedback::ReadFeedbackState()
{
    ISlider& slider = GetSlider();
    // Shown and the main display as "assigned" stands, before the first paint; no write. The
    // history starts with the first update of the feedback parameter.
    mShown = mAssignedIdx < 0 || slider.GetPositionOf(AssignedParamId()) > 0.5f;
    slider.SetMainDisplayState(FeedbackDisplayState());
}

// Needs mFeedbackIdx to be 0 or more; callers check that first.
uint32_t WithFeedback::FeedbackParamId() const
{
    return GetSlider().GetParamIdFromIdx(mFeedbackIdx);
}

uint32_t WithFeedback::AssignedParamId() const
{
    return GetSlider().GetParamIdFromIdx(mAssignedIdx);
}

// Returns the configured part of the feedback block as it is now, without copying, so the pointer
// should be used at once and not kept. A null block gives a null pointer and size 0.
std::pair<const uint8_t*, uint64_t> WithFeedback::CurrentSlice() const
{
    ISlider& slider = const_cast<ISlider&>(GetSlider());
    const void* data = nullptr;
    uint64_t size = 0;
    slider.GetParamControllerById(FeedbackParamId())->GetData(data, size);
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes == nullptr)
        return {nullptr, 0};
    // The block may have another size than when the attributes were checked. Subtracting after the
    // first test avoids an overflow: with size 100, offset 80 and data size 40, 40 is more than
    // the remaining 20, so the whole block is returned instead.
    if (mCurrentDataOffset <= size && mDataSize <= size - mCurrentDataOffset)
        return {bytes + mCurrentDataOffset, mDataSize};
    return {bytes, size};
}

// The index counts values, not bytes: index 3 of float data starts at byte 12. Nothing is checked
// here, so the caller must keep the index below the count for the data type.
float WithFeedback::ReadValue(const uint8_t* bytes, uint64_t index) const
{
    if (mDataType == kByteData)
        return static_cast<float>(bytes[index]) * kByteScale;
    // The block's alignment is not guaranteed.
    float value = 0.0f;
    std::memcpy(&value, bytes + index * sizeof(float), sizeof(float));
    return value;
}

// Trailing bytes that do not fill a float are dropped: 10 bytes give 2 values. With a history of 4
// and an update of 10 values, reading starts at index 6, which spares writing values that would be
// pushed out at once.
void WithFeedback::AppendSlice(const uint8_t* bytes, uint64_t size)
{
    const uint64_t count = mDataType == kByteData ? size : size / sizeof(float);
    // Only the newest values of an update larger than the history stay.
    const uint64_t first = count > mHistorySize ? count - mHistorySize : 0;
    for (uint64_t i = first; i < count; ++i)
        mHistory.push_back(ReadValue(bytes, i));
}

// Needs a non-empty history, since the average divides by the number of values used;
// OnParamValueChanged checks this. Indices run from 0 for the oldest value to n - 1 for the
// newest, across both runs of the ring.
SFeedbackStatistics WithFeedback::ComputeStatistics() const
{
    // The ring as its two runs, oldest first: the scan reads them in place.
    const auto first = const_cast<boost::circular_buffer<float>&>(mHistory).array_one();
    const auto second = const_cast<boost::circular_buffer<float>&>(mHistory).array_two();
    const size_t n = first.second + second.second;
    auto at = [&](size_t k) { return k < first.second ? first.first[k] : second.first[k - first.second]; };
    // The extremes start from the newest value: values outside 0..1 (float data) keep their
    // own range.
    float lowest = n > 0 ? at(n - 1) : 1.0f;
    float highest = n > 0 ? at(n - 1) : 0.0f;
    size_t lowestAt = n > 0 ? n - 1 : n;
    size_t highestAt = lowestAt;
    // Newest to oldest: among equal extremes the newest wins.
    auto scan = [&](const float* values, size_t count, size_t base) {
        for (size_t k = count; k-- > 0;)
        {
            const float value = values[k];
            if (value < lowest)
            {
                lowest = value;
                lowestAt = base + k;
            }
            if (value > highest)
            {
                highest = value;
                highestAt = base + k;
            }
        }
    };
    // The second run holds the newer values, so it goes first; the other order would let an older
    // value win a tie. The base turns an index within a run into one over the whole history.
    scan(second.first, second.second, first.second);
    scan(first.first, first.second, 0);
    const auto h = static_cast<float>(mHistorySize);
    // Index 0 is the oldest value; the newest sits at 1.
    auto position = [&](size_t k) {
        // A history that is not yet full is aligned to the newest end. With a size of 100 and 10
        // values, the oldest sits at 0.91 and the newest at 1.
        return k == n ? 0.0f : (h - static_cast<float>(n) + static_cast<float>(k) + 1.0f) / h;
    };
    // A window of 0, or one longer than what has arrived so far, averages everything: window 8
    // with 5 values uses those 5.
    const size_t window = mSmoothWindow != 0 && n >= mSmoothWindow ? mSmoothWindow : n;
    // Summed in double so that a long window does not lose small values to float rounding.
    double sum = 0.0;
    for (size_t k = n - window; k < n; ++k)
        sum += at(k);
    SFeedbackStatistics result;
    result.mLowest = lowest;
    result.mHighest = highest;
    result.mAverage = static_cast<float>(sum / static_cast<double>(window));
    result.mLowestPosition = position(lowestAt);
    result.mHighestPosition = position(highestAt);
    // The values are mirrored after the scan and the positions stay, since reversing affects the
    // value axis and not time. A lowest of 0.2 becomes 0.8 and a highest of 0.9 becomes 0.1, so
    // mLowest can end up above mHighest.
    if (mReverse)
    {
        result.mLowest = 1.0f - result.mLowest;
        result.mHighest = 1.0f - result.mHighest;
        result.mAverage = 1.0f - result.mAverage;
    }
    return result;
}

// Without a history, the average field holds the single value on display. With one, the update is
// appended and the statistics recomputed, but only while the feedback is shown. The "assigned"
// parameter is handled separately and last, so a feedback update is judged by the state before any
// switch.
void WithFeedback::OnParamValueChanged(uint32_t paramId)
{
    ISlider& slider = GetSlider();
    if (mFeedbackIdx >= 0 && paramId == FeedbackParamId())
    {
        if (mHistorySize == 0)
        {
            float value = slider.GetPositionOf(paramId);
            if (mReverse)
                value = 1.0f - value;
            // Compares with the value already on display, after reversal, so an unchanged value
            // costs no repaint. The markers must be invalidated before the old value is
            // overwritten.
            if (value != mStatistics.mAverage)
            {
                slider.RepaintValueMarkers(mStatistics.mAverage, value);
                mStatistics.mAverage = value;
            }
        }
        else if (mShown)
        {
            const auto [bytes, size] = CurrentSlice();
            if (bytes != nullptr)
                AppendSlice(bytes, size);
            if (!mHistory.empty())
            {
                const SFeedbackStatistics updated = ComputeStatistics();
                if (updated != mStatistics)
                {
                    // The old ranges are kept because the repaint has to cover what was drawn as
                    // well as what will be.
                    const SFeedbackStatistics old = mStatistics;
                    mStatistics = updated;
                    slider.RepaintRanges(old, updated);
                }
            }
        }
    }
    if (mAssignedIdx >= 0 && paramId == slider.GetParamIdFromIdx(mAssignedIdx))
        SetFeedbackShown(slider.GetPositionOf(paramId) > 0.5f);
}

// Resetting the average to -1 is what makes PaintFeedback stop drawing the trail; clearing the
// ring alone would leave the last statistics on screen.
void WithFeedback::ClearFeedbackHistory()
{
    mHistory.clear();
    mStatistics.mLowest = -1.0f;
    mStatistics.mHighest = -1.0f;
    mStatistics.mAverage = -1.0f;
}

// Shared by the slot and the "assigned" parameter. A repeated call with the same state returns
// early and so keeps the history. Hiding drops it, so showing the feedback again starts from new
// data and does not join values across the gap. The main display changes only when mHideMain is
// set.
void WithFeedback::SetFeedbackShown(bool shown)
{
    if (shown == mShown)
        return;
    mShown = shown;
    if (!shown && mHistorySize > 0)
        ClearFeedbackHistory();
    ISlider& slider = GetSlider();
    if (mHideMain)
        slider.SetMainDisplayState(shown ? 2 : 0);
    slider.repaint();
}

void WithFeedback::PaintFeedback(juce::Graphics& graphics)
{
    if (mFeedbackIdx < 0 || !mShown)
        return;
    ISlider& slider = GetSlider();
    const uint32_t id = FeedbackParamId();
    // A disabled slider gets a marker at the painted parameter's position, not at the fed-back
    // value.
    if (!slider.IsEnabledWithParents())
    {
        slider.PaintValueMarker(graphics, mColour, kNoOverlay, id, slider.GetPosition(slider.GetPaintedParamId()));
        return;
    }
    if (mHistorySize == 0)
    {
        float value = slider.GetPositionOf(id);
        if (mReverse)
            value = 1.0f - value;
        slider.PaintValueMarker(graphics, mColour, kNoOverlay, id, value);
        return;
    }
    // The trail is drawn from the stored statistics, which already include the reversal, so it
    // must not be applied again here.
    if (mStatistics.mAverage != -1.0f)
    {
        slider.PaintFeedbackTrail(graphics, mStatistics, mColour, kNoOverlay, id);
        return;
    }
    // Reached when the feedback is shown but no update has filled the history yet. The newest
    // value in the block is marked instead, and as it is read raw, the reversal is applied below.
    const auto [bytes, size] = CurrentSlice();
    const uint64_t count = mDataType == kByteData ? size : size / sizeof(float);
    // An empty slice has no last value to mark.
    if (bytes == nullptr || count == 0)
        return;
    float value = ReadValue(bytes, count - 1);
    if (mReverse)
        value = 1.0f - value;
    slider.PaintValueMarker(graphics, mColour, kNoOverlay, id, value);
}
} // namespace JuceKelvoraLib
