#pragma once

// The number conversions of tutorial files, in their safe forms: texts from outside never
// reach a conversion whose result is undefined.

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace JuceKelvoraLib::TutorialValues
{
// The leading decimal integer after blanks and a sign, clamped to the 32-bit range; 0 when
// there is none ("250ms" is 250, "ms" is 0).
int32_t LeadingInteger(std::string_view text);

// The expression over the numeric constants, truncated toward zero. A result that is not
// finite or lies outside the 32-bit range throws CException
// "[Tutorial] Value out of range for " + attribute + " in screen " + title.
int32_t TruncatedExpression(const std::string& text, const std::map<std::string, double>& constants,
                            const std::string& attribute, const std::string& title);

// A "set" entry's text: "Mode:number" gives the value and whether Mode is "SetToMapped";
// a text without a colon gives nothing. The number is read as atof does, held in the float
// range.
std::optional<TutorialParamValue> ParseParamValue(uint32_t paramId, const std::string& text);
} // namespace JuceKelvoraLib::TutorialValues
