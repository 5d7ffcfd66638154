/*
 * Builds a selector from a snippet of layout on fake parameters and turns its signals into strings
 * a test can compare. A test adds its parameters first, since the snippet refers to them by name;
 * Build then hangs the widget under mRoot and Notify ties the parameters' writes to it. Pointers
 * from Build are found in that tree and are valid only as long as it is. Storing a value with
 * SetIndex bypasses the hooks, so the test must call the widget's change method itself.
 */
#pragma once

// The selectors under test: built by the builder from layout snippets on recording
// parameters whose notified writes reach the widget at once, signals recorded in order, and
// what the log said.

#include "../../DeclarativeUI/FakeParameterController.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace SelectorTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Each emission of the named signals, as "signal a b".
class SignalRecorder : public UI::Slots
{
public:
    void ListenIntInt(UI::SmartComponent& source, const std::string& signal)
    {
        // The slot is registered under the signal's own name before Connect looks both up. The
        // lambda keeps its own copy of that name, because the parameter is a reference that may be
        // gone when the signal fires.
        RegisterSlot(signal, UI::e_void_int_int, UI::SlotOf<UI::e_void_int_int>([this, signal](int a, int b) {
                         mEvents.push_back(signal + " " + std::to_string(a) + " " + std::to_string(b));
                     }));
        UI::SignalConnector(&source, this).Connect(signal, signal);
    }
    void ListenInt(UI::SmartComponent& source, const std::string& signal)
    {
        RegisterSlot(signal, UI::e_void_int, UI::SlotOf<UI::e_void_int>([this, signal](int a) {
                         mEvents.push_back(signal + " " + std::to_string(a));
                     }));
        UI::SignalConnector(&source, this).Connect(signal, signal);
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        // The swap leaves mEvents empty, so the next Take returns just what came after this one.
        events.swap(mEvents);
        return events;
    }
    std::vector<std::string> mEvents;
};

class SelectorFixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        // Turns on debug output for the categories listed, which LogHas needs to find messages
        // such as those under description and parameters.
        Configure("LogInRelease 1\ngui debug\ninternal debug\ndescription debug\nparameters debug\n");
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setBounds(0, 0, 800, 600);
    }
    void TearDown() override
    {
        // The widgets go first, while the builder and parameters they were made with are still
        // there.
        mRoot.reset();
        BuilderWidgetFixture::TearDown();
    }

    // A parameter of that many values (none: continuous) at value index.
    UITest::SFakeParam& AddParam(uint32_t id, const std::string& name, int values, int index = 0)
    {
        std::vector<std::string> items;
        for (int i = 0; i < values; ++i)
            items.push_back(name + " " + std::to_string(i));
        UITest::SFakeParam& param = mBuilder->Add(id, name, items);
        SetIndex(id, index);
        return param;
    }
    void SetIndex(uint32_t id, int index)
    {
        UITest::SFakeParam& param = mBuilder->mParams.at(id);
        // A discrete index is stored as the middle of its share of 0 to 1: index 2 of 5 is 2.5 / 5
        // = 0.5. That keeps it clear of the borders where rounding could pick a neighbour. A
        // continuous parameter takes the number itself.
        param.mValue = param.mItems.empty() ? static_cast<float>(index)
                                            : (static_cast<float>(index) + 0.5f) /
                                                  static_cast<float>(param.mItems.size());
    }
    // Notified writes of every parameter call the view at once, as the controller's change
    // road does.
    void Notify(UI::IViewControlled& view)
    {
        for (auto& [id, param] : mBuilder->mParams)
        {
            // A lambda cannot portably capture structured bindings in C++17, hence the plain
            // copies. The hook also holds the view by reference, so the view must outlive any
            // later write.
            const uint32_t paramId = id;
            UITest::SFakeParam* written = &param;
            param.mOnWrite = [&view, paramId, written](float) {
                // The flag of the write in progress has to be recorded before the hook runs, as
                // back() reads the latest one.
                if (written->mNotified.back())
                    view.OnParamValueChanged(paramId);
            };
        }
    }
    UITest::SFakeParam& Param(uint32_t id) { return mBuilder->mParams.at(id); }

    template <class T>
    T* Build(const std::string& xml, const std::string& title = "W")
    {
        const UITest::Xml element(xml);
        mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        // Gives null when the child with that title is of another type, so callers check the
        // result before using it.
        return dynamic_cast<T*>(mRoot->FindOptionalChild(title, true));
    }
    // The build's failure without its source location.
    std::string BuildFailure(const std::string& xml)
    {
        // Starts from an empty root, so widgets from an earlier attempt cannot affect this one.
        // Pointers into the old tree end here.
        mRoot = std::make_unique<UI::SmartComponent>("root");
        mRoot->setBounds(0, 0, 800, 600);
        const std::string text = UITest::ThrownText<CException>([&] {
            const UITest::Xml element(xml);
            mBuilder->BuildComponentNode(element.Root(), mRoot.get(), 0);
        });
        return UITest::MessageOf(text);
    }
    bool LogHas(const std::string& category, const std::string& text) const
    {
        const auto lines = Logged();
        return std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
            // The category must match exactly, while the text may be any part of the line.
            return line.mCategory == category && line.mText.find(text) != std::string::npos;
        });
    }

    std::unique_ptr<UI::SmartComponent> mRoot;
};
} // namespace SelectorTest
