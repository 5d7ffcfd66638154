#pragma once

// The base of the panels that open over the editor: it sits in a smart-component parent and
// owns a transparent panel that it stretches over that parent, just below itself, while it is
// open. The panel catches the clicks outside (optionally closing it) and can darken the parent.

#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class KTopLevelComponent : public OpenGLRenderedSmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    enum EFlags : uint8_t
    {
        kCloseOnClick = 1,
        kCloseOnEscape = 2,
        kDarkenParent = 8,
        kCenterOnOpening = 16,
    };

    KTopLevelComponent(const std::string& name, uint8_t flags);
    ~KTopLevelComponent() override;

    static KTopLevelComponent* Create(const XmlTools::Node* node, const std::string& name,
                                      DeclarativeUI::SShared& shared);
    virtual void LoadAttributes(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    bool keyPressed(const juce::KeyPress& key) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* sender, const juce::MouseEvent& event) override;

    uint8_t GetFlags() const { return mFlags; }
    juce::Colour GetDarkeningColour() const { return mDarkeningColour; }
    OpenGLRenderedSmartComponent& GetTransparentPanel() { return mTransparentPanel; }
    DeclarativeUI::SmartComponent* GetTopLevelParent() const { return mParent; }

protected:
    void CentreInParent();

    OpenGLRenderedSmartComponent mTransparentPanel;
    DeclarativeUI::SmartComponent* mParent = nullptr;
    uint8_t mFlags;
    juce::Colour mDarkeningColour{0x7F000000u};
};
} // namespace JuceKelvoraLib
