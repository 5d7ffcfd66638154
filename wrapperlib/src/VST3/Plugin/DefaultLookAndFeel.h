#pragma once

// The library's look and feel as the toolkit's default, installed when the first interface of
// the process is built rather than at the first initialize: setting a default makes the
// toolkit's desktop, which connects to the display, and an instance that never shows an
// editor needs neither. Message thread only.

namespace WrapperLib
{
namespace DefaultLookAndFeel
{
// Makes the library's look and feel the default once; later calls do nothing.
void Install();
// Takes it back when it was installed (the last instance's terminate), without making the
// desktop when nothing was.
void Remove();
bool IsInstalled();
} // namespace DefaultLookAndFeel
} // namespace WrapperLib
