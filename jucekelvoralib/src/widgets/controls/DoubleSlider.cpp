// The double slider: the classic slider's handling on whichever of its two parameters the
// press's modifiers select, and the factory of "double_knob" and "double_fader".

#include "jucekelvoralib/src/widgets/controls/DoubleSlider.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kDoubleSliderUnit = "jucekelvoralib/src/widgets/DoubleSlider";
} // namespace

DoubleSlider::DoubleSlider(const std::string& name, const SSliderAttribute& attributes,
                           IParameterControllerGenerator* generator, unsigned paramId)
    : Slider(name, attributes, generator, paramId)
{
}

// Builds the slider and leaves it on its first parameter. A throw on the way frees it; on success
// the caller owns the returned pointer.
DoubleSlider* DoubleSlider::Create(const XmlTools::Node* node, const std::string& name,
                                   IMidiAssignmentManager* midiListener, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const SSliderAttribute attributes = LoadAttributes(node, shared);
    auto slider = std::make_unique<DoubleSlider>(name, attributes, shared.mBuilder, params.mParamId);
    FinishCreate(*slider, node, name, attributes, params, midiListener, shared, "double slider", kDoubleSliderUnit,
                 __LINE__, __LINE__);
    // Each parameter is checked here, so that a layout fails at build and not at a press.
    if (attributes.mDiscreteValueOffset != 0)
        for (const SControlledParam& entry : slider->GetControlledParams())
            if (entry.mController == nullptr || !entry.mController->HasItems())
                throw CException(DiscreteOffsetText(), kDoubleSliderUnit, __LINE__);
    slider->SelectParam(0);
    return slider.release();
}

// Whether the slider is discrete depends on the selected parameter, so it is read again after each
// switch. A failure is logged here and not thrown.
void DoubleSlider::SelectParam(int index)
{
    SelectParamIdx(index);
    if (!ReadDiscreteness())
        CLog::Instance()->Log("gui", CLog::kError, "DoubleSlider.cpp:", __LINE__, " [ SelectParam ] ",
                              getName().toStdString(), ": ", DiscreteOffsetText());
}

// Picks the parameter a gesture works on. Without Shift or a popup click it changes nothing, so
// the slider stays on parameter 0, which Create and the end of mouseUp select.
void DoubleSlider::SelectForModifiers(const juce::MouseEvent& event)
{
    const juce::ModifierKeys& m = event.mods;
    juce::Component::SafePointer<juce::Component> self(this);
    if (IsPopupMenuClick(m))
    {
        // Comes before the switch, so the call reaches the parameter selected until now. It may
        // delete the slider, hence the check.
        GetParamController(kCurrentParamId)->SelectForMidiAssignment(true, false);
        if (self == nullptr)
            return;
        SelectParam(1);
    }
    if (m.isShiftDown())
    {
        // Here the switch comes first, so the call below reaches the second parameter; with Shift
        // alone its first argument is false.
        SelectParam(1);
        GetParamController(kCurrentParamId)->SelectForMidiAssignment(IsPopupMenuClick(m), false);
    }
}

void DoubleSlider::mouseDown(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    // Must run before the base class's press, which then works on the selected parameter.
    Guarded("mouseDown", [&] { SelectForModifiers(event); });
    if (self != nullptr)
        Slider::mouseDown(event);
}

// Selects again, lets the base class finish the gesture, and only then goes back to parameter 0.
// Letting go of Shift before the mouse button does not switch early, as SelectForModifiers never
// selects 0.
void DoubleSlider::mouseUp(const juce::MouseEvent& event)
{
    juce::Component::SafePointer<juce::Component> self(this);
    Guarded("mouseUp", [&] { SelectForModifiers(event); });
    if (self == nullptr)
        return;
    Slider::mouseUp(event);
    if (self != nullptr)
        Guarded("mouseUp", [&] { SelectParam(0); });
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent& /*event*/)
{
    // The toolkit calls this after the second release, whose gesture is closed: the reset
    // writes inside gestures of its own.
    Guarded("mouseDoubleClick", [&] {
        // Only parameters with a controller get a gesture.
        std::vector<uint32_t> ids;
        for (const SControlledParam& entry : GetControlledParams())
            if (entry.mController != nullptr)
                ids.push_back(entry.mParamId);
        WriteInOwnGestures(ids, [&] { ResetAllParams(true); });
    });
}

void DoubleSlider::PaintBackground(juce::Graphics& graphics)
{
    Slider::PaintBackground(graphics);
}

float DoubleSlider::GetDragSensitivity(const juce::MouseEvent& event)
{
    if (!event.mods.isCtrlDown())
    {
        // Cleared on each call without Ctrl, so letting go of Ctrl during a drag ends fine tuning
        // at the next call.
        mIsFineTuning = false;
        return 250.0f;
    }
    return Slider::GetDragSensitivity(event);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// Dereferences mShared unchecked, so the caller must set it; ownership of the new slider passes to
// the caller.
SmartComponent* CreateDoubleSlider(const SWidgetArgs& args)
{
    return DoubleSlider::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
