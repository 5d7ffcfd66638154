#pragma once

// A top-level panel drawn as a small window inside the editor: a title bar with its text, an
// optional separator under it and a close button at its right end.

#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <memory>
#include <string>

namespace JuceKelvoraLib
{
class Button;

class KWindow : public KTopLevelComponent
{
public:
    struct KWindowAttributes
    {
        KWindowAttributes();
        std::string title;
        int titleHeight = 26;
        bool showCloseButton = true;
        juce::Colour titleBackgroundColour;
        juce::Colour titleTextColour;
        juce::Colour closeButtonHoverColour{DeclarativeUI::kUnsetColour};
        juce::Colour titleSeparatorColour;
        float titleTextX = -1;
        int closeButtonSize = 0;
    };

    KWindow(const std::string& name, const KWindowAttributes& attributes);
    ~KWindow() override;

    static void ReadAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared,
                               KWindowAttributes& attributes);
    static KWindow* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    bool RegisterSlotImpl(const std::string& name) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* sender, const juce::MouseEvent& event) override;

    Button* GetCloseButton() const { return mCloseButton; }
    // The title bar's height in pixels at the current size.
    int GetTitleBarHeight() const;

private:
    // The ratio is taken at the first non-zero height: before, the bar keeps its pixels.
    void FixTitleHeightRatio();

    std::string mTitle;
    int mTitleHeight;
    float mTitleHeightRatio = 0;
    bool mShowCloseButton;
    // Owned here until the children are loaded, then as a relatively placed child (placed
    // earlier, it would follow the window's first sizes from 0).
    std::unique_ptr<Button> mOwnedCloseButton;
    Button* mCloseButton = nullptr;
    float mTitleTextX;
    juce::Colour mTitleBackgroundColour;
    juce::Colour mTitleTextColour;
    juce::Colour mTitleSeparatorColour;
};
} // namespace JuceKelvoraLib
