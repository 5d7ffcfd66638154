#pragma once

// The message popup as layouts declare it: the element with its title, message, separator,
// check box and three buttons, built by the layout builder under a parent that tests and
// benchmarks provide.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"

#include "basictools/XmlTools.h"

#include <string>

namespace MessagePopupFixture
{
// A builder of the library's elements alone: the popup needs no parameters.
class PopupBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    explicit PopupBuilder(JuceKelvoraLib::IPresetManager* presets)
        : UIBuilder(presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// The popup's children, placed in a popup w × h: title across the top, the message below
// it, the buttons 80 × 28 from the bottom right, the check box bottom left.
inline std::string PopupChildren(const std::string& prefix, int w, int h)
{
    const std::string p = prefix + "MessagePopup";
    const std::string W = std::to_string(w);
    const std::string bottom = std::to_string(h - 36);
    std::string xml = "<button title=\"" + p + " Title\" x=\"0\" y=\"0\" w=\"" + W + "\" h=\"32\" monostable=\"1\"/>" +
                      "<smartcomponent title=\"" + p + " Message\" x=\"10\" y=\"40\" w=\"" + std::to_string(w - 20) +
                      "\" h=\"" + std::to_string(h - 90) + "\"/>" + "<smartcomponent title=\"" + p +
                      " Separator\" x=\"0\" y=\"" + std::to_string(h - 44) + "\" w=\"" + W + "\" h=\"1\"/>";
    for (int i = 0; i < 3; ++i)
        xml += "<button title=\"" + p + " Buttons " + std::to_string(i + 1) + "\" x=\"" +
               std::to_string(w - 88 * (i + 1)) + "\" y=\"" + bottom + "\" w=\"80\" h=\"28\" monostable=\"1\" istrigonmousedown=\"0\"/>";
    xml += "<button title=\"" + p + " Checkbox\" x=\"8\" y=\"" + bottom + "\" w=\"16\" h=\"16\"/>" +
           "<smartcomponent title=\"" + p + " Checkbox Text\" x=\"28\" y=\"" + bottom + "\" w=\"100\" h=\"16\"/>";
    return xml;
}

// The whole element; extra goes into its start tag.
inline std::string PopupElement(const std::string& name, int x, int y, int w, int h, const std::string& extra = "")
{
    const std::string prefix = name.substr(0, name.rfind("MessagePopup"));
    return "<message-popup title=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" " + extra + ">" +
           PopupChildren(prefix, w, h) + "</message-popup>";
}

// Builds the popup under the parent (a smart component already sized) and returns it, its
// children found and ShowInfo applied, hidden until opened.
inline JuceKelvoraLib::MessagePopup* AddMessagePopup(JuceKelvoraLib::DeclarativeUI::SmartComponent& parent,
                                                     juce::Rectangle<int> bounds = {0, 0, 400, 200},
                                                     const std::string& name = "MessagePopup",
                                                     const std::string& extra = "")
{
    JuceKelvoraLib::IPresetManager presets;
    PopupBuilder builder(&presets);
    // The parser works in place: the text outlives the document.
    std::string text =
        PopupElement(name, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), "hide=\"1\" " + extra);
    XmlTools::Document document;
    document.parse<0>(text.data());
    builder.BuildComponentNode(document.first_node(), &parent, 0);
    return dynamic_cast<JuceKelvoraLib::MessagePopup*>(parent.FindOptionalChild(name, false));
}
} // namespace MessagePopupFixture
