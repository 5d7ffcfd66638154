#include "jucekelvoralib/src/widgets/displays/LoggerOutputView.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include <algorithm>
#include <exception>

namespace JuceKelvoraLib
{
namespace
{
// The logger's level names, in token-type order.
const char* const kLevelWords[] = {"debug", "info", "notice", "warning", "error", "except", "assert"};
const juce::uint32 kLevelColours[] = {0xFF0000FF, 0xFF000000, 0xFF000000, 0xFFFFA500,
                                      0xFFFF0000, 0xFF800080, 0xFFFF0000};
} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& source)
{
    juce::String line;
    for (juce::juce_wchar c = source.peekNextChar(); c != 0 && c != '\n'; c = source.peekNextChar())
    {
        line += c;
        source.skip();
    }
    // Every word found sets the type, so the last one in level order wins.
    for (int type = kDebug; type <= kAssert; ++type)
        if (line.contains(kLevelWords[type]))
            mLastType = type;
    source.skip();
    return mLastType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    for (int type = kDebug; type <= kAssert; ++type)
        scheme.set(kLevelWords[type], juce::Colour(kLevelColours[type]));
    return scheme;
}

LoggerOutputView::LoggerOutputView(const std::string& name)
    : SmartComponent(name), mEditor(mDocument, &mTokeniser)
{
    // The queue never grows past its limit, so a logging thread never reallocates it.
    mQueue.reserve(kQueueLimit);
    mDrained.reserve(kQueueLimit);
    mEditor.setReadOnly(true);
    addAndMakeVisible(mEditor);
    startTimer(kDrainMs);
}

LoggerOutputView::~LoggerOutputView()
{
    // Once this returns no thread is inside WriteLine.
    CSingleton<CLog>::Instance()->ClearOutput(this);
    stopTimer();
}

void LoggerOutputView::WriteLine(const std::string& line)
{
    std::unique_lock<std::mutex> lock(mQueueMutex, std::try_to_lock);
    if (!lock.owns_lock() || mQueue.size() >= kQueueLimit)
    {
        mDropped.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    mQueue.push_back(line);
}

void LoggerOutputView::Drain()
{
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mDrained.swap(mQueue);
    }
    const uint64_t dropped = mDropped.exchange(0, std::memory_order_relaxed);
    mDroppedTotal += dropped;
    if (mDrained.empty() && dropped == 0)
        return;
    // One text and one insertion for the whole queue.
    std::string utf8;
    for (const std::string& line : mDrained)
    {
        utf8 += line;
        if (line.empty() || line.back() != '\n')
            utf8 += '\n';
    }
    mDrained.clear();
    if (dropped != 0)
        utf8 += "[" + std::to_string(dropped) + " lines dropped]\n";
    const juce::String text = juce::String::fromUTF8(utf8.data(), static_cast<int>(utf8.size()));

    const bool followEnd = IsScrolledToEnd();
    // At the end, never at the caret: a click into the text does not reorder what follows.
    mDocument.insertText(mDocument.getNumCharacters(), text);
    KeepLastLines();
    // The text is read-only: its edits need no history, which would otherwise grow forever.
    mDocument.clearUndoHistory();
    if (followEnd)
        mEditor.scrollToLine(std::max(0, mDocument.getNumLines() - mEditor.getNumLinesOnScreen()));
}

int LoggerOutputView::GetLineCount() const
{
    const int lines = mDocument.getNumLines();
    return lines > 0 && mDocument.getLine(lines - 1).isEmpty() ? lines - 1 : lines;
}

void LoggerOutputView::KeepLastLines()
{
    const int excess = GetLineCount() - kKeptLines;
    if (excess <= 0)
        return;
    mDocument.deleteSection(0, juce::CodeDocument::Position(mDocument, excess, 0).getPosition());
}

bool LoggerOutputView::IsScrolledToEnd() const
{
    return mEditor.getFirstLineOnScreen() + mEditor.getNumLinesOnScreen() >= GetLineCount();
}

void LoggerOutputView::timerCallback()
{
    try
    {
        Drain();
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString(), ": log view: ", error.what());
    }
}

void LoggerOutputView::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    mEditor.setBounds(getLocalBounds());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateLoggerOutputView(const SWidgetArgs& args)
{
    return new LoggerOutputView(args.mComponentName);
}
} // namespace JuceKelvoraLib::DeclarativeUI
