#pragma once

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

namespace WrapperLib
{
class BaseController;

// What a slot's UI builder takes from the controller: its parameter manager, its view of the
// descriptor tables, its mapping manager, its preset manager and its MIDI assignments.
SUIBuilderParts GetUIBuilderParts(BaseController& controller);
} // namespace WrapperLib
