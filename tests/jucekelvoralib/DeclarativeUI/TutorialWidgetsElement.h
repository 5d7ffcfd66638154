#pragma once

// The widgets a layout's tutorial action named `name` cannot work without, as a layout declares
// them: its main panel with the list, the title, the text display in its viewport and the text
// box, and its focus overlay.

#include <string>

namespace TutorialWidgetsElement
{
// left: where the main panel starts; the whole takes left + 400 by 540 from the parent's corner.
inline std::string Widgets(const std::string& name, int left = 500)
{
    return R"(
  <smartcomponent title=")" + name + R"(_Main" x=")" + std::to_string(left) + R"(" y="0" w="400" h="540" hide="1">
    <tuto-list title="Tuto_List" x="0" y="0" w="400" h="150"/>
    <smartcomponent title=")" + name + R"(_Title" x="0" y="150" w="400" h="30"/>
    <zoomablecomponent title="Tuto Text Viewport" x="0" y="180" w="400" h="250" attached_comp=")" + name + R"(_TextDisplay">
      <tuto_text_display title=")" + name + R"(_TextDisplay" x="0" y="0" w="400" h="10">
        <body font="DejaVu Sans" fontsize="14" text-color="0xFFCCCCCC" text-y="3"/>
      </tuto_text_display>
    </zoomablecomponent>
    <smartcomponent title="tuto_TextBox" x="0" y="430" w="400" h="110">
      <label title="tuto_TextBox_Steps" x="10" y="10" w="60" h="20"/>
      <button title="tuto_TextBox_Next" x="200" y="70" w="80" h="28" text="Next" monostable="1"/>
      <button title="tuto_TextBox_Close" x="300" y="70" w="80" h="28" text="Quit" monostable="1"/>
    </smartcomponent>
  </smartcomponent>
  <tuto_focus_component title=")" + name + R"(_Focus" x="0" y="0" w=")" + std::to_string(left + 400) +
           R"(" h="540" hide="1"/>)";
}
} // namespace TutorialWidgetsElement
