#pragma once

// The tutorial overlays built by the UI builder from small layouts: a zoomable viewport
// "Main" (content 900 x 2000 in a view of 900 x 540) with a few knobs in its content, the
// overlay under test over it, and snapshots painted over a white parent.

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "../UiTestSupport.h"
#include "PixelChecks.h"

#include "jucekelvoralib/src/Tutorials/TutoFocusComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextDisplay.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <string>

namespace TutoOverlayTest
{
using JuceKelvoraLib::TutoFocusComponent;
using JuceKelvoraLib::TutoTextDisplay;
using JuceKelvoraLib::TutoZoneSelection;
using JuceKelvoraLib::ZoomableComponent;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Black at alpha 0x7D over white.
inline const juce::Colour kDarkOverWhite(0xFF828282);

inline std::string MainViewport(const std::string& knobs = "")
{
    return R"(<zoomablecomponent title="Main" x="0" y="0" w="900" h="540" attached_comp="Content">
        <smartcomponent title="Content" x="0" y="0" w="900" h="2000" check-bounds="0">)" +
           knobs + R"(</smartcomponent></zoomablecomponent>)";
}

class OverlayTest : public LayoutSupport::LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        Configure("LogInRelease 1\ngui info\ncommon info\nTutorials info\ndescription notice\n");
        mRoot->setSize(1000, 700);
    }

    // Builds the elements inside a root "components" element; the error is the build's.
    bool BuildElements(const std::string& elements)
    {
        Fresh();
        mRoot->setSize(1000, 700);
        return Build(R"(<components x="0" y="0" w="PW" h="PH">)" + elements + "</components>");
    }

    template <class T>
    T* Get(const std::string& name) const
    {
        return dynamic_cast<T*>(Find(name));
    }

    // The component painted over an opaque white parent of its size.
    static juce::Image OverWhite(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::white);
        graphics.drawImageAt(component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f), 0, 0);
        return image;
    }

    // Lines of that category and level with exactly this text.
    int CountLogged(const std::string& category, const std::string& level, const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            count += line.mCategory == category && line.mLevel == level && line.mText == text ? 1 : 0;
        return count;
    }

    // An event on the component at `at`, pressed at `down`, with those buttons and keys.
    static juce::MouseEvent MouseAt(juce::Component& on, juce::Point<float> at, juce::Point<float> down,
                                    juce::ModifierKeys mods)
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                                0.0f, &on, &on, now, down, now, 1, false);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
};
} // namespace TutoOverlayTest
