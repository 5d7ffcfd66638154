#pragma once

// The chips of the browser's active filters, each with a cross; a click on a
// chip (or its cross) removes that filter, a click on the last element is
// reported instead.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SimpleFilledComponent.h"

namespace JuceKelvoraLib
{
class ActiveFiltersComponent : public SimpleFilledComponent
{
public:
    // The cross's glyph in the icon font (U+E905) and its height against the
    // cross's width.
    static constexpr const char* kCrossGlyph = "\xEE\xA4\x85";
    static constexpr float kCrossFontHeight = 1.2f;

    using SimpleFilledComponent::SimpleFilledComponent;

    static ActiveFiltersComponent* Create(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    bool IsSelected(const std::string& name) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void OnItemUpdated(EditableButton* item, const std::string& name, bool selected, bool matching) override;

private:
    bool IsLastElement(const DeclarativeUI::SmartComponent* component) const;
    void RemoveChip(const EditableButton& clicked);
};
} // namespace JuceKelvoraLib
