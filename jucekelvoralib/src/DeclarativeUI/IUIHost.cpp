#include "jucekelvoralib/src/DeclarativeUI/IUIHost.h"

namespace JuceKelvoraLib::DeclarativeUI
{
// Out of line, so that the interface's type information lives in this library.
IUIHost::~IUIHost() = default;
} // namespace JuceKelvoraLib::DeclarativeUI
