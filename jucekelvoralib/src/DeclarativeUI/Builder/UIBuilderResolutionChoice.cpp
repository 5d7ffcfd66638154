/*
 * Chooses one entry of mShared.mResolutions by name, by display or by stepping, and applies it.
 * The choosers end in SetResolution, which records the name, moves the size parameter, picks the
 * image set, resizes the root component and notifies the window resizers. The order of the list
 * matters: an entry's index gives the parameter's value, and the last entry is both the reference
 * for the scale and the size used for an unknown name. Lookups return pointers into vectors, so a
 * result holds only while its vector is left unchanged.
 */
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/ResolutionNames.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// Clears the flag on every way out.
class ScopedFlag
{
public:
    // Keeps a reference, so the flag must outlive this object. Copying is deleted because the end
    // of a copy would clear the flag too early.
    explicit ScopedFlag(bool& flag) : mFlag(flag) { mFlag = true; }
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};

void LogInvalidName(const char* function, const std::string& name)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [", function, "] ", "Resolution ", name,
                                      " Invalid name, should be of type 90% ");
}
} // namespace

// Returns a pointer into displays, or null when the list is empty. Where areas overlap, the
// backward walk makes the later display win.
const SDisplay* FindDisplayForPoint(const std::vector<SDisplay>& displays, juce::Point<int> point)
{
    if (displays.empty())
        return nullptr;
    for (auto display = displays.rbegin(); display != displays.rend(); ++display)
        if (display->mTotalArea.contains(point))
            return &*display;
    const SDisplay* nearest = &displays.front();
    // The point lies on no display, so the one with the nearest centre is taken. The distance is
    // cut to whole pixels and compared with a strict less-than, so on a tie the later display
    // stays. If none is below this start value, the first display is returned.
    long long best = 10000000000LL;
    for (auto display = displays.rbegin(); display != displays.rend(); ++display)
    {
        const juce::Rectangle<int>& area = display->mTotalArea;
        const double dx = static_cast<double>(point.x) - (area.getX() + area.getWidth() / 2);
        const double dy = static_cast<double>(point.y) - (area.getY() + area.getHeight() / 2);
        const auto distance = static_cast<long long>(std::sqrt(dx * dx + dy * dy));
        if (distance < best)
        {
            best = distance;
            nearest = &*display;
        }
    }
    return nearest;
}

// Returns null for an unknown name; for duplicate names the first entry wins. Callers subtract
// data() from the result to get its index.
const SResolution* UIBuilder::FindResolution(const std::string& name) const
{
    for (const SResolution& resolution : mShared.mResolutions)
        if (resolution.mName == name)
            return &resolution;
    return nullptr;
}

// The caller supplies the vector because the returned pointer points into it. The positions of the
// root component and its parents are added up to get the corner: a root at (10, 20) in a parent at
// (100, 50) gives (110, 70).
const SDisplay* UIBuilder::FindRootDisplay(std::vector<SDisplay>& displays) const
{
    displays = mDisplays == nullptr ? std::vector<SDisplay>() : mDisplays->GetDisplays();
    juce::Point<int> corner;
    for (const juce::Component* component = mRootComponent; component != nullptr;
         component = component->getParentComponent())
        corner += component->getPosition();
    return FindDisplayForPoint(displays, corner);
}

void UIBuilder::SetResolution(const std::string& name)
{
    // A nested call, set off by one of the steps below, returns here without changing the current
    // name.
    if (mSettingResolution)
        return;
    const ScopedFlag setting(mSettingResolution);
    // The name is recorded even when the list does not hold it; the lookups of the other methods
    // then find no current resolution.
    mShared.mCurrentResolution = name;
    const std::vector<SResolution>& resolutions = mShared.mResolutions;
    const SResolution* found = FindResolution(name);
    if (found == nullptr)
    {
        if (!name.empty())
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, LOG_SOURCE, " [SetResolution] ", "Resolution ",
                                              name, " not found in UIBuilder");
        // An unknown name still gives the root a usable size, that of the last entry. The
        // parameter, the image set and the resizers are left alone.
        if (!resolutions.empty() && mRootComponent != nullptr)
            mRootComponent->setBounds(mRootComponent->getX(), mRootComponent->getY(), resolutions.back().mWidth,
                                      resolutions.back().mHeight);
        return;
    }
    const auto index = static_cast<size_t>(found - resolutions.data());
    if (mShared.mSizeParamId != -1)
    {
        if (IParameterController* size = GetSizeParamController())
        {
            const float value = size->GetValue();
            const int32_t count = size->GetItemCount();
            // Below two items there is no step to divide by: the only value is 0.
            const float target = count < 2 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
            // The index is spread over 0 to 1: entry 2 of 5 items gives 2 / 4 = 0.5. An equal
            // value is not set again.
            if (target != value)
                size->SetValue(target, false);
        }
    }
    // The image set is chosen before the root is resized, so whatever the resize triggers already
    // meets that choice.
    SelectImageSizeForDisplay();
    UpdateRootCompSize();
    NotifyWindowResizers();
}

void UIBuilder::UpdateRootCompSize()
{
    const SResolution* found = FindResolution(mShared.mCurrentResolution);
    if (found == nullptr)
        return;
    const std::optional<int> percentage = PercentageOf(found->mName);
    if (!percentage)
    {
        LogInvalidName("UpdateRootCompSize", found->mName);
        return;
    }
    // A slot index other than 0 leaves the root size, the scale and the popup font as they are.
    if (mShared.mSlotIndex != 0)
        return;
    // The reference size: a name without a percentage would divide by nothing.
    const std::string& lastName = mShared.mResolutions.back().mName;
    // The last entry counts as full scale: "50%" in a list that ends with "200%" gives a scale of
    // 0.25. A found resolution means the list is not empty, so back() is valid here.
    const std::optional<int> reference = PercentageOf(lastName);
    if (!reference)
    {
        LogInvalidName("UpdateRootCompSize", lastName);
        return;
    }
    mShared.mScale = static_cast<float>(*percentage) / static_cast<float>(*reference);
    ResizeRootForResolution(found->mWidth, found->mHeight, mShared.mScale);
    KLookAndFeel* lookAndFeel = KLookAndFeel::Instance();
    const juce::Font base = lookAndFeel->GetPopupMenuItemFont();
    lookAndFeel->SetPopupMenuFont(base.withHeight(std::clamp(base.getHeight() * mShared.mScale, 0.1f, 10000.0f)));
}

void UIBuilder::ResizeRootForResolution(int width, int height, float scale)
{
    if (mRootComponent == nullptr)
        return;
    // The OpenGL-drawn widgets scale their drawing by the resolution's scale.
    if (OpenGLRenderState* state = mRootComponent->GetOpenGLRenderState())
        state->mUIScale = scale;
    // The resize comes after the scale is stored, so drawing or layout it triggers sees the new
    // scale.
    mRootComponent->SetSize(width, height);
}

// Takes the first entry, in list order, whose images have enough pixels for the wanted percentage
// on this display. For "100%" on a display of scale 2, images of "200%" count as 200 * 0.5 = 100
// and qualify, while "150%" counts as 75 and does not. When none qualifies, the current image set
// stays.
void UIBuilder::SelectImageSizeForDisplay()
{
    const SResolution* current = FindResolution(mShared.mCurrentResolution);
    if (current == nullptr)
        return;
    const std::optional<int> wanted = PercentageOf(current->mName);
    if (!wanted)
        return;
    std::vector<SDisplay> displays;
    const SDisplay* display = FindRootDisplay(displays);
    // Without a known display the images are drawn at one pixel per pixel.
    const float scale = display == nullptr || !(display->mScale > 0.0) ? 1.0f : static_cast<float>(display->mScale);
    const float inverse = 1.0f / scale;
    for (const SResolution& resolution : mShared.mResolutions)
    {
        // An image set without a percentage cannot be compared and never qualifies.
        const std::optional<int> images = PercentageOf(resolution.mPath);
        if (images && static_cast<float>(*images) * inverse >= static_cast<float>(*wanted))
        {
            if (mAdaptImageSize)
                KelvoraImageManager::Instance()->SetSize(resolution.mPath);
            return;
        }
    }
}

void UIBuilder::FitToDisplay()
{
    std::vector<SDisplay> displays;
    const SDisplay* display = FindRootDisplay(displays);
    if (display == nullptr)
        return;
    FitToDisplayArea(display->mUserArea.getWidth(), display->mUserArea.getHeight(),
                     static_cast<float>(display->mScale));
}

// Keeps the size parameter's choice when it is smaller than the area in both directions. Otherwise
// the last entry that passes the tests wins, and the first entry is used when none does.
void UIBuilder::FitToDisplayArea(int width, int height, float scale)
{
    const std::vector<SResolution>& resolutions = mShared.mResolutions;
    if (resolutions.empty())
        return;
    if (mShared.mSizeParamId != -1)
    {
        if (IParameterController* size = GetSizeParamController())
        {
            const int32_t index = size->GetItemIndex();
            // The parameter's index is checked against the list before use, because the two come
            // from different sources.
            if (index >= 0 && static_cast<size_t>(index) < resolutions.size())
            {
                const SResolution& chosen = resolutions[static_cast<size_t>(index)];
                if (chosen.mWidth < width && chosen.mHeight < height)
                {
                    SetResolution(chosen.mName);
                    return;
                }
            }
        }
    }
    // The width test multiplies the display's width by its scale; the height test does not.
    std::string candidate = resolutions.front().mName;
    for (const SResolution& resolution : resolutions)
        if (static_cast<float>(width) * scale > static_cast<float>(resolution.mWidth) && resolution.mHeight < height)
            candidate = resolution.mName;
    SetResolution(candidate);
}

// An unknown current name gives the size of the list, one past the last valid index.
size_t UIBuilder::CurrentResolutionIndex() const
{
    const SResolution* found = FindResolution(mShared.mCurrentResolution);
    return found == nullptr ? mShared.mResolutions.size() : static_cast<size_t>(found - mShared.mResolutions.data());
}

bool UIBuilder::SelectNextResolution()
{
    const size_t index = CurrentResolutionIndex();
    const size_t size = mShared.mResolutions.size();
    // The empty list is tested first because size - 1 would wrap around to a huge unsigned number.
    // The second test stops at the last entry and also catches an unknown current name.
    if (size == 0 || index >= size - 1)
        return false;
    SetResolution(mShared.mResolutions[index + 1].mName);
    return true;
}

bool UIBuilder::SelectPreviousResolution()
{
    const size_t index = CurrentResolutionIndex();
    // Index 0 is the first entry, or an empty list. With an unknown current name the index is the
    // list's size, so the step lands on the last entry.
    if (index < 1)
        return false;
    SetResolution(mShared.mResolutions[index - 1].mName);
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
