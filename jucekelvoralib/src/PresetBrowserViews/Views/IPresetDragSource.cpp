/*
 * Keeps the dragged presets between a request to cache them and the next clear, and passes the
 * end-of-drag callback on to the message thread.
 */
#include "jucekelvoralib/src/PresetBrowserViews/Views/IPresetDragSource.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace JuceKelvoraLib
{
void IPresetDragSource::CacheDraggedPresets()
{
    if (mCacheFilled)
        return;
    // The flag, not the vector's size, marks the cache as filled, so an empty drag is cached too.
    mCacheFilled = true;
    mCachedPresets = GetDraggedPresets();
}

void IPresetDragSource::ClearCachedPresets()
{
    mCacheFilled = false;
    mCachedPresets.clear();
}

int IPresetDragSource::CountDraggedPresets()
{
    return mCacheFilled ? static_cast<int>(mCachedPresets.size()) : GetDraggedPresetCount();
}

void IPresetDragSource::DragEnded()
{
    if (!mDragEndedCallback)
        return;
    auto callback = std::make_shared<std::function<void()>>(std::move(mDragEndedCallback));
    // A moved-from std::function has an unspecified state; the explicit null makes a second
    // DragEnded return early.
    mDragEndedCallback = nullptr;
    juce::MessageManager::callAsync([callback] {
        LoggedFailureOf("preset drag", "drag ended", [&] { (*callback)(); });
    });
}
} // namespace JuceKelvoraLib
