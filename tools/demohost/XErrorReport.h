#pragma once

namespace DemoHost
{
// Gives a process that hosts the plug-in (the demo host, a test program) the X error handler a
// toolkit application has: Xlib's default one ends the program on any error, and a request
// about a window another client (or the plug-in) has just destroyed fails through no fault of
// the host. The toolkit installs its own only in an application it starts itself, which these
// are not. Each error is written to standard error, with the connection it came on, and the
// process goes on. Before any window opens; again is harmless.
void InstallXErrorReport();
} // namespace DemoHost
