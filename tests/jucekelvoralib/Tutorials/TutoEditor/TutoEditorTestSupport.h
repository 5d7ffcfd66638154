#pragma once

// The tutorial editor's controller over a small built layout: the tutorial action with its
// widgets, a zone selection and plain named components A to E and L; tutorial files in the
// temporary tutorials folder; observers that record their calls in one shared list.

#include "../TutoActionTestSupport.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include "basictools/XmlTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TutoEditorTest
{
using JuceKelvoraLib::TutoEditor::TutoCompObserver;
using JuceKelvoraLib::TutoEditor::TutoEditorController;
using JuceKelvoraLib::TutoEditor::TutoStep;
using JuceKelvoraLib::TutoEditor::TutoSubstep;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using Rect = juce::Rectangle<int>;

class RecordingObserver : public TutoCompObserver
{
public:
    RecordingObserver(std::vector<std::string>& calls, std::string name) : mCalls(calls), mName(std::move(name)) {}
    void Update() override { mCalls.push_back(mName); }

private:
    std::vector<std::string>& mCalls;
    std::string mName;
};

inline std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? "[" : ", ") + names[i];
    return names.empty() ? "[]" : joined + "]";
}

// A screen element with a title and these further attributes and children.
inline std::string Screen(const std::string& title, const std::string& attributes = "", const std::string& children = "")
{
    return R"(<screen title=")" + title + "\" " + attributes + ">" + children + "</screen>";
}

class EditorTest : public TutoActionTest::TutorialActionTest
{
protected:
    void TearDown() override
    {
        mController.reset();
        TutoActionTest::TutorialActionTest::TearDown();
    }

    static std::string Components()
    {
        std::string named;
        int x = 10;
        for (const char* name : {"A", "B", "C", "D", "E", "L"})
        {
            named += std::string(R"(<smartcomponent title=")") + name + R"(" x=")" + std::to_string(x) +
                     R"(" y="60" w="40" h="40"/>)";
            x += 50;
        }
        return named + TutoActionTest::Widgets() + TutoActionTest::Popups() +
               R"(<tuto_zones_selection title="Zones" x="0" y="0" w="900" h="540" hide="1"/>)";
    }

    std::string TutorialPath(const std::string& name) const { return TutorialsFolder() + "/" + name + ".xml"; }

    // Writes the tutorials (name, elements inside "rootnode"), then builds the rig and the
    // controller as the editor window builds it, with the observers "first" and "second".
    void BuildEditor(const std::vector<std::pair<std::string, std::string>>& tutorials,
                     const JuceKelvoraLib::TutoEditor::DictionaryFinder& find = [](const std::string&) {
                         return std::string();
                     })
    {
        for (const auto& [name, elements] : tutorials)
            WriteTutorial(name, elements);
        ASSERT_TRUE(BuildRig(R"(param="Host")", Components())) << mLayout->GetLastError();
        mZones = Get<JuceKelvoraLib::TutoZoneSelection>("Zones");
        ASSERT_NE(mZones, nullptr);
        mController = std::make_unique<TutoEditorController>(&mManager, mAction, mZones, mLayout->GetShared(), find);
        mLayout->SetGlobalComponentListener(mController.get());
        mController->AddObserver(&mFirst);
        mController->AddObserver(&mSecond);
    }

    // Loads the tutorial of that name and forgets the calls the load made.
    void Load(const std::string& name)
    {
        ASSERT_TRUE(mController->LoadTutorialFile(TutorialPath(name))) << mController->GetLastError();
        mCalls.clear();
    }

    // The titles of the steps in list order.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (const TutoStep& step : mController->GetSteps())
            titles.push_back(step.title);
        return titles;
    }
    // The "title" attributes of the document's "screen" elements in document order.
    std::vector<std::string> DocumentTitles() const
    {
        std::vector<std::string> titles;
        for (const XmlTools::Node* screen = mController->GetRootNode()->first_node("screen"); screen != nullptr;
             screen = screen->next_sibling("screen"))
        {
            const XmlTools::Attribute* title = screen->first_attribute("title");
            titles.push_back(title == nullptr ? "" : std::string(title->value(), title->value_size()));
        }
        return titles;
    }
    std::string CurrentTitle() const
    {
        const TutoStep* step = mController->GetCurrentStep();
        return step == nullptr ? "none" : step->title;
    }
    int IndexOf(const std::string& title) const
    {
        for (const TutoStep& step : mController->GetSteps())
            if (step.title == title)
                return step.index;
        return -100;
    }
    std::vector<std::string> HighlightedNames() const
    {
        std::vector<std::string> names;
        for (SmartComponent* component : mController->GetHighlighted())
            names.push_back(component->getName().toStdString());
        return names;
    }
    void Click(const std::string& name)
    {
        SmartComponent* component = Find(name);
        ASSERT_NE(component, nullptr) << name;
        mController->onSmartComponentClicked(component, Mouse(*component));
    }

    std::unique_ptr<TutoEditorController> mController;
    JuceKelvoraLib::TutoZoneSelection* mZones = nullptr;
    std::vector<std::string> mCalls;
    RecordingObserver mFirst{mCalls, "first"};
    RecordingObserver mSecond{mCalls, "second"};
};
} // namespace TutoEditorTest
