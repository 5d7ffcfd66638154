/*
 * Builds the two kinds of cable jack from their layout elements. The factory functions at the end
 * unpack the widget arguments and call the matching Create, which looks up the element's
 * predefined style, reads the jack's settings and returns a new component that the caller must
 * take over. Optional settings that are absent keep the defaults from the class.
 */
#include "jucekelvoralib/src/widgets/CableJacks.h"

#include "jucekelvoralib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/WidgetFactories.h"
#include "jucekelvoralib/src/KColour.h"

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

const XmlTools::Node* JackStyleOf(const XmlTools::Node* node, SShared& shared)
{
    return Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"), shared.mPredefinedStyles,
                                         shared.mStringConstants);
}

// The C library's reading: text that is not a number gives 0.
void ReadJackIndex(const char* name, const XmlTools::Node* node, const XmlTools::Node* style, int& index)
{
    // Without the attribute the index keeps its value, -1 for a new jack; text such as "abc" makes
    // it 0, which is a real item index.
    if (const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style))
        index = std::atoi(attribute->value());
}
} // namespace

CableInput* CableInput::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = JackStyleOf(node, shared);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    // Held by a unique_ptr so that an exception while the attributes are read frees the jack;
    // release then hands it to the caller.
    auto input = std::make_unique<CableInput>(name);
    input->mParamId = params.mParamId;
    ReadJackIndex("none-index", node, style, input->mNoneIndex);
    ReadJackIndex("bypass-index", node, style, input->mBypassIndex);
    return input.release();
}

CableOutput* CableOutput::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = JackStyleOf(node, shared);
    const XmlTools::Attribute* target = node->first_attribute("out-target");
    // Has to come before the next statement, which dereferences target.
    XmlTools::RequireAttribute(target, kJacksUnit, __LINE__, "out-target", "");
    auto output = std::make_unique<CableOutput>(name, ResolveConstant(target->value(), shared.mStringConstants));
    // With no colour given, the cable colour stays at 0, fully transparent black.
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("cable-color", node, style))
        output->mCableColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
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
