#pragma once

// GUI parameter controller tests: a recording view beside the parameter tests' logger and
// listener.

#include "../Params/ParamTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ParamTest
{
// A widget's parameter binding that records what its controllers tell it.
class TestView : public JuceKelvoraLib::DeclarativeUI::IViewControlled
{
public:
    // Takes ownership; the overlays are bound once every entry exists, as widgets do.
    void Bind(JuceKelvoraLib::IParameterController* controller, bool active)
    {
        JuceKelvoraLib::DeclarativeUI::SControlledParam param;
        param.mIsActive = active;
        param.mController = controller;
        param.mParamId = controller->mParamId;
        mControlledParams.push_back(std::move(param));
    }
    void BindOverlays()
    {
        for (auto& param : mControlledParams)
            param.mMidiAssignable.SetController(param.mController);
    }
    void SetLinked(JuceKelvoraLib::IParameterController* controller) { mMacroController = controller; }
    const JuceKelvoraLib::MidiAssignable& Overlay(size_t index) const
    {
        return mControlledParams.at(index).mMidiAssignable;
    }

    void UpdateFromParam(uint32_t id) override { mUpdated.push_back(id); }
    void ShowParamValue(uint32_t id, float value) override { mShown.emplace_back(id, value); }
    std::string GetParamValueText(uint32_t id) override
    {
        return mValueText ? *mValueText : IViewControlled::GetParamValueText(id);
    }

    std::vector<uint32_t> mUpdated;
    std::vector<std::pair<uint32_t, float>> mShown;
    std::optional<std::string> mValueText;
};
} // namespace ParamTest
