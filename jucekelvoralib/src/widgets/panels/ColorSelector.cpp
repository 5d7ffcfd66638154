/*
 * Lets the user edit a list of named colours through one picker. The selected index links the two:
 * UpdateSelection copies the entry into the picker, and changeListenerCallback copies the picker
 * back into the entry, rewrites the file and emits the signal.
 */
#include "jucekelvoralib/src/widgets/panels/ColorSelector.h"

#include "basictools/AtomicFileWriter.h"
#include "basictools/Log.h"
#include "basictools/PathTools.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

ColorSelector::ColorSelector(const std::string& title, bool addToDesktop)
    : juce::DocumentWindow(juce::String::fromUTF8(title.c_str()), juce::Colours::white,
                           juce::DocumentWindow::allButtons, addToDesktop),
      mColourSelector(kPickerFlags, 4, 7)
{
    mColourSelector.addChangeListener(this);
}

ColorSelector::~ColorSelector()
{
    mColourSelector.removeChangeListener(this);
    // The signal was registered as a raw pointer to what mColorChanged owns, so it is unregistered
    // before that member is destroyed.
    UnregisterSignal("ColorChanged");
}

void ColorSelector::UpdateSelection()
{
    // Select() stores any index unchecked; one outside the list leaves the title and the picker as
    // they were.
    if (mSelectedIndex < 0 || mSelectedIndex >= static_cast<int>(mEntries.size()))
        return;
    const SEntry& entry = mEntries[static_cast<size_t>(mSelectedIndex)];
    setName(juce::String::fromUTF8(("Color Selector : " + entry.mName).c_str()));
    juce::Colour colour(entry.mColour);
    if ((kPickerFlags & juce::ColourSelector::showAlphaChannel) == 0)
        colour = colour.withAlpha(1.0f);
    // Without a notification, or merely selecting an entry would come back through
    // changeListenerCallback and rewrite the file.
    if (mColourSelector.getCurrentColour() != colour)
        mColourSelector.setCurrentColour(colour, juce::dontSendNotification);
}

void ColorSelector::HandleKeyState(bool backspaceDown, bool spaceDown)
{
    const int count = static_cast<int>(mEntries.size());
    if (count == 0)
        return;
    // Backspace wins when both keys are down. From the initial -1, Backspace goes to the last
    // entry and Space to the first. With neither key down the selection is only refreshed.
    if (backspaceDown)
        mSelectedIndex = mSelectedIndex <= 0 ? count - 1 : mSelectedIndex - 1;
    else if (spaceDown)
        mSelectedIndex = mSelectedIndex + 1 >= count ? 0 : mSelectedIndex + 1;
    UpdateSelection();
}

bool ColorSelector::keyStateChanged(bool /*isKeyDown*/)
{
    HandleKeyState(juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::backspaceKey),
                   juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey));
    return true;
}

std::string ColorSelector::ColourFilePath()
{
    std::string desktop;
    if (!PathTools::GetSpecialFolder(3, desktop))
        return std::string();
    // Trailing slashes are dropped so that the path is joined with exactly one. An empty result
    // means the folder lookup failed, which WriteColourFile checks for.
    while (!desktop.empty() && desktop.back() == '/')
        desktop.pop_back();
    return desktop + "/color.txt";
}

bool ColorSelector::WriteColourFile() const
{
    const std::filesystem::path path(ColourFilePath());
    // Passing an error code makes the file system queries report failure as a result instead of
    // throwing out of the change callback.
    std::error_code error;
    // Only into a desktop folder that exists: it is never created here.
    if (path.empty() || !std::filesystem::is_directory(path.parent_path(), error))
    {
        CLog::Instance()->Log("gui", CLog::kWarning, "ColorSelector.cpp:", __LINE__,
                              " [ changeListenerCallback ] No desktop folder for ", path.string());
        return false;
    }
    // A link in its place is not followed: it could point anywhere.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
    {
        CLog::Instance()->Log("gui", CLog::kError, "ColorSelector.cpp:", __LINE__,
                              " [ changeListenerCallback ] Not writing through the link ", path.string());
        return false;
    }
    std::string text;
    for (const SEntry& entry : mEntries)
    {
        char hex[16];
        // ARGB in hex without leading zeros: 0xff102030 prints as "ff102030", but 0x00102030 as
        // "102030".
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(entry.mColour));
        text += entry.mName + " : " + hex + "\n";
    }
    if (!WriteFileAtomically(path.string(), text))
    {
        CLog::Instance()->Log("gui", CLog::kError, "ColorSelector.cpp:", __LINE__,
                              " [ changeListenerCallback ] Could not write ", path.string());
        return false;
    }
    return true;
}

// The entry is updated first, so both the file and the signal's handlers see the new colour. The
// signal is emitted even when the write fails.
void ColorSelector::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    if (source == &mColourSelector && mSelectedIndex >= 0 && mSelectedIndex < static_cast<int>(mEntries.size()))
    {
        juce::Colour colour = mColourSelector.getCurrentColour();
        if ((kPickerFlags & juce::ColourSelector::showAlphaChannel) == 0)
            colour = colour.withAlpha(1.0f);
        mEntries[static_cast<size_t>(mSelectedIndex)].mColour = colour.getARGB();
    }
    WriteColourFile();
    // The local shared_ptr keeps the signal alive for the whole call, even if a handler drops the
    // member.
    if (auto signal = mColorChanged)
        (*signal)();
}

bool ColorSelector::RegisterSignalImpl(const std::string& name)
{
    if (name != "ColorChanged")
        return false;
    // Created on the first request and reused afterwards, so repeated registration keeps the same
    // signal object. Until then the change callback finds null and emits nothing.
    if (mColorChanged == nullptr)
        mColorChanged = std::make_shared<SignalOf<e_void_void>>();
    RegisterSignal(name, e_void_void, mColorChanged.get());
    return true;
}
} // namespace JuceKelvoraLib
