#pragma once

namespace DemoHost
{
// Runs JUCE's message loop until every message posted before the call has been delivered:
// the host's asynchronous updates after loading or restoring the plug-in. False when the
// loop was told to quit.
bool DeliverPendingMessages();
} // namespace DemoHost
