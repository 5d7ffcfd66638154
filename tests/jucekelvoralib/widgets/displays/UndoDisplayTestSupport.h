#pragma once

// The history widgets under test: layouts built by the builder against a preset manager whose
// undo system is a real one, on a clock the test moves and a message queue it runs.

#include "../../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/displays/UndoSystemDisplay.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UndoDisplayTest
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

class HistoryPresets : public UITest::FakePresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return mHistory; }
    IUndoSystem* mHistory = nullptr;
};

class HistoryFixture : public LayoutSupport::LayoutTestBase
{
protected:
    static constexpr int64_t kMs = 1000000;

    void SetUp() override
    {
        LayoutSupport::LayoutTestBase::SetUp();
        mHistoryPresets.mHistory = &mHistory;
        mLayout = std::make_unique<LayoutSupport::LayoutBuilder>(&mHistoryPresets, &mMidi, mRoot.get(), 0);
        mLayout->SetResourcesPath(mDir.Path() + "/");
    }

    // A transaction of its own: past the time that would merge it into the last one.
    void AddChange(const std::string& description)
    {
        mHistory.AddLambdaChange(
            [this, description] {
                mApplied.push_back("redo " + description);
                return true;
            },
            [this, description] {
                mApplied.push_back("undo " + description);
                return true;
            },
            description);
        mNow += 200 * kMs;
    }
    void Later() { mNow += 200 * kMs; }

    // A left click at the component's centre, the pointer over it.
    static void Click(SmartComponent& component)
    {
        const juce::Point<float> at = component.getLocalBounds().getCentre().toFloat();
        const juce::Time now = juce::Time::getCurrentTime();
        const juce::MouseEvent event(juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                     0.0f, 0.0f, &component, &component, now, at, now, 1, false);
        juce::Component::SafePointer<juce::Component> alive(&component);
        component.SetForcedHover(true);
        component.mouseDown(event);
        if (alive != nullptr)
            component.mouseUp(event);
        if (alive != nullptr)
            component.SetForcedHover(false);
    }

    int64_t mNow = 1000000 * kMs;
    std::deque<std::function<void()>> mQueue;
    WrapperLib::UndoSystem mHistory{[this] { return mNow; },
                                    [this](std::function<void()> work) {
                                        mQueue.push_back(std::move(work));
                                        return true;
                                    }};
    HistoryPresets mHistoryPresets;
    std::vector<std::string> mApplied;
};
} // namespace UndoDisplayTest
