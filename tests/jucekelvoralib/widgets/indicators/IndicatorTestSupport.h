#pragma once

// The indicators under test: widgets made from layout snippets on the display fixture's
// parameters, and what the "gui" log said.

#include "../DisplayWidgetTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace IndicatorTest
{
class IndicatorFixture : public DisplayTest::DisplayFixture
{
protected:
    // Whether some logged line contains the text.
    bool LogHas(const std::string& text) const
    {
        const std::vector<std::string> lines = SinkLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};
} // namespace IndicatorTest
