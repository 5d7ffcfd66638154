#pragma once

// The image service of the editors: expands the placeholders of image names, finds image
// files in the resource folders, loads and caches bitmaps, image strips (one file per
// frame) and vector drawables, reads image sizes from file headers and checks the letter
// case of paths.

#include "basictools/BoundedCache.h"
#include "basictools/Singleton.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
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

    // Entries each cache keeps at most: a layout reloaded with other names must not grow the
    // process. An evicted bitmap or strip loads again on its next request; drawables are only
    // borrowed for one paint or measure.
    static constexpr size_t kMaxImages = 1024;
    static constexpr size_t kMaxStrips = 256;
    static constexpr size_t kMaxDrawables = 256;
    static constexpr size_t kMaxCheckedPaths = 4096;

    // The live entries of each cache.
    struct SCacheSizes
    {
        size_t mImages = 0;
        size_t mStrips = 0;
        size_t mDrawables = 0;
        size_t mCheckedPaths = 0;
    };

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
    // The check on (or off) for one scope, off again (its checked paths forgotten) however
    // the scope ends.
    class ScopedCaseCheck
    {
    public:
        ScopedCaseCheck(KelvoraImageManager& images, bool enabled) : mImages(images) { mImages.SetCaseCheck(enabled); }
        ~ScopedCaseCheck() { mImages.SetCaseCheck(false); }
        ScopedCaseCheck(const ScopedCaseCheck&) = delete;
        ScopedCaseCheck& operator=(const ScopedCaseCheck&) = delete;

    private:
        KelvoraImageManager& mImages;
    };

    static bool GetImageFileSize(const std::string& path, int& width, int& height);

    juce::Image LoadImageFromFile(const std::string& name);
    // Milliseconds.
    int GetTotalLoadingTime() const;

    const juce::Image& GetImage(const std::string& name) const;
    void ReloadImage(const std::string& name);
    // Owned by the manager; null when the name cannot be loaded. Use it at once: a later look-up
    // may evict it from the bounded cache, and ClearCache deletes it.
    juce::Drawable* GetDrawable(const std::string& name);
    void ReloadImageStrip(const std::string& name);
    const juce::Image& GetImageFromStrip(const std::string& name, uint32_t frame);

    void SetSkin(const std::string& value);
    void SetSize(const std::string& value);
    std::string GetSkin() const { return mSkin; }
    std::string GetSize() const { return mSize; }
    void InitResourceFolders();
    std::string GetSharedFolder() const { return mSharedFolder; }
    // Empties the bitmaps, strips and drawables (the view that used them went).
    void ClearCache();
    SCacheSizes GetCacheSizes() const;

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
    // Sized in the constructor: its owner type is complete only there.
    BoundedCache<std::unique_ptr<juce::Drawable>> mDrawables;
    BoundedCache<juce::Image> mImages{kMaxImages};
    BoundedCache<ImageStrip> mStrips{kMaxStrips};
    std::string mSkin;
    std::string mSize;
    std::string mSharedFolder;
    std::map<std::string, std::string> mConstants;
    bool mCaseCheck = false;
    BoundedCache<bool> mCheckedPaths{kMaxCheckedPaths};
    Clock mClock;
    DirectoryLister mLister;
};
} // namespace JuceKelvoraLib
