// What the product's MIDI devices cost a host process: with the shipped controllers description
// and "None" chosen, neither the device registry nor the USB watcher starts (no port of the
// system is opened), a preset load and a note add nothing, and the instance's end leaves
// nothing behind.

#include "VexoPluginTestSupport.h"

#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include "Waits.h"

#include <gtest/gtest.h>

#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
class VexoMidiDevicesCostTest : public VexoTest::VexoPluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "controllers",
                              std::filesystem::path(resources) / "controllers", std::filesystem::copy_options::recursive);
    }
};
} // namespace

TEST_F(VexoMidiDevicesCostTest, WithNoneNothingStartsAndAPresetLoadAndANoteAddNothing)
{
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_EQ(mController->GetHardware().GetOutputMidiManager().GetCurrentController(), "None");
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
    EXPECT_EQ(UsbMidiDeviceManager::GetInstance(), nullptr);

    JuceKelvoraLib::PresetData preset;
    preset.mId.mName = "Plain";
    preset.mId.mPack = "User Pack";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mInstrumentVersion = "1.1.1";
    preset.mValues = {{"Cutoff", 0.4f}};
    ASSERT_TRUE(Presets().Load(preset, 0));
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
    EXPECT_GT(PlayBlock(true), 0.0f);
    ASSERT_TRUE(TestWaits::PumpQueued());
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());

    mController->setProcessing(false);
    mController->setActive(false);
    mController->terminate();
    mController->release();
    mController = nullptr;
    // The last instance's end: nothing waits for the message loop.
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
    EXPECT_EQ(UsbMidiDeviceManager::GetInstance(), nullptr);
}
#endif
