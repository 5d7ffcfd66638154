#pragma once

// The image service of the editors: expands the placeholders of image names, finds image
// files in the resource folders, loads and caches bitmaps, image strips (one file per
// frame) and vector drawables, reads image sizes from file headers and checks the letter
// case of paths.

#include "basictools/Singleton.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace juce
{
class Drawable;
}

namespace JuceKelvoraLib
{
extern const char* const kSkinPlaceholder;
extern const char* const kSizePlaceholder;
extern const char* const kSharedPlaceholder;

class KelvoraImageManager : public CSingleton<KelvoraImageManager>
{
    friend class CSingleton<KelvoraImageManager>;

public:
    // Microseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;
    // The entry names of a folder; false when it cannot be listed.
    using DirectoryLister = std::function<bool(const std::string& folder, std::vector<std::string>& names)>;

    struct ImageStrip
    {
        std::string mPath;
        std::map<uint32_t, juce::Image> mFrames;
    };

    ~KelvoraImageManager() override;

    static bool IsDrawablePath(const std::string& path);
    std::string GetFullPath(const std::string& name);
    // path receives the found folder followed by the name as given.
    bool FindImagePath(const std::string& name, std::string& path, bool isStrip, bool warnIfMissing);

    // Checks that every component of relative below folder has the letter case of its entry
    // on disk; folder itself came from the resource service and is not examined.
    void CheckCase(const std::string& folder, const std::string& relative);
    void SetCaseCheck(bool enabled);
    bool IsCaseCheckEnabled() const { return mCaseCheck; }

    static bool GetImageFileSize(const std::string& path, int& width, int& height);

    juce::Image LoadImageFromFile(const std::string& name);
    // Milliseconds.
    int GetTotalLoadingTime() const;

    const juce::Image& GetImage(const std::string& name) const;
    void ReloadImage(const std::string& name);
    // Owned by the manager; null when the name cannot be loaded.
    juce::Drawable* GetDrawable(const std::string& name);
    void ReloadImageStrip(const std::string& name);
    const juce::Image& GetImageFromStrip(const std::string& name, uint32_t frame);

    void SetSkin(const std::string& value);
    void SetSize(const std::string& value);
    std::string GetSkin() const { return mSkin; }
    std::string GetSize() const { return mSize; }
    void InitResourceFolders();
    std::string GetSharedFolder() const { return mSharedFolder; }
    void ClearCache();

    static bool IsFullyTransparent(const juce::Image& image);

    // Seams for tests.
    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetDirectoryLister(DirectoryLister lister) { mLister = std::move(lister); }

private:
    KelvoraImageManager();

    std::string Expand(const std::string& name) const;
    void SetPlaceholder(const char* placeholder, std::string& current, const std::string& value);
    void RefreshPlaceholderImages();

    // Microseconds; 64 bits, so a long session never overflows.
    int64_t mLoadingTime = 0;
    std::map<std::string, std::unique_ptr<juce::Drawable>> mDrawables;
    std::unordered_map<std::string, juce::Image> mImages;
    std::unordered_map<std::string, ImageStrip> mStrips;
    std::string mSkin;
    std::string mSize;
    std::string mSharedFolder;
    std::map<std::string, std::string> mConstants;
    bool mCaseCheck = false;
    std::unordered_set<std::string> mCheckedPaths;
    Clock mClock;
    DirectoryLister mLister;
};
} // namespace JuceKelvoraLib
