#pragma once

// Whether the editor draws with the OpenGL driver it found or paints in software. OpenGL 1.x
// cannot run the editor's shaders; a software rasteriser (Mesa's llvmpipe or softpipe, the old
// swrast) runs them on the CPU, where each new context compiles the toolkit's programs and the
// widgets' shaders again: it costs more than painting in software and shows the same pixels.

#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
enum class EOpenGLDriverChoice
{
    kOpenGL,
    kUnreadable,        // the driver named no version
    kTooOld,            // OpenGL 1.x
    kSoftwareRasteriser // drawn by the CPU
};

// The renderer text names a rasteriser that runs on the CPU.
bool IsSoftwareRasteriser(const std::string& renderer);

// version and renderer as glGetString answers GL_VERSION and GL_RENDERER. A software
// rasteriser is used only when accepted (developers and tests of the OpenGL drawing).
EOpenGLDriverChoice ChooseOpenGLDriver(const std::string& version, const std::string& renderer,
                                       bool acceptSoftwareRasteriser);

// Whether software rasterisers are accepted: set by SetSoftwareRasteriserAccepted, else true
// when the environment's VEXO_OPENGL_SOFTWARE_RASTERISER is "1" (read once per process).
bool IsSoftwareRasteriserAccepted();
void SetSoftwareRasteriserAccepted(bool accepted);
// Back to the environment's setting.
void ResetSoftwareRasteriserAccepted();
} // namespace JuceKelvoraLib::DeclarativeUI
