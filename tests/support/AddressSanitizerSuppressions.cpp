// Linked into the test programs of an address sanitizer build only: what the platform's own
// libraries lose stays out of the leak report. JUCE 7.0.5's GLX context never frees the visual
// that glXGetVisualFromFBConfig hands it (one XGetVisualInfo record per OpenGL context made),
// and Mesa's software driver keeps the buffers of drawables it saw until the process ends. A
// context or window of ours that is never destroyed still shows: its own allocation is ours.
// The visual is also reached through JUCE's cached image of an attached context, and the driver
// may be loaded by another name than the software one's.

#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __asan_default_options();

// The runtime's record of dynamic thread-local blocks guesses glibc's layout from a block's
// address: a block that the sanitizer's own malloc places 16 bytes into a page is taken for an
// old glibc's block with a header, whose "size" it reads from the word before, and the leak
// checker's thread stop then scans that bogus range and dies at exit ("Tracer caught signal
// 11"). A plug-in's thread-locals are such blocks in its host (the bundle's are 48 bytes: one
// in every 64 starts a page). Without the record nothing is lost: glibc makes those blocks with
// malloc from the dynamic linker, whose blocks the leak checker keeps as reachable and scans.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:XGetVisualInfo\n"
           "leak:juce::OpenGLContext::CachedImage::CachedImage\n"
           "leak:_dri.so\n";
}

namespace
{
// The driver is unloaded when the last X display closes, while its caches still hold blocks it
// allocated: kept mapped, those stay reachable, or at least named, instead of showing as leaks
// from an unknown module.
struct SKeepSoftwareDriver
{
    SKeepSoftwareDriver()
    {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
            if (dlopen(path, RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE) != nullptr)
                break;
    }
} gKeepSoftwareDriver;
} // namespace
