#pragma once

// The classic sliders under test: the recording parameters, controllers, builder and pointer
// port of the slider tests, sliders built from layout snippets through their factories, and
// PNG strips whose frame k is filled with colour k.

#include "../sliders/SliderTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/controls/DoubleSlider.h"
#include "jucekelvoralib/src/widgets/controls/Slider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace ClassicSliderSupport
{
using JuceKelvoraLib::DoubleSlider;
using JuceKelvoraLib::Slider;
using SliderTest::Event;
using SliderTest::kCtrl;
using SliderTest::kLeft;
using SliderTest::kShift;
using SliderTest::SParam;

// Frame k of a written strip: distinct opaque colours.
inline juce::Colour FrameColour(int k)
{
    return juce::Colour(static_cast<juce::uint8>(k * 3), static_cast<juce::uint8>(255 - k * 3),
                        static_cast<juce::uint8>(60 + k));
}

class ClassicSliderFixture : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        mBuilder = std::make_unique<SliderTest::SliderBuilder>(mModel);
        mBuilder->SetResourcesPath(mResources);
    }
    void TearDown() override
    {
        mBuilder.reset();
        juce::ImageCache::releaseUnusedImages();
        JuceKelvoraLib::KLookAndFeel::DeleteInstance();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        JuceKelvoraLib::KColour::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    SParam& Param(uint32_t id, const std::string& name, float value = 0.0f, int32_t items = 0)
    {
        return SliderTest::AddParam(mModel, id, name, value, items);
    }

    // The element built by the factory at w x h, as the builder builds it, the pointer
    // port recording.
    template <class T = Slider, class Factory = decltype(&Slider::Create)>
    std::unique_ptr<T> Build(const std::string& element, int w = 100, int h = 100, Factory factory = &Slider::Create)
    {
        std::string placed = element;
        placed.insert(placed.find_first_of(" />"), " x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
                                                       std::to_string(h) + "\"");
        const SliderTest::XmlNode xml(placed);
        std::unique_ptr<T> slider(factory(xml.Root(), "S", &mLearnManager, mBuilder->Shared()));
        JuceKelvoraLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute(xml.Root(), *slider,
                                                                                  mBuilder->Shared());
        slider->setBounds(0, 0, w, h);
        slider->UpdateAfterChildrenLoading();
        if constexpr (std::is_base_of_v<Slider, T>)
            slider->SetPointerPort(&mPort);
        return slider;
    }
    std::unique_ptr<DoubleSlider> BuildDouble(const std::string& element, int w = 100, int h = 100)
    {
        return Build<DoubleSlider>(element, w, h, &DoubleSlider::Create);
    }

    // The CException text of building the element, without its "(file:line)".
    template <class Factory = decltype(&Slider::Create)>
    std::string BuildError(const std::string& element, Factory factory = &Slider::Create)
    {
        try
        {
            Build<JuceKelvoraLib::DeclarativeUI::SmartComponent>(element, 100, 100, factory);
        }
        catch (const CException& e)
        {
            const std::string text = e.what();
            const size_t open = text.rfind('(');
            return open == std::string::npos ? text : text.substr(0, open);
        }
        return "built";
    }

    // Frames stem1.png .. stemN.png, frame k filled with FrameColour(k).
    void WriteStrip(const std::string& stem, int frames, int w = 100, int h = 100) const
    {
        for (int k = 1; k <= frames; ++k)
            WritePng(stem + std::to_string(k) + ".png", w, h, FrameColour(k));
    }

    // Press at (x0, y0), drag to (x, y), release there.
    template <class S>
    void Drag(S& slider, float x0, float y0, float x, float y, int mods = kLeft)
    {
        slider.mouseDown(Event(slider, x0, y0, mods, x0, y0));
        slider.mouseDrag(Event(slider, x, y, mods, x0, y0, 1, true));
        slider.mouseUp(Event(slider, x, y, mods, x0, y0, 1, true));
    }
    template <class S>
    void Click(S& slider, float x, float y, int mods = kLeft)
    {
        slider.mouseDown(Event(slider, x, y, mods, x, y));
        slider.mouseUp(Event(slider, x, y, mods, x, y));
    }

    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    SliderTest::SModel mModel;
    std::unique_ptr<SliderTest::SliderBuilder> mBuilder;
    UiTest::FakeMidiAssignmentManager mLearnManager;
    SliderTest::RecordingPointerPort mPort;
};
} // namespace ClassicSliderSupport
