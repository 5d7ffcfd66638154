// The zoomable viewport in the root view's OpenGL pass, in a real context (Mesa under Xvfb):
// OpenGL knobs of the scrolled content drawn where the scroll puts them and only within what
// the viewport shows, and the switching on and off reaching the content (an OpenGL-rendered
// panel in it drawn as a texture, then painted in software once the context closes).

#include "../controls/ClassicSliderTestSupport.h"
#include "OpenGLFrameHost.h"

#include "../../../support/DisplayLock.h"
#include "tests/support/GLWindowHost.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/Waits.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/widgets/controls/OpenGLSlider.h"
#include "jucekelvoralib/src/widgets/panels/ZoomableComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ZoomableOpenGLTest
{
namespace
{
using JuceKelvoraLib::OpenGLSlider;
using JuceKelvoraLib::ZoomableComponent;
using JuceKelvoraLib::DeclarativeUI::OpenGLRenderState;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::ViewComp;

constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 220;
constexpr int kKnobSide = 96;
constexpr int kScroll = 40;
const juce::Colour kTrack(OpenGLSlider::kTrackColour);
const juce::Colour kDisc(0xFFFFFFFFu);
const juce::Colour kPanelFill(0xFF20C040u);

// A window whose frames draw a root view's tree as the root view's own pass does (the root's
// clip pushed, its children's passes), the components not painted over them, and read back
// before the swap.
class TreeHost : public GLWindowHost
{
public:
    TreeHost() : GLWindowHost(kWindowWidth, kWindowHeight, 10), mRoot("root")
    {
        addAndMakeVisible(mRoot);
        mRoot.setBounds(getLocalBounds());
        OpenGLRenderState& state = mRoot.GetRenderState();
        state.mOwner = &mRoot;
        state.mContext = &mContext;
        Show();
    }
    ~TreeHost() override { Close(); }

    void newOpenGLContextCreated() override {}
    void renderOpenGL() override
    {
        using namespace juce::gl;
        if (!MessageThreadHeldForFrame())
            return;
        OpenGLRenderState& state = mRoot.GetRenderState();
        glViewport(0, 0, kWindowWidth, kWindowHeight);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        state.SetOwnerBounds(mRoot.getBoundsInParent());
        juce::Rectangle<int> clip = mRoot.getBoundsInParent();
        state.PushClip(clip);
        mRoot.RenderOpenGLChildren({0, 0});
        state.PopClip();
        glFinish();
        std::vector<GLubyte> rgba(static_cast<size_t>(kWindowWidth * kWindowHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        {
            std::lock_guard<std::mutex> lock(mFrameMutex);
            mPixels = std::move(rgba);
        }
        ++mFrames;
    }
    void openGLContextClosing() override
    {
        mRoot.ReleaseOpenGLResources();
        mRoot.GetRenderState().ReleaseShaderPrograms();
    }

    // The last frame's pixel at (x, y) of the root view, y counted down from its top.
    juce::Colour Pixel(juce::Point<int> at)
    {
        std::lock_guard<std::mutex> lock(mFrameMutex);
        if (mPixels.empty() || !mRoot.getLocalBounds().contains(at))
            return juce::Colour(0x00000000u);
        const size_t i = (static_cast<size_t>(kWindowHeight - 1 - at.y) * kWindowWidth + static_cast<size_t>(at.x)) * 4;
        return juce::Colour(mPixels[i], mPixels[i + 1], mPixels[i + 2]);
    }

    ViewComp mRoot;

private:
    std::mutex mFrameMutex;
    std::vector<GLubyte> mPixels;
};

// A zoomable of 240 x 160 at (20, 30) of the root, on content of 300 x 400 (both scroll bars
// shown): knob A at (162, 90), its right side under the vertical bar; knob B at (10, 10),
// scrolled up across the zoomable's top; a panel at (10, 150).
class ZoomableOpenGLTest : public ClassicSliderSupport::ClassicSliderFixture
{
protected:
    void SetUp() override
    {
        ClassicSliderSupport::ClassicSliderFixture::SetUp();
        Param(1, "Cutoff", 0.5f);
        mKnobA = Knob();
        mKnobB = Knob();
        mPanel = std::make_unique<OpenGLFrameHost::Panel>(kPanelFill, kPanelFill);
        mHost = std::make_unique<TreeHost>();

        ViewComp& root = mHost->mRoot;
        mZoomable = new ZoomableComponent("Z", "Content", "", false, false, false, false, false);
        mZoomable->setBounds(20, 30, 240, 160);
        root.AddChildWithRelativeBounds(mZoomable);
        root.addAndMakeVisible(mZoomable);
        auto* content = new SmartComponent("Content");
        content->setBounds(0, 0, 300, 400);
        mZoomable->AddChildWithRelativeBounds(content);
        mZoomable->addAndMakeVisible(content);
        mKnobA->setBounds(162, 90, kKnobSide, kKnobSide);
        mKnobB->setBounds(10, 10, kKnobSide, kKnobSide);
        mPanel->setBounds(10, 150, 60, 20);
        for (SmartComponent* child : {static_cast<SmartComponent*>(mKnobA.get()),
                                      static_cast<SmartComponent*>(mKnobB.get()),
                                      static_cast<SmartComponent*>(mPanel.get())})
            content->addAndMakeVisible(child);
        for (SmartComponent* component : {static_cast<SmartComponent*>(mZoomable), content,
                                          static_cast<SmartComponent*>(mKnobA.get()),
                                          static_cast<SmartComponent*>(mKnobB.get()),
                                          static_cast<SmartComponent*>(mPanel.get())})
            component->AttachToOpenGLRenderState();
        mZoomable->UpdateAfterChildrenLoading();
        mZoomable->LayoutChildren();
        mZoomable->SetViewPosition(0, kScroll);
    }
    void TearDown() override
    {
        mHost.reset(); // the context closes while the tree is whole
        mPanel.reset();
        mKnobB.reset();
        mKnobA.reset();
        ClassicSliderSupport::ClassicSliderFixture::TearDown();
    }

    std::unique_ptr<OpenGLSlider> Knob()
    {
        return Build<OpenGLSlider>(R"(<opengl_knob image-nb="0" param="Cutoff" disc_color="FFFFFFFF"/>)", kKnobSide,
                                   kKnobSide, &OpenGLSlider::Create);
    }

    // A point of a knob's drawing, given as the knob's geometry gives it (in units of its
    // width, y up from its bottom), in the root view, where the scroll shows the knob.
    juce::Point<int> InRoot(const OpenGLSlider& knob, double xFraction, double yUpFraction) const
    {
        const juce::Point<int> topLeft = mHost->mRoot.getLocalPoint(&knob, juce::Point<int>());
        return topLeft + juce::Point<int>(static_cast<int>(xFraction * kKnobSide),
                                          kKnobSide - 1 - static_cast<int>(yUpFraction * kKnobSide));
    }
    // Where the knob's parts lie: the track ring's middle at the centre's right, the value
    // arc's outer band at its left (a half-turned knob covers it), the start dot, the top gap.
    static constexpr double kCentreX = 0.5;
    static constexpr double kCentreY = 0.53515625;
    static constexpr double kTrackMiddle = (0.1953125 + 0.3671875) / 2.0;
    static constexpr double kOuterBandMiddle = (0.3203125 + 0.3671875) / 2.0;

    // What the test sees of the scrolled content in the frame.
    void ExpectScrolledContent(const std::string& when)
    {
        SCOPED_TRACE(when);
        TreeHost& host = *mHost;
        // Knob A, 40 px up: its arc drawn, its track's right side under the scroll bar not.
        EXPECT_EQ(mZoomable->GetVisibleArea().getY(), kScroll);
        EXPECT_TRUE(PixelChecks::NearColour(host.Pixel(InRoot(*mKnobA, kCentreX - kOuterBandMiddle, kCentreY)), kDisc))
            << "the arc, 40 px up";
        EXPECT_TRUE(PixelChecks::NearColour(
            host.Pixel(InRoot(*mKnobA, kCentreX - kOuterBandMiddle, kCentreY) + juce::Point<int>(0, kScroll)),
            juce::Colours::black))
            << "nothing where the knob was before the scroll";
        const juce::Point<int> underBar = InRoot(*mKnobA, kCentreX + kTrackMiddle, kCentreY);
        ASSERT_GE(underBar.x, mZoomable->getRight() - mZoomable->GetViewport().getScrollBarThickness());
        ASSERT_LT(underBar.x, mZoomable->getRight());
        EXPECT_TRUE(PixelChecks::NearColour(host.Pixel(underBar), juce::Colours::black))
            << "under the scroll bar: outside the visible area";
        // Knob B, across the zoomable's top: its track inside, its top outside.
        EXPECT_TRUE(PixelChecks::NearColour(host.Pixel(InRoot(*mKnobB, kCentreX + kTrackMiddle, kCentreY)), kTrack))
            << "the track inside the view";
        const juce::Point<int> gap = InRoot(*mKnobB, kCentreX, kCentreY + kTrackMiddle);
        const juce::Point<int> startDot = InRoot(*mKnobB, 0.24609375, 0.91796875);
        for (const juce::Point<int>& outside : {gap, startDot})
        {
            ASSERT_LT(outside.y, mZoomable->getY());
            EXPECT_TRUE(PixelChecks::NearColour(host.Pixel(outside), juce::Colours::black))
                << "above the zoomable at " << outside.toString().toStdString();
        }
        // The panel's texture, scrolled too.
        const juce::Point<int> panel = mHost->mRoot.getLocalPoint(mPanel.get(), mPanel->getLocalBounds().getCentre());
        EXPECT_EQ(panel.y, 30 + 150 + 10 - kScroll);
        EXPECT_TRUE(PixelChecks::NearColour(host.Pixel(panel), kPanelFill)) << "the panel";
    }

    std::unique_ptr<OpenGLSlider> mKnobA;
    std::unique_ptr<OpenGLSlider> mKnobB;
    std::unique_ptr<OpenGLFrameHost::Panel> mPanel;
    HostFakes::DisplayLock mLock; // its window opens at the screen's origin
    std::unique_ptr<TreeHost> mHost;
    ZoomableComponent* mZoomable = nullptr;
};

TEST_F(ZoomableOpenGLTest, ScrolledKnobsDrawWhereTheViewShowsThemAgainAfterOpenGLOffAndOnNeedsDisplay)
{
    mHost->mRoot.SetOpenGLRendering();
    ASSERT_NE(mPanel->GetCachedImage(), nullptr) << "switched on through the viewport";
    mHost->Open();
    EXPECT_TRUE(mHost->FrameUntil([&] { return mPanel->GetTextureUploadCount() >= 1; })) << "the panel is drawn";
    ExpectScrolledContent("first context");

    mHost->Close();
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return mPanel->GetCachedImage() == nullptr; }))
        << "switched off through the viewport";
    const juce::Image software = Snapshot(mHost->mRoot);
    const juce::Point<int> panel = mHost->mRoot.getLocalPoint(mPanel.get(), mPanel->getLocalBounds().getCentre());
    EXPECT_TRUE(PixelChecks::NearColour(software.getPixelAt(panel.x, panel.y), kPanelFill))
        << "the panel paints in software again";

    mHost->Open();
    mHost->mRoot.SetOpenGLRendering(); // as the root view does with a new context
    EXPECT_TRUE(mHost->FrameUntil([&] { return mPanel->GetTexture() != nullptr; })) << "the panel is drawn";
    ExpectScrolledContent("second context");
}
} // namespace
} // namespace ZoomableOpenGLTest
