#pragma once

// What the rule tests share: a preset of a chosen instrument built in memory, the two
// containers, the findings' texts in filing order, the logger's lines and a decimal-comma
// locale.

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/sounddesign/PresetCheckResults.h"
#include "jucekelvoralib/src/sounddesign/PresetRules.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

namespace RuleTest
{
using namespace JuceKelvoraLib;
using namespace JuceKelvoraLib::SoundDesignManager;

inline PresetData MakePreset(int32_t instrument, const std::string& name = "Pad")
{
    PresetData preset;
    preset.mId.mName = name;
    preset.mId.mInstrumentIndex = instrument;
    return preset;
}

// "[" + catalogue name + "] Pad - " + text + "." and its failed form.
inline std::string Framed(int32_t instrument, const std::string& text)
{
    return "[" + GetInstrumentName(static_cast<InstrumentId>(instrument)) + "] Pad - " + text + ".";
}

inline std::string FramedFailure(int32_t instrument, const std::string& text)
{
    return "[" + GetInstrumentName(static_cast<InstrumentId>(instrument)) + "] Pad (failed). " + text + ".";
}

// The texts framed as guidelines, or as failures, of the instrument.
inline std::vector<std::string> FramedAll(int32_t instrument, const std::vector<std::string>& texts, bool failure)
{
    std::vector<std::string> framed;
    for (const std::string& text : texts)
        framed.push_back(failure ? FramedFailure(instrument, text) : Framed(instrument, text));
    return framed;
}

// Every message of the container, kind by kind in filing order.
inline std::vector<std::string> Messages(const PresetCheckResultContainer& container)
{
    std::vector<std::string> messages;
    for (const auto& [kind, results] : container.mResults)
        for (const PresetCheckResult& result : results)
            messages.push_back(result.mMessage);
    return messages;
}

// Switches LC_NUMERIC to a decimal-comma locale for the scope, as a host may do.
class ScopedCommaLocale
{
public:
    ScopedCommaLocale() : mActive(std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {}
    ~ScopedCommaLocale() { std::setlocale(LC_NUMERIC, "C"); }
    bool Active() const { return mActive; }

private:
    bool mActive;
};

class RulesTest : public CoreTest::LogTest
{
protected:
    // Logging on, every category at its default level (warning and up).
    void SetUp() override
    {
        CoreTest::LogTest::SetUp();
        Configure("LogInRelease 1\n");
    }

    // The texts of the lines logged under "common" at warning, in order.
    std::vector<std::string> CommonWarnings() const
    {
        std::vector<std::string> texts;
        for (const std::string& line : SinkLines())
        {
            // "[LOG] time | thread | category | level | text\n"
            size_t at = 0;
            std::vector<std::string> fields;
            for (int i = 0; i < 4; ++i)
            {
                const size_t next = line.find(" | ", at);
                if (next == std::string::npos)
                    break;
                fields.push_back(line.substr(at, next - at));
                at = next + 3;
            }
            if (fields.size() != 4)
                continue;
            const std::string category = fields[2].substr(0, fields[2].find(' '));
            if (category == "common" && fields[3] == "warning")
                texts.push_back(line.substr(at, line.size() - at - (line.back() == '\n' ? 1 : 0)));
        }
        return texts;
    }

    PresetCheckResultContainer mErrors{""};
    PresetCheckResultContainer mWarnings{""};
    bool mRepaired = false;
};

// The checker on a fresh pair of containers each time, and the lines it logged itself.
class CheckerTest : public RulesTest
{
protected:
    // The checker on a fresh pair of containers.
    void Check(PresetData& preset)
    {
        mErrors.Clear();
        mWarnings.Clear();
        mLinesBefore = CommonWarnings().size();
        CheckPresetRules(mErrors, mWarnings, preset, 0, &mRepaired);
    }

    // The lines this check logged besides the findings' own.
    std::vector<std::string> RepairLines() const
    {
        std::vector<std::string> lines = CommonWarnings();
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(mLinesBefore));
        std::vector<std::string> findings = Messages(mWarnings);
        const std::vector<std::string> errors = Messages(mErrors);
        findings.insert(findings.end(), errors.begin(), errors.end());
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&](const std::string& line) {
                                       return std::find(findings.begin(), findings.end(), line) != findings.end();
                                   }),
                    lines.end());
        return lines;
    }

    size_t mLinesBefore = 0;
};
} // namespace RuleTest
