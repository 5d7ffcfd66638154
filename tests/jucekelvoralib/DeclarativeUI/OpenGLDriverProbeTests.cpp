// The driver's probe under a real X server: it reads the driver's texts on its own thread, and
// the toolkit's shutdown waits for it, so that no process ends with the probe still loading the
// driver (whose libraries the exit tears down under it).

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace OpenGLDriverProbeTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SOpenGLDriverTexts;
namespace Probe = JuceKelvoraLib::DeclarativeUI::OpenGLDriverProbe;

TEST(OpenGLDriverProbeTest, ReadsTheDriverAndTheToolkitsShutdownWaitsForItNeedsDisplay)
{
    {
        const juce::ScopedJuceInitialiser_GUI toolkit;
        ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
            << "needs an X server (scripts/xvfb-run-with-atoms)";
        Probe::Start();
        // Shut down at once, the probe most likely still loading the driver.
    }
    EXPECT_FALSE(Probe::IsRunning()) << "the toolkit shut down with the probe still running";
    SOpenGLDriverTexts texts;
    ASSERT_TRUE(Probe::Known(texts)) << "the probe read no driver";
    EXPECT_GE(texts.mVersion.front(), '2') << texts.mVersion;
    EXPECT_NE(texts.mRenderer.find("llvmpipe"), std::string::npos) << "Xvfb's driver: " << texts.mRenderer;
}
} // namespace
} // namespace OpenGLDriverProbeTest
