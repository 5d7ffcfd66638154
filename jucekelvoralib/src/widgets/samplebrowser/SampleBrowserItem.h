#pragma once

// One row of a sample browser list: a bank folder or a sample file shown by name, with a
// logo for locked factory banks and a remove button that appears while the pointer is over
// the row (the row and its children form one hover group).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/MouseEnterGroup.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class Button;

class SampleBrowserItem : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::MouseEnterGroup
{
public:
    // The glyphs of the library's icon face: a cross and a diamond.
    static constexpr const char* kRemoveGlyph = "\xEE\xA4\x85"; // U+E905
    static constexpr const char* kLogoGlyph = "\xEE\xA4\x80";   // U+E900
    static constexpr const char* kIconFont = "Kelvora.ttf";
    // The idle remove button: faint in the normal look, stronger while a row is recoloured.
    static constexpr uint8_t kIdleAlpha = 0x19;
    static constexpr uint8_t kRecolouredIdleAlpha = 0xB3;

    // The look every row of a list shares, taken from the list's own drawable.
    struct SStyle
    {
        juce::Font font;
        juce::Colour textColour{0xFFFFFFFFu};
        juce::Colour selectedTextColour{0xFFFFFFFFu};
        int32_t justification = juce::Justification::left;
        int32_t indent = 0;
        juce::Colour hoverColour{DeclarativeUI::kUnsetColour};
        float borderThickness = 0;
        juce::Colour borderColour{DeclarativeUI::kUnsetColour};
        juce::Colour selectedBorderColour{DeclarativeUI::kUnsetColour};
        float cornerSize = 0;
        bool showExtension = true;
    };

    // Whom a row asks to be removed.
    class Container
    {
    public:
        virtual void onItemRemoved(SampleBrowserItem* item) = 0;

    protected:
        ~Container() = default;
    };

    // `removable` false: no remove button whatever the mode (an entry that cannot go).
    SampleBrowserItem(const std::string& name, bool locked, bool showLogo, const SStyle& style, bool isEmptyEntry,
                      bool removable = true);
    ~SampleBrowserItem() override;

    void LayoutChildren() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnMouseEnteredGroup(const juce::MouseEvent& event) override;
    void OnMouseLeftGroup(const juce::MouseEvent& event) override;

    void ApplyStyle(const SStyle& style);
    // Text, logo and button in the text colour (the button idle at kRecolouredIdleAlpha), the
    // border in the other; repaints when asked.
    void PaintInColours(juce::Colour text, juce::Colour border, bool repaintRow);

    // The shown text of a name: its file name, or its stem when extensions are hidden.
    static std::string ShownText(const std::string& name, bool showExtension);

    bool IsLocked() const { return mLocked; }
    bool IsEmptyEntry() const { return mIsEmptyEntry; }
    Button* GetRemoveButton() const { return mRemoveButton.get(); }
    DeclarativeUI::SmartComponent* GetLogo() const { return mLogo.get(); }
    Container* GetContainer() const { return mContainer; }
    void SetContainer(Container* container) { mContainer = container; }

private:
    bool mLocked;
    bool mIsEmptyEntry;
    std::unique_ptr<Button> mRemoveButton;
    std::unique_ptr<DeclarativeUI::SmartComponent> mLogo;
    Container* mContainer = nullptr;
};
} // namespace JuceKelvoraLib
