#pragma once

// The library's named fonts, one table per process.

#include "basictools/BoundedCache.h"
#include "basictools/Singleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <set>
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
    // Names kept at most while their fonts are unused; a file font still in use is never
    // evicted, so it keeps its name and its one typeface.
    static constexpr size_t kMaxFonts = 64;

    // A table of its own with that bound; the process's table is Instance().
    explicit KFont(size_t limit = kMaxFonts);
    ~KFont() override;

    juce::Font GetFont(const std::string& name);
    // The same for painting and building, where a missing or unreadable file must not end the
    // host: fallback instead, its reason logged once for each name and not looked up again.
    juce::Font GetFontOr(const std::string& name, const juce::Font& fallback);
    juce::Typeface::Ptr LoadFont(const std::string& name);
    // The name a typeface was first asked for, else the typeface name itself.
    std::string GetFontName(const std::string& typefaceName) const;
    size_t GetFontCount() const { return mFonts.Size(); }

private:
    struct SEntry
    {
        // A system typeface by name; unused for a file font.
        juce::Font mFont;
        // A file font's typeface: each font handed out holds a reference, so a count above
        // the table's own one means it is in use.
        juce::Typeface::Ptr mFileTypeface;
        std::string mTypefaceName;
    };
    static juce::Font FontOf(const SEntry& entry);

    BoundedCache<SEntry> mFonts;
    juce::StringArray mSystemTypefaces;
    // Typeface name to the name first asked for it; an alias goes with its entry.
    std::map<std::string, std::string> mAliases;
    // Names whose file could not be read: GetFontOr hands out the fallback at once.
    std::set<std::string> mMissing;
};
} // namespace JuceKelvoraLib
