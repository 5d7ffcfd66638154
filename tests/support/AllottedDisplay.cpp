// Linked into every test program: a window test that ctest gave an X server of its own
// (scripts/xvfb-run-with-atoms hands them out as the resource "displays") runs on it, so that
// window tests run side by side instead of waiting for one display. Set while the program's
// static objects are made, before JUCE connects to a display, and inherited by the processes a
// test starts (the demo host). Without ctest's resource allocation, DISPLAY stays as it is.

#include <cstdlib>
#include <string>

namespace
{
// ctest passes "id:<display number>,slots:1" for the test's first resource group.
bool UseAllottedDisplay()
{
    const char* allotted = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (allotted == nullptr)
        return false;
    const std::string value = allotted;
    const std::string idKey = "id:";
    const auto start = value.find(idKey);
    if (start == std::string::npos)
        return false;
    const auto idStart = start + idKey.size();
    const std::string id = value.substr(idStart, value.find(',', idStart) - idStart);
    if (id.empty())
        return false;
    return ::setenv("DISPLAY", (":" + id).c_str(), 1) == 0;
}

const bool kAllottedDisplayUsed = UseAllottedDisplay();
} // namespace
