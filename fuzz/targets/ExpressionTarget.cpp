// The expression evaluator of the descriptions' attribute values, with a few constants.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "basictools/Expression.h"

#include <exception>
#include <map>
#include <string>

namespace VexoFuzz
{
int Expression(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    static const std::map<std::string, double> constants = {
        {"NB_VOICES", 16.0}, {"NB", 4.0}, {"PI", 3.14159265358979}, {"ZERO", 0.0}, {"M2", -2.0}};
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        (void)evaluate(text, constants);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
} // namespace VexoFuzz
