// The component-state road: under the one host that gives the component's state apart
// (setComponentState before setState), the component's bytes read first, then the
// controller's state, into which the component's values are merged. The input is the
// component's state, the part separator, then the controller's. A state that is taken must
// come back from getState in a form the next setState takes again.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/VST3/HostState/ControllerHostState.h"

#include "jucekelvoralib/src/Preset/Records/PresetData.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
// The controller's side as that host's controller answers it, with a known current preset.
class ComponentStateHost : public WrapperLib::IHostStateHooks
{
public:
    JuceKelvoraLib::PresetData CaptureCurrentPreset() override
    {
        JuceKelvoraLib::PresetData preset;
        preset.mId.mName = "Known";
        preset.mValues = {{"Volume", 0.25f}, {"Cutoff", 0.75f}};
        return preset;
    }
    void PrepareStateCapture() override {}
    void StateWritten(const JuceKelvoraLib::PresetData&) override {}
    const std::string& StateDebugFolder() const override { return mNoFolder; }
    bool DeliversStatesTwice() const override { return false; }
    bool GivesComponentStateApart() const override { return true; }
    void StateReceived() override {}

private:
    const std::string mNoFolder;
};

// A host's stream over the bytes, as a host hands its project's bytes over.
std::unique_ptr<Steinberg::MemoryStream> StreamOf(std::string& bytes)
{
    return std::make_unique<Steinberg::MemoryStream>(bytes.data(), static_cast<Steinberg::TSize>(bytes.size()));
}
} // namespace

int ComponentState(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    std::vector<std::string> parts = SplitParts(data, size, 2);
    parts.resize(2);
    ComponentStateHost host;
    WrapperLib::ControllerHostState state(host);
    JuceKelvoraLib::PresetData component;
    {
        // What the merge must bring: the component's values as its own reader reads them.
        auto stream = StreamOf(parts[0]);
        WrapperLib::ControllerHostState alone(host);
        if (alone.Read(stream.get(), component) != WrapperLib::ControllerHostState::kReadOk)
            component = JuceKelvoraLib::PresetData();
    }
    auto componentStream = StreamOf(parts[0]);
    state.ReceiveComponentState(componentStream.get());
    auto controllerStream = StreamOf(parts[1]);
    if (state.Receive(controllerStream.get()) != Steinberg::kResultOk || !state.IsPending())
        return 0;
    for (const auto& [name, value] : component.mValues)
    {
        const auto found = state.GetPendingState().mValues.find(name);
        if (found == state.GetPendingState().mValues.end() || !(found->second == value || value != value))
            std::abort();
    }
    Steinberg::MemoryStream written;
    if (state.Write(&written) != Steinberg::kResultOk)
        std::abort();
    written.seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ComponentStateHost next;
    WrapperLib::ControllerHostState again(next);
    JuceKelvoraLib::PresetData read;
    if (again.Read(&written, read) != WrapperLib::ControllerHostState::kReadOk)
        std::abort();
    return 0;
}
} // namespace VexoFuzz
