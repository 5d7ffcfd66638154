/*
 * Turns layout elements into the two kinds of jack: a factory function unpacks its arguments, a
 * static Create fills a new component, and the caller receives it as an owning raw pointer. Item
 * indices and the cable colour may come from the element or its predefined style, while the target
 * of an output is taken from the element alone and is mandatory. Constants and styles are resolved
 * through the shared builder state passed in.
 */
#include "jucekelvoralib/src/widgets/cables/CableJacks.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/XmlTools.h"

#include <cstdlib>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kJacksUnit = "jucekelvoralib/src/widgets/CableJacks";

// The C library's reading: text that is not a number gives 0.
void ReadJackIndex(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int& index)
{
    // An absent attribute leaves the caller's value, which for a new input is -1, whereas
    // unreadable text overwrites it with 0, the index of the first item.
    if (const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style))
        index = std::atoi(attribute->value());
}
} // namespace

const XmlTools::Node* CableJackStyleOf(const XmlTools::Node* node, SShared& shared)
{
    return Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                         shared.mStringConstants);
}

SParameterAttribute CableInput::ReadJack(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = CableJackStyleOf(node, shared);
    SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Keeps one id here and returns the full result, so a derived input can use what Create
    // ignores.
    mParamId = params.mParamId;
    ReadJackIndex("none-index", node, style, mNoneIndex);
    ReadJackIndex("bypass-index", node, style, mBypassIndex);
    return params;
}

CableInput* CableInput::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    auto input = std::make_unique<CableInput>(name);
    input->ReadJack(node, name, shared);
    return input.release();
}

std::string CableOutput::ReadTarget(const XmlTools::Node* node, SShared& shared, const std::string& context)
{
    const XmlTools::Attribute* target = node->first_attribute("out-target");
    // Must run before the value is read, because first_attribute gives null for a missing
    // attribute.
    XmlTools::RequireAttribute(target, kJacksUnit, __LINE__, "out-target", context);
    return ResolveConstant(target->value(), shared.mStringConstants);
}

void CableOutput::ReadCableColour(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    // Without the attribute the colour stays 0, which is fully transparent.
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("cable-color", node, style))
        mCableColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
}

CableOutput* CableOutput::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = CableJackStyleOf(node, shared);
    // ReadTarget runs before the component exists, so a missing target fails with no half-built
    // output left behind.
    auto output = std::make_unique<CableOutput>(name, ReadTarget(node, shared, ""));
    output->ReadCableColour(node, style, shared);
    return output.release();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateCableInput(const SWidgetArgs& args)
{
    return CableInput::Create(args.mElement, args.mComponentName, *args.mShared);
}

SmartComponent* CreateCableOutput(const SWidgetArgs& args)
{
    return CableOutput::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
