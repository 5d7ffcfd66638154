#pragma once

// How "tuto_action" elements are built: the tutorial action, unless a test put a creator of
// its own in its place.

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"

#include <functional>

namespace JuceKelvoraLib::DeclarativeUI
{
using TutorialActionCreator = std::function<ISmartComponentListener*(const SActionArgs& args)>;

// Message thread. An empty creator brings the tutorial action back; answers the previous one.
TutorialActionCreator SetTutorialActionCreator(TutorialActionCreator create);
} // namespace JuceKelvoraLib::DeclarativeUI
