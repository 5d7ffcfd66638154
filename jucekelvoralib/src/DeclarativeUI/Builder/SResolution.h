#pragma once

#include <cstdint>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
// One editor size of a layout.
struct SResolution
{
    // A percentage such as "90%".
    std::string mName;
    // The image set: the value of "__SIZE__" in image paths.
    std::string mPath;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};
} // namespace JuceKelvoraLib::DeclarativeUI
