// The test copy of the bundle only: VEXO_TEST_PLAYED_VALUE_DELAY_US, a plain number of
// microseconds, slows the message thread's applying of each value the audio side played, as a
// loaded machine's would. Anything but digits is ignored; a number above the bound is the bound.

#include "enginelib/src/KelvoraProcessor/ProcessData/PlayedValueDelay.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
bool PlainNumber(const char* text, uint32_t& out)
{
    if (text == nullptr || *text == '\0' || std::strlen(text) > 9)
        return false;
    uint32_t value = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(*c - '0');
    }
    out = value;
    return true;
}

// Before any instance is made: the bundle's objects are set up as it loads.
struct SDelayFromEnvironment
{
    SDelayFromEnvironment()
    {
        uint32_t delay = 0;
        if (PlainNumber(std::getenv("VEXO_TEST_PLAYED_VALUE_DELAY_US"), delay))
            WrapperLib::SetPlayedValueDelayUs(delay);
    }
} gDelayFromEnvironment;
} // namespace
