/*
 * Keeps a snapshot of one smart component current by redrawing just what was reported as changed.
 * The invalidate calls collect rectangles; IsValid then patches those areas into the snapshot, or
 * renders the owner whole if its size changed, and publishes a copy. The mutex guards that copy
 * alone, so the working image and the rectangle list belong to the message thread.
 */
#include "jucekelvoralib/src/widgets/panels/KCachedComponentImage.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Assert.h"

namespace JuceKelvoraLib
{
KCachedComponentImage::KCachedComponentImage(DeclarativeUI::SmartComponent* owner) : mOwner(owner) {}

void KCachedComponentImage::AssertMessageThread(const char* operation) const
{
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    SoftAssert("internal", messages != nullptr && messages->isThisTheMessageThread(),
               "KCachedComponentImage::", operation, " off the message thread");
}

bool KCachedComponentImage::invalidateAll()
{
    AssertMessageThread("invalidateAll");
    // One full rectangle replaces the pending pieces. An owner without area leaves the list empty,
    // so IsValid does not ask for a snapshot into a null image.
    mInvalidArea.clear();
    if (mOwner != nullptr && mOwner->getWidth() > 0 && mOwner->getHeight() > 0)
        mInvalidArea.add(mOwner->getLocalBounds());
    return true;
}

bool KCachedComponentImage::invalidate(const juce::Rectangle<int>& area)
{
    AssertMessageThread("invalidate");
    mInvalidArea.add(area);
    return true;
}

bool KCachedComponentImage::IsValid()
{
    AssertMessageThread("IsValid");
    if (mOwner == nullptr)
        return false;
    const int width = mOwner->getWidth();
    const int height = mOwner->getHeight();
    // The snapshot is made at the display's scale: it fits while the owner keeps the size it
    // was rendered at (the owner installs a fresh image when the scale changes).
    const bool fits = mImage.isValid() ? (width == mRenderedWidth && height == mRenderedHeight)
                                       : (width <= 0 && height <= 0);
    if (fits)
    {
        if (mInvalidArea.isEmpty())
            return false;
        for (const juce::Rectangle<int>& area : mInvalidArea)
            mOwner->CreateSnapshot(mImage, area);
    }
    else
    {
        mImage = mOwner->RenderToImage();
        mRenderedWidth = width;
        mRenderedHeight = height;
    }
    mInvalidArea.clear();
    // Assigning a juce::Image shares its pixels, so without a real copy later patches would write
    // into what a render thread reads. Copying before the lock keeps readers from waiting on it.
    const juce::Image finished = mImage.createCopy();
    std::lock_guard<std::mutex> lock(mFinishedMutex);
    mFinished = finished;
    return true;
}

juce::Image KCachedComponentImage::GetFinishedSnapshot() const
{
    std::lock_guard<std::mutex> lock(mFinishedMutex);
    return mFinished;
}
} // namespace JuceKelvoraLib
