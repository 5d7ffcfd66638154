#pragma once

// Parametric EQ editors made by their factory from a layout snippet, on recording parameters
// "p0" .. "p18" (ids 1 .. 19, the last a five-item selection), with synthetic mouse events on
// their points.

#include "../../DeclarativeUI/FakeParameterController.h"
#include "../envelopes/FixedEnvelopeTestSupport.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/eq/ParamEQEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ParamEQTest
{
using FixedEnvelopeTest::Event;
using FixedEnvelopeTest::kCtrl;
using FixedEnvelopeTest::kLeft;
using FixedEnvelopeTest::kRight;
using JuceKelvoraLib::DraggablePoint;
using JuceKelvoraLib::ParamEQ;
using JuceKelvoraLib::ParamEQMaths;

// The component the tests use: a 300 x 150 plot inside its margins.
constexpr int kWidth = 301;
constexpr int kHeight = 151;
constexpr uint32_t kSelectionId = 19;

inline uint32_t IdOf(int position)
{
    return static_cast<uint32_t>(position + 1);
}

class Fixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        BuilderWidgetFixture::SetUp();
        for (int position = 0; position < 19; ++position)
            mBuilder->Add(IdOf(position), "p" + std::to_string(position), {}, 0.5f);
        for (int band = 0; band < ParamEQ::kBandCount; ++band)
            Param(ParamEQ::kOnOffPositions[static_cast<size_t>(band)]).mValue = 1.0f;
        Param(18).mItems = {"0", "1", "2", "3", "4"};
        Param(18).mValue = 0.0f;
    }

    UITest::SFakeParam& Param(int position) { return mBuilder->mParams.at(IdOf(position)); }

    // The editor over the first `count` parameters, with the attributes given.
    std::unique_ptr<ParamEQ> Make(const std::string& attributes = "", int count = 19, int w = kWidth,
                                  int h = kHeight)
    {
        std::string params;
        for (int position = 0; position < count; ++position)
        {
            const std::string name = "p" + std::to_string(position);
            params += "<multiple_params param=\"" + name + "\" title=\"" + name + "\"/>";
        }
        auto editor = BuilderWidgetFixture::Make<ParamEQ>(
            R"(<param-eq color="FF00FF00" bg-color="FF000000" )" + attributes + ">" + params + "</param-eq>",
            &ParamEQ::Create, w, h);
        editor->setVisible(true);
        ClearWrites();
        return editor;
    }

    void ClearWrites()
    {
        for (auto& [id, param] : mBuilder->mParams)
        {
            param.mWrites.clear();
            param.mNotified.clear();
        }
    }

    // The positions written since the last clear.
    std::vector<int> Written()
    {
        std::vector<int> positions;
        for (const auto& [id, param] : mBuilder->mParams)
            if (!param.mWrites.empty())
                positions.push_back(static_cast<int>(id) - 1);
        return positions;
    }

    static juce::Point<int> Centre(const DraggablePoint& point)
    {
        return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
    }

    // A press on the point's centre and a drag by the offset, then the release.
    static void DragPoint(DraggablePoint& point, juce::Point<int> offset, int mods = kLeft)
    {
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        const juce::Point<float> to = centre + offset.toFloat();
        point.mouseDown(Event(point, centre, mods, centre));
        point.mouseDrag(Event(point, to, mods, centre));
        point.mouseUp(Event(point, to, mods, centre));
    }

    static void Press(DraggablePoint& point, int mods = kLeft)
    {
        const juce::Point<float> centre = point.getLocalBounds().getCentre().toFloat();
        point.mouseDown(Event(point, centre, mods, centre));
        point.mouseUp(Event(point, centre, mods, centre));
    }
};
} // namespace ParamEQTest
