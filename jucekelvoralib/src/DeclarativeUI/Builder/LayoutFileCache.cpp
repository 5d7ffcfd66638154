/*
 * Serves layout texts from one process-wide, mutex-guarded store keyed by the path as given.
 * ReadText compares the file's current stamp with the kept one, and on a mismatch reads the file
 * and keeps the new text. LoadRootNode parses the caller's copy, so the kept text is never
 * altered.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutFileCache.h"

#include "basictools/BoundedCache.h"
#include "basictools/FileStamp.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace JuceKelvoraLib::DeclarativeUI::LayoutFileCache
{
namespace
{
struct SKept
{
    SFileStamp mStamp;
    std::string mText;
};

struct SState
{
    std::mutex mMutex;
    BoundedCache<SKept> mFiles{kMaxFiles};
    Reader mReader;
};

SState& State()
{
    static SState state;
    return state;
}
} // namespace

void SetReader(Reader reader)
{
    std::lock_guard<std::mutex> lock(State().mMutex);
    State().mReader = std::move(reader);
    // Texts read through the previous reader would otherwise still be served while their stamps
    // match.
    State().mFiles.Clear();
}

bool ReadText(const std::string& path, std::string& text)
{
    SState& state = State();
    SFileStamp before;
    // A file that cannot be stamped is still read, but neither looked up nor kept.
    const bool stamped = ReadFileStamp(path, before);
    Reader reader;
    {
        std::lock_guard<std::mutex> lock(state.mMutex);
        if (const SKept* kept = stamped ? state.mFiles.Find(path) : nullptr; kept != nullptr && kept->mStamp == before)
        {
            text = kept->mText;
            return true;
        }
        // The reader is copied so that the file is read without the lock; two threads missing the
        // same path may both read it.
        reader = state.mReader;
    }
    const bool read = reader ? reader(path, text) : XmlTools::ReadWholeFile(path, text);
    if (!read)
        return false;
    // Written while it was read: the text may belong to neither version, so it is not kept.
    SFileStamp after;
    if (stamped && ReadFileStamp(path, after) && after == before)
    {
        std::lock_guard<std::mutex> lock(state.mMutex);
        state.mFiles.Insert(path, SKept{before, text});
    }
    return true;
}

XmlTools::Node* LoadRootNode(const std::string& path, XmlTools::Document& document, std::string& text)
{
    if (!ReadText(path, text))
        return nullptr;
    // The nodes point into text, so the caller must keep it alive and unchanged while using the
    // document.
    return XmlTools::ParseRootNode(path, document, text, false);
}

size_t Size()
{
    std::lock_guard<std::mutex> lock(State().mMutex);
    return State().mFiles.Size();
}

void Clear()
{
    std::lock_guard<std::mutex> lock(State().mMutex);
    State().mFiles.Clear();
}
} // namespace JuceKelvoraLib::DeclarativeUI::LayoutFileCache
