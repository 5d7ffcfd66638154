/*
 * Supplies a fixture that filters captured log lines by category and a listener that keeps every
 * notification it receives in order. A test can read both afterwards, or hook into a notification
 * while it is being delivered.
 */
#pragma once

// Parameter tests: a logger that records the "gui" and "internal" lines and a recording
// listener.

#include "DescriptorTestSupport.h"

#include "enginelib/src/Params/IParamListener.h"

#include <functional>
#include <string>
#include <vector>

namespace ParamTest
{
class ParamLogTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal debug\n");
    }

    // The messages of one category, in order.
    std::vector<std::string> Messages(const std::string& category) const
    {
        std::vector<std::string> messages;
        for (const std::string& line : SinkLines())
        {
            const DescTest::SLogLine parsed = DescTest::ParseLogLine(line);
            if (parsed.mCategory == category)
                messages.push_back(parsed.mMessage);
        }
        return messages;
    }
};

struct SNotification
{
    uint32_t mId;
    WrapperLib::ParamValue mValue;
    int32_t mSource;
};

class RecordingListener : public WrapperLib::IParamListener
{
public:
    void ParamChangedNotification(uint32_t id, const WrapperLib::ParamValue& value,
                                  int32_t source) override
    {
        // Recorded before the callback runs, so the callback already finds this notification in
        // the list. The callback is optional, and calling an empty std::function would throw.
        // There is no lock, so notifications must not arrive from two threads at once.
        mNotifications.push_back({id, value, source});
        if (mOnNotify)
            mOnNotify();
    }

    std::vector<SNotification> mNotifications;
    std::function<void()> mOnNotify;
};

} // namespace ParamTest
