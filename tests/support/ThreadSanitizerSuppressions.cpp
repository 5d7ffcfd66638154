// Linked into the test programs of a thread sanitizer build only. Mesa's software OpenGL driver
// and the LLVM it compiles shaders with are not instrumented: their own threads synchronise where
// the sanitizer cannot see. It then reports the driver's mutexes and condition variables being
// destroyed "racing" their use in the driver's threads, and a lock order "inverted" between the
// context's lock and LLVM's or the unwinder's (taken when LLVM registers the frames of a
// compiled shader). Only reports with those libraries' own frames are left out; the driver is
// unloaded and loaded again with each context, so they are matched by name, not ignored per
// library.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "deadlock:libLLVM\n"
           "deadlock:libgcc_s.so\n";
}
