#pragma once

namespace DemoHost
{
// Gives the process the X error handler a toolkit application has: Xlib's default one ends the
// program on any error, and a request about a window another client (or the plug-in) has just
// destroyed fails through no fault of the host. The toolkit installs its own only in an
// application it starts itself, which this host is not. Each error is written to standard
// error, with the connection it came on, and the host goes on. Once, before any window opens.
void InstallXErrorReport();
} // namespace DemoHost
