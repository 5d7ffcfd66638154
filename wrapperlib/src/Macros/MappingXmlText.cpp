/*
 * Converts mapping XML attributes to numbers and bounds the loops a mapping file may ask for. A
 * missing attribute reads as empty text, which makes the conversions throw std::invalid_argument,
 * so an optional attribute has to be tested with Find first.
 */
#include "wrapperlib/src/Macros/MappingXmlText.h"

#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <string>

namespace WrapperLib
{
namespace MappingXml
{
int64_t Integer(const Attribute* attribute)
{
    return std::stoll(Text(attribute));
}

uint64_t Unsigned(const Attribute* attribute)
{
    return std::stoull(Text(attribute));
}

float Float(const Attribute* attribute)
{
    return std::stof(Text(attribute));
}

const Attribute* Require(const Node* node, const char* name, const char* file, int line)
{
    const Attribute* attribute = Find(node, name);
    XmlTools::RequireAttribute(attribute, file, line, name, "");
    return attribute;
}

// From 1 to 1024 is 1024 repetitions and passes; from 0 to 1024 is 1025 and throws. A "to" below
// "from" passes too, and the caller's loop then runs zero times.
void CheckRepetitions(int64_t from, int64_t to)
{
    // 64-bit counters: "to" at the largest int neither overflows nor loops for ever.
    if (to >= from && to - from + 1 > kMaxMappingRepetitions)
        THROW_EXCEPTION("[XML] Mapping : For Node from " + std::to_string(from) + " to " + std::to_string(to) +
                        " repeats more than " + std::to_string(kMaxMappingRepetitions) + " times");
}
} // namespace MappingXml
} // namespace WrapperLib
