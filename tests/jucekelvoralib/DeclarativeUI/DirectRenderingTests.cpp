// Which displays are known to rasterise OpenGL on the CPU before any driver is loaded: those
// that offer none of the extensions a GPU is reached through, and any with Mesa told to render
// in software.

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/DirectRendering.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace DirectRenderingTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::DisplayRendersOpenGLInSoftwareOnly;
using JuceKelvoraLib::DeclarativeUI::IsSoftwareRasteriser;
using JuceKelvoraLib::DeclarativeUI::RendersOpenGLInSoftwareOnly;
using JuceKelvoraLib::DeclarativeUI::ResetSoftwareRasteriserAccepted;
using JuceKelvoraLib::DeclarativeUI::SetSoftwareRasteriserAccepted;
using JuceKelvoraLib::DeclarativeUI::SOpenGLDriverTexts;
namespace Probe = JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe;

TEST(DirectRenderingTest, OnlyADisplayWithoutDirectRenderingOrMesaToldSoIsSoftwareOnly)
{
    const struct
    {
        std::vector<std::string> mExtensions;
        const char* mAlwaysSoftware;
        bool mExpected;
    } cases[] = {
        {{}, nullptr, true},                    // a virtual or remote display: Mesa's rasteriser
        {{"DRI3"}, nullptr, false},             // Mesa's GPU drivers
        {{"DRI2"}, nullptr, false},             // older servers
        {{"DRI3", "DRI2"}, nullptr, false},
        {{"NV-GLX"}, nullptr, false},           // the driver that brings its own GLX
        {{"DRI3"}, "1", true},                  // Mesa told to render in software
        {{"DRI3"}, "TRUE", true},
        {{"DRI3"}, "y", true},
        {{"DRI3"}, "0", false},
        {{"DRI3"}, "", false},
        {{}, "false", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RendersOpenGLInSoftwareOnly(c.mExtensions, c.mAlwaysSoftware), c.mExpected)
            << c.mExtensions.size() << " extensions, LIBGL_ALWAYS_SOFTWARE="
            << (c.mAlwaysSoftware != nullptr ? c.mAlwaysSoftware : "(unset)");
}

// A display said to be software only has a software rasteriser for its driver, as the driver
// itself tells once loaded (Xvfb's: llvmpipe).
TEST(DirectRenderingTest, ADisplaySaidToBeSoftwareOnlyHasASoftwareDriverNeedsDisplay)
{
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
            << "needs an X server (scripts/xvfb-run-with-atoms)";
        if (!DisplayRendersOpenGLInSoftwareOnly())
            GTEST_SKIP() << "this display offers direct rendering";
        // Accepted, the probe loads the driver all the same, for its texts.
        SetSoftwareRasteriserAccepted(true);
        Probe::Start();
        EXPECT_TRUE(Probe::IsRunning()) << "no probe was started while software rasterisers are accepted";
    } // the toolkit's shutdown waits for the probe
    ResetSoftwareRasteriserAccepted();
    SOpenGLDriverTexts texts;
    ASSERT_TRUE(Probe::Known(texts)) << "the probe read no driver";
    EXPECT_TRUE(IsSoftwareRasteriser(texts.mRenderer)) << texts.mRenderer;
}

} // namespace
} // namespace DirectRenderingTest
