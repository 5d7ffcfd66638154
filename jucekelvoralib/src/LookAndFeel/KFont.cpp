// The library's named fonts (the look and feel's destructor ends them).
#include "jucekelvoralib/src/LookAndFeel/KFont.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Resources.h"

#include <fstream>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
constexpr int kLineNotInFolder = 122;
constexpr int kLineCannotOpen = 128;
} // namespace

KFont::KFont() : mSystemTypefaces(juce::Font::findAllTypefaceNames())
{
    mSystemTypefaces.add(juce::Font::getDefaultSansSerifFontName());
    mSystemTypefaces.add(juce::Font::getDefaultSerifFontName());
    mSystemTypefaces.add(juce::Font::getDefaultMonospacedFontName());
}

KFont::~KFont() = default;

juce::Font KFont::GetFont(const std::string& name)
{
    if (const juce::Font* found = mFonts.Find(name))
        return *found;

    const juce::String typefaceName = juce::String::fromUTF8(name.c_str());
    juce::Font font;
    if (mSystemTypefaces.contains(typefaceName, false))
    {
        font.setTypefaceName(typefaceName);
    }
    else
    {
        CLog::Instance()->Log("gui", CLog::kInfo, "Font ", name, " not available on the system");
        font = juce::Font(LoadFont(name));
        font.setHeight(14.0f);
        font.setHorizontalScale(1.0f);
    }
    // The first name asked for a typeface stays its name.
    const std::string madeName = font.getTypefaceName().toStdString();
    if (mAliases.Find(madeName) == nullptr)
        mAliases.Insert(madeName, name);
    return mFonts.Insert(name, font);
}

juce::Typeface::Ptr KFont::LoadFont(const std::string& name)
{
    const std::string relative = "fonts/" + name;
    std::string folder;
    if (!Resources::Instance()->FindFile(relative, folder, true))
        throw CException("Font " + name + " not existing on folder fonts/", "LoadFont", kLineNotInFolder);
    const std::string path = folder + relative;
    // Always checked: a font found under another letter case would not load elsewhere.
    KelvoraImageManager::Instance()->CheckCase(folder, relative);

    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw CException("Failed to open file " + path, "LoadFont", kLineCannotOpen);
    const std::streamoff size = file.tellg();
    if (size < 0 || static_cast<size_t>(size) > kMaxFontFileSize)
        throw CException("Failed to open file " + path, "LoadFont", kLineCannotOpen);
    std::vector<char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(bytes.data(), size))
        throw CException("Failed to open file " + path, "LoadFont", kLineCannotOpen);
    // Read with lazy kerning; the toolkit's typeface (which stays empty) for what FreeType refuses.
    if (LazyKerningTypeface::Ptr typeface = LazyKerningTypeface::FromData(bytes.data(), bytes.size()))
        return juce::Typeface::Ptr(typeface.get());
    return juce::Typeface::createSystemTypefaceFor(bytes.data(), bytes.size());
}

std::string KFont::GetFontName(const std::string& typefaceName) const
{
    const std::string* found = mAliases.Peek(typefaceName);
    return found == nullptr ? typefaceName : *found;
}
} // namespace JuceKelvoraLib
