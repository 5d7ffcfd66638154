#pragma once

// The dialog presenter of the editor's widgets: the OK/Cancel dialog in a window of its own,
// shown modally without a loop of its own.

#include "jucekelvoralib/src/Support/DialogPresenter.h"

#include <memory>

namespace JuceKelvoraLib
{
std::shared_ptr<IDialogPresenter> OkCancelDialogPresenter();
} // namespace JuceKelvoraLib
