#pragma once

// The toolkit's first desktop of a process: its display connection, the displays and its
// dark-mode and scale checks, which on a display without a settings manager run gsettings as
// child processes and wait for them. The display connection is made on the host's thread, the
// rest on a thread of its own after the plug-in's loading, so that the first editor finds it
// made, or at the latest overlapped with the font scan of the first build. Called from the
// host's calls into the controller, one at a time; nothing is done where no display is named.

namespace WrapperLib
{
namespace ToolkitDesktop
{
// Whether the toolkit's display layer is there: once it is, the desktop is there too or a start
// runs (a start called off takes its layer away).
bool DisplayLayerMade();

// The plug-in binary's entry allows the start at loading (a program that links the controller
// itself makes its own desktop as it goes, so the start stays off there).
void AllowStartAtLoad();

// At the end of a controller's loading (the toolkit's runtime is up): makes the display layer
// and starts the thread, which makes the desktop a quarter of a second later (a host reading an
// instance's description has ended it by then), unless the start is not allowed, no display is
// named, the display layer is there already (and with it the desktop) or a start runs.
void StartAtLoad();

// Before anything of an editor asks for the desktop or its look and feel: scans the font
// folders, which the build's first text needs, while the desktop is made (the thread started
// now when none ran), and returns once the thread has ended; nothing once the desktop was
// there before.
void Finish();

// When an instance ends and before the toolkit's runtime ends: a start still waiting is called
// off (its display layer closed), one making the desktop is waited for.
void Join();
} // namespace ToolkitDesktop
} // namespace WrapperLib
