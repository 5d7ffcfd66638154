#pragma once

// Parameter and GUI controller tests: a logger that records the "gui" and "internal" lines,
// a recording listener and a recording view.

#include "DescriptorTestSupport.h"

#include "wrapperlib/src/Params/IParamListener.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ParamTest
{
class ParamLogTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal debug\n");
    }

    // The messages of one category, in order.
    std::vector<std::string> Messages(const std::string& category) const
    {
        std::vector<std::string> messages;
        for (const std::string& line : SinkLines())
        {
            const DescTest::SLogLine parsed = DescTest::ParseLogLine(line);
            if (parsed.mCategory == category)
                messages.push_back(parsed.mMessage);
        }
        return messages;
    }
};

struct SNotification
{
    uint32_t mId;
    WrapperLib::ParamValue mValue;
    int32_t mSource;
};

class RecordingListener : public WrapperLib::IParamListener
{
public:
    void ParamChangedNotification(uint32_t id, const WrapperLib::ParamValue& value,
                                  int32_t source) override
    {
        mNotifications.push_back({id, value, source});
        if (mOnNotify)
            mOnNotify();
    }

    std::vector<SNotification> mNotifications;
    std::function<void()> mOnNotify;
};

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
