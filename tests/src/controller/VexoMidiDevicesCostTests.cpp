// The product registers no MIDI device: a host process that runs it makes no USB manager (no
// event thread) and no device registry (no identity request, no opened MIDI port).

#include "VexoPluginTestSupport.h"

#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/UsbMidiDeviceManager.h"

#include "Waits.h"

#include <gtest/gtest.h>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
class VexoMidiDevicesCostTest : public VexoTest::VexoPluginFixture
{
};
} // namespace

TEST_F(VexoMidiDevicesCostTest, APresetLoadAndANoteStartNoDeviceWatch)
{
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

    EXPECT_EQ(UsbMidiDeviceManager::GetInstance(), nullptr);
    EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
    EXPECT_EQ(CRefCountedSingleton<MidiDevices>::RefCount(), 0);
}
#endif
