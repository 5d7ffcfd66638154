/*
 * Drives and reads an X11 screen over its own connection: it moves the pointer, fakes buttons and
 * keys, looks up windows and copies pixels. A ScreenReader can be constructed without a display,
 * so its methods go through IsOpen before they send a request. Native windows are passed as void*
 * values that hold an X window id, not an address. The calls that fake input end in XSync, so the
 * server has processed the request when they return. Pixels come from the root window, so the
 * image shows what is on the screen, including whatever covers the window.
 */
#include "WindowPixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace DemoHost
{
namespace
{
// XDestroyImage frees the pixel data together with the structure, which a plain delete would not
// do.
struct ImageDestroyer
{
    void operator()(XImage* image) const { XDestroyImage(image); }
};

juce::String DisplayName()
{
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? juce::String(name) : juce::String();
}

// One channel of a pixel, scaled to 8 bits from wherever its mask puts it: the mask's shift and
// range found once per image, not once per pixel.
class Channel
{
public:
    // A mask of 0xF800 gives a shift of 11 and a maximum of 31. A zero mask must return first, as
    // the loop looks for a set bit and would find none.
    explicit Channel(unsigned long mask) : mMask(mask)
    {
        if (mask == 0)
            return;
        while (((mask >> mShift) & 1u) == 0)
            ++mShift;
        mMaximum = mask >> mShift;
    }

    juce::uint8 Of(unsigned long pixel) const
    {
        if (mMask == 0)
            return 0;
        const unsigned long value = (pixel & mMask) >> mShift;
        // Eight bits (the usual 24-bit visual) scale to themselves.
        if (mMaximum == 255u)
            return static_cast<juce::uint8>(value);
        // Adding half the maximum rounds to the nearest value: with a maximum of 31, 16 becomes
        // (4080 + 15) / 31 = 132, where plain division would give 131.
        return static_cast<juce::uint8>((value * 255u + mMaximum / 2) / mMaximum);
    }

private:
    unsigned long mMask;
    int mShift = 0;
    unsigned long mMaximum = 1;
};

juce::String Text(const juce::Rectangle<int>& area)
{
    return juce::String(area.getWidth()) + " x " + juce::String(area.getHeight()) + " at " + juce::String(area.getX()) +
           ", " + juce::String(area.getY());
}
} // namespace

// A connection of our own: JUCE's is private to it, and the server serves both alike.
struct ScreenReader::SDisplay
{
    // A null name makes Xlib use DISPLAY, the variable DisplayName reads for the error text. A
    // failed open leaves null here, which IsOpen reports.
    Display* mDisplay = XOpenDisplay(nullptr);
    ~SDisplay()
    {
        if (mDisplay != nullptr)
            XCloseDisplay(mDisplay);
    }
};

ScreenReader::ScreenReader() : mDisplay(std::make_unique<SDisplay>())
{
}

// Defined here because SDisplay must be a complete type where its owner is destroyed.
ScreenReader::~ScreenReader() = default;

bool ScreenReader::IsOpen(juce::String& error) const
{
    if (mDisplay->mDisplay == nullptr)
        error = "cannot open the X display \"" + DisplayName() +
                "\": the editor needs an X server (run the host under scripts/xvfb-run-with-atoms)";
    return mDisplay->mDisplay != nullptr;
}

bool ScreenReader::MovePointer(void* nativeWindow, juce::Point<int> point, juce::String& error)
{
    if (!IsOpen(error))
        return false;
    Display* display = mDisplay->mDisplay;
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(nativeWindow));
    // With None as the source window the move is unconditional, and point counts from the window's
    // top left corner.
    XWarpPointer(display, None, window, 0, 0, 0, 0, point.getX(), point.getY());
    XSync(display, False);
    return true;
}

// Lists the visible top-level windows stacked over the given one at point, each as position and
// size. XQueryTree returns the root's children from bottom to top, so those after the window's own
// top-level lie above it. An empty string means that none was found or that a query failed.
juce::String ScreenReader::WindowsAbove(void* nativeWindow, juce::Point<int> point)
{
    juce::String error;
    if (!IsOpen(error))
        return {};
    Display* display = mDisplay->mDisplay;
    const Window rootWindow = DefaultRootWindow(display);
    auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(nativeWindow));
    int screenX = 0;
    int screenY = 0;
    Window child = 0;
    // The point is converted to root coordinates because the positions of the root's children,
    // compared below, are relative to the root.
    XTranslateCoordinates(display, window, rootWindow, point.getX(), point.getY(), &screenX, &screenY, &child);
    // Up to the window's top-level, the root's child.
    for (;;)
    {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &root, &parent, &children, &count) == 0)
            return {};
        // Only the parent is wanted here, but Xlib allocates the child list on each step and the
        // caller must free it.
        if (children != nullptr)
            XFree(children);
        // A zero parent means the window is the root itself, where the climb has to stop too.
        if (parent == rootWindow || parent == 0)
            break;
        window = parent;
    }
    juce::String found;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, rootWindow, &root, &parent, &children, &count) == 0)
        return found;
    bool above = false;
    for (unsigned int i = 0; i < count; ++i)
    {
        if (children[i] == window)
        {
            above = true;
            continue;
        }
        XWindowAttributes a;
        if (!above || XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable)
            continue;
        // The far edges are excluded: a window at x 100 with width 50 covers 100 to 149.
        if (screenX >= a.x && screenX < a.x + a.width && screenY >= a.y && screenY < a.y + a.height)
            found << a.x << "," << a.y << " " << a.width << "x" << a.height << "; ";
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

namespace
{
// The window's WM_NAME: XFetchName answers only a Latin-1 name, and a toolkit may set it as
// UTF-8, whose bytes are taken as they stand.
juce::String TitleOf(Display* display, Window window)
{
    char* latin = nullptr;
    if (XFetchName(display, window, &latin) != 0 && latin != nullptr)
    {
        const juce::String title(latin);
        XFree(latin);
        return title;
    }
    XTextProperty property{};
    if (XGetWMName(display, window, &property) == 0 || property.value == nullptr)
        return {};
    const juce::String title =
        juce::String::fromUTF8(reinterpret_cast<const char*>(property.value), static_cast<int>(property.nitems));
    XFree(property.value);
    return title;
}
} // namespace

// Looks only at the root's direct children and needs an exact title match. If several visible
// windows share the title, the lowest in the stacking order is returned, since the scan runs from
// bottom to top and stops at the first match.
void* ScreenReader::FindTopLevelWindow(const juce::String& name)
{
    juce::String error;
    if (!IsOpen(error))
        return nullptr;
    Display* display = mDisplay->mDisplay;
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return nullptr;
    void* found = nullptr;
    for (unsigned int i = 0; i < count && found == nullptr; ++i)
    {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        if (TitleOf(display, children[i]) == name)
            found = reinterpret_cast<void*>(static_cast<uintptr_t>(children[i]));
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

// An empty rectangle stands for failure. Otherwise the origin is 0, 0 and the size leaves out the
// window's border.
juce::Rectangle<int> ScreenReader::SizeOf(void* nativeWindow)
{
    juce::String error;
    if (!IsOpen(error))
        return {};
    XWindowAttributes attributes;
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(nativeWindow));
    if (XGetWindowAttributes(mDisplay->mDisplay, window, &attributes) == 0)
        return {};
    return {attributes.width, attributes.height};
}

namespace
{
// The X server's XTest extension, which fakes a hand's input; false, with error set, without it.
bool HasXTest(Display* display, const char* what, juce::String& error)
{
    int event = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(display, &event, &errorBase, &major, &minor))
        return true;
    error = juce::String("the X server has no XTest extension to ") + what;
    return false;
}
} // namespace

// The event lands wherever the pointer is, so MovePointer goes first. The button stays held after
// the return until a call with down false, which lets a drag be built from press, moves and
// release.
bool ScreenReader::SetLeftButton(bool down, juce::String& error)
{
    if (!IsOpen(error))
        return false;
    Display* display = mDisplay->mDisplay;
    if (!HasXTest(display, "press a button with", error))
        return false;
    XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
    XSync(display, False);
    return true;
}

bool ScreenReader::SetControlKey(bool down, juce::String& error)
{
    if (!IsOpen(error))
        return false;
    Display* display = mDisplay->mDisplay;
    if (!HasXTest(display, "hold a key with", error))
        return false;
    // XTest takes key codes, not symbols, so the symbol is looked up in the server's current
    // keyboard map.
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, XK_Control_L), down ? True : False, CurrentTime);
    XSync(display, False);
    return true;
}

// Presses and releases one key. "A" becomes the key "a" with Shift held, while a longer name such
// as "Return" goes to Xlib unchanged, where case matters. Punctuation needs its X name, "period"
// rather than ".".
bool ScreenReader::TypeKey(const juce::String& name, juce::String& error)
{
    if (!IsOpen(error))
        return false;
    Display* display = mDisplay->mDisplay;
    if (!HasXTest(display, "type with", error))
        return false;
    const bool single = name.length() == 1;
    const bool shifted = single && juce::CharacterFunctions::isUpperCase(name[0]);
    // A character's key is named by its lower-case form; a space by "space".
    const juce::String keyName = name == " " ? juce::String("space") : single ? name.toLowerCase() : name;
    const KeySym symbol = XStringToKeysym(keyName.toRawUTF8());
    const KeyCode code = symbol != NoSymbol ? XKeysymToKeycode(display, symbol) : 0;
    // Zero covers both a name Xlib does not know and a symbol no key produces; no event has been
    // sent yet, so nothing is left pressed.
    if (code == 0)
    {
        error = "the keyboard has no key \"" + name + "\"";
        return false;
    }
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    // Shift goes down before the key and up after it, so that it applies to this key alone.
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XSync(display, False);
    return true;
}

// Takes area in the window's own coordinates and returns it as a null image, with error set, on
// failure.
juce::Image ScreenReader::Read(void* nativeWindow, const juce::Rectangle<int>& area, juce::String& error)
{
    if (!IsOpen(error))
        return {};
    Display* display = mDisplay->mDisplay;
    const auto window = static_cast<Window>(reinterpret_cast<uintptr_t>(nativeWindow));
    const Window root = DefaultRootWindow(display);
    // This settles the requests of this connection alone; drawing still queued in another
    // connection is not waited for.
    XSync(display, False);

    int x = 0;
    int y = 0;
    Window child = 0;
    XWindowAttributes rootAttributes{};
    if (window == 0 || !XTranslateCoordinates(display, window, root, area.getX(), area.getY(), &x, &y, &child) ||
        !XGetWindowAttributes(display, root, &rootAttributes))
    {
        error = "the window is not on the X display";
        return {};
    }
    const juce::Rectangle<int> onScreen(x, y, area.getWidth(), area.getHeight());
    // XGetImage raises a protocol error for an area that leaves the screen, so it is refused
    // beforehand. On a screen 1280 wide, an area 400 wide at x 900 would end at 1300 and fail.
    if (area.isEmpty() || !juce::Rectangle<int>(rootAttributes.width, rootAttributes.height).contains(onScreen))
    {
        error = "the area " + Text(onScreen) + " is not inside the screen (" + juce::String(rootAttributes.width) +
                " x " + juce::String(rootAttributes.height) + ")";
        return {};
    }

    const std::unique_ptr<XImage, ImageDestroyer> pixels(XGetImage(display, root, x, y,
                                                                   static_cast<unsigned>(area.getWidth()),
                                                                   static_cast<unsigned>(area.getHeight()), AllPlanes,
                                                                   ZPixmap));
    if (pixels == nullptr)
    {
        error = "the X server gave no pixels for the window";
        return {};
    }
    // The image is not cleared, because the loops below write each of its pixels.
    juce::Image image(juce::Image::RGB, area.getWidth(), area.getHeight(), false);
    juce::Image::BitmapData target(image, juce::Image::BitmapData::writeOnly);
    const Channel red(pixels->red_mask);
    const Channel green(pixels->green_mask);
    const Channel blue(pixels->blue_mask);
    // 32-bit pixels in the host's byte order (what the server gives on this machine) read straight
    // from the rows; any other layout through Xlib's own reader.
    const bool directPixels =
        pixels->bits_per_pixel == 32 && pixels->byte_order == LSBFirst && !juce::ByteOrder::isBigEndian();
    for (int row = 0; row < area.getHeight(); ++row)
    {
        // Rows are bytes_per_line apart, which may include padding, so the offset cannot be worked
        // out from the width.
        const char* source = pixels->data + static_cast<ptrdiff_t>(row) * pixels->bytes_per_line;
        juce::uint8* line = target.getLinePointer(row);
        for (int column = 0; column < area.getWidth(); ++column)
        {
            unsigned long pixel = 0;
            if (directPixels)
            {
                std::uint32_t word = 0;
                // Copying the bytes avoids assuming that the char data is aligned for a 32-bit
                // read.
                std::memcpy(&word, source + static_cast<ptrdiff_t>(column) * 4, sizeof word);
                pixel = word;
            }
            else
                pixel = XGetPixel(pixels.get(), column, row);
            // The step is the image's own pixelStride, since its pixels may be spaced wider than a
            // PixelRGB.
            reinterpret_cast<juce::PixelRGB*>(line + static_cast<ptrdiff_t>(column) * target.pixelStride)
                ->setARGB(0xFF, red.Of(pixel), green.Of(pixel), blue.Of(pixel));
        }
    }
    return image;
}

// Opens a connection for this one read and closes it on return; the area starts at the window's
// top left corner.
juce::Image ReadWindowPixels(void* nativeWindow, int width, int height, juce::String& error)
{
    ScreenReader reader;
    return reader.Read(nativeWindow, juce::Rectangle<int>(width, height), error);
}

// The temporary reader disconnects before the caller gets the answer, so true says only that the
// display could be opened just then.
bool HasXDisplay(juce::String& error)
{
    return ScreenReader().IsOpen(error);
}
} // namespace DemoHost
