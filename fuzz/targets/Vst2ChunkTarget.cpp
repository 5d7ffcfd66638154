// The VST2 chunk as a VST2 host hands it to the effect: two lengths, then the component's
// and the controller's states and the current program, through the VST2 layer's dispatcher
// into the controller.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include "platform/vst2/Vst2Interface.h"
#include "platform/vst2/Vst2Wrapper.h"
#include "platform/vst3/PluginFactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace VexoFuzz
{
namespace
{
// The controller without its resources: the chunk only reaches its state reader.
class ChunkController : public WrapperLib::BaseController
{
public:
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API terminate() override { return Steinberg::kResultOk; }
};

const Steinberg::TUID kClassId = {'V', 'e', 'x', 'o', 'F', 'u', 'z', 'z', 'C', 'h', 'u', 'n', 'k', '0', '0', '1'};

Steinberg::FUnknown* CreateController(void*)
{
    return static_cast<Steinberg::Vst::IAudioProcessor*>(new ChunkController());
}

intptr_t HostCallback(Vst2::Effect*, int32_t, int32_t, intptr_t, void*, float)
{
    return 0;
}

Vst2::Effect& Effect()
{
    static Vst2::Effect* effect = [] {
        Steinberg::PFactoryInfo info("Vexo", "", "", Steinberg::PFactoryInfo::kUnicode);
        auto* factory = new Steinberg::PluginFactory(info);
        Steinberg::PClassInfo2 classInfo(kClassId, Steinberg::PClassInfo::kManyInstances, kVstAudioEffectClass,
                                         "Vexo Fuzz", 0, "Instrument", "Vexo", "1.0.0", "VST 3.7");
        factory->RegisterClass(classInfo, &CreateController, nullptr);
        Steinberg::Vst::Vst2Wrapper* wrapper =
            Steinberg::Vst::Vst2Wrapper::Create(factory, kClassId, 0x56657846, &HostCallback);
        if (wrapper == nullptr)
            std::abort();
        return wrapper->GetEffect();
    }();
    return *effect;
}
} // namespace

int Vst2Chunk(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    Vst2::Effect& effect = Effect();
    // The host's buffer: the effect may not read past it.
    std::string chunk(reinterpret_cast<const char*>(data), size);
    effect.dispatcher(&effect, Vst2::kEffSetChunk, 0, static_cast<intptr_t>(chunk.size()),
                      chunk.empty() ? nullptr : chunk.data(), 0.0f);
    void* saved = nullptr;
    const intptr_t length = effect.dispatcher(&effect, Vst2::kEffGetChunk, 0, 0, &saved, 0.0f);
    if (length > 0)
    {
        // What the effect gives the host must come back.
        std::string copy(static_cast<const char*>(saved), static_cast<size_t>(length));
        if (effect.dispatcher(&effect, Vst2::kEffSetChunk, 0, length, copy.data(), 0.0f) != 1)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
