#pragma once

// A developer view of the process log ("logger_output"): every line the logger writes, coloured
// by its level. It is the logger's sink while it lives. Any thread may log, so a line only
// enters a short bounded queue there; the message thread moves the queue into the text on a
// timer. A logging thread never waits for the message thread, and memory stays bounded.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Log.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::Timer
{
public:
    static constexpr size_t kQueueLimit = 4096;
    static constexpr int kKeptLines = 10000;
    static constexpr int kDrainMs = 50;

    // Colours each line by the last level word it holds; a line without one keeps the colour
    // of the line before it.
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        enum ETokenType
        {
            kDebug,
            kInfo,
            kNotice,
            kWarning,
            kError,
            kExcept,
            kAssert
        };
        int readNextToken(juce::CodeDocument::Iterator& source) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int32_t mLastType = kDebug;
    };

    explicit LoggerOutputView(const std::string& name);
    ~LoggerOutputView() override;

    // CLog::Output: any thread. A line that finds the queue busy or full is counted as dropped.
    void WriteLine(const std::string& line) override;

    // Moves the queued lines to the end of the text (the timer's work; tests call it).
    void Drain();

    const juce::CodeDocument& GetDocument() const { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return mEditor; }
    // The text's lines, without the empty one after the last newline.
    int GetLineCount() const;
    // The lines dropped so far, as the drains reported them.
    uint64_t GetDroppedTotal() const { return mDroppedTotal; }

    void LayoutChildren() override;

private:
    void timerCallback() override;
    bool IsScrolledToEnd() const;
    void KeepLastLines();

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor;

    std::mutex mQueueMutex;
    std::vector<std::string> mQueue;   // under mQueueMutex
    std::vector<std::string> mDrained; // the message thread's swap partner
    std::atomic<uint64_t> mDropped{0};
    uint64_t mDroppedTotal = 0; // message thread
};
} // namespace JuceKelvoraLib
