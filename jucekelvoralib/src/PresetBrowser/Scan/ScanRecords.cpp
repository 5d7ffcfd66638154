/*
 * Helpers for the scan's records: they gather lookup values from identities, read single integers
 * through SQL, and convert file times to and from their stored text. Failures come back as
 * nullopt, -1 or false.
 */
#include "jucekelvoralib/src/PresetBrowser/Scan/ScanRecords.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <cstdlib>

namespace JuceKelvoraLib
{
void ScanLookupValues::Add(const PresetDataId& id)
{
    mInstruments.insert(static_cast<uint32_t>(id.mInstrumentIndex));
    mPacks.emplace(id.mPack, id.mFactory);
    mTypesV2.insert(id.mType);
    mLegacyTypes.insert(id.mLegacyType);
    // emplace leaves an existing key alone, so a later preset's list for the same type is ignored.
    for (const auto& [type, values] : id.mCharacteristics)
        mCharacteristics.emplace(type, values);
    mTags.insert(id.mTags.begin(), id.mTags.end());
    mSoundDesigners.insert(id.mSoundDesigner);
    mSubtypes.emplace(id.mSubtype, id.mType);
}

std::string SScanFile::FileName() const
{
    if (!mLinkName.empty() || mPath == nullptr)
        return mLinkName;
    const size_t slash = mPath->find_last_of('/');
    return slash == std::string::npos ? *mPath : mPath->substr(slash + 1);
}

std::optional<int64_t> ReadInteger(Database& database, const std::string& sql)
{
    std::string text;
    if (database.ExecuteText(sql, &text) != 0 || text.empty())
        return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "12a" stops at the "a" and gives nullopt.
    if (*end != '\0')
        return std::nullopt;
    return value;
}

std::optional<int64_t> ReadDataVersion(Database& database)
{
    return ReadInteger(database, "PRAGMA data_version");
}

int64_t GetModificationTimeAt(int folder, const char* name)
{
    // Flags of 0 follow a symbolic link, so the time is its target's.
    struct stat status{};
    if (::fstatat(folder, name, &status, 0) != 0)
        return -1;
    return static_cast<int64_t>(status.st_mtime);
}

std::string TimeText(int64_t time)
{
    return std::to_string(static_cast<uint64_t>(time));
}

bool ParseStoredTime(const std::string& text, int64_t& time)
{
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // Parsing as unsigned refuses a sign, so "-1" fails, while 18446744073709551615 fits and casts
    // back to -1. On failure the caller's time stays untouched.
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end || text.empty())
        return false;
    time = static_cast<int64_t>(value);
    return true;
}
} // namespace JuceKelvoraLib
