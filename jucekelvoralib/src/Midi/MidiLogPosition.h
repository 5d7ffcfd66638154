#pragma once

#include "basictools/Log.h"

// The source position every MIDI-learn log line starts with: "[File.cpp:123 Operation] ".
#define MIDI_LOG_POSITION(operation) "[", LOG_SOURCE, " ", operation, "] "
