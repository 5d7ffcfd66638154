#pragma once

// The message manager and the tooltip managers under test: a header 400 wide with a message
// manager in it, parameter-bound controls with the lines the tooltips read, a parameter
// model whose controllers record their writes and answer texts, and displays of a chosen
// size for the popup's placement. HOME and XDG_DATA_HOME lie in the test's folder.

#include "../../DeclarativeUI/SmartComponentTestSupport.h"
#include "../../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/IDisplayList.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace TipTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;
using JuceKelvoraLib::MessageManager;
using JuceKelvoraLib::MessageManagerControlled;
using JuceKelvoraLib::ParamTooltipManager;
using JuceKelvoraLib::TextTooltipManager;
using JuceKelvoraLib::TooltipComponent;

inline UI::SParamInfo Line(const std::string& name, const std::string& value)
{
    UI::SParamInfo line;
    line.mName = name;
    line.mValueText = value;
    line.mParamName = name + "_ID";
    return line;
}

// A control whose information and description lines are set by the test; a text throws
// while mThrow is set, as a controller's conversion may.
class LinesControl : public UI::SmartComponent, public UI::IViewControlled
{
public:
    LinesControl(UI::IParameterControllerGenerator* generator, uint32_t id, const std::string& name)
        : SmartComponent(name), IViewControlled(generator, std::vector<uint32_t>{id}, this)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
    void GetParamInfos(std::vector<UI::SParamInfo>& infos) override
    {
        if (mThrow)
            throw std::invalid_argument("stof");
        infos = mInfos;
    }
    void GetParamShortInfos(std::vector<UI::SParamInfo>& infos) override { infos = mDescriptions; }

    std::vector<UI::SParamInfo> mInfos;
    std::vector<UI::SParamInfo> mDescriptions;
    bool mThrow = false;
};

// A component with a "tooltip" text, as the layout's attribute gives it.
class Tipped : public UI::SmartComponent
{
public:
    Tipped(const std::string& name, const std::string& tooltip) : SmartComponent(name) { mTooltip = tooltip; }
    void SetTooltip(const std::string& tooltip) { mTooltip = tooltip; }
};

// A combo box as the tooltips see it: its click opens a list over the tooltip.
class ComboLike : public UI::SmartComponent, public JuceKelvoraLib::IHidesTooltipOnClick
{
public:
    ComboLike() : SmartComponent("combobox") {}
};

// The answer texts of the parameters by id, read as the engine's data.
struct SAnswers
{
    std::map<uint32_t, std::string> mTexts;
    bool mHostOrSaved = false;
};

class AnsweringController : public ViewTest::FakeController
{
public:
    AnsweringController(ViewTest::SFakeModel& model, SAnswers& answers, uint32_t id)
        : FakeController(model, id), mAnswers(answers)
    {
    }
    std::string GetDataAsString() override { return mAnswers.mTexts[mParamId]; }
    bool IsHostOrSaved() const override { return mAnswers.mHostOrSaved; }

private:
    SAnswers& mAnswers;
};

class AnsweringGenerator : public UI::IParameterControllerGenerator
{
public:
    AnsweringGenerator(ViewTest::SFakeModel& model, SAnswers& answers) : mModel(model), mAnswers(answers) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        return new AnsweringController(mModel, mAnswers, id);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

private:
    ViewTest::SFakeModel& mModel;
    SAnswers& mAnswers;
};

class FixedDisplays : public UI::IDisplayList
{
public:
    std::vector<UI::SDisplay> GetDisplays() const override { return mDisplays; }
    std::vector<UI::SDisplay> mDisplays{{{0, 0, 1000, 800}, {0, 0, 1000, 800}, 1.0}};
};

class TooltipRig : public ViewTest::WidgetTest
{
protected:
    static constexpr float kFontHeight = 12.0f;

    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        mParent = std::make_unique<UI::SmartComponent>("Header");
        mParent->setBounds(0, 0, 400, 100);
    }

    void TearDown() override
    {
        Reset();
        mParent.reset();
        ViewTest::WidgetTest::TearDown();
    }

    // Managers, controls and message manager gone; a new header.
    void Reset()
    {
        mTextTips.reset();
        mParamTips.reset();
        mControls.clear();
        mMessages.reset();
        mParent = std::make_unique<UI::SmartComponent>("Header");
        mParent->setBounds(0, 0, 400, 100);
    }

    // A plain message manager at (10, 20, 200, 24) of the header, loaded.
    MessageManager& MakeMessages() { return Load(std::make_unique<MessageManager>("Message Manager")); }

    // The controlled one, bound to the request and the answer parameters.
    MessageManagerControlled& MakeControlled(const std::vector<uint32_t>& ids = {10, 11})
    {
        auto controlled = std::make_unique<MessageManagerControlled>("Message Manager", &mAnswering, ids);
        MessageManagerControlled& made = *controlled;
        Load(std::move(controlled));
        return made;
    }

    MessageManager& Load(std::unique_ptr<MessageManager> messages)
    {
        mMessages = std::move(messages);
        mMessages->SetResizeFont(false);
        mMessages->SetFont(juce::Font(kFontHeight));
        mMessages->setBounds(10, 20, 200, 24);
        mMessages->GetPopup().SetDisplayList(&mDisplays);
        mParent->addAndMakeVisible(*mMessages);
        mMessages->UpdateAfterChildrenLoading();
        mParamTips = std::make_unique<ParamTooltipManager>(mMessages.get());
        mTextTips = std::make_unique<TextTooltipManager>(mMessages.get());
        return *mMessages;
    }

    // The table's control: ("Cutoff", "5024 Hz"), ("Res", "10 %"), descriptions "low-pass" and
    // "peak", its popup switch on, registered with the parameter manager, at (100, 40, 50, 20).
    LinesControl& MakeFilter(uint32_t id = 3)
    {
        auto control = std::make_unique<LinesControl>(&mAnswering, id, "Filter");
        control->mInfos = {Line("Cutoff", "5024 Hz"), Line("Res", "10 %")};
        control->mDescriptions = {Line("Cutoff", "low-pass"), Line("Res", "peak")};
        control->mTooltipPopup = true;
        control->SetDisplayName("Cutoff");
        control->setBounds(100, 40, 50, 20);
        mParent->addAndMakeVisible(*control);
        LinesControl& made = *control;
        ParamTooltipManager::AddComponent(mParamTips.get(), &made, &made);
        mControls.push_back(std::move(control));
        return made;
    }

    // What the notification shows; empty while hidden.
    std::string Shown() const
    {
        const UI::SmartComponent& notification = mMessages->GetNotification();
        return notification.isVisible() ? notification.GetText() : std::string();
    }
    // The popup's line once it is on the screen; "none" before.
    std::string PopupLine() const
    {
        TooltipComponent& popup = mMessages->GetPopup();
        return popup.isOnDesktop() && popup.isVisible() ? popup.mText : std::string("none");
    }
    // The show delay over, the next refresh opens the popup.
    void EndShowDelay()
    {
        mMessages->GetPopup().timerCallback();
        mParamTips->timerCallback();
    }

    bool Logged(const std::string& category, const std::string& part) const
    {
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == category && line.mText.find(part) != std::string::npos)
                return true;
        return false;
    }
    using UiTest::UiLogTest::Logged;

    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
    ViewTest::SFakeModel mModel;
    SAnswers mAnswers;
    AnsweringGenerator mAnswering{mModel, mAnswers};
    FixedDisplays mDisplays;
    std::unique_ptr<UI::SmartComponent> mParent;
    std::unique_ptr<MessageManager> mMessages;
    std::vector<std::unique_ptr<UI::SmartComponent>> mControls;
    std::unique_ptr<ParamTooltipManager> mParamTips;
    std::unique_ptr<TextTooltipManager> mTextTips;
};
} // namespace TipTest
