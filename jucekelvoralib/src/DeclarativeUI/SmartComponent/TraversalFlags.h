#pragma once

namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
{
// The flags of the child traversal, combined bit by bit.
enum ETraversalFlags : int
{
    kSetNumericConstants = 1, // loop and alias values that are numbers become numeric constants
    kTimeTitledLoops = 2,     // titled loops are timed
    kForbidArrays = 4,        // "array", "replace" and "group" are refused
};
} // namespace JuceKelvoraLib::DeclarativeUI::UIBuilderUtils
