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
constexpr int kLineUnreadable = 140;
} // namespace

KFont::KFont(size_t limit) : mFonts(limit), mSystemTypefaces(juce::Font::findAllTypefaceNames())
{
    mSystemTypefaces.add(juce::Font::getDefaultSansSerifFontName());
    mSystemTypefaces.add(juce::Font::getDefaultSerifFontName());
    mSystemTypefaces.add(juce::Font::getDefaultMonospacedFontName());
}

KFont::~KFont() = default;

juce::Font KFont::FontOf(const SEntry& entry)
{
    if (entry.mFileTypeface == nullptr)
        return entry.mFont;
    // A font of its own, not a copy of the table's: its reference shows the typeface in use.
    juce::Font font(entry.mFileTypeface);
    font.setHeight(14.0f);
    font.setHorizontalScale(1.0f);
    return font;
}

juce::Font KFont::GetFont(const std::string& name)
{
    if (const SEntry* found = mFonts.Find(name))
    {
        // The name comes back with its font if another entry of the same typeface took it away.
        mAliases.emplace(found->mTypefaceName, name);
        return FontOf(*found);
    }

    const juce::String typefaceName = juce::String::fromUTF8(name.c_str());
    SEntry entry;
    if (mSystemTypefaces.contains(typefaceName, false))
    {
        entry.mFont.setTypefaceName(typefaceName);
        entry.mTypefaceName = entry.mFont.getTypefaceName().toStdString();
    }
    else
    {
        CLog::Instance()->Log("gui", CLog::kInfo, "Font ", name, " not available on the system");
        entry.mFileTypeface = LoadFont(name);
        entry.mTypefaceName = FontOf(entry).getTypefaceName().toStdString();
    }
    const auto inUse = [](const std::string&, const SEntry& each) {
        return each.mFileTypeface != nullptr && each.mFileTypeface->getReferenceCount() > 1;
    };
    const auto evicted = [this](const std::string& key, const SEntry& each) {
        const auto alias = mAliases.find(each.mTypefaceName);
        if (alias != mAliases.end() && alias->second == key)
            mAliases.erase(alias);
    };
    const SEntry& made = mFonts.Insert(name, std::move(entry), inUse, evicted);
    // The first name asked for a typeface stays its name.
    mAliases.emplace(made.mTypefaceName, name);
    return FontOf(made);
}

juce::Font KFont::GetFontOr(const std::string& name, const juce::Font& fallback)
{
    if (mMissing.count(name) != 0)
        return fallback;
    try
    {
        return GetFont(name);
    }
    catch (const std::exception& error)
    {
        mMissing.insert(name);
        CLog::Instance()->Log("gui", CLog::kError, error.what());
        return fallback;
    }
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
    // Read with lazy kerning. What FreeType refuses is refused: the toolkit's typeface reads
    // through FreeType too and took its missing face for a face.
    if (LazyKerningTypeface::Ptr typeface = LazyKerningTypeface::FromData(bytes.data(), bytes.size()))
        return juce::Typeface::Ptr(typeface.get());
    throw CException("Font file " + path + " cannot be read", "LoadFont", kLineUnreadable);
}

std::string KFont::GetFontName(const std::string& typefaceName) const
{
    const auto found = mAliases.find(typefaceName);
    return found == mAliases.end() ? typefaceName : found->second;
}
} // namespace JuceKelvoraLib
