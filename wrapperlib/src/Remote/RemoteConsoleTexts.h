#pragma once

// The console's shared replies and the number forms every family writes.

#include <string>

namespace WrapperLib::ConsoleTexts
{
inline const char* const kNoController = "Error: no access to controller.";
inline const char* const kNotStandalone = "Error: midi commands only available in standalone.";
inline const char* const kNoBrowser = "Error: The preset Browser Controller hasn't been created yet";

// Six decimals with a decimal point, whatever locale the host set.
std::string Fixed6(double value);

// "Error: incorrect number of arguments in command '<command>'.\nusage: "
std::string ArgumentCountError(const std::string& command);
} // namespace WrapperLib::ConsoleTexts
