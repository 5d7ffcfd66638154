// The hardware side built alone, on small hooks: what a connected device selects, what an
// attached stand-alone host hears, which VST2 hosts count as key-light hosts and what their
// refresh tick announces, and the browsing controls' refusal without a preset browser.

#include "wrapperlib/src/VST3/Parts/ControllerHardware.h"
#include "ControllersDescriptionFiles.h"

#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/ParamDescriptor.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace WrapperLib;
using Tables = ParametersModifierData;

constexpr uint32_t kMidiControllerEntry = 7;
constexpr uint32_t kMidiControllerId = 0x80000007u;
constexpr int32_t kBrowsePresetId = 40;

class FakeHardwareHooks : public IHardwareHooks
{
public:
    FakeHardwareHooks()
    {
        ParamDescriptor& controllers = mDescriptors[kMidiControllerId];
        controllers.mName = "MIDI Controller";
        mControllerItems.mTexts = {"None", "Tastro Two", "Keystep"};
        controllers.mHasItems = true;
        controllers.mItemList = &mControllerItems;
    }

    ParamInterface* LookUpParam(uint32_t /*paramId*/) const override { return nullptr; }
    float GetParamValue(uint32_t /*paramId*/) override { return 0.0f; }
    int32_t SetParamValue(int32_t source, uint32_t paramId, const ParamValue& value) override
    {
        mWrites.push_back({source, paramId, value.GetFloat()});
        return 0;
    }
    const ParamDescriptor& GetParamDescriptor(uint32_t paramId) const override
    {
        const auto found = mDescriptors.find(paramId);
        return found == mDescriptors.end() ? mNone : found->second;
    }
    JucedUIBuilder* GetUIBuilder(uint32_t /*slot*/) const override { return nullptr; }
    // The hardware alone: a console started here has no controller behind it.
    IConsoleHost* GetConsoleHost() override { return nullptr; }
    void NotifySlotParameters(uint32_t slot, int32_t reason) override
    {
        mAnnounced.emplace_back(slot, reason);
        if (mAnnounceFails)
            throw std::runtime_error("announcement failed");
    }
    int32_t ReservedId(const char* name) const override
    {
        return std::string(name) == "Browse Preset" ? kBrowsePresetId : -1;
    }
    float ReadModifierValue(uint32_t /*paramId*/) override { return -1.0f; }
    void CountHardwareEvent(const std::string& name) override { mEvents.push_back(name); }
    void ShowHardwareDisplayText(const std::string& text) override { mShown.push_back(text); }

    struct SWrite
    {
        int32_t mSource;
        uint32_t mId;
        float mValue;
    };
    ItemList mControllerItems;
    std::map<uint32_t, ParamDescriptor> mDescriptors;
    ParamDescriptor mNone;
    std::vector<SWrite> mWrites;
    std::vector<std::pair<uint32_t, int32_t>> mAnnounced;
    std::vector<std::string> mEvents;
    std::vector<std::string> mShown;
    bool mAnnounceFails = false;
};

class RecordingHost : public IStandaloneHost
{
public:
    void OnPlugInNotification(int32_t kind, const char* text) override
    {
        mNotices.push_back(std::to_string(kind) + " " + (text != nullptr ? text : "(null)"));
    }
    std::vector<std::string> mNotices;
};

class KeyLights : public Vst2::IKeyLightNotifier
{
public:
    KeyLights(bool editor, bool callbacks) : mEditor(editor), mCallbacks(callbacks) {}
    void SetKeyColour(uint32_t /*key*/, uint8_t /*colour*/) override {}
    void SetKeyPressed(uint32_t /*key*/, bool /*pressed*/) override {}
    bool EffectHasEditor() const override { return mEditor; }
    bool HostHasVendorCallbacks() const override { return mCallbacks; }

private:
    bool mEditor;
    bool mCallbacks;
};

class HardwareAloneTest : public ::testing::Test
{
protected:
    HardwareAloneTest()
    {
        for (auto& slot : mControllerInternal)
            slot.fill(-1);
        mControllerInternal[0][kMidiControllerEntry] = static_cast<int32_t>(kMidiControllerId);
        ControllersTest::Load(mHardware.GetOutputMidiManager(), mDir,
                              "<controller name=\"Tastro Two\" midiname=\"Tastro Two MIDI\" midiname=\"Tastro Two DIN\"/>"
                              "<controller name=\"Keystep\" midiname=\"Keystep 37\"/>");
    }
    ~HardwareAloneTest() override { mHardware.DetachHost(); }

    CoreTest::TempDir mDir;
    FakeHardwareHooks mHooks;
    std::unique_ptr<JuceKelvoraLib::IPresetManager> mPresets;
    Tables::SlotIdTable<Tables::kControllerInternalCount> mControllerInternal{};
    ControllerHardware mHardware{mHooks, mPresets, mControllerInternal};
};

TEST_F(HardwareAloneTest, AConnectedDeviceSelectsItsControllersItemAsTheHostsOwnChoice)
{
    const struct
    {
        const char* mDevice;
        bool mWritten;
        float mValue;
    } cases[] = {
        {"Keystep 37", true, 1.0f},
        {"Tastro Two DIN", true, 0.5f},
        {"Unknown Pad", false, 0.0f},
        {"", false, 0.0f},
        {nullptr, false, 0.0f},
    };
    for (const auto& entry : cases)
    {
        mHooks.mWrites.clear();
        mHardware.OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, entry.mDevice);
        ASSERT_EQ(mHooks.mWrites.size(), entry.mWritten ? 1u : 0u) << (entry.mDevice ? entry.mDevice : "(null)");
        if (entry.mWritten)
        {
            EXPECT_EQ(mHooks.mWrites[0].mSource, kSourceHost);
            EXPECT_EQ(mHooks.mWrites[0].mId, kMidiControllerId);
            EXPECT_FLOAT_EQ(mHooks.mWrites[0].mValue, entry.mValue) << entry.mDevice;
        }
    }
}

TEST_F(HardwareAloneTest, WithoutTheReservedParameterAConnectedDeviceOnlyBecomesCurrent)
{
    mControllerInternal[0][kMidiControllerEntry] = -1;
    mHardware.OnStandaloneHostEvent(IStandaloneHostListener::kDeviceConnected, "Keystep 37");
    EXPECT_EQ(mHardware.GetOutputMidiManager().GetCurrentController(), "Keystep");
    EXPECT_TRUE(mHooks.mWrites.empty());
}

TEST_F(HardwareAloneTest, AnAttachedHostHearsTheDeviceInUseAndNothingBeforeOneIsKnown)
{
    RecordingHost first;
    mHardware.AttachHost(&first);
    EXPECT_TRUE(first.mNotices.empty());

    mHardware.GetOutputMidiManager().SendControllerInit("Tastro Two");
    RecordingHost second;
    mHardware.AttachHost(&second);
    EXPECT_EQ(second.mNotices, std::vector<std::string>{"1 Tastro Two MIDI"});
}

TEST_F(HardwareAloneTest, OnlyAnEffectWithAnEditorInAHostWithVendorCallbacksIsAKeyLightHost)
{
    EXPECT_FALSE(mHardware.IsNksHost()) << "no notifier";
    const struct
    {
        bool mEditor;
        bool mCallbacks;
        bool mHost;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& entry : cases)
    {
        KeyLights lights(entry.mEditor, entry.mCallbacks);
        mHardware.SetKeyLightNotifier(&lights);
        EXPECT_EQ(mHardware.IsNksHost(), entry.mHost) << entry.mEditor << entry.mCallbacks;
        mHardware.SetKeyLightNotifier(nullptr);
    }
}

TEST_F(HardwareAloneTest, TheRefreshTickAnnouncesSlotZeroOnceAndKeepsAFailureInside)
{
    EXPECT_EQ(mHardware.GetNksColorUpdaterTimer(), nullptr);
    mHardware.StartNksRefresh();
    ASSERT_NE(mHardware.GetNksColorUpdaterTimer(), nullptr);
    mHooks.mAnnounceFails = true;
    EXPECT_NO_THROW(mHardware.GetNksColorUpdaterTimer()->timerCallback());
    EXPECT_EQ(mHooks.mAnnounced, (std::vector<std::pair<uint32_t, int32_t>>{{0u, kSourceProgrammatic}}));
    EXPECT_FALSE(mHardware.GetNksColorUpdaterTimer()->isTimerRunning()) << "one shot";
    mHardware.StopNksRefresh();
    EXPECT_EQ(mHardware.GetNksColorUpdaterTimer(), nullptr);
}

TEST_F(HardwareAloneTest, ABrowsingControlWithoutAPresetBrowserIsRefusedAndOtherSourcesPassThrough)
{
    const uint32_t browse = static_cast<uint32_t>(kBrowsePresetId);
    EXPECT_TRUE(mHardware.ReactToHardwareBrowsing(browse, ParamValue(0.6f), kSourceHost));
    EXPECT_TRUE(mHardware.ReactToHardwareBrowsing(browse + 1, ParamValue(0.6f), kSourceMidi))
        << "not a browsing row";
    EXPECT_THROW(mHardware.ReactToHardwareBrowsing(browse, ParamValue(0.6f), kSourceMidi),
                 std::runtime_error);
    EXPECT_TRUE(mHooks.mEvents.empty());
    EXPECT_TRUE(mHooks.mShown.empty());
}
} // namespace
