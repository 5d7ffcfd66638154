#pragma once

// The preset save popup as a layout declares it, with every child it cannot work without (its
// title, the name, author and comment fields, the pack and type selectors with their text
// boxes, Cancel and Ok), for the layouts whose widgets save through it. It needs the layout's
// "MessagePopup" too.

#include <string>

namespace PresetSavePopupElement
{
inline std::string Element(const std::string& name = "PresetSavePopup", const std::string& extra = "hide=\"1\"")
{
    const auto selector = [](const std::string& title, const char* items, int y) {
        return R"(<browsercombobox title=")" + title + R"(" item-type=")" + items + R"(" x="80" y=")" + std::to_string(y) +
               R"(" w="200" h="20"><textbox title=")" + title + R"( text" editable="1" x="0" y="0" w="180" h="20"/>)"
               R"(<button title=")" + title + R"( button" x="180" y="0" w="20" h="20" monostable="1"/></browsercombobox>)";
    };
    return R"(<preset-save-popup title=")" + name + R"(" x="100" y="100" w="300" h="200" )" + extra + ">" +
           R"(<button title="Toolbar_Save_Title" x="0" y="0" w="300" h="20" text="Save Preset"/>)"
           R"(<textbox title="Save Preset Name Editor" editable="1" x="80" y="20" w="200" h="20"/>)"
           R"(<textbox title="Save Author Name Editor" editable="1" x="80" y="40" w="200" h="20"/>)" +
           selector("Save Pack Selector", "Packs", 60) + selector("Save Type Selector", "Types", 80) +
           R"(<textbox title="Save Comment Name Editor" editable="1" x="80" y="100" w="200" h="40"/>)"
           R"(<button title="Save Buttons Cancel" x="100" y="160" w="80" h="20" text="Cancel" monostable="1"/>)"
           R"(<button title="Save Buttons Ok" x="200" y="160" w="80" h="20" text="Ok" monostable="1"/>)"
           "</preset-save-popup>";
}
} // namespace PresetSavePopupElement
