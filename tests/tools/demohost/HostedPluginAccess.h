#pragma once

// What JUCE's host holds of the plug-in beside its parameters: the component, the edit
// controller and the audio processor of the single plug-in object, and its parameters by name.

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <memory>
#include <string>

namespace DemoHost
{
struct ComponentOf : juce::ExtensionsVisitor
{
    void visitVST3Client(const VST3Client& client) override { mComponent = client.getIComponentPtr(); }
    Steinberg::Vst::IComponent* mComponent = nullptr;
};

// The plug-in's edit controller as a host without an editor calls it; the component holds it as
// long as the plug-in lives.
inline Steinberg::Vst::IEditController* EditControllerOf(juce::AudioPluginInstance& plugin)
{
    ComponentOf visitor;
    plugin.getExtensions(visitor);
    Steinberg::Vst::IEditController* controller = nullptr;
    if (visitor.mComponent == nullptr ||
        visitor.mComponent->queryInterface(Steinberg::Vst::IEditController::iid, reinterpret_cast<void**>(&controller)) !=
            Steinberg::kResultOk)
        return nullptr;
    controller->release();
    return controller;
}

// The plug-in's audio processor, held the same way.
inline Steinberg::Vst::IAudioProcessor* AudioProcessorOf(juce::AudioPluginInstance& plugin)
{
    ComponentOf visitor;
    plugin.getExtensions(visitor);
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    if (visitor.mComponent == nullptr ||
        visitor.mComponent->queryInterface(Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**>(&processor)) !=
            Steinberg::kResultOk)
        return nullptr;
    processor->release();
    return processor;
}

inline juce::AudioProcessorParameter* Named(juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (juce::AudioProcessorParameter* parameter : plugin.getParameters())
        if (parameter->getName(64) == name)
            return parameter;
    return nullptr;
}

inline Steinberg::Vst::ParamID IdOf(juce::AudioProcessorParameter& parameter)
{
    return static_cast<Steinberg::Vst::ParamID>(
        dynamic_cast<juce::HostedAudioProcessorParameter&>(parameter).getParameterID().getLargeIntValue());
}

// The component's state as the host takes it: the loaded preset's archive, its texts each
// written as " <length> <text> "; empty when the host gives none.
inline std::string ComponentStateText(juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation(state);
    const std::unique_ptr<juce::XmlElement> xml =
        juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize()));
    const juce::XmlElement* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock bytes;
    if (component == nullptr || !bytes.fromBase64Encoding(component->getAllSubText()))
        return {};
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}

// Where the state's text holds that text as one of its texts; npos when nowhere.
inline size_t FindStateText(const std::string& state, const std::string& text)
{
    return state.find(" " + std::to_string(text.size()) + " " + text + " ");
}
} // namespace DemoHost
