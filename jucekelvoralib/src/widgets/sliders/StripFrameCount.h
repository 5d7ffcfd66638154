#pragma once

// How many frames an image strip has: the layout's count, or the number its file name ends
// with ("knob_32.png" has 32). The count bounds how many files the strip may open.

#include <cstdint>
#include <string>

namespace JuceKelvoraLib::SliderViews
{
constexpr int32_t kMaxStripFrames = 1024;

// The number after the last "_" of the path without its extension, as a whole base-10
// integer. CException: the required-attribute text of that attribute when the name carries
// no number, the cap's text above kMaxStripFrames.
int32_t CountFromName(const std::string& path, const std::string& attribute, const std::string& component);

// A count read from the layout, CException above kMaxStripFrames.
int32_t CheckFrameCount(int64_t count, const std::string& attribute, const std::string& component);
} // namespace JuceKelvoraLib::SliderViews
