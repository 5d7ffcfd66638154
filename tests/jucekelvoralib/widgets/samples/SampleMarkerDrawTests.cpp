// The sample marker's pixels: the same table from its software paint and from a real OpenGL
// context (Mesa under Xvfb), 300 x 100 on black with white markers.

#include "SampleMarkerTestSupport.h"
#include "../panels/OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/PixelChecks.h"

#include <functional>

namespace SampleMarkerTest
{
namespace
{
// Lets a test write the inherited render state pointer from outside. The OpenGL test uses this to
// clear the pointer once its host is gone.
class AttachedSampleMarker : public SampleMarker
{
public:
    using SampleMarker::SampleMarker;
    void Attach(JuceKelvoraLib::DeclarativeUI::OpenGLRenderState* state) { mOpenGLRenderState = state; }
};

struct SMarkerPixel
{
    int mX;
    int mY;
    // ARGB, as juce::Colour takes it.
    uint32_t mColour;
    int mTolerance;
};

// One drawing: the layout's attributes, what happens to the marker before it is drawn, and
// the pixels expected.
struct SMarkerScene
{
    // Also input: Build reads the number after "feedback " as the feedback value, besides the name
    // labelling failures.
    const char* mName;
    std::string mAttributes;
    // Empty means Build switches the loop on. A function that does nothing is not empty, so "loop
    // off" passes one to leave the loop as created.
    std::function<void(SampleMarker&)> mSetUp;
    std::vector<SMarkerPixel> mPixels;
};

constexpr uint32_t kMarkerWhite = 0xFFFFFFFFu;
constexpr uint32_t kMarkerBlack = 0xFF000000u;

std::vector<SMarkerScene> MarkerScenes()
{
    // At width 300 the lines stand at x 60, 120, 180 and 240. Columns 30 and 270 lie outside the
    // sample, 90 between sample start and loop start, 150 inside the loop. The fill's alpha 0x80
    // over black turns blue FF into 80.
    std::vector<SMarkerPixel> loop = {{30, 50, 0xFF2A2A2Au, 2}, {270, 50, 0xFF2A2A2Au, 2}, {90, 50, kMarkerBlack, 2},
                                {150, 50, 0xFF000080u, 2}, {64, 7, kMarkerWhite, 2},       {236, 7, kMarkerWhite, 2},
                                {124, 97, kMarkerWhite, 2},      {176, 97, kMarkerWhite, 2}};
    // A line at x 60.0 falls on the border between columns 59 and 60, so both must be white. The
    // same holds for the other three lines.
    for (int column : {59, 60, 119, 120, 179, 180, 239, 240})
        loop.push_back({column, 50, kMarkerWhite, 2});
    const auto hover = [](SampleMarker& marker) { marker.SetHovered(SampleMarker::kSampleStart); };
    // In "hovered" only the sample start is lightened halfway to white (00 becomes 80), while the
    // sample end keeps the plain red. The feedback scenes differ only in the number in their name.
    return {
        {"loop on", "loop-fill-color=\"800000FF\"", {}, loop},
        {"loop off", "", [](SampleMarker&) {}, {{120, 50, 0xFF666666u, 2}, {60, 50, kMarkerWhite, 2}}},
        {"hovered", "sample-marker-color=\"FFFF0000\"", hover, {{60, 50, 0xFFFF8080u, 2}, {240, 50, 0xFFFF0000u, 2}}},
        {"feedback 0.5", "", nullptr, {{150, 50, 0xFFCCCCCCu, 2}}},
        {"feedback 0", "", nullptr, {{150, 50, kMarkerBlack, 2}}},
        {"feedback 1", "", nullptr, {{150, 50, kMarkerBlack, 2}}},
    };
}

class SampleMarkerDrawTest : public SampleMarkerFixture
{
protected:
    // The scene's marker without a tune position: start 0.2, end 0.8, loop 0.4-0.6, the loop on
    // unless the scene sets it up otherwise, the feedback as the scene's name says.
    AttachedSampleMarker& Build(const SMarkerScene& scene)
    {
        // Create does the parsing and role matching but returns a plain SampleMarker. Its ids and
        // settings are therefore used to construct the subclass, and the first marker is dropped
        // when the lambda returns. Ids start at 1, hence the title index id - 1.
        auto factory = [](const XmlTools::Node* node, const std::string& name,
                          JuceKelvoraLib::DeclarativeUI::SShared& shared) {
            std::unique_ptr<SampleMarker> built(SampleMarker::Create(node, name, shared));
            std::vector<uint32_t> ids;
            for (const auto& entry : built->GetControlledParams())
                ids.push_back(entry.mParamId);
            std::vector<std::string> names;
            for (uint32_t id : ids)
                names.emplace_back(kRoleTitles[id - 1]);
            return new AttachedSampleMarker(name, shared.mBuilder, ids, names, built->GetSettings());
        };
        // Names the base class's Make, because the fixture's own Make hides it and takes no
        // factory.
        mMarker = BuilderWidgetFixture::Make<SampleMarker>(
            "<samplemarker " + scene.mAttributes + ">" + Children({kTuneId}) + "</samplemarker>", factory, kWidth,
            kHeight);
        // All four values are stored before the first notice, so a notice never finds a
        // neighbour's parameter still at its old value.
        const float values[] = {0.2f, 0.8f, 0.4f, 0.6f};
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            mBuilder->mParams[id].mValue = values[id - 1];
        for (uint32_t id = kStartId; id <= kLoopEndId; ++id)
            mMarker->OnParamValueChanged(id);
        if (!scene.mSetUp)
            Notify(kLoopActiveId, 1.0f);
        else
            scene.mSetUp(*mMarker);
        const std::string name(scene.mName);
        // The prefix is nine characters long, so "feedback 0.5" yields 0.5. A name with this
        // prefix must go on with a number, or std::stof throws.
        if (name.rfind("feedback ", 0) == 0)
            Notify(kFeedbackId, std::stof(name.substr(9)));
        // The cast holds because the factory above makes nothing but AttachedSampleMarker. The
        // reference lasts until mMarker is replaced or reset.
        return static_cast<AttachedSampleMarker&>(*mMarker);
    }

    static void Check(const SMarkerScene& scene, const juce::Image& image, const char* pass)
    {
        for (const SMarkerPixel& pixel : scene.mPixels)
            EXPECT_TRUE(PixelChecks::NearColour(image.getPixelAt(pixel.mX, pixel.mY), juce::Colour(pixel.mColour),
                                                pixel.mTolerance))
                << pass << " " << scene.mName << " at " << pixel.mX << ", " << pixel.mY;
    }

    // The black fill comes first so that translucent colours blend to the same opaque values as
    // the scenes list.
    static juce::Image OnBlack(juce::Component& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics graphics(image);
        graphics.fillAll(juce::Colours::black);
        component.paintEntireComponent(graphics, false);
        return image;
    }
};

TEST_F(SampleMarkerDrawTest, TheSoftwarePaintDrawsTheMarkersTheirHandlesAndShades)
{
    for (const SMarkerScene& scene : MarkerScenes())
    {
        AttachedSampleMarker& marker = Build(scene);
        Check(scene, OnBlack(marker), "software");
    }
}

TEST_F(SampleMarkerDrawTest, AnOpenGLFrameGivesTheSoftwarePixelsNeedsDisplay)
{
    // Declared outside the loop, so it is held until the last scene is finished.
    HostFakes::DisplayLock lock;
    for (const SMarkerScene& scene : MarkerScenes())
    {
        AttachedSampleMarker& marker = Build(scene);
        // Declared outside the block so that the image outlives the host that made it.
        juce::Image frame;
        {
            OpenGLFrameHost::GLHost host(marker, kWidth, kHeight);
            host.mReadWholeFrame = true;
            host.Open();
            // The frame taken inside the condition is only tested and dropped. The image compared
            // is the next one taken, which is why its validity is checked again below.
            ASSERT_TRUE(host.FrameUntil([&] { return host.TakeFrame().isValid(); }));
            frame = host.TakeFrame();
        }
        // The host was destroyed at the end of the block, so the pointer is cleared before the
        // marker is used or destroyed.
        marker.Attach(nullptr);
        ASSERT_TRUE(frame.isValid());
        Check(scene, frame, "OpenGL");
        mMarker.reset();
    }
}
} // namespace
} // namespace SampleMarkerTest
