#pragma once

#include "basictools/mididevices/IUsbBackend.h"

#include <memory>

// The system's USB bus through libusb 1.0.
std::unique_ptr<IUsbBackend> CreateLibusbBackend();
