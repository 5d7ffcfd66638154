#pragma once

// Stored projects for the in-host tests of the browser's projects, written by the seed tool
// before the plug-in loads, and the text files the tests read back.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace DemoHost
{
inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One archive per name in the projects folder of the product data folder, none current.
inline ::testing::AssertionResult SeedProjects(const std::filesystem::path& dataFolder,
                                               const std::vector<std::string>& names)
{
    juce::StringArray command{VEXO_PROJECT_SEED, dataFolder.string()};
    for (const std::string& name : names)
        command.add(name);
    juce::ChildProcess seed;
    if (!seed.start(command))
        return ::testing::AssertionFailure() << "the seed did not start";
    const juce::String output = seed.readAllProcessOutput();
    if (!seed.waitForProcessToFinish(30000) || seed.getExitCode() != 0)
        return ::testing::AssertionFailure() << "the seed failed: " << output;
    return ::testing::AssertionSuccess();
}
} // namespace DemoHost
