/*
 * Loads one target's seed files whole into memory, so that a benchmark's loop can cycle through
 * them without reading the disk.
 */
#pragma once

// The seed corpus of one fuzz target (fuzz/corpus/<target>/), its files in name order.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace FuzzBench
{
inline std::vector<std::string> Seeds(const char* target)
{
    std::vector<std::string> seeds;
    const std::filesystem::path folder = std::filesystem::path(VEXO_FUZZ_CORPUS) / target;
    // With this argument a folder that cannot be opened yields no entries instead of an exception.
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps each index on the same seed between runs.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        seeds.push_back(bytes.str());
    }
    return seeds;
}
} // namespace FuzzBench
