#pragma once

// The built bundle in JUCE's VST3 host, as a real host holds it: instances loaded, prepared and
// released as a host does, the plug-in's user folders inside the test's own folder.

#include "FirstStartSeed.h"
#include "MessagePump.h"
#include "PluginLoader.h"
#include "XErrorReport.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace DemoHost
{
class HostedPluginTest : public ::testing::Test
{
protected:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    void SetUp() override
    {
        mHome = std::filesystem::temp_directory_path() / ("vexo-hosted-plugin-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mHome / ".local/share");
        std::filesystem::create_directories(mHome / ".config");
        setenv("HOME", mHome.c_str(), 1);
        setenv("XDG_DATA_HOME", (mHome / ".local/share").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (mHome / ".config").c_str(), 1);
        SeedNoFirstStartTour(ProductDataFolderIn(mHome / ".local/share"));
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        // The process hosts the plug-in as the demo host does, with the same X error handler.
        InstallXErrorReport();
    }

    void TearDown() override
    {
        for (auto& plugin : mPlugins)
            plugin->releaseResources();
        DeliverPendingMessages();
        mPlugins.clear();
        DeliverPendingMessages();
        mJuce.reset();
        std::error_code ignored;
        std::filesystem::remove_all(mHome, ignored);
    }

    // A new instance, buses enabled and prepared; null (the test failed) when it cannot load.
    juce::AudioPluginInstance* Load()
    {
        juce::PluginDescription description;
        juce::String error;
        auto plugin = LoadVst3Plugin(juce::File(BundleDir()), kSampleRate, kBlockSize, description, error);
        EXPECT_NE(plugin, nullptr) << error;
        if (plugin == nullptr)
            return nullptr;
        plugin->enableAllBuses();
        plugin->prepareToPlay(kSampleRate, kBlockSize);
        DeliverPendingMessages();
        mPlugins.push_back(std::move(plugin));
        return mPlugins.back().get();
    }

    // The built bundle; with the delay seam set, the test copy that reads it.
    static const char* BundleDir()
    {
        return std::getenv("VEXO_TEST_PLAYED_VALUE_DELAY_US") != nullptr ? VEXO_SEAM_BUNDLE_DIR : VEXO_BUNDLE_DIR;
    }

    std::filesystem::path mHome;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> mPlugins;
};
} // namespace DemoHost
