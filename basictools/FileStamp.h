#pragma once

// A file's size and write time: two equal stamps around a read mean no writer changed the
// file meanwhile (as far as the file system's clock can tell).

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

struct SFileStamp
{
    std::uintmax_t mSize = 0;
    std::filesystem::file_time_type mWritten;

    bool operator==(const SFileStamp& other) const { return mSize == other.mSize && mWritten == other.mWritten; }
};

// False when the file cannot be stat'ed.
inline bool ReadFileStamp(const std::string& path, SFileStamp& stamp)
{
    std::error_code error;
    stamp.mSize = std::filesystem::file_size(path, error);
    if (error)
        return false;
    stamp.mWritten = std::filesystem::last_write_time(path, error);
    return !error;
}
