#pragma once

// An editable button for filter entries with its own two-colour border: the top edge in one
// colour, the bottom in the other, the sides dark, the corners shading between them.

#include "jucekelvoralib/src/widgets/lists/EditableButton.h"

namespace JuceKelvoraLib
{
class FilterItem : public EditableButton
{
public:
    static constexpr uint32_t kSideColour = 0xFF1E1E23u;

    using EditableButton::EditableButton;
    static FilterItem* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // The border ignores the pressed state and the border thickness: stroke 1 on pixel centres.
    void PaintGradientOutline(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo, bool pressed,
                              float x, float y, float width, float height, float cornerSize) override;
    virtual void PaintBorder(juce::Graphics& graphics, juce::Colour colourOne, juce::Colour colourTwo, float x, float y,
                             float width, float height, float cornerSize);
};
} // namespace JuceKelvoraLib
