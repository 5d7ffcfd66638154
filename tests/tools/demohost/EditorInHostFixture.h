#pragma once

// The built bundle's editor shown in a host window at the screen's origin, in JUCE's VST3 host,
// and what the X server shows of it.

#include "../../jucekelvoralib/UiTestSupport.h"
#include "HostWindow.h"
#include "HostedPluginTest.h"
#include "WindowPixels.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

namespace DemoHost
{
class EditorInHostTest : public HostedPluginTest
{
protected:
    void TearDown() override
    {
        // The plug-in's window is a child of the host's: it goes first.
        mEditor.reset();
        mWindow.reset();
        HostedPluginTest::TearDown();
    }

    // The bundle's editor shown in a host window at the screen's origin.
    bool OpenEditor()
    {
        juce::AudioPluginInstance* plugin = Load();
        if (plugin == nullptr)
            return false;
        mEditor.reset(plugin->createEditorIfNeeded());
        if (mEditor == nullptr)
        {
            ADD_FAILURE() << "the plug-in offers no editor";
            return false;
        }
        mWindow = std::make_unique<HostWindow>();
        mWindow->Show(*mEditor);
        return mWindow->getPeer() != nullptr;
    }

    juce::Colour PixelAt(int x, int y)
    {
        juce::String error;
        const juce::Image image = mReader.Read(mWindow->getWindowHandle(), {x, y, 1, 1}, error);
        EXPECT_TRUE(image.isValid()) << error;
        return image.isValid() ? image.getPixelAt(0, 0) : juce::Colour();
    }

    // What the screen shows of an area of the window; invalid (the test failed) when unreadable.
    juce::Image AreaAt(const juce::Rectangle<int>& area)
    {
        juce::String error;
        const juce::Image image = mReader.Read(mWindow->getWindowHandle(), area, error);
        EXPECT_TRUE(image.isValid()) << error;
        return image;
    }

    // For a failure's message: what other windows cover a point of the host's window.
    juce::String CoveredBy(juce::Point<int> point)
    {
        const juce::String above = mReader.WindowsAbove(mWindow->getWindowHandle(), point);
        return above.isEmpty() ? juce::String("no other window over it") : "windows over it: " + above;
    }

    // For a failure's message: the whole window as the screen shows it, kept as a picture in
    // the temporary folder (a failure under load is rare and its state gone by the next run).
    juce::String KeepPicture(const juce::String& name) { return KeepPicture(name, AreaAt(mWindow->getLocalBounds())); }
    static juce::String KeepPicture(const juce::String& name, const juce::Image& image)
    {
        const juce::File file =
            juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile(name, ".png");
        juce::FileOutputStream stream(file);
        if (!image.isValid() || !stream.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, stream))
            return "no picture kept";
        return "the window is in " + file.getFullPathName();
    }

    std::unique_ptr<juce::AudioProcessorEditor> mEditor;
    std::unique_ptr<HostWindow> mWindow;
    ScreenReader mReader;
    // The host's window sits at the screen's origin: no other test's window may cover it.
    UiTest::DisplayLock mLock;
};
} // namespace DemoHost
