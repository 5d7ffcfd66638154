/*
 * Decides from the X display's extension list and one environment setting whether OpenGL would run
 * on the CPU only. The rule itself is a function of its arguments, while
 * DisplayRendersOpenGLInSoftwareOnly gathers the inputs once per process and keeps the result. An
 * answer set by hand takes precedence over that result without erasing it.
 */
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/DirectRendering.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
constexpr const char* kDirectRenderingExtensions[] = {"DRI3", "DRI2", "NV-GLX"};

// -1: the display's answer; 0 or 1: the answer set.
std::atomic<int> gAnswerSet{-1};

// Mesa reads its boolean settings as "1", "true", "yes" or "y", in any case.
bool IsTrue(const char* setting)
{
    if (setting == nullptr)
        return false;
    std::string lowered(setting);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values other than EOF.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered == "1" || lowered == "true" || lowered == "yes" || lowered == "y";
}

std::vector<std::string> OfferedExtensions(::Display* display)
{
    std::vector<std::string> offered;
    for (const char* name : kDirectRenderingExtensions)
    {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (XQueryExtension(display, name, &opcode, &event, &error))
            offered.emplace_back(name);
    }
    return offered;
}
} // namespace

bool RendersOpenGLInSoftwareOnly(const std::vector<std::string>& extensions, const char* alwaysSoftware)
{
    // The setting outranks the extensions: with "Yes" the answer is true even on a display that
    // offers DRI3.
    if (IsTrue(alwaysSoftware))
        return true;
    for (const char* name : kDirectRenderingExtensions)
        if (std::find(extensions.begin(), extensions.end(), name) != extensions.end())
            return false;
    return true;
}

bool DisplayRendersOpenGLInSoftwareOnly()
{
    // Read before the probe, so a set answer opens no display connection and leaves the one-time
    // question unasked.
    const int set = gAnswerSet.load();
    if (set >= 0)
        return set == 1;
    static std::once_flag asked;
    static bool softwareOnly = false;
    std::call_once(asked, [] {
        // A connection of its own: a few round trips, no GLX call (any would load the driver).
        ::Display* display = XOpenDisplay(nullptr);
        // A failed connection also uses up the single attempt, so false then stands for the rest
        // of the process.
        if (display == nullptr)
            return;
        softwareOnly = RendersOpenGLInSoftwareOnly(OfferedExtensions(display), std::getenv("LIBGL_ALWAYS_SOFTWARE"));
        XCloseDisplay(display);
    });
    return softwareOnly;
}

void SetDisplayRendersOpenGLInSoftwareOnly(std::optional<bool> answer)
{
    gAnswerSet = answer ? (*answer ? 1 : 0) : -1;
}
} // namespace JuceKelvoraLib::DeclarativeUI
