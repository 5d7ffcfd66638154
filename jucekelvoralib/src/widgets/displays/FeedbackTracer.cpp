/*
 * Builds a feedback graph from its XML node and feeds it from one parameter. Create reads the look
 * and the history size; a parameter change then decodes the newest samples into a scratch buffer
 * and passes them to AddSamples, which extends the trace and decides on a repaint. Slots change
 * colour, polarity and visibility later on. The line thickness is read in pixels and turned once
 * into a fraction of the width, as soon as the children are loaded and a layout has a width.
 */
#include "jucekelvoralib/src/widgets/displays/FeedbackTracer.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstring>
#include <limits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kTracerUnit = "jucekelvoralib/src/widgets/FeedbackTracer";
// Close to 1/255, so byte 255 becomes about 1.0 and byte 51 about 0.2.
constexpr float kByteScale = 0.003921569f;

int DataTypeOf(const std::string& name, const std::string& text)
{
    if (text == "float")
        return 0;
    if (text == "byte")
        return 1;
    throw CException(name + ": feedback-data-type unknown: " + text, kTracerUnit, __LINE__);
}
} // namespace

FeedbackTracer::FeedbackTracer(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, std::vector<uint32_t>{paramId}, this)
{
}

FeedbackTracer* FeedbackTracer::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Held by a unique_ptr until the end, so that an exception from a later attribute, such as an
    // unknown data type, does not leak the half-built tracer.
    auto tracer = std::make_unique<FeedbackTracer>(name, shared.mBuilder, params.mParamId);
    const KColour& colours = *KColour::Instance();
    tracer->mFeedbackColour = colours.GetColourAttributeOr("feedback-color", node, style, juce::Colour(0xFFFF0000u), shared);
    tracer->mCentreColour = colours.GetColourAttributeOr("center-color", node, style, juce::Colour(kUnsetColour), shared);
    tracer->mGraduationColour =
        colours.GetColourAttributeOr("graduation-color", node, style, juce::Colour(kUnsetColour), shared);
    tracer->mLineThickness = Utils::GetFloatAttribute("line-thickness", node, style, 1.0f, shared.mConstants,
                                                      std::numeric_limits<float>::max());
    tracer->mPretty = Utils::GetBoolAttribute("pretty", node, style, true, shared.mConstants);
    tracer->mBipolar = Utils::GetBoolAttribute("bipolar", node, style, false, shared.mConstants);
    tracer->mWithAlpha = Utils::GetBoolAttribute("with-alpha", node, style, false, shared.mConstants);
    tracer->mGraduationGradient = Utils::GetBoolAttribute("graduation-gradient", node, style, false, shared.mConstants);
    tracer->mDataType = DataTypeOf(
        name, Utils::GetStringAttribute("feedback-data-type", node, style, shared.mStringConstants, "float"));
    tracer->mHistorySize = Utils::CheckAttributeRange<size_t>("feedback-history-size", node, style, 0,
                                                              shared.mConstants, kMaxHistorySize);
    // A size of 0 counts as not given: a data parameter then supplies the size GetData reports, up
    // to the maximum. For other parameters it stays 0, AddSamples keeps nothing and
    // PaintBackground leaves the trace out.
    if (tracer->mHistorySize == 0)
    {
        IParameterController* controller = tracer->GetParamController(kCurrentParamId);
        if (controller != nullptr && controller->IsDataParameter())
        {
            const void* bytes = nullptr;
            uint64_t size = 0;
            controller->GetData(bytes, size);
            tracer->mHistorySize = std::min(size, kMaxHistorySize);
            if (size > kMaxHistorySize)
                CLog::Instance()->Log("gui", CLog::kWarning, name, ": feedback history of ", size,
                                      " samples cut to ", kMaxHistorySize);
        }
    }
    // Ownership passes to the caller as a raw pointer.
    return tracer.release();
}

bool FeedbackTracer::RegisterSlotImpl(const std::string& name)
{
    // Registers an integer slot whose handler runs inside GuardGui, and returns true so that a
    // branch can return the call directly. The name is captured by value because the handler runs
    // long after this call's reference may have ended.
    const auto intSlot = [&](auto apply) {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this, apply, name](int value) {
                         GuardGui(*this, name.c_str(), [&] { apply(value); });
                     }));
        return true;
    };
    if (name == "SetFeedbackColor")
    {
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this](const std::string& text) {
                         GuardGui(*this, "SetFeedbackColor", [&] {
                             mFeedbackColour = ParseSlotColour(text);
                             repaint();
                         });
                     }));
        return true;
    }
    if (name == "SetBipolar")
        return intSlot([this](int value) {
            mBipolar = value != 0;
            repaint();
        });
    // The mirror of SetBipolar: 1 selects unipolar and 0 selects bipolar, so either slot alone can
    // switch both ways.
    if (name == "SetUnipolar")
        return intSlot([this](int value) {
            mBipolar = value == 0;
            repaint();
        });
    if (name == "ShowFeedback")
        return intSlot([this](int value) { SetShowFeedback(value != 0); });
    return SmartComponent::RegisterSlotImpl(name);
}

void FeedbackTracer::SetShowFeedback(bool show)
{
    if (show == mShowFeedback)
        return;
    mShowFeedback = show;
    // Hiding drops the history, and OnParamValueChanged ignores updates while hidden. Showing
    // again therefore starts an empty trace instead of joining old samples to new ones across the
    // gap.
    if (!show)
        Clear();
    repaint();
}

void FeedbackTracer::Clear()
{
    mSampleCount = 0;
    mTrace.clear();
    // The value -1 means that no flat line is remembered, so DecideRepaint asks for a repaint the
    // next time the trace is flat.
    mLastFlatValue = -1.0f;
}

void FeedbackTracer::UpdateAfterChildrenLoading()
{
    // Set before the conversion, so that if the width is still 0 here, a later resized call tries
    // again.
    mLoaded = true;
    TakeThicknessFraction();
}

void FeedbackTracer::resized()
{
    SmartComponent::resized();
    if (mLoaded)
        TakeThicknessFraction();
}

void FeedbackTracer::TakeThicknessFraction()
{
    // A width of 0 would make the fraction infinite: wait for a layout that has a width.
    if (mThicknessIsFraction || getWidth() <= 0)
        return;
    // A thickness of 2 at width 200 becomes 0.01, and a later width of 400 then strokes 4 pixels.
    // The flag keeps a second layout from dividing again.
    mLineThickness /= static_cast<float>(getWidth());
    mThicknessIsFraction = true;
}

float FeedbackTracer::GetThickness() const
{
    return mThicknessIsFraction ? mLineThickness * static_cast<float>(getWidth()) : 0.0f;
}

void FeedbackTracer::OnParamValueChanged(uint32_t /*paramId*/)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        if (!mShowFeedback)
            return;
        IParameterController* controller = GetParamController(kCurrentParamId);
        if (controller == nullptr)
            return;
        const void* data = nullptr;
        uint64_t size = 0;
        controller->GetData(data, size);
        const auto* bytes = static_cast<const uint8_t*>(data);
        if (bytes == nullptr)
            size = 0;
        // Only the samples that can still show are converted.
        const uint64_t count = mDataType == 1 ? size : size / sizeof(float);
        // With 1000 samples and a history of 256, kept is 256 and first is 744, so the oldest 744
        // are skipped. The division above also drops an incomplete float at the end: 10 bytes
        // count as 2 samples.
        const uint64_t kept = std::min(count, mHistorySize);
        const uint64_t first = count - kept;
        mSamples.resize(static_cast<size_t>(kept));
        // Floats are copied with memcpy because the parameter's bytes need not be aligned for
        // float; the test for 0 keeps a null pointer out of that call.
        if (mDataType == 1)
            for (size_t i = 0; i < mSamples.size(); ++i)
                mSamples[i] = static_cast<float>(bytes[first + i]) * kByteScale;
        else if (kept != 0)
            std::memcpy(mSamples.data(), bytes + first * sizeof(float), mSamples.size() * sizeof(float));
        AddSamples(mSamples.data(), mSamples.size());
    });
}

void FeedbackTracer::OnParamIdForIndexChanged(size_t index, uint32_t /*paramId*/)
{
    // Index 0 is the one parameter drawn. Its old samples must not run on into those of another
    // parameter, while an empty history has nothing to erase.
    if (index != 0 || mSampleCount == 0)
        return;
    Clear();
    repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateFeedbackTracer(const SWidgetArgs& args)
{
    return FeedbackTracer::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
