#pragma once

#include <cstdint>
#include <string>

// Logs "<name> : <elapsed> <unit>" in the category "timing" at its level (1 to 3) when it
// goes out of scope. Any other level logs nothing.
class CTiming
{
public:
    CTiming(const std::string& name, uint32_t level, bool inMilliseconds);
    virtual ~CTiming();

    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    // Microseconds (or whole milliseconds) since construction; records the end time.
    virtual int64_t Elapsed();
    // "ms" or "micros".
    virtual std::string UnitText() const;

private:
    std::string mName;
    uint32_t mLevel;
    int64_t mStart;
    int64_t mEnd = 0;
    bool mInMilliseconds;
};
