#pragma once

// The actions under test: components that record the handlers called on them, a parent that
// records which child is in front, mouse events with chosen buttons and keys, and a recorder
// of an action's signals.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../DeclarativeUI/SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ActionTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using UI::SmartComponent;

// Writes "<handler> <name>" for the toolkit handlers the actions call, and lets a test read
// the border the drawable stores.
class RecordingComponent : public SmartComponent
{
public:
    RecordingComponent(const std::string& name, std::vector<std::string>& events)
        : SmartComponent(name), mEvents(events)
    {
    }

    void mouseDown(const juce::MouseEvent& event) override
    {
        Add("down");
        SmartComponent::mouseDown(event);
    }
    void mouseUp(const juce::MouseEvent& event) override
    {
        Add("up");
        SmartComponent::mouseUp(event);
    }
    void mouseDrag(const juce::MouseEvent& event) override
    {
        Add("drag");
        SmartComponent::mouseDrag(event);
    }
    uint32_t BorderColour() const { return mBorderColour.getARGB(); }
    // As stored: a fraction of the width, -1 for a solid border.
    float StoredDashLength() const { return mBorderDashLength; }

private:
    void Add(const char* handler) { mEvents.push_back(std::string(handler) + " " + getName().toStdString()); }
    std::vector<std::string>& mEvents;
};

// Writes "front <name>" each time its children are reordered.
class FrontRecordingParent : public juce::Component
{
public:
    explicit FrontRecordingParent(std::vector<std::string>& events) : mEvents(events) {}
    void childrenChanged() override
    {
        if (mRecording && getNumChildComponents() > 0)
            mEvents.push_back("front " + getChildComponent(getNumChildComponents() - 1)->getName().toStdString());
    }
    bool mRecording = false;

private:
    std::vector<std::string>& mEvents;
};

// An event of the main mouse source at (x, y) of the component with these buttons and keys.
inline juce::MouseEvent MouseWith(juce::Component& component, int modifierFlags, int x = 5, int y = 5)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> position(static_cast<float>(x), static_cast<float>(y));
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(modifierFlags), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                            now, position, now, 1, false);
}

constexpr int kLeft = juce::ModifierKeys::leftButtonModifier;
constexpr int kRight = juce::ModifierKeys::rightButtonModifier;
constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;

// Connects to an action's signals and writes "<signal>", "<signal> <a>" or "<signal> <a> <b>".
class SignalLog : public UI::Slots
{
public:
    explicit SignalLog(std::vector<std::string>& events) : mEvents(events) {}

    void Listen(UI::Signals& owner, const std::string& signal)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(owner.GetSignal(signal, entry)) << signal;
        switch (entry.type)
        {
        case UI::e_void_void:
            RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_void>([this, signal] { mEvents.push_back(signal); }));
            break;
        case UI::e_void_int:
            RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_int>([this, signal](int a) {
                             mEvents.push_back(signal + " " + std::to_string(a));
                         }));
            break;
        case UI::e_void_int_int:
            RegisterSlot(signal, entry.type, UI::SlotOf<UI::e_void_int_int>([this, signal](int a, int b) {
                             mEvents.push_back(signal + " " + std::to_string(a) + " " + std::to_string(b));
                         }));
            break;
        default:
            FAIL() << "no recorder for the signature of " << signal;
        }
        ASSERT_TRUE(UI::SignalConnector(&owner, this).Connect(signal, signal));
    }

private:
    std::vector<std::string>& mEvents;
};

// Parsed text that outlives its document; the message a call throws, or "no exception".
using Element = UITest::Xml;
inline std::string Thrown(const std::function<void()>& call)
{
    return UITest::ThrownText(call);
}

// Components by title, as the builder's table holds them, each recording into mEvents.
class ActionTestBase : public SmartTest::SmartComponentTest
{
protected:
    void TearDown() override
    {
        mOwned.clear();
        SmartTest::SmartComponentTest::TearDown();
    }

    RecordingComponent& Make(const std::string& name)
    {
        mOwned.push_back(std::make_unique<RecordingComponent>(name, mEvents));
        mShared.mComponents[name] = mOwned.back().get();
        return *mOwned.back();
    }
    // Destroys the component of that title (the table keeps no dead entry).
    void Destroy(const std::string& title)
    {
        SmartComponent* component = mShared.mComponents.at(title);
        mShared.mComponents.erase(title);
        for (auto& owned : mOwned)
            if (owned.get() == component)
                owned.reset();
    }

    UI::SShared mShared;
    std::vector<std::unique_ptr<RecordingComponent>> mOwned;
};
} // namespace ActionTest
