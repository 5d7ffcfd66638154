// The host application recognised from the executable path of the process.

#include "wrapperlib/src/VST3/Controller/BaseController.h"

#include <gtest/gtest.h>

namespace
{
// Feeds executable paths to DetectHostApplication through a callable and compares the code it
// returns with the one in the row. Rows don't depend on one another, and 0 is the code of a path
// that matches no host, the empty path included. A second test passes no callable, so the path of
// the running process is what gets examined.
struct SHostCase
{
    const char* mPath;
    WrapperLib::HostApplication mCode;
};

TEST(HostApplicationTest, TheFirstMatchingTestOfTheTableDecides)
{
    // Some rows pin the order of the tests: "/opt/Studio One 5/studio" gives 38, but "/opt/Studio
    // One 5/Live" gives 4, so the name Live wins over the folder.
    const SHostCase cases[] = {
        {"/Applications/Live 8.2.2.app/Contents/MacOS/Live", 3},
        {"/Applications/Ableton Live 8 Suite.app/Contents/MacOS/Live", 4},
        {"/opt/Live 6.0/Live", 1},
        {"/opt/Live 7.1/Live", 2},
        {"/Applications/Logic Pro X.app/Contents/MacOS/Logic Pro X", 7},
        {"/usr/bin/Cubase 10", 27},
        {"/usr/bin/Cubase 5.1", 23},
        {"/usr/bin/Cubase 7", 26},
        {"/usr/bin/Nuendo Cubase", 31},
        {"/usr/bin/Nuendo 4", 29},
        {"/opt/Wavelab 7/WaveLab", 34},
        {"/opt/Wavelab 8/WaveLab", 35},
        {"/opt/other/WaveLab", 36},
        {"/usr/bin/REAPER", 21},
        {"/usr/bin/reaper64", 21},
        {"/opt/Studio One 5/studio", 38},
        {"/opt/Studio One 5/Live", 4},
        {"/opt/Tracktion 3/app", 39},
        {"/opt/bin/Tracktion Waveform", 40},
        {"/opt/bin/Reflow", 15},
        {"/opt/bin/FL64", 15},
        {"/opt/bin/bitwig-studio", 10},
        {"/opt/Mixbus/bin/Mixbus8", 43},
        {"/opt/bin/Komplete Kontrol", 45},
        {"/opt/bin/Maschine 2", 46},
        {"/opt/bin/Vexo V", 9},
        {"/opt/Pro Tools/bin/Pro Tools", 13},
        {"Digital Performer", 14},
        // Bytes outside ASCII are compared as they are.
        {"/opt/Müsik/CUBASE 5", 23},
        {"/opt/bin/Ünity", 0},
        // "Live" is sought in the name only.
        {"/home/live/bin/ardour", 0},
        {"/usr/bin/ardour8", 0},
        {"", 0},
    };
    for (const SHostCase& test : cases)
    {
        const std::string path = test.mPath;
        // The path is streamed as well, since every row fails at this same line.
        EXPECT_EQ(WrapperLib::BaseController::DetectHostApplication([&] { return path; }), test.mCode) << path;
    }
}

// Folder names count too (WaveLab gives 34 under "Wavelab 7" but 36 under "other"), so the
// runner's location matters as well as its name.
TEST(HostApplicationTest, TheDefaultLooksAtThisProcess)
{
    // The test runner's executable name matches none of the known hosts.
    EXPECT_EQ(WrapperLib::BaseController::DetectHostApplication(), 0u);
}
} // namespace
