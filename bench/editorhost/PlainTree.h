#pragma once

// The editor's layout made by hand as a plain JUCE component tree: the same components, bounds,
// colours, texts and images as the product's layout at its last resolution, painted by JUCE's
// own components. The yardstick of the editor's first frame.

#include "LayoutConstants.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace EditorHostBench
{
// The root of the tree, sized as the layout's editor; it owns its children. resources is the
// bundle's resources folder (images/).
std::unique_ptr<juce::Component> MakePlainTree(const DemoHost::SLayoutConstants& layout, const juce::File& resources);

// The components of a tree, the root included.
int CountComponents(const juce::Component& root);
} // namespace EditorHostBench
