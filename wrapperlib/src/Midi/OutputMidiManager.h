#pragma once

#include <string>

namespace WrapperLib
{
class BaseController;

// Keeps the maker's hardware controllers in step with the parameters, over their MIDI
// output. Owned by the plug-in controller; no controller description is loaded and no
// output is open until initialisation sets it up.
class OutputMidiManager
{
public:
    explicit OutputMidiManager(BaseController* owner) : mOwner(owner) {}
    virtual ~OutputMidiManager() = default;
    OutputMidiManager(const OutputMidiManager&) = delete;
    OutputMidiManager& operator=(const OutputMidiManager&) = delete;

    BaseController* GetOwner() const { return mOwner; }
    // The controller made current when the description is loaded; empty before.
    const std::string& GetDefaultControllerName() const { return mDefaultControllerName; }

private:
    BaseController* mOwner;
    std::string mDefaultControllerName;
};
} // namespace WrapperLib
