#pragma once

// The parameter displays under test: a builder that binds the parameters of DisplayController.h
// by name, widgets made from layout snippets, and PNG files and strips written into the
// resources of the test.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../DeclarativeUI/ViewControlledTestSupport.h"

#include "DisplayController.h"
#include "WidgetFromSnippet.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace DisplayTest
{
namespace UI = JuceKelvoraLib::DeclarativeUI;

// Parameters by id, found by name; an unknown name binds no controller.
class DisplayBuilder : public UITest::TestBuilder
{
public:
    explicit DisplayBuilder(JuceKelvoraLib::IPresetManager* presets) : TestBuilder(presets) {}

    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, UI::SmartComponent*,
                                                                    UI::IViewControlled*) override
    {
        const auto found = mParams.find(id);
        return found == mParams.end() ? nullptr : new DisplayController(id, found->second);
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

    std::map<uint32_t, SDisplayParam> mParams;
};

class DisplayFixture : public WidgetTestSupport::BuilderWidgetFixture<DisplayBuilder>
{
protected:
    SDisplayParam& Param(uint32_t id) { return mBuilder->mParams[id]; }

    // A PNG whose columns left of split have one colour and the others another.
    void WriteSplitPng(const std::string& relative, int width, int height, int split, juce::Colour left,
                       juce::Colour right) const
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        image.clear(image.getBounds(), right);
        image.clear({0, 0, split, height}, left);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        WriteResource(relative, std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
    }

    static uint32_t PixelAt(const juce::Image& image, int x, int y) { return image.getPixelAt(x, y).getARGB(); }

};
} // namespace DisplayTest
