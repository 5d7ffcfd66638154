// The system's default sans faces read with lazy kerning in place of the toolkit's typeface.
#include "jucekelvoralib/src/LookAndFeel/SystemSansTypefaces.h"

namespace JuceKelvoraLib
{
SystemSansTypefaces::SystemSansTypefaces()
    : SystemSansTypefaces({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
{
}

SystemSansTypefaces::SystemSansTypefaces(std::vector<std::string> files)
{
    for (std::string& path : files)
        mFiles.push_back({std::move(path), false, nullptr});
}

juce::Typeface::Ptr SystemSansTypefaces::Get(const juce::Font& font,
                                             const std::function<juce::Typeface::Ptr()>& toolkits)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    const std::pair<juce::String, juce::String> key(font.getTypefaceName(), font.getTypefaceStyle());
    const auto decided = mDecided.find(key);
    if (decided != mDecided.end())
        return decided->second != nullptr ? juce::Typeface::Ptr(decided->second.get()) : toolkits();

    const juce::Typeface::Ptr theirs = toolkits();
    LazyKerningTypeface::Ptr ours = theirs != nullptr ? Matching(*theirs) : nullptr;
    mDecided.emplace(key, ours);
    return ours != nullptr ? juce::Typeface::Ptr(ours.get()) : theirs;
}

// The toolkit's typeface carries the family and style it resolved the font to, and reads the first
// face of that family and style it found among the system's fonts.
LazyKerningTypeface::Ptr SystemSansTypefaces::Matching(const juce::Typeface& toolkits)
{
    for (SFile& file : mFiles)
    {
        if (!file.mTried)
        {
            file.mTried = true;
            const juce::File path(file.mPath);
            if (path.existsAsFile())
                file.mTypeface = LazyKerningTypeface::FromFile(path);
        }
        if (file.mTypeface != nullptr && file.mTypeface->GetFamilyName() == toolkits.getName()
            && file.mTypeface->GetStyleName() == toolkits.getStyle())
            return file.mTypeface;
    }
    return nullptr;
}
} // namespace JuceKelvoraLib
