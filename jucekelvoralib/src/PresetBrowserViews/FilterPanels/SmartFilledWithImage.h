#pragma once

// A smart panel whose items show their value's image in a square above the name.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledComponent.h"

namespace JuceKelvoraLib
{
class SmartFilledWithImage : public SmartFilledComponent
{
public:
    static constexpr int kMaxImageAttribute = 4096;

    struct SImageAttributes
    {
        int32_t mHorizontalPadding = 15;
        int32_t mTopPadding = 15;
        int32_t mCorner = 0;
    };

    SmartFilledWithImage(const std::string& name, const SFilledComponentData& data, const SImageAttributes& image);

    // "image-horizontal-padding", "image-top-padding" and "image-corner", each within
    // 0..kMaxImageAttribute; a value outside throws for the builder.
    static SImageAttributes ReadImageAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared);
    static SmartFilledWithImage* Create(const XmlTools::Node* node, const std::string& name,
                                        DeclarativeUI::SShared& shared);

    std::string ImageName(const std::string& value) const;

    void OnItemUpdated(EditableButton* item, const std::string& name, bool selected, bool matching) override;
    void LayoutElement(size_t index) override;

protected:
    juce::Rectangle<int> ImageBoundsOf(const EditableButton& item) const;

    int32_t mImageHorizontalPadding;
    int32_t mImageTopPadding;
    int32_t mImageCorner;
};
} // namespace JuceKelvoraLib
