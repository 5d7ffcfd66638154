#include "wrapperlib/src/VST3/Plugin/HostApplication.h"

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include <array>
#include <string_view>

namespace WrapperLib
{
namespace
{
enum class ESoughtIn
{
    ePath,
    eName
};

struct SHostTest
{
    const char* mText;
    ESoughtIn mWhere;
    HostApplication mCode;
};

// In test order: the first match decides, so versioned names come before their family.
constexpr std::array<SHostTest, 34> kHostTests = {{
    {"Live 6.", ESoughtIn::ePath, 1},
    {"Live 7.", ESoughtIn::ePath, 2},
    {"Live 8.", ESoughtIn::ePath, 3},
    {"Live", ESoughtIn::eName, 4},
    {"Adobe Premiere", ESoughtIn::eName, 6},
    {"Logic", ESoughtIn::eName, 7},
    {"Pro Tools", ESoughtIn::eName, 13},
    {"Nuendo 3", ESoughtIn::eName, 28},
    {"Nuendo 4", ESoughtIn::eName, 29},
    {"Nuendo 5", ESoughtIn::eName, 30},
    {"Nuendo", ESoughtIn::eName, 31},
    {"Cubase 4", ESoughtIn::eName, 22},
    {"Cubase 5", ESoughtIn::eName, 23},
    {"Cubase 6", ESoughtIn::eName, 25},
    {"Cubase 7", ESoughtIn::eName, 26},
    {"Cubase", ESoughtIn::eName, 27},
    {"Wavelab 7", ESoughtIn::ePath, 34},
    {"Wavelab 8", ESoughtIn::ePath, 35},
    {"Wavelab", ESoughtIn::eName, 36},
    {"WaveBurner", ESoughtIn::eName, 41},
    {"Digital Performer", ESoughtIn::eName, 14},
    {"reaper", ESoughtIn::eName, 21},
    {"Studio One", ESoughtIn::ePath, 38},
    {"Tracktion 3", ESoughtIn::ePath, 39},
    {"Tracktion", ESoughtIn::eName, 40},
    {"FL", ESoughtIn::eName, 15},
    {"Bitwig", ESoughtIn::eName, 10},
    {"GarageBand", ESoughtIn::eName, 16},
    {"MainStage", ESoughtIn::eName, 18},
    {"Mixbus", ESoughtIn::eName, 43},
    {"Reason", ESoughtIn::eName, 44},
    {"Komplete Kontrol", ESoughtIn::eName, 45},
    {"Maschine", ESoughtIn::eName, 46},
    {"Vexo V", ESoughtIn::eName, 9},
}};

std::string HostTextLowered(std::string_view text)
{
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}
} // namespace

HostApplication DetectHostApplicationFromPath(const std::string& path)
{
    // Host names are ASCII: one lowered copy and plain searches, where a case-insensitive
    // search through the locale cost about a million instructions per call (every opening
    // asks several times).
    const std::string lowered = HostTextLowered(path);
    const size_t slash = lowered.rfind('/');
    const std::string_view whole(lowered);
    const std::string_view name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    // The system's out-of-process Audio Unit hosting service does not exist on this
    // platform: the executable is always the host's own.
    for (const SHostTest& test : kHostTests)
        if ((test.mWhere == ESoughtIn::ePath ? whole : name).find(HostTextLowered(test.mText)) != std::string_view::npos)
            return test.mCode;
    return 0;
}

HostApplication BaseController::DetectHostApplication(const ExecutablePathProvider& executablePath)
{
    return DetectHostApplicationFromPath(executablePath ? executablePath() : std::string());
}
} // namespace WrapperLib
