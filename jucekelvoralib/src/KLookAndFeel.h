#pragma once

// The library's look and feel, one per process, installed as the default by the first
// plug-in instance and deleted by the last, and the library's named fonts.

#include "basictools/Singleton.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <string>
#include <unordered_map>

namespace JuceKelvoraLib
{
// It draws nothing until the drawing layer comes. Its end ends the colour and font tables.
class KLookAndFeel : public CSingleton<KLookAndFeel>
{
public:
    ~KLookAndFeel() override;

    // JUCE's default look and feel becomes this one once it derives from juce::LookAndFeel.
    void InstallAsDefault() { mInstalled = true; }
    bool IsInstalledAsDefault() const { return mInstalled; }

private:
    bool mInstalled = false;
};

// Fonts by name: a typeface installed on the system by its name, anything else from a file
// in the resource folders' "fonts/". Each name is made once and shared.
class KFont : public CSingleton<KFont>
{
    friend class CSingleton<KFont>;

public:
    // Files above this size are refused unread.
    static constexpr size_t kMaxFontFileSize = size_t(32) << 20;

    ~KFont() override;

    juce::Font GetFont(const std::string& name);
    juce::Typeface::Ptr LoadFont(const std::string& name);
    // The name a typeface was first asked for, else the typeface name itself.
    std::string GetFontName(const std::string& typefaceName) const;

private:
    KFont();

    std::map<std::string, juce::Font> mFonts;
    juce::StringArray mSystemTypefaces;
    std::unordered_map<std::string, std::string> mAliases;
};
} // namespace JuceKelvoraLib
