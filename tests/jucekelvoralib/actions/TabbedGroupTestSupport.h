#pragma once

// Tabbed groups built from a layout: three stacked coloured pages of 300 x 100 in an area at
// the origin, three toggle buttons that report their clicks on the press, parameters of the
// fake model whose controllers also journal their edit gestures, and readers of which pages
// and buttons are on.

#include "../DeclarativeUI/LayoutTestSupport.h"
#include "ActionsTestSupport.h"
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TabbedGroupSupport
{
using DispatchersTest::FakeParamModel;
using JuceKelvoraLib::Button;
using JuceKelvoraLib::TabbedGroup;
using LayoutSupport::SmartComponent;

using Events = std::vector<std::string>;
constexpr uint32_t kThree = FakeParamModel::kThree;
constexpr uint32_t kPageColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
constexpr int kPageWidth = 300;
constexpr int kPageHeight = 100;

// A controller that also writes "begin <id>" and "end <id>" into the model's journal.
class GestureController : public DispatchersTest::FakeController
{
public:
    GestureController(FakeParamModel& model, uint32_t id, JuceKelvoraLib::DeclarativeUI::IViewControlled* view)
        : FakeController(model, id, view), mJournal(model.mWrites)
    {
    }
    bool BeginEdit() override
    {
        mJournal.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mJournal.push_back("end " + std::to_string(mParamId));
        return true;
    }

private:
    std::vector<std::string>& mJournal;
};

class ModelBuilder : public LayoutSupport::LayoutBuilder
{
public:
    ModelBuilder(JuceKelvoraLib::IPresetManager* presets, JuceKelvoraLib::IMidiAssignmentManager* midi,
                 SmartComponent* root, FakeParamModel& model)
        : LayoutBuilder(presets, midi, root, 0), mModel(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, SmartComponent*, JuceKelvoraLib::DeclarativeUI::IViewControlled* view) override
    {
        return new GestureController(mModel, id, view);
    }

private:
    FakeParamModel& mModel;
};

// The pages are elements of that name.
inline std::string Pages(const std::string& pageElement = "smartcomponent")
{
    std::string text = R"(<components x="0" y="0" w="PW" h="PH"><smartcomponent title="Area" x="0" y="0" w="300" h="100">)";
    for (int i = 0; i < 3; ++i)
    {
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%08X", kPageColours[i]);
        text += "<" + pageElement + " title=\"P" + std::to_string(i) + R"(" x="0" y="0" w="300" h="100" bg-color=")" +
                colour + "\"/>";
    }
    text += "</smartcomponent>";
    for (int i = 0; i < 3; ++i)
        text += "<button title=\"B" + std::to_string(i) + R"(" istrigonmousedown="1" x=")" + std::to_string(i * 40) +
                R"(" y="120" w="30" h="20"/>)";
    return text + R"(<smartcomponent title="Base" x="400" y="300" w="1" h="1"/></components>)";
}

// "<controller control="Bi" component="Pi"/>" for each tab.
inline std::string Controllers(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "<controller control=\"B" + std::to_string(i) + "\" component=\"P" + std::to_string(i) + "\"/>";
    return text;
}

class TabbedGroupTestBase : public LayoutSupport::LayoutTestBase
{
protected:
    // The pages and buttons, then the actions; the group under test is named "G".
    bool BuildGroup(const std::string& actions, const std::string& pageElement = "smartcomponent")
    {
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<ModelBuilder>(&mPresets, &mMidi, mRoot.get(), mModel);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        mLayout->mCustomWidget = mCustomWidget;
        return Build(Pages(pageElement) + "<actions>" + actions + "</actions>");
    }

    TabbedGroup& Group() const { return *dynamic_cast<TabbedGroup*>(mLayout->FindAction("G")); }
    Button& ButtonAt(int i) const { return *dynamic_cast<Button*>(Find("B" + std::to_string(i))); }
    SmartComponent& Page(int i) const { return *Find("P" + std::to_string(i)); }

    // One digit per page: 1 when it is (asked to be) visible.
    std::string Shown() const
    {
        std::string digits;
        for (int i = 0; i < 3; ++i)
            digits += Page(i).GetRequestedVisible() ? '1' : '0';
        return digits;
    }
    // One digit per button: 1 when it is on.
    std::string Toggles() const
    {
        std::string digits;
        for (int i = 0; i < 3; ++i)
            digits += ButtonAt(i).GetToggleState() ? '1' : '0';
        return digits;
    }
    void ListenToSignals()
    {
        for (const char* signal : {"SwitchVisible", "SwitchVisibleByClick", "ChangeFinished", "ChangeFinishedForComponent"})
            mLog.Listen(Group(), signal);
    }
    std::vector<std::string> TakeEvents()
    {
        std::vector<std::string> taken;
        taken.swap(mEvents);
        return taken;
    }
    void Click(Button& button) { button.mouseDown(ActionTest::MouseWith(button, ActionTest::kLeft)); }
    // Lines logged under "gui" at the level error that contain the text.
    int Errors(const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }

    std::function<SmartComponent*(const XmlTools::Node*, const std::string&)> mCustomWidget;
    juce::ScopedJuceInitialiser_GUI mJuce;
    FakeParamModel mModel;
    std::vector<std::string> mEvents;
    ActionTest::SignalLog mLog{mEvents};
};
} // namespace TabbedGroupSupport
