/*
 * Sorts an OpenGL driver by its version and renderer texts, and keeps one process-wide answer on
 * whether CPU rendering is acceptable. The choice function takes that answer as an argument and
 * touches no shared state; the answer lives in an atomic that starts unset, is filled from the
 * environment on demand and can be set or cleared.
 */
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// -1: not set, read from the environment at the first question.
std::atomic<int> gSoftwareRasteriserAccepted{-1};

std::string Lowered(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

bool IsSoftwareRasteriser(const std::string& renderer)
{
    const std::string lowered = Lowered(renderer);
    for (const char* name : {"llvmpipe", "softpipe", "software rasterizer"})
        if (lowered.find(name) != std::string::npos)
            return true;
    return false;
}

EOpenGLDriverChoice ChooseOpenGLDriver(const std::string& version, const std::string& renderer,
                                       bool acceptSoftwareRasteriser)
{
    if (version.empty())
        return EOpenGLDriverChoice::kUnreadable;
    // Compares the first character only: "1.4" is too old, "4.6" passes. An empty text would also
    // land here, its first character being the null one, hence the earlier test.
    if (version[0] <= '1')
        return EOpenGLDriverChoice::kTooOld;
    if (!acceptSoftwareRasteriser && IsSoftwareRasteriser(renderer))
        return EOpenGLDriverChoice::kSoftwareRasteriser;
    return EOpenGLDriverChoice::kOpenGL;
}

bool IsSoftwareRasteriserAccepted()
{
    int accepted = gSoftwareRasteriserAccepted.load();
    if (accepted < 0)
    {
        const char* setting = std::getenv("VEXO_OPENGL_SOFTWARE_RASTERISER");
        const int read = setting != nullptr && std::strcmp(setting, "1") == 0 ? 1 : 0;
        // A setter that ran meanwhile wins.
        gSoftwareRasteriserAccepted.compare_exchange_strong(accepted, read);
        // Loaded again because the exchange fails if a setter stored 0 meanwhile; that 0 is then
        // the answer even when the environment says "1".
        accepted = gSoftwareRasteriserAccepted.load();
    }
    return accepted == 1;
}

void SetSoftwareRasteriserAccepted(bool accepted)
{
    gSoftwareRasteriserAccepted = accepted ? 1 : 0;
}

void ResetSoftwareRasteriserAccepted()
{
    gSoftwareRasteriserAccepted = -1;
}
} // namespace JuceKelvoraLib::DeclarativeUI
