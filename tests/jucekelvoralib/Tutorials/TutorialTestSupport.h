#pragma once

// Tutorial files written into a temporary folder and read with a small parameter lookup
// (names to ids), a few constants, and a logger that records the reader's lines.

#include "CoreTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace TutorialTest
{
using JuceKelvoraLib::TutorialAction;
using Tutorial = TutorialAction::tutorial;

constexpr uint32_t kCutoff = 3;
constexpr uint32_t kResonance = 4;
constexpr uint32_t kVolume = 7;
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The exception's message without the "(file:line)" the project's exception appends.
inline std::string MessageOf(const std::string& text)
{
    const size_t cut = text.rfind('(');
    return cut == std::string::npos || text.back() != ')' ? text : text.substr(0, cut);
}

class TutorialFilesTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        Configure("LogInRelease 1\nTutorials info\ngui info\n");
        mShared.mGetParamId = [this](const std::string&, const std::string& name, bool&) {
            const auto found = mIds.find(name);
            return found == mIds.end() ? kNone : found->second;
        };
        mShared.mStrictParamIds = true;
        mShared.mStringConstants["GREETING"] = "Hello there";
        mShared.mStringConstants["KNOB"] = "Knob_Cutoff";
        mShared.mConstants["ON"] = 1.0;
        mShared.mConstants["MARGIN"] = 5.0;
    }

    std::string Folder() const { return mDir.File("tutorials"); }

    // Writes the text under the tutorials folder; answers the full path.
    std::string Write(const std::string& relative, const std::string& text)
    {
        const std::filesystem::path path = std::filesystem::path(Folder()) / relative;
        std::filesystem::create_directories(path.parent_path());
        CoreTest::WriteFile(path.string(), text);
        return path.string();
    }

    // The listed folder read in the mode; the parameter list starts with the action's own id.
    std::vector<Tutorial> ReadFolder(TutorialAction::ReadMode mode = TutorialAction::ReadMode::kStrict)
    {
        std::vector<Tutorial> tutorials;
        mParams = {99};
        TutorialAction::GetTutosAndParams(TutorialAction::ListTutorialFiles(Folder()), tutorials, mParams, mShared,
                                          mode);
        return tutorials;
    }

    // One file "Basics.xml" holding the elements inside "rootnode".
    Tutorial ReadOne(const std::string& elements)
    {
        Write("Basics.xml", "<rootnode>" + elements + "</rootnode>");
        std::vector<Tutorial> tutorials = ReadFolder();
        if (tutorials.size() != 1)
            throw std::runtime_error(std::to_string(tutorials.size()) + " tutorials read");
        return tutorials.front();
    }

    // The message ReadOne fails with, or "no exception".
    template <class Exception = std::exception>
    std::string FailureOf(const std::string& elements)
    {
        try
        {
            ReadOne(elements);
        }
        catch (const Exception& error)
        {
            return MessageOf(error.what());
        }
        return "no exception";
    }

    // Logged lines of the category and level ("error", "notice") whose text holds the text.
    size_t LinesWith(const std::string& category, const std::string& level, const std::string& text) const
    {
        std::string head = category;
        head.resize(std::max<size_t>(head.size(), 15), ' ');
        std::string levelName = level;
        levelName.resize(std::max<size_t>(levelName.size(), 6), ' ');
        head += " | " + levelName + " | ";
        const std::vector<std::string> lines = SinkLines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            const size_t at = line.find(head);
            return at != std::string::npos && line.find(text, at + head.size()) != std::string::npos;
        }));
    }

    static constexpr const char* kPresetMessage =
        " Tutorials - A preset must be specified. Please add a node  : <loadpreset path=\"your_preset_path\" /> or "
        "use the Tuto Editor.";

    JuceKelvoraLib::DeclarativeUI::SShared mShared;
    std::map<std::string, uint32_t> mIds{{"Cutoff", kCutoff}, {"Resonance", kResonance}, {"Volume", kVolume}};
    std::vector<uint32_t> mParams;
};
} // namespace TutorialTest
