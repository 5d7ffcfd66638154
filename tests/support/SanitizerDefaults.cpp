// What the sanitizer builds of a test program leave out of their reports: what the platform's
// own libraries do, not ours.

#include <dlfcn.h>

#include <initializer_list>

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions();

// JUCE 7.0.5's GLX context never frees the visual that glXGetVisualFromFBConfig hands it (one
// XGetVisualInfo record per OpenGL context made), and Mesa's software driver keeps the buffers
// of drawables it saw until the process ends. A context or window of ours that is never
// destroyed still shows: its own allocation is ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:XGetVisualInfo\n"
           "leak:swrast_dri.so\n";
}

#endif

#if defined(__SANITIZE_THREAD__)
extern "C" const char* __tsan_default_suppressions();

// Mesa's software driver and its code generator are not instrumented: their render threads
// synchronise in ways the sanitizer cannot see, so their own mutex calls look like races and
// lock-order inversions among themselves. The generator registers and drops the unwind
// records of its code with libgcc, whose lock then seems taken twice or out of order under
// JUCE's render lock.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:swrast_dri.so\n"
           "called_from_lib:libLLVM-15.so.1\n"
           "called_from_lib:libgcc_s.so.1\n";
}
#endif

namespace
{
// Mesa's software driver is unloaded when the last X display closes, while its caches still
// hold blocks it allocated: kept mapped, those stay reachable (and named) instead of showing
// as leaks from an unknown module, and the thread sanitizer, which must not see a library it
// was told to ignore go away, keeps ignoring it.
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
