#pragma once

// GUI parameter controller tests: a recording view beside the parameter tests' logger and
// listener.

#include "../../enginelib/Params/ParamTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ParamTest
{
// Makes no controller: the test view binds the controllers its tests make.
class NoControllerGenerator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }
};

// A widget's parameter binding that records what its controllers tell it.
class TestView : public JuceKelvoraLib::DeclarativeUI::IViewControlled
{
public:
    // Starts with no entry: the tests bind theirs one by one.
    TestView() : IViewControlled(&sGenerator, JuceKelvoraLib::DeclarativeUI::kCurrentParamId, nullptr)
    {
        ClearControlledParams();
    }

    // Takes ownership; the overlays are bound once every entry exists, as widgets do.
    void Bind(JuceKelvoraLib::IParameterController* controller, bool active)
    {
        JuceKelvoraLib::DeclarativeUI::SControlledParam param;
        param.mIsActive = active;
        param.mController = controller;
        param.mParamId = controller->mParamId;
        mControlledParams.push_back(std::move(param));
    }
    // With the view's widget as their parent and no MIDI-assignment manager.
    void BindOverlays()
    {
        for (auto& param : mControlledParams)
            param.mMidiAssignable.Init(nullptr, &mWidget, param.mController);
    }
    void SetLinked(JuceKelvoraLib::IParameterController* controller) { SetMacroController(controller); }
    const JuceKelvoraLib::MidiAssignable& Overlay(size_t index) const
    {
        return mControlledParams.at(index).mMidiAssignable;
    }

    void OnParamValueChanged(uint32_t id) override { mUpdated.push_back(id); }
    void OnParamValueReceived(uint32_t id, float value) override { mShown.emplace_back(id, value); }
    std::string GetParamValueText(uint32_t id) override
    {
        return mValueText ? *mValueText : IViewControlled::GetParamValueText(id);
    }

    JuceKelvoraLib::DeclarativeUI::SmartComponent mWidget{"widget"};
    std::vector<uint32_t> mUpdated;
    std::vector<std::pair<uint32_t, float>> mShown;
    std::optional<std::string> mValueText;

private:
    static inline NoControllerGenerator sGenerator;
};
} // namespace ParamTest
