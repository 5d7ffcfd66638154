#pragma once

// The XY widgets under test: a builder whose controllers record what they are asked (edit
// gestures, writes, selection for MIDI learn) over parameters with a mapping, a default and a
// resetable flag, and pointer events with their press position.

#include "../controls/StripWidgetTestSupport.h"
#include "../WidgetFromSnippet.h"

#include "StubParameterController.h"

#include "basictools/math/mapping/PotardMapping.h"

#include "DisplayLock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace XYTest
{
struct SXYParam
{
    std::string mName;
    float mValue = 0.0f;
    float mDefault = 0.0f;
    bool mResetable = true;
    MappingTools::PotardMapping mMapping;
    // A write throws, as a parameter that went away does.
    bool mThrows = false;
};

struct SXYModel
{
    std::map<uint32_t, SXYParam> mParams;
    std::vector<std::string> mLog;

    std::vector<std::string> Take()
    {
        std::vector<std::string> log;
        log.swap(mLog);
        return log;
    }
};

class XYController : public TestStubs::StubParameterController
{
public:
    XYController(SXYModel& model, uint32_t id) : StubParameterController(id), mModel(model) {}

    float GetValue() override { return P().mValue; }
    bool IsResetable() const override { return P().mResetable; }
    float GetDefaultValue() override { return P().mDefault; }
    const std::string& GetName() const override { return P().mName; }
    const MappingTools::PotardMapping& GetMapping() const override { return P().mMapping; }
    bool IsMidiAssignable() const override { return true; }
    bool BeginEdit() override
    {
        mModel.mLog.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mModel.mLog.push_back("end " + std::to_string(mParamId));
        return true;
    }
    bool SelectForMidiAssignment(bool popup, bool) override
    {
        mModel.mLog.push_back("select " + std::to_string(mParamId) + (popup ? " popup" : ""));
        return true;
    }
    void SetValue(float value, bool notify) override
    {
        if (P().mThrows)
            throw std::runtime_error("parameter " + std::to_string(mParamId) + " is gone");
        P().mValue = value;
        mModel.mLog.push_back("set " + std::to_string(mParamId) + " " + ViewTest::Number(value) +
                              (notify ? " notify" : ""));
    }

private:
    SXYParam& P() const { return mModel.mParams[mParamId]; }

    SXYModel& mModel;
};

class XYBuilder : public UITest::TestBuilder
{
public:
    explicit XYBuilder(JuceKelvoraLib::IPresetManager* presets) : TestBuilder(presets) {}

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new XYController(mModel, id);
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mModel.mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

    SXYModel mModel;
};

constexpr uint32_t kX = 1;
constexpr uint32_t kY = 2;

// The children that name X and Y.
inline std::string TwoParams()
{
    return R"(<multiple_params param="PX"/><multiple_params param="PY"/>)";
}

class XYFixture : public WidgetTestSupport::BuilderWidgetFixture<XYBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        Model().mParams[kX] = {"PX", 0.0f, 0.0f, true, {}};
        Model().mParams[kY] = {"PY", 0.0f, 0.0f, true, {}};
    }

    // The tests take their windows off the desktop and destroy them first.
    void TearDown() override
    {
        mDisplay.reset();
        BuilderWidgetFixture::TearDown();
    }

    SXYModel& Model() { return mBuilder->mModel; }

    // The root on the desktop, so that the widget shows; false without an X server.
    bool ShowOnDesktop(juce::Component& root, const juce::Component& widget)
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            return false;
        mDisplay.emplace();
        root.setTopLeftPosition(40, 40);
        root.addToDesktop(0);
        root.setVisible(true);
        return widget.isShowing();
    }
    SXYParam& Param(uint32_t id) { return Model().mParams[id]; }

    // The message of what the factory threw, or "built".
    template <class T, class Factory>
    std::string BuildFailure(const std::string& xml, Factory factory, int width = 40, int height = 40)
    {
        try
        {
            Make<T>(xml, factory, width, height);
        }
        catch (const std::exception& e)
        {
            // Without the place in the code the exception carries at its end.
            const std::string text = e.what();
            const size_t open = text.rfind('(');
            return open == std::string::npos ? text : text.substr(0, open);
        }
        return "built";
    }

    // Press at (x0, y0), then one drag event at (x, y).
    template <class W>
    void PressAndDrag(W& widget, juce::ModifierKeys mods, float x0, float y0, float x, float y)
    {
        widget.mouseDown(StripTest::PointerAt(widget, mods, x0, y0, x0, y0));
        widget.mouseDrag(StripTest::PointerAt(widget, mods, x0, y0, x, y));
    }
    template <class W>
    void Release(W& widget, juce::ModifierKeys mods, float x0, float y0, float x, float y)
    {
        widget.mouseUp(StripTest::PointerAt(widget, mods, x0, y0, x, y));
    }

    std::optional<UiTest::DisplayLock> mDisplay;
};
} // namespace XYTest
