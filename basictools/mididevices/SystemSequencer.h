#pragma once

// Whether ALSA's sequencer device opens. Without it, every question to ALSA about MIDI ports
// writes ALSA's error to the process's standard error (the host's), so the system's ports are
// then not asked for at all: none is listed and none opens. The process's first miss goes to
// the log, as a warning.

#include <string>

bool SystemSequencerOpens();
// Tests point this at a path that does not exist; empty puts back "/dev/snd/seq".
void SetSystemSequencerDevice(const std::string& path);
