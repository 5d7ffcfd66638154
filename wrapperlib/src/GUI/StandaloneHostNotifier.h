#pragma once

// The notifier lives in jucekelvoralib; the plug-in layer keeps its names.

#include "jucekelvoralib/src/Preset/Manager/StandaloneHostNotifier.h"
#include "wrapperlib/src/GUI/IStandaloneHostListener.h"

namespace WrapperLib
{
using JuceKelvoraLib::IStandaloneHost;
using JuceKelvoraLib::StandaloneHostNotifier;
} // namespace WrapperLib
