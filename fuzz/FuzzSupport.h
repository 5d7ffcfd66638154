#pragma once

// What several targets share: a scratch folder of the process's own in memory for the
// readers that take a path, and the splitting of one input into several files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VexoFuzz
{
// Separates the files of one input (a description and its included file, for instance).
inline constexpr const char* kPartSeparator = "\n----\n";

// A folder for this process alone, on the memory file system when there is one, two folders
// deep in folders of the process's own; made empty by the first call. Ends with "/".
const std::string& ScratchFolder();

// Empties the scratch folder but for the process's HOME.
void ClearScratch();

// Aborts when the scratch folder holds anything but the named entries and the process's HOME,
// or a folder above it anything but the next: a reader wrote where it must not.
void AbortUnlessScratchHoldsOnly(const std::vector<std::string>& names);

// Writes the bytes to ScratchFolder() + relative, making the folders above it.
std::string WriteScratchFile(const std::string& relative, const std::string& bytes);

// The input cut at every kPartSeparator, at most maxParts pieces (the last takes the rest).
std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t maxParts);

// An input read field by field, as the targets of binary records read theirs: zeros past
// its end.
struct SInputReader
{
    const uint8_t* mData;
    size_t mSize;
    size_t mAt = 0;

    bool Done() const { return mAt >= mSize; }
    size_t Left() const { return mAt < mSize ? mSize - mAt : 0; }
    uint8_t Byte() { return mAt < mSize ? mData[mAt++] : 0; }
    // Two bytes, little-endian, signed.
    int16_t Short()
    {
        const uint8_t low = Byte();
        return static_cast<int16_t>(low | (Byte() << 8));
    }
};

// Silences the logger and points HOME and the XDG folders into the scratch folder, once.
void QuietEnvironment();
} // namespace VexoFuzz
