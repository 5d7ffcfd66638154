// What the controller does when one of its reserved parameters changes: the keyboards' notes
// and split, part octaves, the hardware controller model, GUI settings, take-over, MPE,
// multicore and latency, and the key lights that follow most changes.

#include "wrapperlib/src/VST3/Controller/BaseController.h"
#include "wrapperlib/src/VST3/Parts/HardwarePresetBrowser.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include "enginelib/src/Params/BaseParameter.h"
#include "enginelib/src/Params/ParamId.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace WrapperLib
{
namespace
{
// Also the length of the parameter runs that start at "KeyboardNote1" and "NoteColor1", one
// parameter per MIDI key.
constexpr uint32_t kKeyCount = 128;
constexpr int32_t kMinFrameLimit = 1;
constexpr int32_t kMaxFrameLimit = 1000;

// Cuts 0 to 1 into equal bands, one per item. With 5 items, 0.5 gives 2.5 and so item 2; 1.0 gives
// 5, which the clamp brings back to item 4. A negative value gives the first item, and so does a
// descriptor without items.
int32_t ItemIndex(const ParamDescriptor& descriptor, float value)
{
    const auto count = static_cast<int32_t>(descriptor.GetItemTexts().size());
    if (count < 1)
        return 0;
    return std::clamp(static_cast<int32_t>(value * static_cast<float>(count)), 0, count - 1);
}

std::string ItemText(const ParamDescriptor& descriptor, int32_t index)
{
    const std::vector<std::string>& items = descriptor.GetItemTexts();
    return index >= 0 && static_cast<size_t>(index) < items.size() ? items[static_cast<size_t>(index)] : std::string();
}

std::string NoteName(uint32_t note)
{
    // Note 60 gives pitch 0 and octave 5 - 2, so "C3". The octave is made signed before the
    // subtraction, as notes below 24 have a negative one.
    static const char* const kPitches[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(kPitches[note % 12]) + std::to_string(static_cast<int32_t>(note / 12) - 2);
}

// Half away from zero, as the hardware's 7-bit positions are meant.
int32_t RoundHalfAway(float value)
{
    return static_cast<int32_t>(std::round(value));
}
} // namespace

int32_t BaseController::ReservedId(const char* name) const
{
    // Nothing is remembered in this case, so the name is searched again once slot 0 has an
    // instrument.
    if (!mDescProxy.HasInstrument(0))
        return -1;
    // Slot 0's table answers each name once; another instrument's table starts anew.
    const void* table = &mDescProxy.GetInstrumentParamDesc(0);
    if (table != mReservedIdsTable)
    {
        mReservedIds.clear();
        mReservedIdsTable = table;
    }
    // The pointer is compared first, which keeps the usual case cheap: callers pass string
    // literals, whose address does not change. The same text at another address merely gets an
    // entry of its own.
    for (const SReservedIdEntry& entry : mReservedIds)
        if (entry.mAddress == name && entry.mName == name)
            return entry.mId;
    uint32_t id = 0;
    const int32_t found = mDescProxy.FindSlotParamIdByName(0, name, id) ? static_cast<int32_t>(id) : -1;
    // A miss is stored as -1 too, so a name this instrument lacks is searched for only once.
    mReservedIds.push_back({name, name, found});
    return found;
}

void BaseController::CountHardwareEvent(const std::string& name)
{
    if (mPresetManager != nullptr)
        mPresetManager->IncrementStatistic("HW", name);
}

void BaseController::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // A listener's failure must not break the change that called it.
    try
    {
        if (source == kSourceShowOnly)
            return;
        const int32_t assign = ReservedId("MIDI Assign");
        // The controller's list sits in the MIDI panel, which holds learn on while it shows: its
        // choice applies all the same.
        const int32_t controllerChoice = ReservedId("MIDI Controller");
        // While "MIDI Assign" is above 0, a change ends here, keyboard notes included, so that
        // learning sets off no reactions. An instrument without that parameter is never held back.
        if (assign != -1 && (controllerChoice == -1 || paramId != static_cast<uint32_t>(controllerChoice)))
            if (ParamInterface* parameter = LookUpParam(static_cast<uint32_t>(assign)))
            {
                const ParamValue& held = parameter->GetValue();
                if (held.IsFloat() && held.GetFloat() > 0.0f)
                    return;
            }
        // The 128 note parameters have consecutive ids, so the distance from the first is the key:
        // with the first at 500, id 560 is key 60. Notes skip the reserved reactions and the key
        // light refresh.
        const int32_t firstKey = ReservedId("KeyboardNote1");
        if (firstKey != -1 && paramId >= static_cast<uint32_t>(firstKey) &&
            paramId < static_cast<uint32_t>(firstKey) + kKeyCount)
        {
            ReactToKeyboardNote(paramId - static_cast<uint32_t>(firstKey), value);
            return;
        }
        if (!ReactToReservedParameter(paramId, value, source))
            return;
        RefreshKeyLights(paramId, value);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("parameters", CLog::kError, LOG_SOURCE, " [ ParamChangedNotification ] ",
                              "reaction to parameter ", paramId, " failed: ", error.what());
    }
}

void BaseController::ReactToKeyboardNote(uint32_t key, const ParamValue& value)
{
    // A value that is not a float counts as velocity 0, that is, as a release.
    const float velocity = value.IsFloat() ? value.GetFloat() : 0.0f;
    // The pressed state is passed on before the split tests, so releases and notes played without
    // the button reach the lights too.
    if (mHardware.GetKeyLightNotifier() != nullptr)
        mHardware.GetKeyLightNotifier()->SetKeyPressed(key, velocity > 0.0f);
    if (!mHardware.IsHardwareButtonHeld(0) || velocity <= 0.0f)
        return;
    // A split needs both limits of both parts. If one is missing, nothing is counted and the
    // button is not marked as used.
    const int32_t lowOne = ReservedId("Slot1_LowNote");
    const int32_t highOne = ReservedId("Slot1_HighNote");
    const int32_t lowTwo = ReservedId("Slot2_LowNote");
    const int32_t highTwo = ReservedId("Slot2_HighNote");
    if (lowOne == -1 || highOne == -1 || lowTwo == -1 || highTwo == -1)
        return;
    CountHardwareEvent("SplitPoint");
    mHardware.MarkHardwareButtonUsed();
    // The last split note repeated with the same velocity changes nothing. This test must stay
    // ahead of the next one, which would take the repeat for a wish to switch the split off. Key
    // 60 at 0.5 sets the split, 60 at 0.5 again is ignored, and 60 at 0.7 switches it off.
    if (key == mSplit.mKey && velocity == mSplit.mVelocity)
        return;
    const auto set = [this](int32_t id, float v) { SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id), v); };
    if (mSplit.mOn && key == mSplit.mKey)
    {
        // Switching off gives both parts the full range again. Key and velocity are kept, so a
        // repeat of this very note does not switch the split back on.
        mSplit = SSplitState{false, key, velocity};
        set(lowOne, 0.0f);
        set(highOne, 1.0f);
        set(lowTwo, 0.0f);
        set(highTwo, 1.0f);
        ShowHardwareDisplayText("Split Point:\nOff");
        return;
    }
    // The played key becomes the lowest of part 2, and part 1 ends one key below. Key 60 sets part
    // 1's top to 59/127 and part 2's bottom to 60/127, so no key sounds in both.
    mSplit = SSplitState{true, key, velocity};
    set(lowOne, 0.0f);
    set(highOne, (static_cast<float>(key) - 1.0f) / 127.0f);
    set(lowTwo, static_cast<float>(key) / 127.0f);
    set(highTwo, 1.0f);
    ShowHardwareDisplayText("Split Point:\n" + NoteName(key));
}

// False when the reaction ends the notification (no key lights follow).
bool BaseController::ReactToReservedParameter(uint32_t paramId, const ParamValue& value, int32_t source)
{
    // Every test goes through ReservedId, so a name the instrument lacks gives -1 and never
    // matches. After the first lookup a test costs only a walk through the remembered names.
    const auto is = [&](const char* name) {
        const int32_t id = ReservedId(name);
        return id != -1 && static_cast<uint32_t>(id) == paramId;
    };
    const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
    if (is("MIDI Controller"))
    {
        const std::string name = ItemText(descriptor, ItemIndex(descriptor, value.GetFloat()));
        // A choice without a stored configuration leaves the current mapping in place, yet the
        // init message below is still sent for it.
        if (mMidiLearn.HasControllerConfig(name))
            mMidiLearn.SelectControllerConfig(name);
        mHardware.GetOutputMidiManager().SendControllerInit(name);
        const int32_t nameId = ReservedId("MidiControllerName");
        if (nameId != -1)
        {
            // The name is padded with zeros, or cut, to the byte size of the parameter's default,
            // so the stored record keeps its length. With an 8-byte default, "abc" is followed by
            // five zeros.
            std::string bytes = name;
            bytes.resize(static_cast<size_t>(GetParamDescriptor(static_cast<uint32_t>(nameId)).mDefaultValue.GetSize()),
                         '\0');
            SetParamValue(source, static_cast<uint32_t>(nameId), ParamValue(bytes.data(), bytes.size()));
        }
        const std::string device = mHardware.GetOutputMidiManager().GetCurrentInputName();
        // The standalone host's own choice (source 0) is not echoed back to it.
        if (source != kSourceHost && !device.empty())
            mHardware.NotifyHost(StandaloneHostNotifier::kHardwareControllerName, device.c_str());
        if (mPresetManager != nullptr)
        {
            // The exception ends in ParamChangedNotification, which logs it, and the key lights
            // are not refreshed. The configuration, the init message and the name parameter have
            // been handled by then.
            if (!mPresetManager->HasPresetBrowserController())
                throw std::runtime_error("The preset Browser Controller hasn't been created yet");
            // Flags only: the browser's first lists wait for their first reader, as they do
            // without a hardware controller (a choice at start would otherwise make them early).
            if (auto* browser =
                    dynamic_cast<IHardwarePresetBrowser*>(mPresetManager->GetUnpreparedPresetBrowserController()))
            {
                const bool filterEncoder = mHardware.GetDecoders().IsTastroTwoOrLite();
                browser->SetFilterEncoderController(filterEncoder);
                // The filter mode follows the browser, 0 for categories and 1 otherwise, and is
                // touched only for controllers with a filter encoder.
                if (filterEncoder)
                    mPresetManager->SetHardwareFilterMode(browser->IsCategoryMode() ? 0.0f : 1.0f);
            }
        }
        return true;
    }
    // Hardware browsing is asked before the reactions below. When it answers false, they are
    // skipped and so are the key lights.
    if (mHardware.ReactToHardwareBrowsing(paramId, value, source) == false)
        return false;
    if (source == kSourceMidi && (is("Oct Minus") || is("Oct Plus")))
    {
        // A button sends its release as well: only a value above 0 moves the octave.
        if (!value.IsFloat() || value.GetFloat() <= 0.0f)
            return true;
        const int32_t step = is("Oct Minus") ? -1 : 1;
        CountHardwareEvent(step < 0 ? "Oct Minus" : "Oct Plus");
        // The two buttons are tested separately, so with both held one press moves both parts.
        if (mHardware.IsHardwareButtonHeld(1))
            ShiftPartOctave(1, step);
        if (mHardware.IsHardwareButtonHeld(2))
            ShiftPartOctave(2, step);
        return true;
    }
    // The change road hands "MIDITakeOverMode" to MIDI learn, which keeps the global mode.
    if (is("MIDITakeOverMode"))
        return true;
    if (is("MPE_Enabled"))
    {
        // Compared with the value seen last, so the host is asked to read its MIDI controller
        // assignments again only on a real change, not each time the same value is written.
        const float current = GetParamValue(paramId);
        // A restored state brings it inside the host's call: the restart then waits for its end.
        if (current != mLastMpeValue)
            mHostReports.RestartHostComponent(Steinberg::Vst::kMidiCCAssignmentChanged);
        mLastMpeValue = current;
        return true;
    }
    if (is("MultiCore"))
    {
        // Stored atomically, so another thread can read it without a lock. Exactly 0.5 counts as
        // off.
        mMultiCore.store(value.IsFloat() && value.GetFloat() > 0.5f);
        return true;
    }
    if (is("LatencyUpdated"))
    {
        // Only the step from off to on reports a latency change. The parameter must fall to 0.5 or
        // below, and that change be seen here, before the next rise reports again.
        const bool on = GetParamValue(paramId) > 0.5f;
        if (!mLatencyUpdatedOn && on)
            mHostReports.RestartHostComponent(Steinberg::Vst::kLatencyChanged);
        mLatencyUpdatedOn = on;
        return true;
    }
    if (is("SendValuesToMIDIController"))
    {
        // Acts on a press from the hardware only; the same value set by the host or the controller
        // sends nothing.
        if (source == kSourceMidi && value.IsFloat() && value.GetFloat() >= 0.5f)
            mHardware.SendValuesToHardware();
        return true;
    }
    // Only the controller's own changes apply the editor's settings.
    if (source == kSourceProgrammatic)
        ReactToEditorSetting(paramId, value);
    return true;
}

// True means that the parameter is one of the editor's settings, even if no editor was there to
// take it.
bool BaseController::ReactToEditorSetting(uint32_t paramId, const ParamValue& value)
{
    const auto is = [&](const char* name) {
        const int32_t id = ReservedId(name);
        return id != -1 && static_cast<uint32_t>(id) == paramId;
    };
    const ParamDescriptor& descriptor = GetParamDescriptor(paramId);
    const float v = value.IsFloat() ? value.GetFloat() : 0.0f;
    if (is("GUI Size"))
    {
        const std::string name = ItemText(descriptor, ItemIndex(descriptor, v));
        JucedUIBuilder* builder = mEditor.GetUIBuilder(0);
        if (builder == nullptr)
            return true;
        const std::vector<JuceKelvoraLib::DeclarativeUI::SResolution> resolutions = builder->GetResolutions();
        // The item text must match a resolution's name exactly. An unknown one is logged and the
        // current size stays.
        const bool known = std::any_of(resolutions.begin(), resolutions.end(),
                                       [&](const JuceKelvoraLib::DeclarativeUI::SResolution& r) { return r.mName == name; });
        if (!known)
        {
            CLog::Instance()->Log("gui", CLog::kWarning, "GUI Size: no resolution \"", name, "\" in the layout");
            return true;
        }
        // The resolution comes first, as the layout that follows is made for it.
        builder->SetResolution(name);
        if (JuceKelvoraLib::DeclarativeUI::ViewComp* root = mEditor.GetRootView())
            root->LayoutContent();
        return true;
    }
    if (is("Anti-aliasing"))
    {
        if (JuceKelvoraLib::DeclarativeUI::ViewComp* root = mEditor.GetRootView())
            root->SetMultisampling(v >= 0.5f);
        return true;
    }
    if (is("FrameLimiter"))
    {
        // The item names frames per second: at least one, and no more than a display shows.
        const int32_t frames = std::clamp(ItemIndex(descriptor, v), kMinFrameLimit, kMaxFrameLimit);
        if (JuceKelvoraLib::DeclarativeUI::ViewComp* root = mEditor.GetRootView())
            root->SetFrameRate(frames);
        return true;
    }
    return false;
}

// Host parameters give their normalised value. An internal one gives -1 when its data is missing
// or not four bytes long, which ItemIndex then turns into the first item.
float BaseController::ReadModifierValue(uint32_t paramId)
{
    if (!IsInternalParamId(paramId))
        return static_cast<float>(getParamNormalized(paramId));
    // An internal value counts only as a 4-byte float.
    float value = -1.0f;
    const void* data = nullptr;
    uint32_t size = 0;
    GetParamData(paramId, size, data, nullptr);
    if (size == sizeof(float) && data != nullptr)
        std::memcpy(&value, data, sizeof value);
    return value;
}

void BaseController::ShiftPartOctave(uint32_t part, int32_t step)
{
    // Marked before the lookup, so the button counts as used even if the instrument has no such
    // octave parameter.
    mHardware.MarkHardwareButtonUsed();
    const int32_t id = ReservedId(part == 1 ? "Slot1_TransposeOctave" : "Slot2_TransposeOctave");
    if (id == -1)
        return;
    const float current = ReadModifierValue(static_cast<uint32_t>(id));
    const ParamDescriptor& descriptor = GetParamDescriptor(static_cast<uint32_t>(id));
    const auto count = static_cast<int32_t>(descriptor.GetItemTexts().size());
    // At either end the clamp keeps the item, which is still written and shown. The upper bound is
    // held at 0 for an empty list, since clamp needs its bounds in order.
    const int32_t moved = std::clamp(ItemIndex(descriptor, current) + step, 0, std::max(count - 1, 0));
    // Item k is written as k / (count - 1), and ItemIndex reads it back as the same k. With 7
    // items, 3 is stored as 0.5 and read as 3.5, so 3; one step up stores 4/6, read as 4.67, so 4.
    SetParamValue(kSourceProgrammatic, static_cast<uint32_t>(id),
                  count > 1 ? static_cast<float>(moved) / static_cast<float>(count - 1) : 0.0f);
    ShowHardwareDisplayText("Part " + std::to_string(part) + " Oct:\n" + ItemText(descriptor, moved));
}

// Later blocks paint over earlier ones, so their order decides the final colour. The silent keys
// below the first playable note are painted on every change that gets here; the other blocks wait
// for a change to one of their own parameters.
void BaseController::RefreshKeyLights(uint32_t paramId, const ParamValue& value)
{
    if (mHardware.GetKeyLightNotifier() == nullptr)
        return;
    Vst2::IKeyLightNotifier& lights = *mHardware.GetKeyLightNotifier();
    const auto floatOf = [this](int32_t id) { return GetParamValue(static_cast<uint32_t>(id)); };
    // The end is exclusive: paint(36, 85) colours keys 36 to 84. An end past the keyboard is cut
    // at key 127, and a start at or after the end paints nothing.
    const auto paint = [&](uint32_t from, uint32_t to, uint8_t colour) {
        for (uint32_t key = from; key < to && key < kKeyCount; ++key)
            lights.SetKeyColour(key, colour);
    };

    const int32_t firstPlayable = ReservedId("FirstPlayableNote");
    if (firstPlayable != -1)
    {
        // The item position is the number of silent keys from the bottom: with 128 items, 0.25
        // gives 32 and silences keys 0 to 31.
        const auto index = static_cast<uint32_t>(
            std::clamp(ItemIndex(GetParamDescriptor(static_cast<uint32_t>(firstPlayable)), floatOf(firstPlayable)), 0, 255));
        paint(0, index, Vst2::IKeyLightNotifier::kSilentKey);
    }
    const int32_t firstColour = ReservedId("NoteColor1");
    // The value is the colour number itself, not a share of a range: 3.0 on the parameter after
    // "NoteColor1" gives key 1 colour 3.
    if (firstColour != -1 && paramId >= static_cast<uint32_t>(firstColour) &&
        paramId < static_cast<uint32_t>(firstColour) + kKeyCount)
        lights.SetKeyColour(paramId - static_cast<uint32_t>(firstColour),
                            static_cast<uint8_t>(static_cast<int32_t>(value.IsFloat() ? value.GetFloat() : 0.0f)));

    const int32_t splitPoint = ReservedId("Split Point");
    const int32_t splitMode = ReservedId("Split Mode");
    if (splitPoint != -1 && (paramId == static_cast<uint32_t>(splitPoint) ||
                             (splitMode != -1 && paramId == static_cast<uint32_t>(splitMode))))
    {
        // An instrument without "Split Mode" counts as always split.
        const bool active = splitMode == -1 || floatOf(splitMode) != 0.0f;
        if (active)
        {
            // At 0.5 the split is 64: the first call paints keys 0 to 64 and the second repaints
            // from 64 up, so the split key ends in the upper zone. At 1.0 the split is 128 and the
            // whole keyboard is lower zone.
            const auto split = static_cast<uint32_t>(std::clamp(static_cast<int32_t>(floatOf(splitPoint) * 128.0f), 0, 128));
            paint(0, split + 1, Vst2::IKeyLightNotifier::kLowerZone);
            paint(split, kKeyCount, Vst2::IKeyLightNotifier::kUpperZone);
        }
        else
        {
            paint(0, kKeyCount, Vst2::IKeyLightNotifier::kWholeKeyboard);
        }
    }

    const int32_t bass = ReservedId("Bass On/Off");
    const int32_t grey = ReservedId("Grey Keys");
    if (bass != -1 && grey != -1 &&
        (paramId == static_cast<uint32_t>(bass) || paramId == static_cast<uint32_t>(grey)))
    {
        // Keys 21 to 108, the 88 of a piano, carry the zones, and the keys on both sides stay
        // silent. With the bass on, the upper zone starts at 60 or 48, depending on "Grey Keys".
        paint(0, 21, Vst2::IKeyLightNotifier::kSilentKey);
        if (floatOf(bass) != 0.0f)
        {
            const uint32_t boundary = floatOf(grey) != 0.0f ? 60 : 48;
            paint(21, boundary, Vst2::IKeyLightNotifier::kLowerZone);
            paint(boundary, 109, Vst2::IKeyLightNotifier::kUpperZone);
        }
        else
        {
            paint(21, 109, Vst2::IKeyLightNotifier::kWholeKeyboard);
        }
        paint(109, kKeyCount, Vst2::IKeyLightNotifier::kSilentKey);
    }

    const int32_t midiMode = ReservedId("MIDI Mode");
    if (midiMode == -1)
        return;
    // Five modes lie a quarter apart, so 0.25 is mode 1 and 0.75 mode 3. Rounding keeps a float
    // slightly under a step from falling into the mode below.
    const int32_t mode = RoundHalfAway(floatOf(midiMode) * 4.0f);
    const bool modeChanged = paramId == static_cast<uint32_t>(midiMode);
    const int32_t lower = ReservedId("Lower Split");
    const int32_t upper = ReservedId("Upper Split");
    if (mode == 1)
    {
        // This mode alone depends on the two split parameters, so it repaints for them as well as
        // for a change of mode.
        if (lower == -1 || upper == -1 ||
            !(modeChanged || paramId == static_cast<uint32_t>(lower) || paramId == static_cast<uint32_t>(upper)))
            return;
        paint(0, kKeyCount, Vst2::IKeyLightNotifier::kSilentKey);
        // Split positions are kept within keys 36 to 84. A lower split of 0.38 gives 49 - 1, key
        // 48; an upper one of 0.5 gives 64.5, rounded to 65, less 1, key 64. Keys 36 to 47 are
        // then third zone, 48 to 63 lower and 64 to 84 upper.
        const uint32_t low = std::max<uint32_t>(static_cast<uint8_t>(RoundHalfAway(floatOf(lower) * 129.0f) - 1), 36);
        const uint32_t high = std::max<uint32_t>(static_cast<uint8_t>(RoundHalfAway(floatOf(upper) * 129.0f) - 1), 36);
        paint(36, std::min<uint32_t>(low, 49), Vst2::IKeyLightNotifier::kThirdZone);
        paint(low, std::min<uint32_t>(high, 85), Vst2::IKeyLightNotifier::kLowerZone);
        paint(high, 85, Vst2::IKeyLightNotifier::kUpperZone);
        return;
    }
    // The remaining modes have fixed pictures, so only a change of mode needs a repaint.
    if (!modeChanged)
        return;
    // All keys go dark first, as most modes below colour only part of the keyboard and would leave
    // the old mode's colours elsewhere. The last branch takes values outside the five modes: 1.5
    // would give 6.
    paint(0, kKeyCount, Vst2::IKeyLightNotifier::kSilentKey);
    if (mode == 0 || mode == 4)
        paint(36, 85, Vst2::IKeyLightNotifier::kUpperZone);
    else if (mode == 3)
        paint(36, 85, Vst2::IKeyLightNotifier::kLowerZone);
    else if (mode == 2)
        paint(36, 49, Vst2::IKeyLightNotifier::kThirdZone);
    else
        paint(0, kKeyCount, Vst2::IKeyLightNotifier::kWholeKeyboard);
}
} // namespace WrapperLib
