// A layout with a waveform viewer whose zoom and length drive a sample marker, as a layout
// connects them.

#include "SampleWidgetTestSupport.h"

#include "jucekelvoralib/src/widgets/samples/SampleMarker.h"
#include "jucekelvoralib/src/widgets/samples/SampleWaveformViewer.h"

#include <atomic>
#include <fstream>

namespace SampleMarkerLayoutTest
{
using JuceKelvoraLib::SampleMarker;
using JuceKelvoraLib::SampleWaveformViewer;

constexpr uint32_t kMarkerPathId = 1;
// Role i of kMarkerRoles gets the id 21 + i, so the loop start is 23 and the loop end 24.
constexpr uint32_t kMarkerFirstRoleId = 21;
const char* const kMarkerRoles[] = {"Sample Start", "Sample End", "Loop Start", "Loop End"};

// Runs both widgets through a real layout file. BuildLayout must succeed before LoadFrames, which
// uses the viewer it found. From there the length and zoom reach the marker only through the
// layout's connections.
class SampleMarkerLayoutTest : public SampleWidgetTest::SampleWidgetFixture
{
protected:
    void SetUp() override
    {
        SampleWidgetTest::SampleWidgetFixture::SetUp();
        Configure("LogInRelease 1\ngui info\ninternal info\n");
        // The builder of a whole layout needs the root to build under.
        mBuilder = std::make_unique<UITest::ParamBuilder>(&mPresets, 0, mRoot.get());
        mBuilder->SetResourcesPath(mResources);
        // The viewer's parameter holds bytes rather than a number: LoadFrames stores the
        // characters of a file path in it.
        mBuilder->Add(kMarkerPathId, "Path0").mIsData = true;
        for (uint32_t i = 0; i < 4; ++i)
            mBuilder->Add(kMarkerFirstRoleId + i, kMarkerRoles[i]);
    }

    // A failed build is reported with the builder's error. A missing widget, or one of another
    // type, only returns false, so callers must assert the result.
    bool BuildLayout()
    {
        std::string children;
        for (const char* role : kMarkerRoles)
            children += std::string("<multiple_params param=\"") + role + "\" title=\"" + role + "\"/>";
        // Both widgets cover the same 300 x 100 area. The minimum loop of 441 is a count of frames
        // and becomes a distance only when a length arrives.
        const std::string layout = R"(<rootnode><components x="0" y="0" w="PW" h="PH">
  <samplewaveformviewer title="Wave" param="Path0" x="0" y="0" w="300" h="100"/>
  <samplemarker title="Marker" x="0" y="0" w="300" h="100" min-loop-w="441">)" +
                                   children + R"(</samplemarker>
</components><actions>
  <connect title="zoom" src="Wave" signal="ZoomChanged" dest="Marker" slot="NewZoom"/>
  <connect title="length" src="Wave" signal="SampleLength" dest="Marker" slot="SampleLength"/>
</actions></rootnode>)";
        const std::string path = mDir.Path() + "/marker_gui.xml";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // BuildUI reads it.
        std::ofstream(path) << layout;
        if (!mBuilder->BuildUI(path, "", false))
        {
            ADD_FAILURE() << mBuilder->GetLastError();
            return false;
        }
        mViewer = dynamic_cast<SampleWaveformViewer*>(mBuilder->FindComponent("Wave"));
        mMarker = dynamic_cast<SampleMarker*>(mBuilder->FindComponent("Marker"));
        return mViewer != nullptr && mMarker != nullptr;
    }

    void LoadFrames(uint32_t frames)
    {
        const std::string path = mDir.Path() + "/sample.wav";
        SampleWidgetTest::WriteWav(path, frames);
        mBuilder->mParams[kMarkerPathId].mData.assign(path.begin(), path.end());
        mViewer->OnParamValueChanged(kMarkerPathId);
        // Calls the load timer by hand, so the load does not depend on a running message loop.
        mViewer->timerCallback(SampleWaveformViewer::kLoadTimer);
    }

    SampleWaveformViewer* mViewer = nullptr;
    SampleMarker* mMarker = nullptr;
};

TEST_F(SampleMarkerLayoutTest, TheViewersLengthKeepsTheLoopMarkersTheirGapApart)
{
    ASSERT_TRUE(BuildLayout());
    LoadFrames(44100);
    // 441 of 44100 frames is 0.01 of the sample, which shows that the length travelled from the
    // viewer to the marker.
    EXPECT_NEAR(mMarker->GetMinGap(), 0.01f, 1e-6f);
    const float values[] = {0.1f, 0.9f, 0.3f, 0.6f};
    for (uint32_t i = 0; i < 4; ++i)
        mBuilder->mParams[kMarkerFirstRoleId + i].mValue = values[i];
    // Only the first role is notified. The hover check below still needs the loop end at 0.6, that
    // is x 180, so this one notice must bring in the other values too.
    mMarker->OnParamValueChanged(kMarkerFirstRoleId);
    // Drags the loop end onto the loop start.
    mMarker->mouseMove(ButtonTest::MouseAt(*mMarker, {}, 180.0f, 95.0f));
    ASSERT_EQ(mMarker->GetHovered(), SampleMarker::kLoopEnd);
    // x 90 is 0.3, exactly the loop start. The dragged loop end has to stop one gap above it, at
    // 0.31.
    mMarker->mouseDrag(ButtonTest::MouseAt(*mMarker, ButtonTest::LeftButton(), 90.0f, 95.0f));
    mMarker->mouseUp(ButtonTest::MouseAt(*mMarker, {}, 90.0f, 95.0f));
    EXPECT_NEAR(mMarker->GetPosition(SampleMarker::kLoopEnd) - mMarker->GetPosition(SampleMarker::kLoopStart), 0.01f,
                1e-6f);
    EXPECT_NEAR(mBuilder->mParams[kMarkerFirstRoleId + 3].mValue, 0.31f, 1e-6f);
}

TEST_F(SampleMarkerLayoutTest, TheZoomOfALoadResetsTheMarkersZoomOnTheMessageThread)
{
    ASSERT_TRUE(BuildLayout());
    // The length comes first, then the start. Moving the zoom away from the full view beforehand
    // makes the reset by the load visible.
    ButtonTest::CallSlot<void(double, double)>(*mMarker, "NewZoom", 0.5, 0.25);
    ASSERT_EQ(mMarker->GetZoomLength(), 0.5f);
    // Atomic because the handler would count from another thread if the signal were ever sent
    // there.
    std::atomic<int> elsewhere{0};
    UI::SignalSlotEntry entry;
    ASSERT_TRUE(mViewer->GetSignal("ZoomChanged", entry));
    // The cast must name the exact signal type held in the entry, otherwise any_cast throws. The
    // handler is connected before the load so that it sees the load's signal.
    boost::any_cast<UI::SignalOf<UI::e_void_double_double>*>(entry.object)->connect([&](double, double) {
        if (!juce::MessageManager::existsAndIsCurrentThread())
            ++elsewhere;
    });
    LoadFrames(44100);
    EXPECT_EQ(mMarker->GetZoomStart(), 0.0f);
    EXPECT_EQ(mMarker->GetZoomLength(), 1.0f);
    EXPECT_FLOAT_EQ(mMarker->X(0.5f), 150.0f);
    EXPECT_EQ(elsewhere.load(), 0);
}
} // namespace SampleMarkerLayoutTest
