#pragma once

// Whether OpenGL on the X display can be drawn anywhere but on the CPU. Mesa reaches a GPU only
// through the display's DRI3 or DRI2 extension (NVIDIA's driver through its own GLX): on a display
// with none of them every context is Mesa's software rasteriser. That is known from the display's
// extension list alone, without loading a driver (for the software rasteriser, LLVM: tens of
// milliseconds of the first opening, holding the dynamic linker's lock).

#include <optional>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
// The rule: extensions are the names the display offers of "DRI3", "DRI2" and "NV-GLX";
// alwaysSoftware is Mesa's LIBGL_ALWAYS_SOFTWARE setting (nullptr when unset).
bool RendersOpenGLInSoftwareOnly(const std::vector<std::string>& extensions, const char* alwaysSoftware);

// The rule for the process's X display, asked once; false without a display (the context
// then tells, as before).
bool DisplayRendersOpenGLInSoftwareOnly();
// The answer DisplayRendersOpenGLInSoftwareOnly gives instead of the display's; nullopt gives
// the display's again (tests of the driver's probe on a display without direct rendering).
void SetDisplayRendersOpenGLInSoftwareOnly(std::optional<bool> answer);
} // namespace JuceKelvoraLib::DeclarativeUI
