#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <memory>

namespace DemoHost
{
namespace
{
struct DisplayCloser
{
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer
{
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

juce::String DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? juce::String(name) : juce::String();
}

// One channel of a pixel, scaled to 8 bits from wherever its mask puts it.
juce::uint8 Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<juce::uint8>((((pixel & mask) >> shift) * 255u + maximum / 2) / maximum);
}
} // namespace

bool HasXDisplay(juce::String& error)
{
    DisplayHandle display(XOpenDisplay(nullptr));
    if (display == nullptr)
        error = "cannot open the X display \"" + DisplayName() +
                "\": the editor needs an X server (run the host under scripts/xvfb-run-with-atoms)";
    return display != nullptr;
}

juce::Image ReadWindowPixels(void* nativeWindow, int width, int height, juce::String& error)
{
    // A connection of our own: JUCE's is private to it, and the server serves both alike.
    DisplayHandle display(XOpenDisplay(nullptr));
    if (display == nullptr)
    {
        error = "cannot open the X display \"" + DisplayName() + "\"";
        return {};
    }
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(nativeWindow));
    const Window root = DefaultRootWindow(display.get());
    XSync(display.get(), False);

    int x = 0;
    int y = 0;
    Window child = 0;
    XWindowAttributes rootAttributes{};
    if (window == 0 || !XTranslateCoordinates(display.get(), window, root, 0, 0, &x, &y, &child) ||
        !XGetWindowAttributes(display.get(), root, &rootAttributes))
    {
        error = "the host window is not on the X display";
        return {};
    }
    // Reading outside the screen is an X error, which would end the host.
    if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > rootAttributes.width ||
        y + height > rootAttributes.height)
    {
        error = "the editor's area " + juce::String(width) + " x " + juce::String(height) + " at " + juce::String(x) +
                ", " + juce::String(y) + " is not inside the screen (" + juce::String(rootAttributes.width) + " x " +
                juce::String(rootAttributes.height) + ")";
        return {};
    }

    const std::unique_ptr<XImage, ImageDestroyer> pixels(
        XGetImage(display.get(), root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                  ZPixmap));
    if (pixels == nullptr)
    {
        error = "the X server gave no pixels for the window";
        return {};
    }
    juce::Image image(juce::Image::RGB, width, height, false);
    juce::Image::BitmapData target(image, juce::Image::BitmapData::writeOnly);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const unsigned long pixel = XGetPixel(pixels.get(), column, row);
            target.setPixelColour(column, row,
                                  juce::Colour(Channel(pixel, pixels->red_mask), Channel(pixel, pixels->green_mask),
                                               Channel(pixel, pixels->blue_mask)));
        }
    return image;
}
} // namespace DemoHost
