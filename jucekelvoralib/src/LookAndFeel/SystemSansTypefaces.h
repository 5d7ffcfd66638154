#pragma once

// The system's default sans faces through the typeface of lazy kerning (LazyKerningTypeface), in
// place of the toolkit's own typeface wherever the toolkit picks the face of one of the files
// known here (the same family and style), each file read once.

#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class SystemSansTypefaces
{
public:
    // The system's DejaVu Sans, regular and bold.
    SystemSansTypefaces();
    explicit SystemSansTypefaces(std::vector<std::string> files);

    // The typeface for `font`: ours where the toolkit's (made by `toolkits`) names the family and
    // style of one of the files, else the toolkit's. Each font name and style is decided once.
    juce::Typeface::Ptr Get(const juce::Font& font, const std::function<juce::Typeface::Ptr()>& toolkits);

private:
    struct SFile
    {
        std::string mPath;
        bool mTried = false;
        LazyKerningTypeface::Ptr mTypeface;
    };

    LazyKerningTypeface::Ptr Matching(const juce::Typeface& toolkits);

    std::mutex mMutex;
    std::vector<SFile> mFiles;
    // By the font's typeface name and style: ours, or null where the toolkit's serves.
    std::map<std::pair<juce::String, juce::String>, LazyKerningTypeface::Ptr> mDecided;
};
} // namespace JuceKelvoraLib
