#pragma once

// A listener of the undo history that also tells the user when an undo or redo could not
// complete: the history put the step back as it was and hands over the text to show. The
// history asks each of its listeners for this interface.

#include <string>

namespace JuceKelvoraLib
{
class IUndoFailureListener
{
public:
    virtual void OnUndoStepFailed(const std::string& message) = 0;

protected:
    ~IUndoFailureListener() = default;
};
} // namespace JuceKelvoraLib
