#pragma once

// What the message thread asks of the preset database while a record lives: every open,
// statement and checkpoint of every connection, through the database layer's observer.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace DatabaseCallsTest
{
inline std::mutex& CallsMutex()
{
    static std::mutex mutex;
    return mutex;
}

inline std::vector<std::string>& MessageThreadCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Once set, a call counts only while it answers false: the record ends the moment it turns
// true (message thread).
inline std::function<bool()>& RecordEnds()
{
    static std::function<bool()> ends;
    return ends;
}

inline void RecordMessageThreadCall(const std::string& what)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;
    if (RecordEnds() && RecordEnds()())
        return;
    const std::lock_guard<std::mutex> lock(CallsMutex());
    MessageThreadCalls().push_back(what);
}

class MessageThreadCallRecord
{
public:
    MessageThreadCallRecord()
    {
        const std::lock_guard<std::mutex> lock(CallsMutex());
        MessageThreadCalls().clear();
        JuceKelvoraLib::Database::SetCallObserver(&RecordMessageThreadCall);
    }
    ~MessageThreadCallRecord()
    {
        JuceKelvoraLib::Database::SetCallObserver(nullptr);
        RecordEnds() = nullptr;
    }
    MessageThreadCallRecord(const MessageThreadCallRecord&) = delete;
    MessageThreadCallRecord& operator=(const MessageThreadCallRecord&) = delete;

    std::vector<std::string> Calls() const
    {
        const std::lock_guard<std::mutex> lock(CallsMutex());
        return MessageThreadCalls();
    }
};
} // namespace DatabaseCallsTest
