#pragma once

// The logger with every UI category on and a recording sink, HOME and the resource service
// in a temporary folder, and JUCE's GUI runtime for the graphics tests.

#include "CoreTestSupport.h"
#include "DisplayLock.h"

#include "basictools/Resources.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace UiTest
{
using HostFakes::DisplayLock;

struct SLogLine
{
    std::string mCategory;
    std::string mLevel;
    std::string mText;
};

inline std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Splits "[LOG] time | thread | category | level | text\n".
inline std::vector<SLogLine> ParseLines(const std::vector<std::string>& lines)
{
    std::vector<SLogLine> parsed;
    for (const std::string& line : lines)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (int i = 0; i < 4; ++i)
        {
            const size_t bar = line.find(" | ", start);
            if (bar == std::string::npos)
                break;
            fields.push_back(line.substr(start, bar - start));
            start = bar + 3;
        }
        if (fields.size() != 4)
            continue;
        std::string text = line.substr(start);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        parsed.push_back({Trim(fields[2]), Trim(fields[3]), text});
    }
    return parsed;
}

class UiLogTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        Configure("LogInRelease 1\ngui debug\ninternal debug\ndescription debug\n");
        CSingleton<Kelvora::Resources>::DeleteInstance();
        mResources = mDir.Path() + "/resources/";
        std::filesystem::create_directories(mResources);
        Kelvora::Resources::Instance()->AddNewResourcesPath(mResources);
    }

    void TearDown() override
    {
        CSingleton<Kelvora::Resources>::DeleteInstance();
        CoreTest::LogTest::TearDown();
    }

    std::vector<SLogLine> Logged() const { return ParseLines(SinkLines()); }

    // How many lines of that category and level carry exactly this text.
    int CountLogged(const std::string& category, const std::string& level, const std::string& text) const
    {
        int count = 0;
        for (const SLogLine& line : Logged())
            if (line.mCategory == category && line.mLevel == level && line.mText == text)
                ++count;
        return count;
    }

    std::string ResourceFile(const std::string& relative) const { return mResources + relative; }

    // Writes a file under the resource folder, creating its folders.
    void WriteResource(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path(ResourceFile(relative));
        std::filesystem::create_directories(path.parent_path());
        CoreTest::WriteFile(path.string(), bytes);
    }

    std::string mResources;
};

// Switches the process to a locale whose decimal point is a comma, as some hosts do, and back
// at the end of the scope. Active() is false when no such locale can be had.
class ScopedCommaLocale
{
public:
    explicit ScopedCommaLocale(const std::string& scratchFolder) : mPrevious(std::setlocale(LC_ALL, nullptr))
    {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (std::setlocale(LC_ALL, name) != nullptr)
                return;
        // Build one into the scratch folder; LOCPATH only now, as the C library remembers
        // the places it failed to find.
        mLocales.emplace("LOCPATH", scratchFolder + "/locales");
        std::filesystem::create_directories(scratchFolder + "/locales");
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + scratchFolder + "/locales/de_DE.UTF-8' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0)
            std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~ScopedCommaLocale() { std::setlocale(LC_ALL, mPrevious.c_str()); }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    bool Active() const { return std::string(std::localeconv()->decimal_point) == ","; }

private:
    std::string mPrevious;
    std::optional<CoreTest::ScopedEnv> mLocales;
};

// The same with JUCE's GUI runtime (message manager, image cache, fonts).
class JuceUiTest : public UiLogTest
{
protected:
    JuceUiTest()
    {
        // JUCE unloads the X library when the GUI ends; the leak checker of the sanitizer
        // builds then reports the display's caches, which it can no longer see, as leaks.
        // Keeping the library mapped for the whole process leaves them reachable.
        static void* const keepX11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NODELETE);
        (void)keepX11;
    }

    // Writes an opaque PNG of one colour under the resource folder.
    void WritePng(const std::string& relative, int width, int height, juce::Colour colour) const
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), colour);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
};
} // namespace UiTest
