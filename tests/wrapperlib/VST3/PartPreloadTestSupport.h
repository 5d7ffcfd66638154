#pragma once

// The real plug-in with parts: the main description declares the processors its parts may
// use, "Test Instrument" is a part made of the product's parameters on its own processor and
// "Test Effect" a part whose description does not parse.

#include "PresetPluginTestSupport.h"
#include "TestPartResources.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "enginelib/src/KelvoraProcessor/ProcessData/ProcessDataManager.h"

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace PartPreloadTest
{
using namespace PresetPluginTest;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetDataId;

constexpr int32_t kPartInstrument = 47;   // "Test Instrument": the reference processor, copied
constexpr int32_t kBrokenInstrument = 48; // "Test Effect": a description that does not parse
constexpr int32_t kMultiHost = 60;
// Beyond the release of the default envelope.
constexpr int kSettleBlocks = 40;

class ControllerPreloadTest : public PluginFixture
{
protected:
    // The main description declares the processors its parts may use, each library in a
    // folder named after the part's instrument; each part instrument's own description names
    // its processor. "Test Effect" does not parse.
    void PrepareResources(const std::string& resources) override
    {
        TestPartResources::InstallTestPart(resources, "Test Instrument");
        // The switches that tell the processors which parts hold an instrument.
        const std::string main = resources + "/Vexo V.xml";
        CoreTest::WriteFile(main, std::regex_replace(CoreTest::ReadFile(main), std::regex("<internal>"),
                                                     "<internal><param name=\"SlotActive1\" transmittedtoprocessor=\"0\" "
                                                     "savedinpreset=\"0\" savedinstate=\"0\"/><param name=\"SlotActive2\" "
                                                     "transmittedtoprocessor=\"0\" savedinpreset=\"0\" savedinstate=\"0\"/>"));
        CoreTest::WriteFile(resources + "/Test Effect.xml", "<rootnode version=\"1.0.0\"><processor instance=");
    }

    void SetUp() override
    {
        PluginFixture::SetUp();
        Configure("LogInRelease 1\ninit notice\npreset debug\nparam error\ninternal error\n");
    }

    static PresetData Multi(const std::string& name, int32_t part1, int32_t part2)
    {
        return TestPartResources::MultiPreset(name, part1, part2);
    }

    bool Load(PresetData preset)
    {
        const bool loaded = mController->Presets().Load(preset, 0);
        TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); });
        // Only the parts reach the output: the main voice is muted, the parts' input fully open.
        mController->SendParamToProcessor(IdOf("Volume"), WrapperLib::ParamValue(0.0f));
        mController->SendParamToProcessor(IdOf("Input Level"), WrapperLib::ParamValue(1.0f));
        return loaded;
    }

    void SetPartVolume(uint32_t part, float volume)
    {
        uint32_t id = 0;
        ASSERT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(part, "Volume", id)) << part;
        mController->SendParamToProcessor(id, WrapperLib::ParamValue(volume));
    }

    // A note played and held; the loudest of the blocks that follow it.
    float HeldNotePeak()
    {
        float peak = PlayBlock(true);
        for (int block = 0; block < 8; ++block)
            peak = std::max(peak, PlayBlock(false));
        return peak;
    }

    float Settle()
    {
        float last = 0.0f;
        for (int block = 0; block < kSettleBlocks; ++block)
            last = PlayBlock(false);
        return last;
    }

    float SlotActive(uint32_t part) { return mController->GetParamValue(IdOf("SlotActive" + std::to_string(part))); }
};

// The same with the product's macros and their default mappings.
class ControllerPartMacrosTest : public ControllerPreloadTest
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        ControllerPreloadTest::PrepareResources(resources);
        std::filesystem::copy_file(std::filesystem::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml",
                                   std::filesystem::path(resources) / "mapping.pref.xml",
                                   std::filesystem::copy_options::overwrite_existing);
    }
};
} // namespace PartPreloadTest
#endif
