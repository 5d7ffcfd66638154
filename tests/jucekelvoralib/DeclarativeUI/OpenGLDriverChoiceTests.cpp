// Which drivers the editor draws with: hardware OpenGL 2 and later; OpenGL 1.x, a driver that
// names no version and, unless accepted, a rasteriser that runs on the CPU are painted in
// software.

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"

#include <gtest/gtest.h>

namespace OpenGLDriverChoiceTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::ChooseOpenGLDriver;
using JuceKelvoraLib::DeclarativeUI::EOpenGLDriverChoice;

TEST(OpenGLDriverChoiceTest, HardwareDriversDrawAndOldOrSoftwareOnesArePaintedInSoftware)
{
    const struct
    {
        const char* mVersion;
        const char* mRenderer;
        bool mAcceptSoftware;
        EOpenGLDriverChoice mExpected;
    } cases[] = {
        // Hardware drivers, as their versions and renderers read.
        {"4.6 (Compatibility Profile) Mesa 22.3.6", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)",
         false, EOpenGLDriverChoice::kOpenGL},
        {"4.6.0 NVIDIA 525.147.05", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false, EOpenGLDriverChoice::kOpenGL},
        {"4.6 (Compatibility Profile) Mesa 22.3.6", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false,
         EOpenGLDriverChoice::kOpenGL},
        {"2.1 Mesa 22.3.6", "Mesa Intel(R) HD Graphics 3000 (SNB GT2)", false, EOpenGLDriverChoice::kOpenGL},
        // Mesa's rasterisers on the CPU, in any case of letters.
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)", false,
         EOpenGLDriverChoice::kSoftwareRasteriser},
        {"3.3 (Compatibility Profile) Mesa 22.3.6", "softpipe", false, EOpenGLDriverChoice::kSoftwareRasteriser},
        {"2.1 Mesa 10.1.3", "Software Rasterizer", false, EOpenGLDriverChoice::kSoftwareRasteriser},
        {"4.5 Mesa 22.3.6", "LLVMPIPE (LLVM 15.0.6, 128 bits)", false, EOpenGLDriverChoice::kSoftwareRasteriser},
        // Accepted, a software rasteriser draws like any driver.
        {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)", true,
         EOpenGLDriverChoice::kOpenGL},
        // Too old whatever draws it; no version at all is unreadable.
        {"1.4 (2.1 Mesa 22.3.6)", "llvmpipe (LLVM 15.0.6, 256 bits)", true, EOpenGLDriverChoice::kTooOld},
        {"1.5.0 NVIDIA", "NVIDIA GeForce2 MX", false, EOpenGLDriverChoice::kTooOld},
        {"", "llvmpipe (LLVM 15.0.6, 256 bits)", false, EOpenGLDriverChoice::kUnreadable},
        {"", "", true, EOpenGLDriverChoice::kUnreadable},
        // A renderer the driver does not name is taken as hardware.
        {"4.6 Mesa 22.3.6", "", false, EOpenGLDriverChoice::kOpenGL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseOpenGLDriver(c.mVersion, c.mRenderer, c.mAcceptSoftware), c.mExpected)
            << "version \"" << c.mVersion << "\", renderer \"" << c.mRenderer << "\", software accepted "
            << c.mAcceptSoftware;
}
} // namespace
} // namespace OpenGLDriverChoiceTest
