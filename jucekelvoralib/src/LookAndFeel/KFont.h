#pragma once

// The library's named fonts, one table per process.

#include "basictools/BoundedCache.h"
#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

namespace JuceKelvoraLib
{
// Fonts by name: a typeface installed on the system by its name, anything else from a file
// in the resource folders' "fonts/". Each name is made once and shared.
class KFont : public CSingleton<KFont>
{
    friend class CSingleton<KFont>;

public:
    // Files above this size are refused unread.
    static constexpr size_t kMaxFontFileSize = size_t(32) << 20;
    // Names kept at most; a font in use lives on in its widgets, an evicted name loads again.
    static constexpr size_t kMaxFonts = 64;

    ~KFont() override;

    juce::Font GetFont(const std::string& name);
    juce::Typeface::Ptr LoadFont(const std::string& name);
    // The name a typeface was first asked for, else the typeface name itself.
    std::string GetFontName(const std::string& typefaceName) const;
    size_t GetFontCount() const { return mFonts.Size(); }

private:
    KFont();

    BoundedCache<juce::Font> mFonts{kMaxFonts};
    juce::StringArray mSystemTypefaces;
    BoundedCache<std::string> mAliases{kMaxFonts};
};
} // namespace JuceKelvoraLib
