// Linked into every test program: on a display that has no settings manager (the tests' Xvfb
// servers), the program is its own, as a desktop session's would be, with the theme and the
// window scale such a session gives (those that gsettings gives on this machine). Without one
// JUCE's desktop asks gsettings for them, each a child process forked from a program that by
// then runs several threads, where a sanitizer's runtime can hold a lock at the fork and the
// child then spins before its exec. The processes a test starts on the same display (the demo
// host) find the same manager. A display that has a manager keeps it.

#include <gtest/gtest.h>

// After GoogleTest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// The settings as their X property holds them, in little-endian order.
class SettingsBytes
{
public:
    SettingsBytes(uint32_t count)
    {
        mBytes = {LSBFirst, 0, 0, 0};
        Card32(1);
        Card32(count);
    }

    void Integer(const std::string& name, uint32_t value)
    {
        Head(0, name);
        Card32(value);
    }

    void Text(const std::string& name, const std::string& value)
    {
        Head(1, name);
        Card32(static_cast<uint32_t>(value.size()));
        Padded(value);
    }

    const std::vector<unsigned char>& Bytes() const { return mBytes; }

private:
    void Head(unsigned char type, const std::string& name)
    {
        mBytes.push_back(type);
        mBytes.push_back(0);
        mBytes.push_back(static_cast<unsigned char>(name.size() & 0xFF));
        mBytes.push_back(static_cast<unsigned char>(name.size() >> 8));
        Padded(name);
        // The serial of the setting's last change: newer than none read yet.
        Card32(1);
    }

    void Card32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            mBytes.push_back(static_cast<unsigned char>((value >> shift) & 0xFF));
    }

    void Padded(const std::string& text)
    {
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        while (mBytes.size() % 4 != 0)
            mBytes.push_back(0);
    }

    std::vector<unsigned char> mBytes;
};

class DisplaySettingsManager : public ::testing::Environment
{
public:
    // Before the first test, once the program's display is chosen (tests/support/AllottedDisplay.cpp).
    void SetUp() override
    {
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == 0 || mDisplay != nullptr)
            return;
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            return;
        const Atom selection = XInternAtom(display, "_XSETTINGS_S0", False);
        if (XGetSelectionOwner(display, selection) != None)
        {
            XCloseDisplay(display);
            return;
        }
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, 0);
        SettingsBytes settings(2);
        settings.Text("Net/ThemeName", "Adwaita");
        settings.Integer("Gdk/WindowScalingFactor", 1);
        const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
        XChangeProperty(display, window, property, property, 8, PropModeReplace, settings.Bytes().data(),
                        static_cast<int>(settings.Bytes().size()));
        XSetSelectionOwner(display, selection, window, CurrentTime);
        XSync(display, False);
        // Held until the program ends: the server gives the selection up with the connection.
        mDisplay = display;
    }

    // At the program's exit, after every test: the connection closed, so the leak checker finds none.
    ~DisplaySettingsManager() override
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }

private:
    Display* mDisplay = nullptr;
};

::testing::Environment* const kDisplaySettingsManager = ::testing::AddGlobalTestEnvironment(new DisplaySettingsManager);
} // namespace
