#pragma once

// The older velocity curve under test: its 128 marker parameters, the count and the pairs by
// name, the editor built as the registry builds it, and its gestures.

#include "../curves/CurveWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedVelocityCurveEditor.h"

#include "basictools/Exception.h"

#include <string>
#include <vector>

namespace KlavroCurveTest
{
using namespace CurveTest;
// Named here: other test files of a batch bring their own.
using CurveTest::Event;
using CurveTest::kCtrl;
using CurveTest::kLeft;
using CurveTest::kRight;
using JuceKelvoraLib::DeprecatedBasicCurveEditor;
using JuceKelvoraLib::DeprecatedVelocityCurveEditor;
using BasicPoint = DeprecatedBasicCurveEditor::DeprecatedBasicPoint;

class KlavroCurveFixture : public CurveFixture
{
protected:
    void SetUp() override
    {
        CurveFixture::SetUp();
        Configure("LogInRelease 1\ngui debug\nmidi debug\ndescription debug\n");
    }
    // The 128 markers, the count (items = pairs + 1) and the pairs; the last pair at (1, 1).
    std::vector<std::string> Names(int pairs, int extra = 0)
    {
        std::vector<std::string> names;
        for (int k = 0; k < DeprecatedVelocityCurveEditor::kMarkers; ++k)
            names.push_back("V" + std::to_string(k));
        names.push_back("Count");
        for (int i = 0; i < pairs; ++i)
        {
            names.push_back("X" + std::to_string(i));
            names.push_back("Y" + std::to_string(i));
        }
        for (int i = 0; i < extra; ++i)
            names.push_back("E" + std::to_string(i));
        for (const std::string& name : names)
            if (Id(name) == 0)
                Add(name);
        if (pairs > 1)
        {
            Value("X1") = 1.0f;
            Value("Y1") = 1.0f;
            mModel.mParams[Id("Count")].mItems = pairs + 1;
        }
        return names;
    }
    std::vector<uint32_t> Ids(const std::vector<std::string>& names)
    {
        std::vector<uint32_t> ids;
        for (const std::string& name : names)
            ids.push_back(Id(name));
        return ids;
    }
    std::unique_ptr<DeprecatedVelocityCurveEditor> MakeCurve(int pairs = 8, int extra = 0,
                                                             const std::string& attributes = "")
    {
        std::string element = "<velocitycurveeditor " + attributes + ">" + Params(Names(pairs, extra)) +
                              "</velocitycurveeditor>";
        return Load<DeprecatedVelocityCurveEditor>(element, &DeprecatedVelocityCurveEditor::Create, 400, 200);
    }
    // The text of what the call threw, "" when it returned.
    template <class Call>
    static std::string Thrown(Call call)
    {
        try
        {
            call();
        }
        catch (const std::exception& error)
        {
            return error.what();
        }
        return {};
    }
    // Presses the point at its corner and drags it by offset.
    static void Drag(BasicPoint& point, juce::Point<float> offset, int mods = kLeft)
    {
        const juce::Point<float> down(1.0f, 1.0f);
        point.mouseDown(Event(point, down, mods, down));
        point.mouseDrag(Event(point, down + offset, mods, down));
        point.mouseUp(Event(point, down + offset, mods, down));
    }
    // A press alone: a popup press may remove the point.
    static void Press(BasicPoint& point, int mods)
    {
        const juce::Point<float> down(1.0f, 1.0f);
        point.mouseDown(Event(point, down, mods, down));
    }
    static void Click(juce::Component& editor, float x, float y, int mods = kLeft)
    {
        editor.mouseDown(Event(editor, {x, y}, mods, {x, y}));
        editor.mouseUp(Event(editor, {x, y}, mods, {x, y}));
    }
    static juce::Point<int> PositionOf(const DeprecatedBasicCurveEditor& editor, int index)
    {
        return editor.GetPoint(index)->getPosition();
    }
};
} // namespace KlavroCurveTest
