#pragma once

// An output manager on scripted ports and a hand-moved clock, with a plug-in controller of
// three parameters: Cutoff (10), Res (11), Other (12), all linear 0..1.

#include "MidiOwnerFake.h"

#include "ControllersDescriptionFiles.h"
#include "CoreTestSupport.h"
#include "FakeMidiPorts.h"

#include "wrapperlib/src/Midi/OutputMidiManager.h"
#include "basictools/mididevices/SysExIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace MidiTest
{
constexpr uint32_t kCutoffId = 10;
constexpr uint32_t kResId = 11;
constexpr uint32_t kOtherId = 12;

// A protocol-1 "set_value" of the item and value.
inline MidiPortsTest::Bytes P1Value(uint8_t item, uint8_t value)
{
    return {0xF0, kSysExManufacturerId[0], kSysExManufacturerId[1], kSysExManufacturerId[2], 0x02, 0x02, 0x03,
            item, value, 0xF7};
}

class OutputMidiRig : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\ninternal error\n");
        for (const auto& [id, name] : std::vector<std::pair<uint32_t, std::string>>{
                 {kCutoffId, "Cutoff"}, {kResId, "Res"}, {kOtherId, "Other"}})
        {
            mOwner.AddParam(id, name);
            mOwner.AddDescriptor(id, 0.0f, 1.0f);
        }
        mManager.SetEnvironment({mPorts, mClock});
    }

    // Loads the controllers; the default one becomes current.
    void Load(const std::string& controllers, const std::string& defaultName)
    {
        ASSERT_TRUE(ControllersTest::Load(mManager, mDir, controllers, defaultName,
                                          ControllersTest::Resolver({{"Cutoff", kCutoffId}, {"Res", kResId}, {"Other", kOtherId}})));
    }

    void Change(uint32_t id, float value, int32_t source)
    {
        mManager.ParamChangedNotification(id, WrapperLib::ParamValue(value), source);
    }

    // Every waiting echo, one tick each.
    void Drain()
    {
        while (mManager.GetPacer().Tick())
        {
        }
    }

    // The sink's lines that contain the text.
    std::vector<std::string> Logged(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    const std::vector<MidiPortsTest::Bytes>& Sent(const std::string& output) { return mPorts->Sent(output); }

    std::shared_ptr<MidiPortsTest::FakeDirectory> mPorts =
        std::make_shared<MidiPortsTest::FakeDirectory>(std::vector<std::string>{"Pad A"});
    std::shared_ptr<MidiPortsTest::FakeClock> mClock = std::make_shared<MidiPortsTest::FakeClock>();
    OwnerFake mOwner;
    WrapperLib::OutputMidiManager mManager{&mOwner};
};
} // namespace MidiTest
