/*
 * Checks the path, scans the bundle for its classes, chooses one and creates it, filling error at
 * the step that fails. The binary is opened directly only after a scan that finds nothing, to give
 * the reason. The description is written once a class is chosen, so it is set even when creating
 * the instance fails.
 */
#include "PluginLoader.h"

#include <dlfcn.h>

namespace DemoHost
{
namespace
{
// Why the bundle's binary does not load, in the system loader's words (JUCE does not say);
// empty when it loads.
juce::String BinaryLoadError(const juce::File& bundle)
{
    // For a bundle Synth.vst3 this is Contents/x86_64-linux/Synth.so.
    const juce::File binary =
        bundle.getChildFile("Contents/x86_64-linux").getChildFile(bundle.getFileNameWithoutExtension() + ".so");
    if (!binary.existsAsFile())
        return "there is no " + binary.getFullPathName();
    // RTLD_NOW resolves the functions at once, so a missing symbol fails here and not at a later
    // call.
    void* handle = dlopen(binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        return juce::String::fromUTF8(dlerror());
    dlclose(handle);
    return {};
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> LoadVst3Plugin(const juce::File& bundle, double sampleRate,
                                                          int blockSize, juce::PluginDescription& description,
                                                          juce::String& error)
{
    if (!bundle.isDirectory())
    {
        error = "no plug-in bundle at " + bundle.getFullPathName();
        return nullptr;
    }
    juce::VST3PluginFormat format;
    if (!format.fileMightContainThisPluginType(bundle.getFullPathName()))
    {
        error = bundle.getFullPathName() + " is not a VST3 bundle (its name must end in .vst3)";
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        const juce::String loadError = BinaryLoadError(bundle);
        error = "the bundle " + bundle.getFullPathName() + " offers no plug-in: " +
                (loadError.isNotEmpty() ? "its binary does not load (" + loadError + ")"
                                        : juce::String("its factory lists no audio class, or its entry failed"));
        return nullptr;
    }
    // The first class is the fallback; the loop replaces it with the first instrument, so an
    // effect listed earlier does not win.
    const juce::PluginDescription* chosen = types.getFirst();
    for (const juce::PluginDescription* type : types)
    {
        if (type->isInstrument)
        {
            chosen = type;
            break;
        }
    }
    // Copied because types owns the descriptions and deletes them on return.
    description = *chosen;

    juce::String reason;
    std::unique_ptr<juce::AudioPluginInstance> instance =
        format.createInstanceFromDescription(description, sampleRate, blockSize, reason);
    if (instance == nullptr)
        error = "the plug-in \"" + description.name + "\" did not load: " +
                (reason.isNotEmpty() ? reason : juce::String("no reason given"));
    return instance;
}
} // namespace DemoHost
