#pragma once

// Descriptor tests: a fresh logger that records every line of the categories the tables
// write to, a fresh process-wide table array, and small table builders.

#include "enginelib/src/Params/ParameterDescriptors.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DescTest
{
struct SLogLine
{
    std::string mCategory;
    std::string mLevel;
    std::string mMessage;
};

// Splits "[LOG] time | thread | category | level | message\n".
inline SLogLine ParseLogLine(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        const size_t bar = line.find(" | ", start);
        if (bar == std::string::npos)
            return {"", "", line};
        fields.push_back(line.substr(start, bar - start));
        start = bar + 3;
    }
    auto trim = [](std::string text) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    std::string message = line.substr(start);
    if (!message.empty() && message.back() == '\n')
        message.pop_back();
    return {trim(fields[2]), trim(fields[3]), message};
}

class DescriptorTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ninternal debug\nparameters debug\nmidi debug\n");
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    void TearDown() override
    {
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        LogTest::TearDown();
    }

    std::vector<SLogLine> Logged() const
    {
        std::vector<SLogLine> lines;
        for (const std::string& line : SinkLines())
            lines.push_back(ParseLogLine(line));
        return lines;
    }

    // The messages logged since the last call.
    std::vector<SLogLine> TakeLogged()
    {
        std::vector<SLogLine> all = Logged();
        std::vector<SLogLine> fresh(all.begin() + static_cast<std::ptrdiff_t>(mSeen), all.end());
        mSeen = all.size();
        return fresh;
    }

    size_t mSeen = 0;
};

inline WrapperLib::ParamDescriptor Named(const std::string& name)
{
    WrapperLib::ParamDescriptor descriptor;
    descriptor.mName = name;
    descriptor.mDisplayName = name;
    return descriptor;
}

// Host parameters named prefix + 0 .. count-1, appended to the table.
inline void AddVst(WrapperLib::InstrumentParamDesc& table, const std::string& prefix, int count)
{
    for (int i = 0; i < count; ++i)
        table.AddVstParamDescriptor(Named(prefix + std::to_string(i)));
}

inline void AddInternal(WrapperLib::InstrumentParamDesc& table, const std::string& prefix, int count)
{
    for (int i = 0; i < count; ++i)
        table.AddInternalParamDescriptor(Named(prefix + std::to_string(i)));
}

// The 2080 MIDI CC helpers in the loader's order and names.
inline void AddMidiCCHelpers(WrapperLib::InstrumentParamDesc& table)
{
    for (int channel = 0; channel < 16; ++channel)
        for (int controller = 0; controller < 130; ++controller)
            table.AddVstParamDescriptor(Named("MIDI CC helper " + std::to_string(controller) + " [" +
                                              std::to_string(channel + 1) + "]"),
                                        true);
}
} // namespace DescTest
