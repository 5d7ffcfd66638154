#pragma once

// What a highlight container asks of a slider that carries a highlighted region: the region's
// parameter, a region created at the current value and the region removed. Found by
// dynamic_cast on the slider.

#include <cstdint>

namespace JuceKelvoraLib
{
class Highlightable
{
public:
    virtual ~Highlightable() = default;

    // The id of the region's data parameter; -1 when the slider has none bound.
    virtual uint32_t GetHighlightParamId() = 0;
    // A region at the current value, unless one exists.
    virtual void InitHighlight() = 0;
    // No region any more; nothing written when there is none.
    virtual void RemoveHighlight() = 0;
};
} // namespace JuceKelvoraLib
