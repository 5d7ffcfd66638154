#pragma once

// Named placements of components, one chosen by the current item of a discrete parameter:
// each placement gives a component its visibility and a position kept as a fraction of its
// parent's size. Applied once the editor is loaded, on every change of the parameter and on
// every resize of the watched parent.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

class Positionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::IViewControlled
{
public:
    struct SComponentInfo
    {
        std::string mName;
        // Placed components are not listened to: one may go before the positionner.
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
        float mRelX = 0.0f;
        float mRelY = 0.0f;
        bool mVisible = true;
    };
    struct SLayoutInfo
    {
        std::string mName;
        std::vector<SComponentInfo> mComponents;
    };

    static Positionner* Create(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared);

    Positionner(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
                std::vector<SLayoutInfo> layouts, std::vector<std::string> items, DeclarativeUI::SmartComponent* parent);
    ~Positionner() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onAllGUILoaded() override;
    // Applies the layout of the parameter's current item.
    void OnParamValueChanged(uint32_t paramId) override;

    const std::vector<SLayoutInfo>& GetLayouts() const { return mLayouts; }
    const std::vector<std::string>& GetItemNames() const { return mItems; }
    DeclarativeUI::SmartComponent* GetParent() const { return mParent; }

private:
    void Apply();
    void Check();

    std::vector<SLayoutInfo> mLayouts;
    std::vector<std::string> mItems;
    DeclarativeUI::SmartComponent* mParent = nullptr;
};
} // namespace JuceKelvoraLib
