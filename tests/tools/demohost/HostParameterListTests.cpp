// What a host lists of the built bundle in JUCE's VST3 host: the parameters it may write and the
// one it watches ("Meter"). The reserved parameters only the plug-in itself drives (hardware
// browsing through MIDI learn, the MIDI controller helpers) are hidden, and those it never
// takes from a host are read-only too. JUCE's host lists hidden parameters as well, so the flags
// are read through the edit controller.

#include "HostedPluginAccess.h"
#include "HostedPluginTest.h"
#include "MessagePump.h"
#include "tests/wrapperlib/VST3/StateStreamFakes.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;
using Vst::ParameterInfo;

std::string Narrow(const Vst::TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// Every parameter's flags by the title a host shows.
std::map<std::string, int32> FlagsByTitle(Vst::IEditController& controller)
{
    std::map<std::string, int32> flags;
    for (int32 index = 0; index < controller.getParameterCount(); ++index)
    {
        ParameterInfo info{};
        EXPECT_EQ(controller.getParameterInfo(index, info), kResultOk);
        flags[Narrow(info.title)] = info.flags;
    }
    return flags;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The recording as this bundle writes it back: with the editor's size, which the recording
// predates, at its default (the last size) in its place by name, one more value counted.
std::string WithDefaultGuiSize(std::string recorded)
{
    const size_t next = recorded.find(" 11 Input Level ");
    const size_t counted = recorded.find(" 0 0 0 6 Attack ");
    if (next == std::string::npos || counted == std::string::npos || counted > next)
        return {};
    recorded.insert(next, " 8 GUI Size 1");
    const size_t start = recorded.rfind(' ', counted - 1) + 1;
    const int count = std::stoi(recorded.substr(start, counted - start));
    recorded.replace(start, counted - start, std::to_string(count + 1));
    return recorded;
}

class HostParameterListTest : public DemoHost::HostedPluginTest
{
};

TEST_F(HostParameterListTest, TheHostSeesTheWritableParametersAndTheMeterOnly)
{
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    Vst::IEditController* controller = DemoHost::EditControllerOf(*plugin);
    ASSERT_NE(controller, nullptr);
    const std::map<std::string, int32> flags = FlagsByTitle(*controller);

    std::vector<std::string> visible;
    for (const auto& [title, bits] : flags)
    {
        if ((bits & ParameterInfo::kIsHidden) != 0)
            continue;
        visible.push_back(title);
        if (title != "Meter" && title != "GUI Size")
            EXPECT_EQ(bits & ParameterInfo::kIsReadOnly, 0) << title << " is shown read-only";
    }
    // The editor's size is the plug-in's own: no host automates it.
    ASSERT_EQ(flags.count("GUI Size"), 1u);
    EXPECT_EQ(flags.at("GUI Size") & (ParameterInfo::kIsReadOnly | ParameterInfo::kCanAutomate),
              ParameterInfo::kIsReadOnly);
    EXPECT_THAT(visible,
                ::testing::IsSupersetOf({"Cutoff", "Brightness", "Input Level", "Meter", "VST_ProgramChange_0"}));
    ASSERT_EQ(flags.count("Meter"), 1u);
    EXPECT_EQ(flags.at("Meter") & (ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden), ParameterInfo::kIsReadOnly);

    const char* const reserved[] = {"Select Preset Timeout", "Navigate through presets", "Select Preset",
                                    "Navigate through filters", "Add/Remove selected filter", "Select Multi Filter",
                                    "Clear Filters", "Active Filter Preset", "Active Filter Category",
                                    "SendValuesToMIDIController", "Previous Preset", "Next Preset",
                                    "Select TastroTwo Filter", "Oct Minus", "Oct Plus"};
    for (const char* title : reserved)
    {
        ASSERT_EQ(flags.count(title), 1u) << title;
        EXPECT_EQ(flags.at(title), ParameterInfo::kIsHidden | ParameterInfo::kIsReadOnly) << title;
        EXPECT_NE(DemoHost::Named(*plugin, title), nullptr) << title << ": JUCE lists hidden parameters too";
    }
    // The MIDI controller helpers keep the flag they had: hidden, nothing else.
    for (const char* title : {"MIDI CC helper 64 [1]", "MPE_PitchBend_0", "MPE_GlobalBrightness"})
    {
        ASSERT_EQ(flags.count(title), 1u) << title;
        EXPECT_EQ(flags.at(title), ParameterInfo::kIsHidden) << title;
    }
}

// The recording is a state this bundle wrote for set values ("Cutoff", "Waveform", "Resonance",
// the first macro, "Input Level") before its reserved parameters were hidden and before it kept
// the editor's size: restored, the same values are written back as the same bytes, the size's
// default added.
TEST_F(HostParameterListTest, ARecordedStateIsWrittenBackByteForByte)
{
    const std::string recorded = ReadFile(std::string(VEXO_DEMOHOST_TEST_DATA) + "/recorded-state.bin");
    ASSERT_FALSE(recorded.empty());
    juce::AudioPluginInstance* plugin = Load();
    ASSERT_NE(plugin, nullptr);
    DemoHost::ComponentOf visitor;
    plugin->getExtensions(visitor);
    ASSERT_NE(visitor.mComponent, nullptr);
    Vst::IEditController* controller = DemoHost::EditControllerOf(*plugin);
    ASSERT_NE(controller, nullptr);

    StateFakes::MemoryStream forComponent(recorded);
    ASSERT_EQ(visitor.mComponent->setState(&forComponent), kResultOk);
    StateFakes::MemoryStream forController(recorded);
    ASSERT_EQ(controller->setComponentState(&forController), kResultOk);
    DemoHost::DeliverPendingMessages();
    juce::AudioProcessorParameter* input = DemoHost::Named(*plugin, "Input Level");
    ASSERT_NE(input, nullptr);
    EXPECT_NEAR(controller->getParamNormalized(DemoHost::IdOf(*input)), 0.3, 1e-6);

    StateFakes::MemoryStream written;
    ASSERT_EQ(visitor.mComponent->getState(&written), kResultOk);
    const std::string expected = WithDefaultGuiSize(recorded);
    ASSERT_FALSE(expected.empty()) << "the recording's values are not where they were";
    EXPECT_EQ(written.Bytes().size(), expected.size());
    EXPECT_TRUE(written.Bytes() == expected) << "the state's bytes differ from the recording";
}
} // namespace
