#pragma once

#include "enginelib/src/Params/Version.h"
#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace WrapperLib::ParamAttributeText
{
// The element's name is exactly the given one.
bool IsNamed(const XmlTools::Node* node, const char* name);

// The attribute of that name, or null.
const XmlTools::Attribute* Find(const XmlTools::Node* node, const char* name);
// The attribute's value (the attribute must exist).
std::string Text(const XmlTools::Attribute* attribute);
// The value of a required attribute: a missing one throws the required-attribute error,
// prefixed with the context unless it is empty.
std::string RequiredText(const XmlTools::Node* node, const char* name, const std::string& context);

// The leading decimal integer of the text; 0 when there is none or it does not fit.
int32_t LeadingInteger(const std::string& text);
// The leading decimal number of the text in single precision; 0 when there is none.
float LeadingNumber(const std::string& text);
// The leading decimal number of the text in double precision; 0 when there is none.
double LeadingDouble(const std::string& text);

// The expression over the numeric constants, truncated. A result that is not finite or
// does not fit 32 bits is a description error naming the attribute and the owner.
int32_t EvaluateInteger(const std::string& text, const XmlTools::NumericConstants& constants,
                        const std::string& attributeName, const std::string& ownerName);

// A version text resolved through the string constants, read as major.minor.bugfix.
Version ReadVersion(const std::string& text, const XmlTools::TextConstants& constants);

// Replaces every "IDX_<block>" of the text by the instance number that follows the block
// name in the generated name, plus the offset.
std::string ReplaceBlockIndexes(const std::string& text, const std::string& generatedName,
                                int32_t offset);
} // namespace WrapperLib::ParamAttributeText
