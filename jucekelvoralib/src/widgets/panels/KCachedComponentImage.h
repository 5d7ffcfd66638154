#pragma once

// The snapshot through which an OpenGL-rendered smart component is drawn as a texture. Once
// installed as the component's cached image, the toolkit reports the component's repaint
// requests here instead of painting it, and the snapshot is redrawn only where it was asked.

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;
}

namespace JuceKelvoraLib
{
class KCachedComponentImage : public juce::CachedComponentImage
{
public:
    // The owner is not owned; it must outlive this object (it owns it through the toolkit).
    explicit KCachedComponentImage(DeclarativeUI::SmartComponent* owner);

    // Draws nothing: the owner's pixels reach the screen through its texture.
    void paint(juce::Graphics&) override {}
    // The owner's whole area, or nothing for an owner without area; always true, so that
    // the repaint request goes on to the parents.
    bool invalidateAll() override;
    bool invalidate(const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

    // Brings the snapshot up to date: the invalidated areas only while the owner keeps the
    // size it was rendered at, else the whole owner. True when this call redrew anything.
    bool IsValid();
    juce::Image& GetImage() { return mImage; }
    const juce::RectangleList<int>& GetInvalidArea() const { return mInvalidArea; }

    // For an owner that draws on a render thread, which must not repaint a component there:
    // a copy of the snapshot as the last IsValid left it, which the message thread no
    // longer writes. Any thread.
    juce::Image GetFinishedSnapshot() const;

private:
    void AssertMessageThread(const char* operation) const;

    juce::RectangleList<int> mInvalidArea;
    juce::Image mImage;
    DeclarativeUI::SmartComponent* mOwner;
    // The owner's size when the snapshot was last rendered whole.
    int mRenderedWidth = 0;
    int mRenderedHeight = 0;

    mutable std::mutex mFinishedMutex;
    juce::Image mFinished;
};
} // namespace JuceKelvoraLib
