#pragma once

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/Midi/MidiAssignable.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class SmartComponent;

// One bound parameter of a view.
struct SControlledParam
{
    bool mIsActive = false;
    IParameterController* mController = nullptr; // owned by the view
    MidiAssignable mMidiAssignable;
    uint32_t mParamId = 0;
};

// The parameter-bound part of a widget: its bound parameters, each with its controller,
// and an optional linked parameter that serves as the MIDI-learn target and whose changes
// are copied to the active parameters.
class IViewControlled
{
public:
    IViewControlled() = default;
    IViewControlled(const IViewControlled&) = delete;
    IViewControlled& operator=(const IViewControlled&) = delete;

    virtual ~IViewControlled()
    {
        delete mMacroController;
        for (SControlledParam& param : mControlledParams)
            delete param.mController;
    }

    // The widget re-reads the value of that parameter.
    virtual void UpdateFromParam(uint32_t paramId) = 0;
    // Shows a value without changing the parameter (-1 after a MIDI assignment change).
    virtual void ShowParamValue(uint32_t paramId, float value)
    {
        (void)paramId;
        (void)value;
    }
    virtual std::string GetParamValueText(uint32_t paramId)
    {
        return std::to_string(GetParamController(paramId)->GetValue());
    }

    // The id bound at that index; an index outside the list logs and throws CException.
    uint32_t GetParamIdFromIdx(int32_t index) const
    {
        if (index < 0 || static_cast<size_t>(index) >= mControlledParams.size())
        {
            const std::string message = "Cannot find index " + std::to_string(index) +
                                        " on the parameter controller list (size:" +
                                        std::to_string(mControlledParams.size()) + ")";
            CSingleton<CLog>::Instance()->Log("gui", CLog::kError, message);
            THROW_EXCEPTION(message);
        }
        return mControlledParams[static_cast<size_t>(index)].mParamId;
    }

    // The controller of the first entry with that id, else of the first entry; throws
    // CException when there is none.
    IParameterController* GetParamController(uint32_t paramId) const
    {
        const SControlledParam* chosen = mControlledParams.empty() ? nullptr : &mControlledParams[0];
        for (const SControlledParam& param : mControlledParams)
            if (param.mParamId == paramId)
            {
                chosen = &param;
                break;
            }
        if (chosen == nullptr || chosen->mController == nullptr)
            THROW_EXCEPTION("An IViewControlled does not have its IParameterController param_id " +
                            std::to_string(paramId));
        return chosen->mController;
    }

    const std::vector<SControlledParam>& GetControlledParams() const { return mControlledParams; }

    // The linked parameter, null when the view has none.
    IParameterController* GetLinkedParam() const { return mMacroController; }

protected:
    std::vector<SControlledParam> mControlledParams;
    IParameterController* mMacroController = nullptr; // owned
};
} // namespace JuceKelvoraLib::DeclarativeUI
