/*
 * Turns vertical mouse drags into a position from 0 to 1 and paints it as a horizontal bar, with a
 * subclass that ties the position to one end of a MIDI assignment's range. A press records the
 * position and the pointer, a drag hands the moved position to SetValue, and a release reads it
 * back through GetValue. MidiMinMaxSlider writes the configuration and then reloads position and
 * text from it. Since SetValue may delete the slider, a SafePointer is checked before members are
 * used again.
 */
#include "jucekelvoralib/src/widgets/sliders/UncontrolledSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/Midi/MidiConfigManager.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/StringUtils.h"
#include "basictools/math/mapping/PotardMapping.h"

#include <algorithm>

namespace JuceKelvoraLib
{
IUncontrolledSlider::IUncontrolledSlider(const std::string& name) : SmartComponent(name) {}

IUncontrolledSlider::~IUncontrolledSlider() = default;

// Window coordinates stay comparable between two events even if the slider itself moves inside the
// window meanwhile.
int IUncontrolledSlider::TopLevelY(const juce::MouseEvent& event) const
{
    const juce::Component* top = getTopLevelComponent();
    return top->getLocalPoint(this, event.getPosition()).y;
}

void IUncontrolledSlider::mouseDown(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDown", [&] {
        mDragging = true;
        mDragPosition = GetValue();
        mLastPointerY = TopLevelY(event);
    });
}

void IUncontrolledSlider::mouseDrag(const juce::MouseEvent& event)
{
    GuardGui(*this, "mouseDrag", [&] {
        if (!mDragging)
            return;
        const int y = TopLevelY(event);
        // y grows downwards, so moving up raises the value: from 0.5, a pointer going from y 200
        // to 190 gives 0.6. Steps add to the clamped position, so turning back after overshooting
        // an end takes effect at once.
        const float value = std::clamp(mDragPosition - 0.01f * static_cast<float>(y - mLastPointerY), 0.0f, 1.0f);
        mLastPointerY = y;
        // What SetValue tells may delete this slider: nothing of it is touched then.
        const juce::Component::SafePointer<IUncontrolledSlider> self(this);
        SetValue(value);
        if (self == nullptr)
            return;
        // Keeps the position asked for rather than GetValue(), so rounding of the stored value
        // does not build up during the drag.
        mDragPosition = value;
        repaint();
    });
}

void IUncontrolledSlider::mouseUp(const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "mouseUp", [&] {
        mDragging = false;
        mDragPosition = GetValue();
    });
}

void IUncontrolledSlider::PaintBackground(juce::Graphics& graphics)
{
    KDrawable::PaintBackground(graphics, false, false, juce::Colour(DeclarativeUI::kUnsetColour), mBackgroundGradient);
    graphics.setColour(mFillColour);
    const float value = std::clamp(GetValue(), 0.0f, 1.0f);
    // The width is cut to whole pixels: 0.25 of 90 fills 22. Border and text come later and stay
    // on top.
    graphics.fillRect(0, 0, static_cast<int>(value * static_cast<float>(getWidth())), getHeight());
    PaintBorderOnly(graphics);
    PaintText(graphics, mEllipsize);
}

MidiMinMaxSlider::MidiMinMaxSlider(const std::string& name, MidiConfigManager& configuration,
                                   IParameterController* controller, int32_t controllerNumber, int32_t channel,
                                   RangeEnd rangeEnd)
    : IUncontrolledSlider(name),
      mConfiguration(configuration),
      mController(controller),
      mControllerNumber(controllerNumber),
      mChannel(channel),
      mRangeEnd(rangeEnd)
{
    UpdateText();
}

MidiMinMaxSlider::~MidiMinMaxSlider() = default;

std::string MidiMinMaxSlider::NameFor(uint32_t paramId, RangeEnd rangeEnd)
{
    return "Param_" + std::to_string(paramId) + (rangeEnd == kUpperEnd ? "_Max_Slider" : "_Min_Slider");
}

std::pair<float, float> MidiMinMaxSlider::ReadRange() const
{
    // The full range 0 to 1 is the result if the lookup leaves these variables untouched.
    int32_t paramId = -1;
    float lower = 0.0f;
    float upper = 1.0f;
    bool relative = false;
    int32_t takeover = 0;
    mConfiguration.GetAssignmentForCC(mControllerNumber, mChannel, paramId, lower, upper, relative, takeover, true);
    return {lower, upper};
}

void MidiMinMaxSlider::UpdateText()
{
    const auto [lower, upper] = ReadRange();
    mPosition = mRangeEnd == kUpperEnd ? upper : lower;
    SetText(ValueText(mPosition));
}

void MidiMinMaxSlider::SetValue(float value)
{
    // SetAssignmentRange takes both ends, so the end this slider does not edit is read first and
    // written back as it was.
    const auto [lower, upper] = ReadRange();
    const juce::Component::SafePointer<MidiMinMaxSlider> self(this);
    if (mRangeEnd == kUpperEnd)
        mConfiguration.SetAssignmentRange(mControllerNumber, mChannel, false, lower, value);
    else
        mConfiguration.SetAssignmentRange(mControllerNumber, mChannel, false, value, upper);
    // A listener may have rebuilt the row and deleted this slider.
    if (self == nullptr)
        return;
    // The configuration may not have stored it (a row shown from another configuration, the
    // 1/127 steps of the file format): the text shows what it holds.
    UpdateText();
}

std::string MidiMinMaxSlider::ValueText(float position) const
{
    if (mController == nullptr)
        return {};
    const MappingTools::PotardMapping& mapping = mController->GetMapping();
    const float x = std::clamp(position, 0.0f, 1.0f);
    return StringUtils::FloatToString(mapping.ToPlain(x), mapping.precision) + mController->GetUnit();
}
} // namespace JuceKelvoraLib
