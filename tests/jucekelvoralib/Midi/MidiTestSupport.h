#pragma once

// MIDI learn tests: a configuration manager with the log in a sink, and a listener that
// records what it is told.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/Midi/MidiConfigManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MidiTest
{
class RecordingListener : public JuceKelvoraLib::MidiConfigManager::IListener
{
public:
    void OnMidiConfigsChanged() override { mCalls.push_back("configs"); }
    void OnParamSelectedForMidiAssignment(uint32_t id) override { mCalls.push_back("selected " + std::to_string(id)); }
    void OnMidiCCAssignmentChanged(uint32_t id, int32_t controller, int32_t channel, float min, float max) override
    {
        mCalls.push_back("cc " + std::to_string(static_cast<int32_t>(id)) + " " + std::to_string(controller) + " " +
                         std::to_string(channel) + " " + std::to_string(min) + " " + std::to_string(max));
    }
    void OnMidiAssignmentRangeChanged(int32_t controller, int32_t channel, float min, float max) override
    {
        mCalls.push_back("range " + std::to_string(controller) + " " + std::to_string(channel) + " " +
                         std::to_string(min) + " " + std::to_string(max));
    }
    std::vector<std::string> mCalls;
};

// The manager with its protected state open to the tests.
class Manager : public JuceKelvoraLib::MidiConfigManager
{
public:
    using MidiConfigManager::mConfigs;
    using MidiConfigManager::mControllerConfigs;
    using MidiConfigManager::mCurrentConfig;
};

// The message thread's answer for a key, in the record the audio side answers with.
inline WrapperLib::SMidiLearnAssignment LookUp(JuceKelvoraLib::MidiConfigManager& manager, int32_t controller,
                                               int32_t channel, bool withController = true)
{
    WrapperLib::SMidiLearnAssignment found;
    manager.GetAssignmentForCC(controller, channel, found.mParamId, found.mLow, found.mHigh, found.mRelative,
                               found.mTakeoverMode, withController);
    return found;
}

class MidiFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\ninternal debug\ndescription debug\n");
    }

    std::vector<std::string> Logged(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    // Adds a plug-in configuration with the given CC assignments {controller, channel, id}.
    void AddConfig(const std::string& name, const std::vector<std::array<int32_t, 3>>& assignments)
    {
        JuceKelvoraLib::MidiConfig config(name);
        for (const auto& a : assignments)
            config.AssignCC(a[0], a[1], static_cast<uint32_t>(a[2]));
        mManager.AddConfig(name, config, false);
    }

    int32_t AssignedId(int32_t controller, int32_t channel, bool withController = true)
    {
        return LookUp(mManager, controller, channel, withController).mParamId;
    }

    Manager mManager;
};
} // namespace MidiTest
