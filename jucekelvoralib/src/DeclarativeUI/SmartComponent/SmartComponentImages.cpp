/*
 * Maps image roles of a component, such as "bg-image", to paths held in mImages, and answers for a
 * role with a path, an image or a file size. The setters replace the entry of a role already
 * listed and otherwise append one, so lookups can stop at the first match. No juce::Image is
 * stored here: the getters find the path and ask KelvoraImageManager for the rest. A role that is
 * not listed yields an empty or false result rather than an error.
 */
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <algorithm>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
using ImageList = std::vector<std::pair<std::string, std::string>>;

// Linear search; images.end() means the role is not listed. The iterator is good until the list
// next grows or shrinks.
ImageList::iterator FindRole(ImageList& images, const std::string& role)
{
    return std::find_if(images.begin(), images.end(), [&](const auto& entry) { return entry.first == role; });
}

ImageList::const_iterator FindRole(const ImageList& images, const std::string& role)
{
    return std::find_if(images.begin(), images.end(), [&](const auto& entry) { return entry.first == role; });
}

// The extension starts at a dot after the last slash.
std::pair<std::string, std::string> SplitExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // For "skins.v2/knob" the dot at 5 lies before the slash at 8, so the extension is empty;
    // "a/knob.png" splits into "a/knob" and ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {path, std::string()};
    return {path.substr(0, dot), path.substr(dot)};
}
} // namespace

// Each false return comes before the list is touched, so a failed call keeps the role's former
// image.
bool SmartComponent::SetImage(const std::string& role, const std::string& path, bool warnIfMissing)
{
    if (path.empty())
        return false;
    KelvoraImageManager* manager = KelvoraImageManager::Instance();
    std::string resolved;
    if (!manager->FindImagePath(path, resolved, false, warnIfMissing))
        return false;
    auto found = FindRole(mImages, role);
    if (found != mImages.end())
    {
        found->second = resolved;
        return true;
    }
    // A name the manager cannot place on disk sets nothing, so the caller must not hear success.
    if (manager->GetFullPath(resolved).empty())
        return false;
    mImages.emplace_back(role, resolved);
    return true;
}

// Stores the path as given, with no lookup and even when it is empty.
void SmartComponent::SetImagePath(const std::string& role, const std::string& path)
{
    auto found = FindRole(mImages, role);
    if (found != mImages.end())
        found->second = path;
    else
        mImages.emplace_back(role, path);
}

bool SmartComponent::SetImageStrip(const std::string& role, const std::string& path)
{
    if (path.empty())
        return false;
    KelvoraImageManager* manager = KelvoraImageManager::Instance();
    std::string resolved;
    if (!manager->FindImagePath(path, resolved, true, true))
        return false;
    auto found = FindRole(mImages, role);
    if (found != mImages.end())
    {
        // A role being replaced has its strip reloaded; a role that is new skips this.
        manager->ReloadImageStrip(resolved);
        found->second = resolved;
        return true;
    }
    mImages.emplace_back(role, resolved);
    return true;
}

void SmartComponent::RemoveImage(const std::string& role)
{
    auto found = FindRole(mImages, role);
    if (found != mImages.end())
        mImages.erase(found);
}

bool SmartComponent::HasImage(const std::string& role) const
{
    return FindRole(mImages, role) != mImages.end();
}

std::string SmartComponent::GetImagePath(const std::string& role) const
{
    auto found = FindRole(mImages, role);
    return found == mImages.end() ? std::string() : found->second;
}

juce::Image SmartComponent::GetImage(const std::string& role) const
{
    auto found = FindRole(mImages, role);
    if (found == mImages.end())
        return {};
    KelvoraImageManager* manager = KelvoraImageManager::Instance();
    const juce::Image& cached = manager->GetImage(found->second);
    // An invalid image gets one reload, and the second result is returned even if it is still
    // invalid.
    if (cached.isValid())
        return cached;
    manager->ReloadImage(found->second);
    return manager->GetImage(found->second);
}

bool SmartComponent::GetImageFileSize(const std::string& role, int& width, int& height) const
{
    auto found = FindRole(mImages, role);
    if (found == mImages.end())
        return false;
    return KelvoraImageManager::GetImageFileSize(KelvoraImageManager::Instance()->GetFullPath(found->second), width,
                                                 height);
}

bool SmartComponent::GetIndexedImageFileSize(const std::string& role, int index, int& width, int& height) const
{
    auto found = FindRole(mImages, role);
    if (found == mImages.end())
        return false;
    const auto [base, extension] = SplitExtension(found->second);
    // With index 3, "knob.png" becomes "knob3.png".
    const std::string name = base + std::to_string(index) + extension;
    return KelvoraImageManager::GetImageFileSize(KelvoraImageManager::Instance()->GetFullPath(name), width, height);
}

juce::Image SmartComponent::GetImageFromStrip(const std::string& role, int index) const
{
    auto found = FindRole(mImages, role);
    // The cast below would turn -1 into 4294967295, so negative indexes stop here.
    if (found == mImages.end() || index < 0)
        return {};
    return KelvoraImageManager::Instance()->GetImageFromStrip(found->second, static_cast<uint32_t>(index));
}

void SmartComponent::SetSizeFromImage(const std::string& role)
{
    int width = 0;
    int height = 0;
    if (!GetImageFileSize(role, width, height))
        return;
    // A dimension already above zero wins: a component 0 by 40 with an image of 100 by 50 becomes
    // 100 by 40.
    setSize(getWidth() > 0 ? getWidth() : width, getHeight() > 0 ? getHeight() : height);
}
} // namespace JuceKelvoraLib::DeclarativeUI
