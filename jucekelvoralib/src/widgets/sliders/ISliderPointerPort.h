#pragma once

// The sliders drive the system pointer through the widgets' general port.

#include "jucekelvoralib/src/widgets/controls/PointerPort.h"

namespace JuceKelvoraLib
{
using ISliderPointerPort = IPointerPort;
} // namespace JuceKelvoraLib
