// One "screen" element of a tutorial file. The steps run in a fixed order, which decides which
// error an author meets first.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"
#include "jucekelvoralib/src/Tutorials/TutorialValues.h"
#include "jucekelvoralib/src/Tutorials/TutorialXml.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <stdexcept>

namespace JuceKelvoraLib
{
namespace
{
namespace UBU = DeclarativeUI::UIBuilderUtils;

using TutorialXml::kUnitPath;
using TutorialXml::NameOf;
using TutorialXml::ValueOf;

// Appends body and img children in document order. Other elements are passed over here, zones
// among them, which ReadZones collects.
void ReadTextChildren(const XmlTools::Node* element, const DeclarativeUI::SShared& shared,
                      TutorialScreen::Content& content)
{
    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        if (NameOf(child) == "body")
        {
            const XmlTools::Attribute* style = child->first_attribute("style");
            XmlTools::RequireAttribute(style, kUnitPath, __LINE__, "style", "");
            // A style name outside the table throws std::out_of_range, which ends the reading of
            // this file.
            const uint32_t number = TutorialStyleNumber(ValueOf(style));
            content.texts.push_back(
                {number, UBU::GetRequiredStringAttribute("text", child, nullptr, shared.mStringConstants, "")});
        }
        else if (NameOf(child) == "img")
        {
            // An image has no style attribute of its own: the fixed image style marks the text as
            // a picture path.
            content.texts.push_back({kTutorialImageStyle, UBU::GetRequiredStringAttribute(
                                                              "path", child, nullptr, shared.mStringConstants, "")});
        }
    }
}

// A zone needs all four attributes, and the first one missing throws. Their values are read
// leniently: "12px" counts as 12 and "px" as 0.
void ReadZones(const XmlTools::Node* element, TutorialScreen::Content& content)
{
    for (const XmlTools::Node* zone = element->first_node("zone"); zone != nullptr;
         zone = zone->next_sibling("zone"))
    {
        int32_t values[4] = {};
        const char* const names[4] = {"x", "y", "w", "h"};
        for (int index = 0; index < 4; ++index)
        {
            const XmlTools::Attribute* attribute = zone->first_attribute(names[index]);
            if (attribute == nullptr)
                throw std::runtime_error(std::string("[Tutorial] Mandatory Attribute ") + names[index] +
                                         " not found in zone node.");
            values[index] = TutorialValues::LeadingInteger(ValueOf(attribute));
        }
        content.zones.push_back({values[0], values[1], values[2], values[3]});
    }
}

bool BoolWithConstants(const XmlTools::Attribute* attribute, const char* name, const DeclarativeUI::SShared& shared)
{
    return XmlTools::GetBoolAttributeWithConstants(attribute, name, shared.mConstants);
}
} // namespace

// Builds the content apart from the record, so an exception leaves the record's screen untouched.
// From the record it uses only the name, and screenIndex serves only the last error message. An id
// found in "param" is also appended to params.
TutorialScreen::Content TutorialAction::ReadScreenContent(const XmlTools::Node* element, const tutorial& record,
                                                          size_t screenIndex, std::vector<uint32_t>& params,
                                                          DeclarativeUI::SShared& shared)
{
    TutorialScreen::Content content;
    // This default is not shown as a text: a title item is added only when the element has a title
    // attribute.
    content.title = record.name;
    const auto attribute = [element](const char* name) { return element->first_attribute(name); };

    if (const XmlTools::Attribute* title = attribute("title"))
    {
        // Resolved first because the error messages further down name the screen by this title.
        content.title = ResolveConstant(ValueOf(title), shared.mStringConstants);
        content.texts.push_back({kTutorialTitleStyle, content.title});
    }
    // The order of these steps is the order of the texts: title, then this attribute, then the
    // child elements. Unlike the title, this text is kept as written, with no constants applied.
    if (const XmlTools::Attribute* text = attribute("text"))
        content.texts.push_back({kTutorialBodyStyle, ValueOf(text)});
    ReadTextChildren(element, shared, content);

    // A missing attribute and an empty one both end as kTutorialNoCondition; any other name not in
    // the table is an error.
    if (const XmlTools::Attribute* condition = attribute("cond"))
    {
        const std::string value = ValueOf(condition);
        const std::optional<int32_t> number = TutorialConditionNumber(value);
        if (!number)
            throw CException("[Tutorial] Unknown condition " + value + " in screen " + content.title, kUnitPath,
                             __LINE__);
        content.condition = *number;
    }

    if (const XmlTools::Attribute* align = attribute("align-text-to-top"))
        content.alignTextToTop = BoolWithConstants(align, "align-text-to-top", shared);
    if (const XmlTools::Attribute* append = attribute("append-text"))
        content.appendText = BoolWithConstants(append, "append-text", shared);
    // Present is enough, whatever the value.
    if (attribute("force-to-next") != nullptr)
        content.forceToNext = true;
    if (const XmlTools::Attribute* waiting = attribute("waiting-time"))
        content.waitingTime = TutorialValues::LeadingInteger(ValueOf(waiting));

    // Still honoured despite the notice: a focus satisfies the listener check at the end just as
    // listeners do.
    if (const XmlTools::Attribute* focus = attribute("focus"))
    {
        content.focus = ValueOf(focus);
        CSingleton<CLog>::Instance()->Log("gui", CLog::kNotice, "[Tutorials] use of deprecated focus attribute on ",
                                          record.name);
    }

    if (const XmlTools::Attribute* highlight = attribute("highlight"))
        content.highlight = ValueOf(highlight);
    if (const XmlTools::Attribute* listeners = attribute("listeners"))
        content.listeners = ValueOf(listeners);
    if (const XmlTools::Attribute* components = attribute("components"))
        content.components = ValueOf(components);
    if (const XmlTools::Attribute* split = attribute("split-zones"))
        content.splitZones = BoolWithConstants(split, "split-zones", shared);

    // The id goes to two places: the content, for this screen, and params, for the caller's list
    // of parameters used.
    if (const XmlTools::Attribute* param = attribute("param"))
    {
        content.paramId = DeclarativeUI::ParametersAttributes::ReadMultiParam(element, ValueOf(param), shared, "param")
                              .mParamId;
        params.push_back(content.paramId);
    }

    // Pairs attribute names with the fields they fill. An absent attribute leaves its default, -1
    // for x and y and 0 for the extensions.
    const std::pair<const char*, int32_t*> expressions[] = {
        {"x", &content.x},
        {"y", &content.y},
        {"extend-top", &content.extendTop},
        {"extend-bottom", &content.extendBottom},
        {"extend-left", &content.extendLeft},
        {"extend-right", &content.extendRight},
    };
    // The result is cut toward zero, so an expression worth 12.9 is stored as 12. Name and title
    // are passed along for the out-of-range message.
    for (const auto& [name, field] : expressions)
        if (const XmlTools::Attribute* expression = attribute(name))
            *field = TutorialValues::TruncatedExpression(ValueOf(expression), shared.mConstants, name, content.title);

    // Depends on the condition read above. With any other condition, src and signal are neither
    // required nor read.
    if (content.condition == kTutorialSignalCondition)
    {
        content.signalSource =
            UBU::GetRequiredStringAttribute("src", element, nullptr, shared.mStringConstants, content.title);
        content.signalName =
            UBU::GetRequiredStringAttribute("signal", element, nullptr, shared.mStringConstants, content.title);
    }

    // Read without the numeric constants, unlike the other boolean attributes of this element.
    if (const XmlTools::Attribute* visible = attribute("forcefocuscompvisible"))
        content.forceFocusCompVisible = XmlTools::GetBoolAttribute(visible, "forcefocuscompvisible");

    ReadZones(element, content);

    // Has to follow the reading of the attributes it combines. For example, "mouseDown" with
    // force-to-next and neither focus nor listeners is refused; without force-to-next the same
    // screen is accepted. Filling in components alone does not satisfy it.
    if (TutorialConditionNeedsListeners(content.condition) && content.forceToNext && content.focus.empty() &&
        content.listeners.empty())
        throw CException("Step " + std::to_string(screenIndex) + " fail in tuto " + record.name +
                             ".\nA condition has been specified to go to the next step but no listeners.\n"
                             "Change components to listeners.",
                         kUnitPath, __LINE__);
    return content;
}
} // namespace JuceKelvoraLib
