#pragma once

// A layout that moves its items only on its slot "animate": an item with positions toggles
// between its initial and final places (fractions of the layout component's size), any other
// item slides to its packed place. The slides are the animated layout's.

#include "jucekelvoralib/src/actions/layout/Layout.h"
#include "jucekelvoralib/src/actions/layout/LayoutMoves.h"

#include <juce_events/juce_events.h>

#include <map>
#include <string>

namespace JuceKelvoraLib
{
class ComponentAnimator : public Layout, public juce::Timer
{
public:
    struct ItemAttribute
    {
        float initialPosX = 0.0f;
        float initialPosY = 0.0f;
        float finalPosX = 0.0f;
        float finalPosY = 0.0f;
    };
    using AttributeMap = std::map<std::string, ItemAttribute>;

    static ComponentAnimator* Create(const XmlTools::Node* element, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    ComponentAnimator(const std::string& name, const LayoutAttribute& attribute);
    ~ComponentAnimator() override;

    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void UpdateLayout(bool) override {}
    void ResizeLayout(DeclarativeUI::SmartComponent*) override {}
    void SetLayoutSize(int width, int height) override;
    int32_t GetLayoutHeight() override;
    int32_t GetLayoutWidth() override;
    void timerCallback() override;

    void AnimateLayout();
    void AnimateItem(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height);

    LayoutMoves& Moves() { return mMoves; }
    const AttributeMap& GetItemAttributes() const { return mItemAttributes; }

private:
    LayoutMoves mMoves{*this};
    AttributeMap mItemAttributes;
};
} // namespace JuceKelvoraLib
