#pragma once

// The macro panel as a layout declares it: its rows (a container per mapping with its range
// knobs, envelope and macro view), its macro selector, and the toolbar's and info panel's macro
// knobs beside it; any of them can be left out.

#include <string>

namespace MacroPanelLayout
{
// A small layout around a panel: which rows and controls it holds.
struct SPanelLayout
{
    int mRows = 4;
    int mMissingContainer = 0;
    int mRowWithoutMax = 0;
    bool mMacroPanel = true;
    int mToolbarSliders = 0;
    int mInfoKnobs = 0;
};

inline std::string RowXml(int n, bool withMax)
{
    const std::string k = std::to_string(n);
    std::string envelope;
    for (const char* entry : {"X1", "Y1", "X2", "Y2", "X3", "Y3", "Steps"})
        envelope += "<multiple_params param=\"Macro1_Env" + k + "_" + entry + "\"/>";
    return "<button title=\"Macro Container " + k + "\" monostable=\"0\" left-click-only=\"1\" x=\"8\" y=\"" +
           std::to_string(136 + 76 * (n - 1)) + "\" w=\"189\" h=\"72\">" + "<softknob title=\"Macro Min " + k +
           " Knob\" param=\"Macro1_Min" + k + "\" x=\"6\" y=\"30\" w=\"36\" h=\"36\"/>" +
           (withMax ? "<softknob title=\"Macro Max " + k + " Knob\" param=\"Macro1_Max" + k +
                          "\" x=\"46\" y=\"30\" w=\"36\" h=\"36\"/>"
                    : std::string()) +
           "<multisegment title=\"Macro Envelope " + k +
           " Editor\" x=\"90\" y=\"30\" w=\"90\" h=\"36\" max-points=\"3\" has-tension=\"0\" segment-color=\"FFFF8000\">" + envelope +
           "</multisegment><softbar title=\"Macro Envelope " + k +
           " Macro View\" param=\"Macro 1\" horizontal=\"1\" x=\"90\" y=\"66\" w=\"90\" h=\"4\"/></button>";
}

// The panel element with the children the layout gives it.
inline std::string PanelElement(const SPanelLayout& layout, const std::string& title = "Panel",
                                const std::string& bounds = R"(x="0" y="0" w="205" h="444")")
{
    std::string xml = "<macro-content-panel title=\"" + title + "\" " + bounds + ">";
    for (int n = 1; n <= layout.mRows; ++n)
        if (n != layout.mMissingContainer)
            xml += RowXml(n, n != layout.mRowWithoutMax);
    if (layout.mMacroPanel)
        xml += R"(<smartcomponent title="macroPanel" x="0" y="36" w="205" h="64">)"
               R"(<softknob title="Macro Selector Knob" param="Macro 1" x="12" y="4" w="56" h="56"/>)"
               R"(<textboxcontrolled title="Macro Selector Name" param="Macro1_Name" editable="1" x="76" y="22" w="117" h="20"/>)"
               R"(</smartcomponent>)";
    return xml + "</macro-content-panel>";
}

inline std::string PanelXml(const SPanelLayout& layout)
{
    std::string xml = R"(<rootnode><components x="0" y="0" w="900" h="652">)" + PanelElement(layout);
    for (int n = 1; n <= layout.mToolbarSliders; ++n)
        xml += "<softknob title=\"Toolbar_Macros " + std::to_string(n) + " Slider\" param=\"Macro " +
               std::to_string(n) + "\" x=\"300\" y=\"" + std::to_string(40 * n) + "\" w=\"30\" h=\"30\"/>";
    for (int n = 1; n <= layout.mInfoKnobs; ++n)
        xml += "<softknob title=\"Info Macro " + std::to_string(n) + " Knob\" param=\"Macro " + std::to_string(n) +
               "\" x=\"400\" y=\"" + std::to_string(40 * n) + "\" w=\"30\" h=\"30\"/>";
    return xml + "</components></rootnode>";
}

} // namespace MacroPanelLayout
