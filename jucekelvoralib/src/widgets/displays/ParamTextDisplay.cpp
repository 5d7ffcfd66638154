/*
 * Keeps a component's text equal to the value of one parameter. Create builds the display from an
 * XML node and fills it at once; after that each value notification leads to UpdateText, which
 * fetches the text from the controller and sets it only when it differs. A data parameter's bytes
 * pass through TextOfData on the way, so that what is shown is valid UTF-8.
 */
#include "jucekelvoralib/src/widgets/displays/ParamTextDisplay.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include <utf8.h>

#include <cstring>
#include <iterator>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ParamTextDisplay::ParamTextDisplay(const std::string& name, IParameterControllerGenerator* generator,
                                   uint32_t paramId)
    : SmartComponent(name), IViewControlled(generator, paramId, this)
{
}

ParamTextDisplay* ParamTextDisplay::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    auto display = std::make_unique<ParamTextDisplay>(name, shared.mBuilder, params.mParamId);
    // Filled here rather than in the constructor, where a virtual UpdateText would not reach an
    // override.
    display->UpdateText();
    return display.release();
}

void ParamTextDisplay::OnParamValueChanged(uint32_t /*paramId*/)
{
    UpdateText();
}

std::string ParamTextDisplay::TextOfData(const void* bytes, uint64_t size)
{
    if (bytes == nullptr || size == 0)
        return std::string();
    const char* text = static_cast<const char*>(bytes);
    // The search is bounded by size, so the bytes need no terminator: "Hall", a zero and two more
    // bytes, size 7, give length 4.
    const void* zero = std::memchr(text, '\0', static_cast<size_t>(size));
    const size_t length = zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text)
                                          : static_cast<size_t>(size);
    std::string valid;
    // Only a first estimate: U+FFFD takes three bytes, so the result can outgrow it.
    valid.reserve(length);
    utf8::replace_invalid(text, text + length, std::back_inserter(valid));
    return valid;
}

void ParamTextDisplay::UpdateText()
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    std::string text;
    if (controller->IsDataParameter())
    {
        // If GetData leaves these two as they are, the text is empty.
        const void* bytes = nullptr;
        uint64_t size = 0;
        controller->GetData(bytes, size);
        text = TextOfData(bytes, size);
    }
    else
    {
        text = controller->GetValueText();
    }
    // An unchanged text is neither set nor repainted.
    if (text == GetText())
        return;
    // A listener of the text signal may delete the display.
    juce::Component::SafePointer<juce::Component> self(this);
    SetText(text);
    if (self != nullptr)
        repaint();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateParamTextDisplay(const SWidgetArgs& args)
{
    return ParamTextDisplay::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
