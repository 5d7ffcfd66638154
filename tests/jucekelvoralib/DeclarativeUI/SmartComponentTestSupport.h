/*
 * Gives the smart component tests recorders that turn callbacks and signals into lines of text, so
 * that a test can compare a whole sequence of events with one vector. Listener callbacks and
 * connected signals append to a vector owned by the test, usually the fixture's mEvents, which
 * therefore has to outlive the recorders. Synthetic mouse events are handed straight to a
 * component and need no window. The fixture sets up logging before each test and removes the
 * shared instances afterwards, so that settings do not carry over from one test to the next.
 */
#pragma once

// Smart components under test: a recording listener, a recorder of built-in signals,
// synthetic mouse events and the logger with the mouse-event category on.

#include "../UiTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SmartTest
{
using JuceKelvoraLib::DeclarativeUI::ISmartComponentListener;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Writes each notification as "<event> <component name>[ <detail>]".
class RecordingListener : public ISmartComponentListener
{
public:
    // The vector is held by reference and must outlive the listener. The name is what the
    // component writes in its log lines.
    explicit RecordingListener(std::vector<std::string>& events, const std::string& name = "recorder")
        : ISmartComponentListener(name), mEvents(events)
    {
    }

    void onSmartComponentClicked(SmartComponent* c, const juce::MouseEvent&) override { Add("clicked", c); }
    void onSmartComponentDoubleClicked(SmartComponent* c, const juce::MouseEvent&) override { Add("double", c); }
    void onSmartComponentMouseEnter(SmartComponent* c, const juce::MouseEvent&) override { Add("enter", c); }
    void onSmartComponentMouseExit(SmartComponent* c, const juce::MouseEvent&) override { Add("exit", c); }
    // The event is recorded before the hook runs, because the hook may delete the component and
    // its name can then no longer be read.
    void onSmartComponentMouseDown(SmartComponent* c, const juce::MouseEvent&) override
    {
        Add("down", c);
        if (mOnDown)
            mOnDown(c);
    }
    void onSmartComponentMouseUp(SmartComponent* c, const juce::MouseEvent&) override { Add("up", c); }
    void onSmartComponentMouseDrag(SmartComponent* c, const juce::MouseEvent&) override { Add("drag", c); }
    void onSmartComponentMouseMove(SmartComponent* c, const juce::MouseEvent&) override { Add("move", c); }
    void onSmartComponentResized(SmartComponent* c) override { Add("resized", c); }
    // The return value is this listener's vote on the change; the question is recorded whichever
    // way it votes.
    bool onSmartComponentVisibilityChanging(SmartComponent* c, bool visible) override
    {
        Add(visible ? "asked-show" : "asked-hide", c);
        return mAcceptVisibility;
    }
    void onSmartComponentShowingChanged(SmartComponent* c, bool showing) override
    {
        Add(showing ? "showing 1" : "showing 0", c);
    }
    // With mRemoveOnDelete set, the listener removes itself while the component is still going
    // through its listeners, which is the case the deletion tests need.
    void onSmartComponentDeleted(SmartComponent* c) override
    {
        Add("deleted", c);
        if (mRemoveOnDelete)
            c->RemoveListener(this);
    }

    bool mAcceptVisibility = true;
    bool mRemoveOnDelete = false;
    std::function<void(SmartComponent*)> mOnDown;

private:
    void Add(const char* event, SmartComponent* c) { mEvents.push_back(std::string(event) + " " + c->getName().toStdString()); }
    std::vector<std::string>& mEvents;
};

// Connects to a component's built-in signals and writes "<signal>" or "<signal> <value>".
class SignalRecorder : public JuceKelvoraLib::DeclarativeUI::Slots
{
public:
    using FunctionType = JuceKelvoraLib::DeclarativeUI::FunctionType;

    explicit SignalRecorder(std::vector<std::string>& events) : mEvents(events) {}

    // False when the component does not offer the signal.
    bool Listen(SmartComponent& component, const std::string& signal)
    {
        namespace UI = JuceKelvoraLib::DeclarativeUI;
        UI::SignalSlotEntry entry;
        if (!component.GetSignal(signal, entry))
            return false;
        // The slot is made once per signal name. Listening to the same signal on a second
        // component reuses it, so the recorded line does not tell which component sent it.
        if (mSlotsMade.insert(signal).second)
        {
            switch (entry.type)
            {
            case UI::e_void_void:
                RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_void>([this, signal] { mEvents.push_back(signal); }));
                break;
            case UI::e_void_int:
                RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_int>([this, signal](int v) {
                                 mEvents.push_back(signal + " " + std::to_string(v));
                             }));
                break;
            // Takes any signal that is neither void nor int as one carrying a string. A signal
            // with another kind of argument needs its own case.
            default:
                RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_string>([this, signal](const std::string& v) {
                                 mEvents.push_back(signal + " " + v);
                             }));
                break;
            }
        }
        // The slot bears the signal's name, so the same string serves for both ends of the
        // connection.
        return UI::SignalConnector(&component, this).Connect(signal, signal);
    }

private:
    std::vector<std::string>& mEvents;
    std::set<std::string> mSlotsMade;
};

// A press or move of the main mouse source at (x, y) of the component.
inline juce::MouseEvent MouseAt(juce::Component& component, int x, int y, int clicks = 1)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> position(static_cast<float>(x), static_cast<float>(y));
    // The component is both the target and the originator, and the press position and time equal
    // the current ones, so the event shows no drag distance. The last argument says that the mouse
    // was not dragged.
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(), 0.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &component, &component, now, position, now, clicks, false);
}

class SmartComponentTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // The gui category is opened down to debug because tests count the lines written when
        // listeners are added and removed.
        Configure("LogInRelease 1\ngui debug\ngui_event info\n");
    }

    // The shared instances go before the base class tears down. Without this, a colour that one
    // test puts into the table would still be there for the next.
    void TearDown() override
    {
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    // GoogleTest builds a new fixture for each test, so this starts empty every time.
    std::vector<std::string> mEvents;
};

// The ARGB value at a point of an image.
inline uint32_t Pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y).getARGB();
}
} // namespace SmartTest
