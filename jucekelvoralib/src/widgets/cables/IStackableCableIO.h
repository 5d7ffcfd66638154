#pragma once

// A cable end that counts the cables plugged into it and shows a ring over itself. Whoever
// plugs cables asks CanAddCable first, adds, removes, and sets the two marker flags, then
// repaints the end.

namespace JuceKelvoraLib
{
class IStackableCableIO
{
public:
    // The position of the new cable in the end's stack, or -1 when the end refuses it.
    virtual int AddCable() = 0;
    virtual void RemoveCable() = 0;
    virtual bool CanAddCable() const = 0;
    virtual int GetNbCables() const = 0;

    bool mShowMarker = false;
    bool mHighlightMarker = false;

protected:
    ~IStackableCableIO() = default;
};
} // namespace JuceKelvoraLib
