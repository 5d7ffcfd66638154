#pragma once

#include <functional>
#include <string>
#include <vector>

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

    // Until the hardware controllers exist these do nothing, so that the plug-in
    // controller's start-up and shut-down run their whole order.
    static std::vector<std::string> ParseControllerNames(const std::string& /*path*/) { return {}; }
    void LoadControllersFile(const std::string& /*path*/, const std::function<void()>& /*onChanged*/) {}
    template <class Assignments>
    void SelectControllerForPort(Assignments& /*assignments*/)
    {
    }
    void Initialize() {}
    // Empty when no controller is connected.
    std::string DetectConnectedController() { return {}; }
    void Terminate() {}
    void SendControllerInit(const std::string& /*configurationName*/) {}
    // The controller made current when the description is loaded; empty before.
    const std::string& GetDefaultControllerName() const { return mDefaultControllerName; }

private:
    BaseController* mOwner;
    std::string mDefaultControllerName;
};
} // namespace WrapperLib
