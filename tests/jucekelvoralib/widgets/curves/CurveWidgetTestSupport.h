#pragma once

// The curve widgets under test: the bound editors' model and journal, controllers that tell
// their view of a notified data write (as the parameter manager does), widgets built from an
// element with the common attributes, and the floats of a data block.

#include "../envelopes/BoundEnvelopeTestSupport.h"
#include "../envelopes/EnvelopeEditorTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace CurveTest
{
using namespace BoundEnvelopeTest;
using EnvelopeTest::Event;
using EnvelopeTest::kCtrl;
using EnvelopeTest::kLeft;
using EnvelopeTest::kRight;

// The curve views' tests draw 48 samples.
constexpr int kSamples = 48;

class NotifyingController : public RecordingController
{
public:
    NotifyingController(BoundEnvelopeTest::SModel& model, uint32_t id, UI::IViewControlled* view)
        : RecordingController(model, id), mView(view)
    {
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        RecordingController::SetData(bytes, size, notify);
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

private:
    UI::IViewControlled* mView;
};

class CurveBuilder : public BoundBuilder
{
public:
    CurveBuilder(BoundEnvelopeTest::SModel& model, JuceKelvoraLib::IPresetManager* presets)
        : BoundBuilder(model, presets), mModelRef(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled* view) override
    {
        return new NotifyingController(mModelRef, id, view);
    }

private:
    BoundEnvelopeTest::SModel& mModelRef;
};

inline std::vector<unsigned char> Bytes(const std::vector<float>& values)
{
    std::vector<unsigned char> bytes(values.size() * 4);
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

inline std::vector<float> Floats(const std::vector<unsigned char>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    std::memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

class CurveFixture : public BoundFixture
{
protected:
    void SetUp() override
    {
        BoundFixture::SetUp();
        Configure("LogInRelease 1\ngui debug\nparameters debug\n");
        mBuilder = std::make_unique<CurveBuilder>(mModel, &mPresets);
    }
    // Built by its factory as the builder builds it: common attributes, size, children loaded.
    template <class T, class Factory>
    std::unique_ptr<T> Load(const std::string& element, Factory factory, int w, int h)
    {
        // The place every element names, after the element's name (the layout refuses a null
        // size: a widget loaded without height is sized so afterwards, as a collapsed panel does).
        std::string placed = element;
        placed.insert(placed.find_first_of(" />"), " x=\"0\" y=\"0\" w=\"" + std::to_string(std::max(w, 1)) +
                                                        "\" h=\"" + std::to_string(std::max(h, 1)) + "\"");
        const UITest::Xml xml(placed);
        std::unique_ptr<UI::SmartComponent> built(factory(xml.Root(), "curve", mBuilder->Shared()));
        UI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *built, mBuilder->Shared());
        std::unique_ptr<T> widget(dynamic_cast<T*>(built.release()));
        widget->setBounds(0, 0, w, h);
        widget->UpdateAfterChildrenLoading();
        mModel.mJournal.clear();
        return widget;
    }
    std::vector<unsigned char>& Data(const std::string& name) { return mModel.mParams[Id(name)].mData; }
    // Parameters named by a title (the curve views' roles) or by themselves.
    static std::string Titled(const std::vector<std::pair<std::string, std::string>>& params)
    {
        std::string xml;
        for (const auto& [param, title] : params)
            xml += "<multiple_params param=\"" + param + "\"" + (title.empty() ? "" : " title=\"" + title + "\"") +
                   "/>";
        return xml;
    }
    static juce::MouseEvent At(juce::Component& component, float x, float y, int mods = kLeft,
                               juce::Point<float> down = {})
    {
        return Event(component, {x, y}, mods, down);
    }
    // Logged lines of that category whose text holds the piece.
    int CountContaining(const std::string& category, const std::string& piece) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == category && line.mText.find(piece) != std::string::npos)
                ++count;
        return count;
    }
};
} // namespace CurveTest
