#pragma once

// A click handler of the tutorial editor's panels: what it throws (file-system errors
// included) is logged under "Tutorials" and shown to the author on the panel's label.

#include "jucekelvoralib/src/Support/FailureOf.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

namespace JuceKelvoraLib::TutoEditor
{
// True when the call returned. The label is touched only after a failure.
inline bool GuardTutoClick(juce::Label& label, const char* where, FunctionRef call)
{
    const std::optional<std::string> failure = FailureOf(call);
    if (!failure)
        return true;
    CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, std::string("Tutorial editor ") + where + ": " + *failure);
    label.setText(juce::String::fromUTF8(failure->c_str()), juce::dontSendNotification);
    return false;
}
} // namespace JuceKelvoraLib::TutoEditor
