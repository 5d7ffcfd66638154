#pragma once

// The window's content over the mode controller on a real browser in a temporary HOME: the
// controller's posted completions kept for the test to deliver, and images of painted views.

#include "ModeControllerTestSupport.h"

#include "jucekelvoralib/src/sounddesign/Views/ContentWindow.h"

#include <memory>
#include <string>
#include <vector>

namespace SoundDesignViewsTest
{
using namespace ModeControllerTest;

class ViewsFixture : public ModeControllerFixture
{
protected:
    void TearDown() override
    {
        mViewObservers.clear();
        mContent.reset();
        ModeControllerFixture::TearDown();
    }
    ContentWindow& MakeContent(SModeControllerOptions options = {})
    {
        if (!options.mPost)
            options.mPost = mQueue.Poster();
        mContent = std::make_unique<ContentWindow>(mManager, 1440.0f, 900.0f, std::move(options));
        return *mContent;
    }
    Controller& Mode() { return mContent->GetController(); }
    RecordingObserver& Observe(const std::string& name)
    {
        mViewObservers.push_back(std::make_unique<RecordingObserver>(Mode(), name, &mCalls));
        return *mViewObservers.back();
    }
    // The component's own paint, without its children.
    static juce::Image PaintOf(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paint(g);
        return image;
    }
    void ShowTab(const std::string& name)
    {
        Tab& tabs = mContent->GetTabs();
        const juce::StringArray names = tabs.getTabNames();
        ASSERT_GE(names.indexOf(juce::String(name)), 0) << name;
        tabs.setCurrentTabIndex(names.indexOf(juce::String(name)));
    }

    std::unique_ptr<ContentWindow> mContent;
    // Made after the content, gone before it.
    std::vector<std::unique_ptr<RecordingObserver>> mViewObservers;
};
} // namespace SoundDesignViewsTest
