#pragma once

// A smart panel of preset types: each type's item holds a small panel of that type's
// subtypes, bound to the browser's subtypes category.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"

namespace JuceKelvoraLib
{
class SmartFilledTypes : public SmartFilledComponent
{
public:
    SmartFilledTypes(const std::string& name, const SFilledComponentData& data);
    ~SmartFilledTypes() override;

    static SmartFilledTypes* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    const SFilledComponentData& GetSubtypesData() const { return mSubtypesData; }
    std::string SubtypePanelName(const std::string& type) const;
    std::string TitleName(const std::string& type) const;

    void OnItemUpdated(EditableButton* item, const std::string& name, bool selected, bool matching) override;
    void LayoutElement(size_t index) override;

private:
    SmartFilledComponent* CreateSubtypePanel(EditableButton& item, const std::string& type,
                                             DeclarativeUI::SmartComponent& title);
    static juce::Font SubtypeFont(const EditableButton& item);
    void PlaceSubtypePanel(DeclarativeUI::SmartComponent& panel, const EditableButton& item, int itemWidth,
                           const DeclarativeUI::SmartComponent& title) const;

    // The record every subtype panel is built from.
    SFilledComponentData mSubtypesData;
};
} // namespace JuceKelvoraLib
