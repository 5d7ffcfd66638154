#pragma once

// The objects of a layout's "sharedcomponents" section: the message manager and the tooltip
// managers (widgets/MessageManager.h, widgets/Tooltip.h) and the multi-sample memories (the
// developer colour window is widgets/ColorSelector.h).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "jucekelvoralib/src/widgets/MessageManager.h"
#include "jucekelvoralib/src/widgets/Tooltip.h"

#include "basictools/XmlTools.h"

#include <memory>

namespace JuceKelvoraLib
{
// The samples of one multi-sample instrument that the sample viewers of a layout share; the
// viewers find it by its index (the element's "index", 0 when absent).
class MultiSampleMemory
{
public:
    static std::unique_ptr<MultiSampleMemory> Create(const XmlTools::Node* element, DeclarativeUI::SShared& shared);
    int GetIndex() const { return mIndex; }

private:
    int mIndex = 0;
};
} // namespace JuceKelvoraLib
