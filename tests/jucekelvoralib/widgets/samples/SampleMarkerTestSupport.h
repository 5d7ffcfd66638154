#pragma once

// The sample marker under test: seven recording parameters named by role, whose edits and
// writes go to one host log, markers made from layout snippets 300 x 100, and synthetic mouse
// events at pixel positions.

#include "../../DeclarativeUI/FakeParameterController.h"
#include "../controls/ButtonTestSupport.h"
#include "../WidgetFromSnippet.h"

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SampleMarkerTest
{
using JuceKelvoraLib::SampleMarker;

// Parameter ids by role: 1 sample start ... 7 feedback.
enum : uint32_t
{
    kStartId = 1,
    kEndId,
    kLoopStartId,
    kLoopEndId,
    kLoopActiveId,
    kTuneId,
    kFeedbackId
};

inline const char* const kRoleTitles[] = {"Sample Start", "Sample End",    "Loop Start", "Loop End",
                                          "Loop Active",  "Tune Position", "Feedback"};

constexpr int kWidth = 300;
constexpr int kHeight = 100;

class SampleMarkerFixture : public WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>
{
protected:
    void SetUp() override
    {
        WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>::SetUp();
        Configure("LogInRelease 1\ngui info\n");
        for (uint32_t id = kStartId; id <= kFeedbackId; ++id)
            mBuilder->Add(id, kRoleTitles[id - 1]).mHostLog = &mHostLog;
    }
    void TearDown() override
    {
        mMarker.reset();
        WidgetTestSupport::BuilderWidgetFixture<UITest::ParamBuilder>::TearDown();
    }

    // The roles' children, those of `skipped` left out.
    static std::string Children(const std::vector<uint32_t>& skipped = {})
    {
        std::string children;
        for (uint32_t id = kStartId; id <= kFeedbackId; ++id)
            if (std::find(skipped.begin(), skipped.end(), id) == skipped.end())
                children += std::string("<multiple_params param=\"") + kRoleTitles[id - 1] + "\" title=\"" +
                            kRoleTitles[id - 1] + "\"/>";
        return children;
    }

    SampleMarker& Make(const std::string& attributes = "", const std::string& children = Children(),
                       int width = kWidth, int height = kHeight)
    {
        mMarker = BuilderWidgetFixture::Make<SampleMarker>(
            "<samplemarker " + attributes + ">" + children + "</samplemarker>", &SampleMarker::Create, width, height);
        return *mMarker;
    }

    // A 44100-frame sample at 441 frames per gap (0.01), then the markers at these positions
    // as parameter notices, and logs cleared.
    SampleMarker& Placed(const std::string& attributes = "", float start = 0.1f, float end = 0.9f,
                         float loopStart = 0.3f, float loopEnd = 0.6f, const std::string& children = Children())
    {
        SampleMarker& marker = Make("min-loop-w=\"441\" " + attributes, children);
        ButtonTest::CallSlot<void(int)>(marker, "SampleLength", 44100);
        const float values[] = {start, end, loopStart, loopEnd};
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            mBuilder->mParams[id].mValue = values[id - 1];
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            if (marker.GetParamIdxFromId(id) >= 0)
                marker.OnParamValueChanged(id);
        ClearLogs();
        return marker;
    }

    void Notify(uint32_t id, float value)
    {
        mBuilder->mParams[id].mValue = value;
        mMarker->OnParamValueChanged(id);
    }

    void ClearLogs()
    {
        mHostLog.clear();
        for (auto& [id, param] : mBuilder->mParams)
        {
            param.mWrites.clear();
            param.mNotified.clear();
        }
    }

    const std::vector<float>& Writes(uint32_t id) { return mBuilder->mParams[id].mWrites; }

    // Only the writes of the host log.
    std::vector<std::string> SetEntries() const
    {
        std::vector<std::string> sets;
        for (const std::string& entry : mHostLog)
            if (entry.rfind("Set ", 0) == 0)
                sets.push_back(entry);
        return sets;
    }

    juce::MouseEvent At(float x, float y, juce::ModifierKeys mods = {}) const
    {
        return ButtonTest::MouseAt(*mMarker, mods, x, y);
    }
    void MoveTo(float x, float y) { mMarker->mouseMove(At(x, y)); }
    // Hovers the marker where its handle is, drags it to each x in turn, and releases it.
    void DragMarker(int marker, const std::vector<float>& xs, bool release = true)
    {
        const float y = marker < SampleMarker::kLoopStart ? 5.0f : 95.0f;
        MoveTo(mMarker->X(mMarker->GetPosition(marker)), y);
        ASSERT_EQ(mMarker->GetHovered(), marker);
        for (float x : xs)
            mMarker->mouseDrag(At(x, y, ButtonTest::LeftButton()));
        if (release)
            mMarker->mouseUp(At(xs.back(), y));
    }

    std::vector<std::string> mHostLog;
    std::unique_ptr<SampleMarker> mMarker;
};
} // namespace SampleMarkerTest
