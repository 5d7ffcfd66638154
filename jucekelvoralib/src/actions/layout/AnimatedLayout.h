#pragma once

// A layout whose items glide to their new places: each takes its new size at once and slides
// there over a fixed time. The layout component grows at once and shrinks when a slide ends;
// with a tabbed group, a page being hidden stays on screen until the slides are over.

#include "jucekelvoralib/src/actions/layout/Layout.h"
#include "jucekelvoralib/src/actions/layout/LayoutMoves.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace JuceKelvoraLib
{
class AnimatedLayout : public Layout, public juce::Timer
{
public:
    using ItemMove = LayoutMoves::ItemMove;

    static AnimatedLayout* Create(const XmlTools::Node* element, const std::string& name,
                                  DeclarativeUI::SShared& shared);

    AnimatedLayout(const std::string& name, const LayoutAttribute& attribute);
    ~AnimatedLayout() override;

    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* component, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void ResizeLayout(DeclarativeUI::SmartComponent* component) override;
    void SetItemBounds(DeclarativeUI::SmartComponent* component, int x, int y, int width, int height) override;
    void SetLayoutSize(int width, int height) override;
    void timerCallback() override;

    LayoutMoves& Moves() { return mMoves; }

private:
    LayoutMoves mMoves{*this};
};

// Both animated layouts: the items' relative records from their current bounds, the x (or y)
// accumulating only the visible "toolbarfile" items.
void RecordCurrentPlacements(DeclarativeUI::SmartComponent* layoutComponent,
                             const std::vector<Layout::LayoutItem>& items, bool horizontal);
// The second pass of both: each item placed by `place` at its own size after the visible ones
// before it, logged at info; stops when `alive` turns false (the layout lost its component).
void PackAtOwnSizes(const std::vector<Layout::LayoutItem>& items, bool horizontal,
                    const std::function<void(DeclarativeUI::SmartComponent*, int, int)>& place,
                    const std::function<bool()>& alive);
// Every child must be a "smartcomponent", else the error of that prefix and the name.
void ReadMoveChildren(const XmlTools::Node* element, const char* unknownPrefix,
                      const std::function<void(const XmlTools::Node*)>& each);
} // namespace JuceKelvoraLib
