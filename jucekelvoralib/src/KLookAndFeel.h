#pragma once

// The library's look and feel, one per process, installed as the default by the first
// plug-in instance and deleted by the last. It draws nothing until the drawing layer comes.

#include "basictools/Singleton.h"

#include <string>

namespace JuceKelvoraLib
{
class KLookAndFeel : public CSingleton<KLookAndFeel>
{
public:
    // JUCE's default look and feel becomes this one once it derives from juce::LookAndFeel.
    void InstallAsDefault() { mInstalled = true; }
    bool IsInstalledAsDefault() const { return mInstalled; }

private:
    bool mInstalled = false;
};

// The image cache of the editors, one per process.
class KelvoraImageManager : public CSingleton<KelvoraImageManager>
{
public:
    // The value of the "__SKIN__" placeholder in image paths.
    void SetSkin(const std::string& skin) { mSkin = skin; }
    std::string GetSkin() const { return mSkin; }

private:
    std::string mSkin;
};
} // namespace JuceKelvoraLib
