/*
 * Turns an argument list into one filled-in SDemoOptions, or into no result plus one error
 * message. Defaults go in first, the arguments are then read from left to right, and the rules on
 * which options go together are checked once the whole line is known. Small parsers for points,
 * drags, colours and key texts return nothing on bad input, and the main loop stops there. Order
 * carries meaning: after --window, clicks, keys and drags are stored in the window's lists instead
 * of the editor's. Editor clicks and drags share one list, with side tables keyed by the index in
 * it.
 */
#include "DemoOptions.h"

namespace DemoHost
{
namespace
{
// Long enough for any demo, short enough that the render buffer stays small.
constexpr double kMaxSeconds = 600.0;
// Has six digits, which the length test on --sample-rate relies on; a limit of a million or more
// would need that test widened too.
constexpr int kMaxSampleRate = 384000;

// A relative path is resolved against the working directory; an absolute one passes through
// unchanged, because getChildFile returns an absolute argument as it is.
juce::File FromArgument(const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile(path);
}

// Where a Linux host finds a user's VST3 plug-ins.
juce::File DefaultPlugin()
{
    // This names a path without looking whether a bundle is there, so a missing plug-in does not
    // show at this stage.
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".vst3/Vexo V.vst3");
}

// The current folder when it takes new files, the temporary folder otherwise.
juce::File DefaultOutput()
{
    // Only write access to the folder is asked for; no file is created here. Started in a
    // read-only folder, the host gets a path in the temporary folder instead.
    const juce::File here = juce::File::getCurrentWorkingDirectory();
    const juce::File folder = here.hasWriteAccess() ? here : juce::File::getSpecialLocation(juce::File::tempDirectory);
    return folder.getChildFile("vexo-demo.wav");
}

// "x,y" of whole non-negative numbers.
std::optional<juce::Point<int>> ParsePoint(const juce::String& value)
{
    // Empty tokens are kept, so "5," gives two parts, the second one empty, and "1,,2" gives
    // three.
    const juce::StringArray parts = juce::StringArray::fromTokens(value, ",", "");
    // The size test comes first and ends the condition early. The emptiness tests are needed
    // because containsOnly is true for an empty string, so "5," would otherwise pass as the point
    // 5,0. A minus sign is no digit, so "-3,4" is refused, while spaces around a number are
    // trimmed: " 3 , 4" is the point 3,4.
    if (parts.size() != 2 || !parts[0].trim().containsOnly("0123456789") || !parts[1].trim().containsOnly("0123456789") ||
        parts[0].trim().isEmpty() || parts[1].trim().isEmpty())
        return std::nullopt;
    // The parts are trimmed again because the tokens themselves were left as they were split.
    return juce::Point<int>(parts[0].trim().getIntValue(), parts[1].trim().getIntValue());
}

// "x1,y1,x2,y2": where a drag starts and where it ends.
std::optional<std::pair<juce::Point<int>, juce::Point<int>>> ParseDrag(const juce::String& value)
{
    // "10,20,30,40" splits into four parts, which are joined again in pairs: "10,20" becomes the
    // start and "30,40" the end.
    const juce::StringArray parts = juce::StringArray::fromTokens(value, ",", "");
    if (parts.size() != 4)
        return std::nullopt;
    // No part can hold a comma after the split, so each joined pair splits into exactly two again
    // and ParsePoint's rules on digits, spaces and empty parts hold for drags as well.
    const std::optional<juce::Point<int>> from = ParsePoint(parts[0] + "," + parts[1]);
    const std::optional<juce::Point<int>> to = ParsePoint(parts[2] + "," + parts[3]);
    if (!from || !to)
        return std::nullopt;
    return std::make_pair(*from, *to);
}

// "x,y,w,h,RRGGBB": an area of the editor and the colour awaited there.
std::optional<std::pair<juce::Rectangle<int>, juce::Colour>> ParseWaitForColour(const juce::String& value)
{
    const juce::StringArray parts = juce::StringArray::fromTokens(value, ",", "");
    if (parts.size() != 5)
        return std::nullopt;
    // The width and height are read as a point too, which gives them the same digit checks; x is
    // then the width and y the height.
    const std::optional<juce::Point<int>> at = ParsePoint(parts[0] + "," + parts[1]);
    const std::optional<juce::Point<int>> size = ParsePoint(parts[2] + "," + parts[3]);
    const juce::String colour = parts[4].trim();
    // ParsePoint lets zero through, which is fine for a position but not for a size: an area
    // without width or height holds no pixel to compare. Testing at and size first keeps the later
    // reads of size from touching an empty optional. The colour is exactly six hex digits, with no
    // "#" and no short form.
    if (!at || !size || size->x == 0 || size->y == 0 || colour.length() != 6 ||
        !colour.containsOnly("0123456789abcdefABCDEF"))
        return std::nullopt;
    // Six hex digits fill the lower 24 bits, so the top byte is free for an alpha of ff. "FF8000"
    // becomes 0xffff8000, opaque orange; without the alpha bits the colour would be fully
    // transparent. The cast to unsigned comes before the OR so that both sides have the same type.
    return std::make_pair(juce::Rectangle<int>(at->x, at->y, size->x, size->y),
                          juce::Colour(0xff000000u | static_cast<juce::uint32>(colour.getHexValue32())));
}
} // namespace


// Works in two stages: a loop that reads each argument and checks its value, then tests on
// combinations. The first problem found ends the parse, so error holds a single message; on
// success error is left untouched.
std::optional<SDemoOptions> ParseDemoOptions(const juce::StringArray& args, juce::String& error)
{
    SDemoOptions options;
    // Set before the loop so that --plugin and --out simply overwrite them; when such an option is
    // repeated, the last one given wins.
    options.mPlugin = DefaultPlugin();
    options.mOutput = DefaultOutput();
    for (int i = 0; i < args.size(); ++i)
    {
        const juce::String& name = args[i];
        if (name == "--help" || name == "-h")
        {
            // Only a flag is set and reading goes on, so a bad argument further along still gives
            // an error instead of options.
            options.mShowHelp = true;
            continue;
        }
        if (name == "--self-test")
        {
            options.mSelfTest = true;
            continue;
        }
        if (name == "--console-check")
        {
            options.mConsoleCheck = true;
            continue;
        }
        if (name == "--write-user-midi-config")
        {
            options.mWriteUserMidiConfig = true;
            continue;
        }
        // The options that take a value are listed before one is looked for, so a misspelt name is
        // reported as unknown and not as lacking a value. A new option of this kind needs an entry
        // here and a branch below; without a branch it would end up in the last else and be read
        // as a number of seconds.
        if (name != "--plugin" && name != "--midi" && name != "--out" && name != "--seconds" &&
            name != "--editor-screenshot" && name != "--hover" && name != "--press" && name != "--editor-click" &&
            name != "--editor-ctrl-click" && name != "--editor-drag" &&
            name != "--editor-keys" && name != "--hold-note" && name != "--send-cc" && name != "--console" &&
            name != "--editor-console" && name != "--window" && name != "--window-screenshot" &&
            name != "--sample-rate" && name != "--editor-wait-colour")
        {
            error = "unknown argument \"" + name + "\"";
            return std::nullopt;
        }
        // Empty values are refused here for all of these options. The branches below depend on it,
        // since containsOnly accepts an empty string and an empty window name means that no window
        // was given.
        if (i + 1 >= args.size() || args[i + 1].isEmpty())
        {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Steps past the value so the loop does not take it for an option. name still refers to
        // the option's own entry, as the reference was bound before i moved and args does not
        // change.
        const juce::String value = args[++i];
        if (name == "--plugin")
            options.mPlugin = FromArgument(value);
        else if (name == "--midi")
            options.mMidiFile = FromArgument(value);
        else if (name == "--out")
            options.mOutput = FromArgument(value);
        else if (name == "--editor-screenshot")
            options.mEditorScreenshot = FromArgument(value);
        else if (name == "--window")
        {
            // From here on a non-empty mWindowName also tells the loop that steps belong to the
            // window. A second title would leave it unclear which window the earlier steps were
            // meant for.
            if (options.mWindowName.isNotEmpty())
            {
                error = "--window names one window: give it once";
                return std::nullopt;
            }
            options.mWindowName = value;
        }
        else if (name == "--window-screenshot")
            options.mWindowScreenshot = FromArgument(value);
        else if (options.mWindowName.isNotEmpty() && name != "--editor-click" && name != "--editor-keys" &&
                 name != "--editor-drag" && name != "--hold-note")
        {
            // The place of this test in the chain matters. The file options, --window and
            // --window-screenshot are handled above it and may follow --window; of those below,
            // only clicks, keys, drags and --hold-note may. "--window Browser --hover 5,5" stops
            // here, as does --editor-ctrl-click.
            error = name + " goes before --window: only clicks, keys and drags go to the window";
            return std::nullopt;
        }
        else if (name == "--hold-note")
        {
            // Converted before it is checked, but stored only when the text is all digits and at
            // most three long: "60" passes, "128" fails on the range and "0060" on the length.
            const int note = value.getIntValue();
            if (!value.containsOnly("0123456789") || value.length() > 3 || note > 127)
            {
                error = "--hold-note needs a note number from 0 to 127, not \"" + value + "\"";
                return std::nullopt;
            }
            options.mHoldNote = note;
        }
        else if (name == "--send-cc")
        {
            const juce::StringArray parts = juce::StringArray::fromTokens(value, ",", "");
            // Spaces are not trimmed here, unlike in ParsePoint, so "74,127" is accepted and "74,
            // 127" is not. The test for an empty part catches "74,", whose second part would
            // otherwise count as zero.
            const auto midiByte = [](const juce::String& part) {
                return part.isNotEmpty() && part.containsOnly("0123456789") && part.length() <= 3 &&
                       part.getIntValue() <= 127;
            };
            if (parts.size() != 2 || !midiByte(parts[0]) || !midiByte(parts[1]))
            {
                error = "--send-cc needs a controller and a value from 0 to 127 (\"74,127\"), not \"" + value + "\"";
                return std::nullopt;
            }
            options.mSendController = std::make_pair(parts[0].getIntValue(), parts[1].getIntValue());
        }
        else if (name == "--sample-rate")
        {
            const int rate = value.getIntValue();
            // The six-digit cap keeps the number well inside the range of an int, so the range
            // test works on the true value: 384000 is accepted, 384001 and 7999 are not.
            if (!value.containsOnly("0123456789") || value.length() > 6 || rate < 8000 || rate > kMaxSampleRate)
            {
                error = "--sample-rate needs a rate in Hz from 8000 to " + juce::String(kMaxSampleRate) + ", not \"" +
                        value + "\"";
                return std::nullopt;
            }
            options.mSampleRate = rate;
        }
        else if (name == "--editor-wait-colour")
        {
            // A failed parse leaves the option empty, which the next test reads as the error;
            // nothing is kept from an earlier, valid use.
            options.mWaitForColour = ParseWaitForColour(value);
            if (!options.mWaitForColour)
            {
                error = "--editor-wait-colour needs an area of the editor and a colour as x,y,w,h,RRGGBB, not \"" +
                        value + "\"";
                return std::nullopt;
            }
        }
        else if (name == "--editor-drag")
        {
            const auto drag = ParseDrag(value);
            if (!drag)
            {
                error = "--editor-drag needs two points of the editor as x1,y1,x2,y2, not \"" + value + "\"";
                return std::nullopt;
            }
            // For a window the whole drag is one entry in its own list; for the editor it is split
            // between mClicks and mDragEnds.
            if (options.mWindowName.isNotEmpty())
            {
                options.mWindowDrags.push_back(*drag);
                // One letter goes in for each entry added to a window list, so the counts of 'c',
                // 'k' and 'd' match the sizes of the three lists. A click, a group of keys and
                // another click give "ckc", with two clicks and one group. Adding to a list
                // without its letter would break that match.
                options.mWindowOrder += 'd';
            }
            else
            {
                // The size before the push is the index the start point is about to get. After one
                // plain click, a drag stores its end under 1 and its start becomes mClicks[1];
                // with the two statements swapped, the end would be filed under 2, where no click
                // is.
                options.mDragEnds[options.mClicks.size()] = drag->second;
                options.mClicks.push_back(drag->first);
            }
        }
        else if (name == "--editor-console")
            options.mConsoleLines.push_back(value);
        else if (name == "--editor-keys")
        {
            // ParseKeyNames has already written the message, so it is passed on unchanged. Each
            // --editor-keys makes one group, so two of them stay two entries.
            const std::optional<std::vector<juce::String>> keys = ParseKeyNames(value, error);
            if (!keys)
                return std::nullopt;
            (options.mWindowName.isEmpty() ? options.mKeys : options.mWindowKeys).push_back(*keys);
            if (options.mWindowName.isNotEmpty())
                options.mWindowOrder += 'k';
        }
        else if (name == "--hover" || name == "--press" || name == "--editor-click" || name == "--editor-ctrl-click")
        {
            // Both options fill mHoverAt, so a second one of either kind is refused, be it the
            // same option twice or one of each. Clicks are exempt because they may be repeated.
            if (name != "--editor-click" && name != "--editor-ctrl-click" && options.mHoverAt)
            {
                error = "--hover and --press name one point: give one of them";
                return std::nullopt;
            }
            const std::optional<juce::Point<int>> point = ParsePoint(value);
            if (!point)
            {
                error = name + " needs a point of the editor as x,y, not \"" + value + "\"";
                return std::nullopt;
            }
            // Recorded before the push further down, for the same reason as a drag's end: the
            // current size is the index this click will have.
            if (name == "--editor-ctrl-click")
                options.mControlClicks.insert(options.mClicks.size());
            // Only the plain click needs the window test; a Ctrl click after --window was turned
            // away earlier in the chain.
            if (name == "--editor-click" && options.mWindowName.isNotEmpty())
            {
                options.mWindowClicks.push_back(*point);
                options.mWindowOrder += 'c';
            }
            else if (name == "--editor-click" || name == "--editor-ctrl-click")
                options.mClicks.push_back(*point);
            else
            {
                // Assigned from the name, so the flag and the point come from the same option.
                options.mPress = name == "--press";
                options.mHoverAt = point;
            }
        }
        else
        {
            // Only --seconds and --console are left at this point, and they share one range.
            const double seconds = value.getDoubleValue();
            // Digits and dots alone are allowed, which shuts out signs and exponents such as
            // "1e3". The comparison is written as a negation so that a value that is not a number
            // would fail as well. "0" is refused because zero in these fields means that the
            // option was not given; "600" is still accepted.
            if (!value.containsOnly("0123456789.") || !(seconds > 0.0) || seconds > kMaxSeconds)
            {
                error = name + " needs a number of seconds above 0 and at most " + juce::String(kMaxSeconds, 0) +
                        ", not \"" + value + "\"";
                return std::nullopt;
            }
            (name == "--console" ? options.mConsoleSeconds : options.mSeconds) = seconds;
        }
    }
    // The combinations are tested after the loop so that options may come in any order: "--hover
    // 5,5 --editor-screenshot a.png" is as good as the reverse. A default-made juce::File stands
    // for an option that was not given.
    if (options.mSelfTest && options.mEditorScreenshot != juce::File())
    {
        error = "--self-test and --editor-screenshot are runs of their own: give one of them";
        return std::nullopt;
    }
    if (options.mHoverAt && options.mEditorScreenshot == juce::File())
    {
        // mPress tells which of the two options filled mHoverAt, so the message names the one that
        // was typed.
        error = juce::String(options.mPress ? "--press" : "--hover") + " goes with --editor-screenshot";
        return std::nullopt;
    }
    // Covers plain clicks, Ctrl clicks and drags at once, since all of them are in mClicks.
    if (!options.mClicks.empty() && options.mEditorScreenshot == juce::File())
    {
        // One drag among the clicks is enough to make the message speak of --editor-drag.
        error = options.mDragEnds.empty() ? "--editor-click goes with --editor-screenshot"
                                          : "--editor-drag goes with --editor-screenshot";
        return std::nullopt;
    }
    if (!options.mKeys.empty() && options.mEditorScreenshot == juce::File())
    {
        error = "--editor-keys goes with --editor-screenshot";
        return std::nullopt;
    }
    if (!options.mConsoleLines.empty() && options.mEditorScreenshot == juce::File())
    {
        error = "--editor-console goes with --editor-screenshot";
        return std::nullopt;
    }
    // The window's clicks, keys and drags need no tests of their own: they are stored only once a
    // window name is set, and that name requires the screenshot here.
    if (options.mWindowName.isNotEmpty() && options.mEditorScreenshot == juce::File())
    {
        error = "--window goes with --editor-screenshot";
        return std::nullopt;
    }
    // Tested here and not in the loop because --window-screenshot may stand before --window.
    if (options.mWindowScreenshot != juce::File() && options.mWindowName.isEmpty())
    {
        error = "--window-screenshot goes with --window";
        return std::nullopt;
    }
    if (options.mHoldNote && options.mEditorScreenshot == juce::File())
    {
        error = "--hold-note goes with --editor-screenshot";
        return std::nullopt;
    }
    // Requiring the note is enough to require the screenshot too, as the test before this one ties
    // --hold-note to it.
    if (options.mSendController && !options.mHoldNote)
    {
        error = "--send-cc goes with --hold-note";
        return std::nullopt;
    }
    if (options.mWaitForColour && options.mEditorScreenshot == juce::File())
    {
        error = "--editor-wait-colour goes with --editor-screenshot";
        return std::nullopt;
    }
    return options;
}

// Goes through the text once, taking a brace group as one key and any other character as a key of
// its own. Names are not checked against the X key names, so "{Foo}" comes back as "Foo". Empty
// text gives an empty list, not an error.
std::optional<std::vector<juce::String>> ParseKeyNames(const juce::String& text, juce::String& error)
{
    std::vector<juce::String> keys;
    for (int i = 0; i < text.length(); ++i)
    {
        // An opening brace starts a name wherever it stands, so it cannot be typed as itself. A
        // closing brace without an opening one is an ordinary character.
        if (text[i] != '{')
        {
            keys.push_back(juce::String::charToString(text[i]));
            continue;
        }
        const int close = text.indexOfChar(i, '}');
        // One comparison covers two cases: indexOfChar gives -1 when no brace closes the name, and
        // i + 1 when the braces are empty.
        if (close <= i + 1)
        {
            error = "--editor-keys needs a key name between { and }, as in \"{Down}\", not \"" + text + "\"";
            return std::nullopt;
        }
        // In "a{Down}b" the opening brace is at 1 and the closing one at 6, so characters 2 to 5
        // give "Down".
        keys.push_back(text.substring(i + 1, close));
        // Moves to the closing brace, and the loop's own step then goes to the character after it;
        // without this the letters of the name would be typed one by one as well.
        i = close;
    }
    return keys;
}

juce::String DemoUsage()
{
    // The limits and defaults are written out by hand in this text, while the error for
    // --sample-rate is built from kMaxSampleRate. A change to that constant, to the default rate
    // in SDemoOptions or to the default paths has to be repeated here.
    return "usage: vexo_demo_host [--plugin <Vexo V.vst3>] [--midi <file.mid>] [--out <file.wav>] [--seconds N]\n"
           "       vexo_demo_host --self-test [--plugin <Vexo V.vst3>]\n"
           "       vexo_demo_host --write-user-midi-config [--plugin <Vexo V.vst3>]\n"
           "       vexo_demo_host --console SECONDS [--out <file.wav>] [--plugin <Vexo V.vst3>]\n"
           "       vexo_demo_host --console-check [--plugin <Vexo V.vst3>]\n"
           "       vexo_demo_host --editor-screenshot <file.png> [--editor-click x,y]... [--editor-keys TEXT]...\n"
           "                      [--editor-ctrl-click x,y]... [--editor-drag x1,y1,x2,y2]...\n"
           "                      [--hover x,y | --press x,y] [--hold-note N [--send-cc C,V]] [--sample-rate HZ]\n"
           "                      [--editor-wait-colour x,y,w,h,RRGGBB] [--editor-console LINE]...\n"
           "                      [--plugin <Vexo V.vst3>]\n"
           "                      [--window TITLE [--window-screenshot <file.png>] [--editor-click x,y]...\n"
           "                       [--editor-keys TEXT]... [--editor-drag x1,y1,x2,y2]...]\n"
           "  --plugin   the plug-in bundle (default: ~/.vst3/Vexo V.vst3)\n"
           "  --midi     a standard MIDI file whose notes are played (default: a built-in phrase)\n"
           "  --out      the 24-bit stereo WAV file to write (default: ./vexo-demo.wav)\n"
           "  --seconds  the length to render (default: the phrase and its release)\n"
           "  --console  attaches as the stand-alone host and starts the plug-in's remote console, then\n"
           "             for SECONDS plays the MIDI the console hands over (vexo_console sends commands)\n"
           "             and writes the sound to the WAV file\n"
           "  --console-check  drives the plug-in's remote console through its channel: values set and\n"
           "             read, notes and raw MIDI at their pitch, the cutoff heard; exit status 1 on a failure\n"
           "  --self-test  checks the bundle loads, plays a note in tune, follows automation and keeps\n"
           "             its state; one line per check, exit status 1 when one fails\n"
           "  --write-user-midi-config  writes the user MIDI configuration the self-test steps through\n"
           "             presets with (CC 21 next, CC 22 previous, CC 74 cutoff)\n"
           "  --editor-screenshot  opens the plug-in's editor in a window for one second and writes\n"
           "             what the screen shows there as a PNG file; needs an X display; exit status 3\n"
           "             when the plug-in offers no editor\n"
           "  --hover    with --editor-screenshot: the pointer moves to this point of the editor and the\n"
           "             screen is read once the editor has shown what pointing there shows\n"
           "  --press    the same with the left button held down there, released after the reading\n"
           "  --editor-click  with --editor-screenshot, repeatable: a click of the left button at this\n"
           "             point of the editor once it has painted, each in turn, the double-click time apart\n"
           "  --editor-ctrl-click  the same click with Ctrl held, in its turn among the clicks\n"
           "  --editor-drag  in its turn among the clicks: the left button pressed at x1,y1, the pointer\n"
           "             moved to x2,y2 in steps 20 ms apart, the button released there\n"
           "  --editor-keys  with --editor-screenshot, repeatable: keys typed after the clicks, 100 ms\n"
           "             apart, each character as itself and {Name} as the X key of that name ({Down},\n"
           "             {Return}); 600 ms after a group's last key, once the window stays the same,\n"
           "             the next group comes, or the screen is read; the edits the editor sends meanwhile\n"
           "             are printed, one line each: \"edit: begin NAME\", \"edit: perform NAME VALUE\",\n"
           "             \"edit: end NAME\"\n"
           "  --hold-note  with --editor-screenshot: the note N (0 to 127) is played from the start and\n"
           "             held, the blocks processed at the clock's pace, until the screen is read\n"
           "  --send-cc  with --hold-note: the control change C (0 to 127) to the value V (0 to 127) on\n"
           "             the first channel, through the plug-in's MIDI mapping, in the note's next block\n"
           "             once the editor shows and its clicks and keys are done\n"
           "  --editor-console  with --editor-screenshot, repeatable: after the keys, the host attaches as\n"
           "             the stand-alone host, starts the plug-in's remote console and sends it this command\n"
           "             line (\"set Cutoff 0.5n\"); each reply is printed, and the screen is read once the\n"
           "             window stays the same\n"
           "  --window   with --editor-screenshot: after the editor's clicks and keys, the clicks and keys\n"
           "             given after it go to the top-level window of this title (a window the plug-in\n"
           "             opens), at points of that window, and the drags too, all in their order;\n"
           "             it must appear within 30 s\n"
           "  --window-screenshot  with --window: that window's pixels as PNG after the last step\n"
           "  --sample-rate  the rate in Hz the host runs the plug-in at (8000 to 384000, default 48000)\n"
           "  --editor-wait-colour  with --editor-screenshot: after the clicks and keys the loop runs on\n"
           "             until a pixel of this colour (each channel within 8) shows in this area of the\n"
           "             editor, at most 30 s, and then until the window stays the same\n";
}
} // namespace DemoHost
