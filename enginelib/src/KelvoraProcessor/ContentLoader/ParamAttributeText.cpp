/*
 * Turns attribute text into strings, numbers, versions and indexed names for the steps that read
 * parameters. The Leading functions are lenient and give 0 for text they cannot read, whereas
 * EvaluateInteger, RequiredText and ReplaceBlockIndexes throw. ReplaceBlockIndexes finds each
 * token, takes the block name after it, looks up that block's number in the generated name and
 * writes the number in place of the token.
 */
#include "enginelib/src/KelvoraProcessor/ContentLoader/ParamAttributeText.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/math/mapping/MappingNumbers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace WrapperLib::ParamAttributeText
{
namespace
{
const std::string kIdxToken = "IDX_";

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The block name after an "IDX_" token: up to "_", a blank, the next token or the end.
std::string BlockNameAt(const std::string& text, size_t start)
{
    // In "IDX_Osc_Pitch" the name is "Osc"; in "IDX_OscIDX_Env" it also stops after "Osc", so
    // adjacent tokens stay separate.
    size_t end = start;
    while (end < text.size() && text[end] != '_' && text[end] != ' ' &&
           text.compare(end, kIdxToken.size(), kIdxToken) != 0)
        ++end;
    return text.substr(start, end - start);
}

// The digits that follow the first occurrence of the block name that ends the generated
// name or is followed by a digit.
std::string InstanceDigits(const std::string& blockName, const std::string& generatedName)
{
    // Occurrences followed by other characters are skipped: for block "Osc" in
    // "OscMix_Osc2_Pitch", the one at 0 is followed by "M", and the one at 7 gives "2". The block
    // name must not be empty, or the search would not advance; ReplaceBlockIndexes checks that
    // first.
    size_t from = 0;
    for (;;)
    {
        const size_t found = generatedName.find(blockName, from);
        if (found == std::string::npos)
            THROW_EXCEPTION("Couldn't find idx in block " + blockName + " for parameter " +
                            generatedName);
        const size_t after = found + blockName.size();
        // A block name that ends the generated name gives empty digits, which ReplaceBlockIndexes
        // rejects.
        if (after == generatedName.size() || IsDigit(generatedName[after]))
        {
            size_t end = after;
            while (end < generatedName.size() && IsDigit(generatedName[end]))
                ++end;
            return generatedName.substr(after, end - after);
        }
        from = after;
    }
}
} // namespace

bool IsNamed(const XmlTools::Node* node, const char* name)
{
    // Comparing lengths first keeps "item" from matching "items".
    return node->name_size() == std::strlen(name) &&
           std::strncmp(node->name(), name, node->name_size()) == 0;
}

const XmlTools::Attribute* Find(const XmlTools::Node* node, const char* name)
{
    return node != nullptr ? node->first_attribute(name) : nullptr;
}

std::string Text(const XmlTools::Attribute* attribute)
{
    // Takes the length from the attribute, so the value need not end in a zero byte.
    return std::string(attribute->value(), attribute->value_size());
}

std::string RequiredText(const XmlTools::Node* node, const char* name, const std::string& context)
{
    const XmlTools::Attribute* attribute = Find(node, name);
    XmlTools::RequireAttribute(attribute, __FILE__, __LINE__, name, context);
    return Text(attribute);
}

int32_t LeadingInteger(const std::string& text)
{
    size_t position = 0;
    int32_t value = 0;
    return Kelvora::MappingTools::ReadLeadingInt(text, position, value) ? value : 0;
}

float LeadingNumber(const std::string& text)
{
    size_t position = 0;
    float value = 0.0f;
    return Kelvora::MappingTools::ReadLeadingFloat(text, position, value) ? value : 0.0f;
}

double LeadingDouble(const std::string& text)
{
    size_t i = 0;
    // std::from_chars skips no white space and accepts no plus sign, so both are consumed here. "
    // +1.5 dB" gives 1.5, since text after the number is ignored.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
        ++i;
    if (i < text.size() && text[i] == '+')
        ++i;
    double value = 0.0;
    const std::from_chars_result parsed =
        std::from_chars(text.data() + i, text.data() + text.size(), value);
    return parsed.ec == std::errc() ? value : 0.0;
}

int32_t EvaluateInteger(const std::string& text, const XmlTools::NumericConstants& constants,
                        const std::string& attributeName, const std::string& ownerName)
{
    const double value = evaluate(text, constants);
    // Truncating a value outside the integer range would be undefined.
    if (!std::isfinite(value) || value <= static_cast<double>(std::numeric_limits<int32_t>::min()) - 1.0 ||
        value >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0)
        THROW_EXCEPTION(ownerName + ": " + attributeName + " out of range: " + text);
    return static_cast<int32_t>(value);
}

Version ReadVersion(const std::string& text, const XmlTools::TextConstants& constants)
{
    return Version(ResolveConstant(text, constants));
}

std::string ReplaceBlockIndexes(const std::string& text, const std::string& generatedName,
                                int32_t offset)
{
    std::string result = text;
    size_t token = result.find(kIdxToken);
    while (token != std::string::npos)
    {
        const std::string blockName = BlockNameAt(result, token + kIdxToken.size());
        if (blockName.empty())
            THROW_EXCEPTION("Empty block name in '" + text + "' for parameter " + generatedName);
        const std::string digits = InstanceDigits(blockName, generatedName);
        int32_t index = 0;
        const std::from_chars_result parsed =
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // Also catches a number too large for 32 bits, which from_chars reports as an error.
        if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size())
            THROW_EXCEPTION("Bad block index for parameter " + generatedName + ": " + digits);
        // Added in 64 bits so that the offset cannot overflow. Leading zeros disappear: "03" with
        // the offset -1 gives "2".
        const std::string replacement = std::to_string(static_cast<int64_t>(index) + offset);
        result.replace(token, kIdxToken.size() + blockName.size(), replacement);
        // The search goes on behind the inserted number, so replaced text is not scanned again.
        token = result.find(kIdxToken, token + replacement.size());
    }
    return result;
}
} // namespace WrapperLib::ParamAttributeText
