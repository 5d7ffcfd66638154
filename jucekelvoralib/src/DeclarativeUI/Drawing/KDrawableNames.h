#pragma once

// The attribute names that other units read from layout elements as the drawable does.

#include <string>

namespace JuceKelvoraLib::DrawableNames
{
inline const std::string kGraphics = "graphics";
inline const std::string kDrawable = "drawable";
inline const std::string kTitle = "title";
inline const std::string kX = "x";
inline const std::string kY = "y";
inline const std::string kW = "w";
inline const std::string kH = "h";
inline const std::string kBgColor = "bg-color";
inline const std::string kTextX = "text-x";
inline const std::string kTextY = "text-y";
inline const std::string kTextColor = "text-color";
inline const std::string kTextMultiline = "text-multiline";
inline const std::string kFontSize = "fontsize";
inline const std::string kFont = "font";
} // namespace JuceKelvoraLib::DrawableNames
