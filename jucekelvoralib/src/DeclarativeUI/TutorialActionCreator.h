#pragma once

// How "tuto_action" elements are built. Until the tutorial action exists the plug-in builds
// an inert placeholder; tests put a creator of their own in its place.

#include "jucekelvoralib/src/DeclarativeUI/ActionFactories.h"

#include <functional>

namespace JuceKelvoraLib::DeclarativeUI
{
using TutorialActionCreator = std::function<ISmartComponentListener*(const SActionArgs& args)>;

// Message thread. An empty creator brings the placeholder back; answers the previous one.
TutorialActionCreator SetTutorialActionCreator(TutorialActionCreator create);
} // namespace JuceKelvoraLib::DeclarativeUI
