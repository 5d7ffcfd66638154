#pragma once

// The toolkit's first desktop of a process: its display connection, the displays and its
// dark-mode and scale checks, which on a display without a settings manager run gsettings as
// child processes and wait for them (20 to 45 ms). The display connection is made at the end of
// the plug-in's loading, as the toolkit's own plug-in wrapper makes it; the rest is made in the
// first editor's build, on the message thread, the toolkit's own thread for it (its desktop
// singleton is made without a lock), while a thread of ours scans the font folders (which that
// build's first text needs and which touch nothing of the desktop). Nothing else runs meanwhile
// that asks for the fonts or the desktop, and no thread of it outlives that build. Called from
// the host's calls into the controller, one at a time; nothing is done where no display is named.

namespace WrapperLib
{
namespace ToolkitDesktop
{
// The plug-in binary's entry allows the connection at loading (a program that links the
// controller itself makes its own as it goes, so it stays off there).
void AllowStartAtLoad();

// At the end of a controller's loading (the toolkit's runtime is up): makes the display
// connection unless the start is not allowed, no display is named or it is there already.
void StartAtLoad();

// Before anything of an editor asks for the desktop or its look and feel, on the message
// thread: the display connection made here where there is none yet, the desktop made here
// while a thread of ours scans the font folders, returning once both are done. Nothing once the desktop was
// made, or where a display connection not made at loading is there (its desktop is made where
// it is first asked for, as without this call).
void Finish();
} // namespace ToolkitDesktop
} // namespace WrapperLib
