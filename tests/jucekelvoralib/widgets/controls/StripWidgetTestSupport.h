#pragma once

// The ribbon, the drawbars and the resize grip under test: widgets made from layout snippets
// under a name of the test's, on the fake parameter model, and pointer events that carry their
// press position.

#include "ButtonTestSupport.h"

#include <memory>
#include <string>

namespace StripTest
{
// A pointer event at (x, y) of a press that began at (downX, downY).
inline juce::MouseEvent PointerAt(juce::Component& component, juce::ModifierKeys mods, float downX, float downY,
                                  float x, float y, int clicks = 1)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, {downX, downY}, now, clicks, x != downX || y != downY);
}

class StripFixture : public ButtonTest::ButtonFixture
{
protected:
    template <class T, class Factory>
    std::unique_ptr<T> MakeNamed(const std::string& xml, Factory factory, const std::string& name, int width,
                                 int height)
    {
        const UITest::Xml element(xml);
        std::unique_ptr<T> widget(factory(element.Root(), name, Shared()));
        widget->setBounds(0, 0, width, height);
        widget->UpdateAfterChildrenLoading();
        return widget;
    }

    // "set <id> <value> notify" lines of the journal, as the values written.
    std::vector<std::string> Journal()
    {
        std::vector<std::string> lines;
        lines.swap(mModel.mJournal);
        return lines;
    }
};
} // namespace StripTest
