#include "EditorScreenshot.h"

#include "HostWindow.h"
#include "WindowPixels.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

namespace DemoHost
{
namespace
{
constexpr int kPaintTurnMilliseconds = 20;
constexpr juce::uint32 kPaintDeadlineMilliseconds = 30000;
constexpr int kStableTurns = 5;
// And for at least this long: a step's effects that come in stages (a task's rows after the
// first paint) are not read half-way because the turns go fast.
constexpr juce::uint32 kStableMilliseconds = 300;
constexpr int kClickApartMilliseconds = 200;
// A click may act only once the double-click time has passed.
constexpr int kDoubleClickMilliseconds = 500;
constexpr int kKeyApartMilliseconds = 100;
// A drag's moves, each a pointer motion the toolkit sees as its own event.
constexpr int kDragSteps = 15;
constexpr int kDragStepMilliseconds = 20;
// Longer than a search bar's delay before it completes what was typed.
constexpr int kAfterKeysMilliseconds = 600;

// The pixel checks below run on every turn of the loop while the host waits for a paint, on
// images of the whole editor: they read through one BitmapData each, not Image::getPixelAt,
// which makes a BitmapData for every pixel and took most of the host's time.

// Whether the window shows anything but the host window's black: the editor has painted.
bool ShowsPaint(const juce::Image& image)
{
    if (!image.isValid())
        return false;
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if ((pixels.getPixelColour(x, y).getARGB() & 0xFFFFFFu) != 0)
                return true;
    return false;
}

// Whether a pixel of the area is within 8 of the colour in each channel.
bool ShowsColour(const juce::Image& image, const juce::Rectangle<int>& area, juce::Colour colour)
{
    const juce::Rectangle<int> inside = area.getIntersection(image.getBounds());
    if (!image.isValid() || inside.isEmpty())
        return false;
    const auto near = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= 8; };
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const juce::Colour pixel = pixels.getPixelColour(x, y);
            if (near(pixel.getRed(), colour.getRed()) && near(pixel.getGreen(), colour.getGreen()) &&
                near(pixel.getBlue(), colour.getBlue()))
                return true;
        }
    return false;
}

bool Differs(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return true;
    if (!a.isValid() || !b.isValid())
        return a.isValid() != b.isValid();
    const juce::Image::BitmapData first(a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second(b, juce::Image::BitmapData::readOnly);
    // Rows of the same format are the same pixels exactly when their bytes are.
    if (first.pixelFormat == second.pixelFormat && first.pixelStride == second.pixelStride)
    {
        const size_t rowBytes = static_cast<size_t>(first.width) * static_cast<size_t>(first.pixelStride);
        for (int y = 0; y < first.height; ++y)
            if (std::memcmp(first.getLinePointer(y), second.getLinePointer(y), rowBytes) != 0)
                return true;
        return false;
    }
    for (int y = 0; y < first.height; ++y)
        for (int x = 0; x < first.width; ++x)
            if (first.getPixelColour(x, y) != second.getPixelColour(x, y))
                return true;
    return false;
}

// The edits the editor sends while the host clicks and types, one line each on the standard
// output: "edit: begin NAME", "edit: perform NAME VALUE" (normalised), "edit: end NAME".
class EditLog : public juce::AudioProcessorParameter::Listener
{
public:
    explicit EditLog(juce::AudioPluginInstance& plugin) : mParameters(plugin.getParameters())
    {
        for (juce::AudioProcessorParameter* parameter : mParameters)
            parameter->addListener(this);
    }
    ~EditLog() override
    {
        for (juce::AudioProcessorParameter* parameter : mParameters)
            parameter->removeListener(this);
    }
    EditLog(const EditLog&) = delete;
    EditLog& operator=(const EditLog&) = delete;

    void parameterValueChanged(int index, float value) override
    {
        std::cout << "edit: perform " << NameOf(index) << " " << juce::String(value, 6) << std::endl;
    }
    void parameterGestureChanged(int index, bool starting) override
    {
        std::cout << "edit: " << (starting ? "begin " : "end ") << NameOf(index) << std::endl;
    }

private:
    juce::String NameOf(int index) const
    {
        return index >= 0 && index < mParameters.size() ? mParameters[index]->getName(64) : juce::String(index);
    }

    juce::Array<juce::AudioProcessorParameter*> mParameters;
};

// The window's pixels once they stay the same for a few turns of the loop and 300 ms (at most
// 30 s).
juce::Image ReadSettled(ScreenReader& reader, juce::MessageManager& messages, void* target,
                        const juce::Rectangle<int>& area, bool& ran, juce::String& error)
{
    juce::Image image;
    juce::Image last;
    int stableTurns = 0;
    juce::uint32 stableSince = juce::Time::getMillisecondCounter();
    const juce::uint32 end = stableSince + kPaintDeadlineMilliseconds;
    while (ran &&
           (stableTurns < kStableTurns || juce::Time::getMillisecondCounter() - stableSince < kStableMilliseconds) &&
           juce::Time::getMillisecondCounter() < end)
    {
        image = reader.Read(target, area, error);
        if (!image.isValid())
            return image;
        const bool same = last.isValid() && !Differs(image, last);
        stableTurns = same ? stableTurns + 1 : 0;
        if (!same)
            stableSince = juce::Time::getMillisecondCounter();
        last = image;
        ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
    }
    return image;
}

bool WritePng(const juce::Image& image, const juce::File& file, juce::String& error)
{
    if (!file.getParentDirectory().createDirectory())
    {
        error = "cannot make the folder " + file.getParentDirectory().getFullPathName();
        return false;
    }
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (!stream.openedOk() || !juce::PNGImageFormat().writeImageToStream(image, stream))
    {
        error = "cannot write " + file.getFullPathName();
        return false;
    }
    return true;
}
} // namespace

SScreenshot TakeEditorScreenshot(juce::AudioPluginInstance& plugin, const juce::File& file, int milliseconds,
                                 std::optional<juce::Point<int>> hoverAt, bool press,
                                 const std::vector<juce::Point<int>>& clicks,
                                 const std::vector<std::vector<juce::String>>& keys,
                                 const std::set<size_t>& controlClicks,
                                 const std::map<size_t, juce::Point<int>>& dragEnds,
                                 std::optional<std::pair<juce::Rectangle<int>, juce::Colour>> waitFor,
                                 const SWindowSteps& named, const std::function<bool(juce::String& error)>& afterKeys)
{
    SScreenshot shot;
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        shot.mResult = EScreenshot::kNoEditor;
        shot.mError = "the plug-in \"" + plugin.getName() + "\" offers no editor (its controller made no view)";
        return shot;
    }

    if (editor->getWidth() <= 0 || editor->getHeight() <= 0)
    {
        shot.mError = "the plug-in's editor has no size (" + juce::String(editor->getWidth()) + " x " +
                      juce::String(editor->getHeight()) + ")";
        return shot;
    }
    auto window = std::make_unique<HostWindow>();
    window->Show(*editor);
    juce::MessageManager& messages = *juce::MessageManager::getInstance();
    bool ran = messages.runDispatchLoopUntil(milliseconds);

    juce::Image image;
    if (ran && window->getPeer() != nullptr)
    {
        // A busy machine may not have let the editor paint in that time: the loop runs on in
        // short turns until the window shows more than the host's black (or the deadline
        // passes), and those pixels are written.
        ScreenReader reader;
        const juce::uint32 end = juce::Time::getMillisecondCounter() + kPaintDeadlineMilliseconds;
        for (;;)
        {
            shot.mWidth = editor->getWidth();
            shot.mHeight = editor->getHeight();
            image = reader.Read(window->getWindowHandle(), {shot.mWidth, shot.mHeight}, shot.mError);
            if (!image.isValid() || ShowsPaint(image) || juce::Time::getMillisecondCounter() >= end)
                break;
            ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
            if (!ran)
            {
                image = {};
                break;
            }
        }
    }
    ScreenReader reader;
    // 200 ms of the loop, then on until what the step changed is painted, not half-way.
    const auto settle = [&] {
        ran = ran && messages.runDispatchLoopUntil(kClickApartMilliseconds);
        if (ran)
            image = ReadSettled(reader, messages, window->getWindowHandle(), {shot.mWidth, shot.mHeight}, ran,
                                shot.mError);
    };
    // Only the edits of the clicks and keys: the editor's opening is over.
    const EditLog edits(plugin);
    // Each click in turn at its point of the target window, as described in the header.
    const auto clickAll = [&](void* target, const std::vector<juce::Point<int>>& points,
                              const std::set<size_t>& controlled, const std::map<size_t, juce::Point<int>>& drags) {
        for (size_t index = 0; ran && image.isValid() && index < points.size(); ++index)
        {
            const juce::Point<int>& at = points[index];
            const bool control = controlled.count(index) != 0;
            // The pointer arrives first, as a hand's would: the editor sees it enter.
            if (!reader.MovePointer(target, at, shot.mError))
            {
                image = {};
                break;
            }
            ran = messages.runDispatchLoopUntil(kClickApartMilliseconds);
            if (!ran || (control && !reader.SetControlKey(true, shot.mError)) ||
                !reader.SetLeftButton(true, shot.mError))
            {
                image = {};
                break;
            }
            ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
            if (const auto drag = drags.find(index); ran && drag != drags.end())
            {
                // Straight to the end in even steps, the loop running between them.
                const juce::Point<int> from = at;
                const juce::Point<int> to = drag->second;
                for (int step = 1; ran && step <= kDragSteps; ++step)
                {
                    const juce::Point<int> point(from.x + (to.x - from.x) * step / kDragSteps,
                                                 from.y + (to.y - from.y) * step / kDragSteps);
                    if (!reader.MovePointer(target, point, shot.mError))
                    {
                        image = {};
                        break;
                    }
                    ran = messages.runDispatchLoopUntil(kDragStepMilliseconds);
                }
                // The target sees the pointer rest over it before the release.
                ran = ran && messages.runDispatchLoopUntil(kClickApartMilliseconds);
            }
            if (!reader.SetLeftButton(false, shot.mError) || (control && !reader.SetControlKey(false, shot.mError)))
                image = {};
            if (!ran || !image.isValid())
                break;
            // A click may act only after the double-click time, and the next one must not
            // make a double click of it.
            ran = messages.runDispatchLoopUntil(kDoubleClickMilliseconds);
            settle();
        }
    };
    const auto typeAll = [&](const std::vector<std::vector<juce::String>>& groups) {
        for (const std::vector<juce::String>& group : groups)
        {
            if (!ran || !image.isValid())
                break;
            for (const juce::String& key : group)
            {
                if (!reader.TypeKey(key, shot.mError))
                {
                    image = {};
                    break;
                }
                ran = messages.runDispatchLoopUntil(kKeyApartMilliseconds);
                if (!ran)
                    break;
            }
            if (!ran || !image.isValid())
                break;
            ran = messages.runDispatchLoopUntil(kAfterKeysMilliseconds);
            settle();
        }
    };
    if (ran && image.isValid())
        clickAll(window->getWindowHandle(), clicks, controlClicks, dragEnds);
    if (ran && image.isValid())
        typeAll(keys);
    if (ran && afterKeys && image.isValid())
    {
        if (afterKeys(shot.mError))
            settle();
        else
            image = {};
    }
    juce::Image windowImage;
    if (ran && image.isValid() && named.mName.isNotEmpty())
    {
        // The plug-in opens it in its own copy of the toolkit: found on the X display by name.
        void* target = nullptr;
        const juce::uint32 end = juce::Time::getMillisecondCounter() + kPaintDeadlineMilliseconds;
        while (ran && (target = reader.FindTopLevelWindow(named.mName)) == nullptr &&
               juce::Time::getMillisecondCounter() < end)
            ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
        if (target == nullptr)
        {
            image = {};
            if (ran)
                shot.mError = "no window named \"" + named.mName + "\" appeared within 30 s";
        }
        else
        {
            ran = ran && messages.runDispatchLoopUntil(kClickApartMilliseconds);
            const std::string order =
                named.mOrder.empty() ? std::string(named.mClicks.size(), 'c') + std::string(named.mKeys.size(), 'k') +
                                           std::string(named.mDrags.size(), 'd')
                                     : named.mOrder;
            size_t click = 0;
            size_t keys = 0;
            size_t drag = 0;
            for (const char step : order)
            {
                if (step == 'c' && click < named.mClicks.size())
                    clickAll(target, {named.mClicks[click++]}, {}, {});
                else if (step == 'k' && keys < named.mKeys.size())
                    typeAll({named.mKeys[keys++]});
                else if (step == 'd' && drag < named.mDrags.size())
                {
                    const auto& [from, to] = named.mDrags[drag++];
                    clickAll(target, {from}, {}, {{0, to}});
                }
            }
            windowImage = ReadSettled(reader, messages, target, reader.SizeOf(target), ran, shot.mError);
            if (!windowImage.isValid())
                image = {};
        }
    }
    if (ran && waitFor && image.isValid())
    {
        const juce::uint32 end = juce::Time::getMillisecondCounter() + kPaintDeadlineMilliseconds;
        while (ran && image.isValid() && !ShowsColour(image, waitFor->first, waitFor->second) &&
               juce::Time::getMillisecondCounter() < end)
        {
            ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
            image = reader.Read(window->getWindowHandle(), {shot.mWidth, shot.mHeight}, shot.mError);
        }
        if (image.isValid())
            settle();
    }
    if (ran && hoverAt && image.isValid())
    {
        // What pointing there shows: the loop runs until the window has changed and then
        // stays the same for a few turns and 300 ms (the pointer's effects are painted, not
        // half-way).
        if (!reader.MovePointer(window->getWindowHandle(), *hoverAt, shot.mError) ||
            (press && !reader.SetLeftButton(true, shot.mError)))
            image = {};
        const juce::Image before = image;
        juce::Image last = image;
        int stableTurns = 0;
        juce::uint32 stableSince = juce::Time::getMillisecondCounter();
        bool changed = false;
        const juce::uint32 end = stableSince + kPaintDeadlineMilliseconds;
        while (image.isValid() && juce::Time::getMillisecondCounter() < end)
        {
            ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
            if (!ran)
                break;
            image = reader.Read(window->getWindowHandle(), {shot.mWidth, shot.mHeight}, shot.mError);
            if (!image.isValid())
                break;
            changed = changed || Differs(image, before);
            if (Differs(image, last))
            {
                stableTurns = 0;
                stableSince = juce::Time::getMillisecondCounter();
            }
            else
                ++stableTurns;
            last = image;
            if (changed && stableTurns >= kStableTurns &&
                juce::Time::getMillisecondCounter() - stableSince >= kStableMilliseconds)
                break;
        }
        // Released while the editor is still there to hear it: a key must not stay held.
        if (press && reader.SetLeftButton(false, shot.mError))
            for (int turn = 0; ran && turn < kStableTurns; ++turn)
                ran = messages.runDispatchLoopUntil(kPaintTurnMilliseconds);
    }
    if (!ran)
        shot.mError = "the message loop was told to quit while the editor was open";
    else if (window->getPeer() == nullptr)
        shot.mError = "the host window has no place on the X display";

    // The plug-in's window is a child of ours: it goes first, or the host's X window would be
    // destroyed under it.
    editor.reset();
    window.reset();
    if (image.isValid() && WritePng(image, file, shot.mError) &&
        (!windowImage.isValid() || named.mScreenshot == juce::File() ||
         WritePng(windowImage, named.mScreenshot, shot.mError)))
        shot.mResult = EScreenshot::kWritten;
    return shot;
}
} // namespace DemoHost
