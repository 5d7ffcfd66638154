#pragma once

// The sliders drive the system pointer through the widgets' general port.

#include "jucekelvoralib/src/widgets/PointerPort.h"

namespace JuceKelvoraLib
{
using ISliderPointerPort = IPointerPort;
} // namespace JuceKelvoraLib
