/*
 * Shows piano keys as a window onto a run of note parameters and plays them with the mouse. Key k
 * stands for parameter k plus mStartNoteOffset, so moving the window rebinds nothing.
 * LayoutChildren gives the keys their horizontal spans, which hit tests and painting share; until
 * it has run they are empty and no key can be hit. The mouse handlers write velocities to the
 * parameters and keep the held notes in mHeldKeys, but do not set a key's pressed look: that
 * follows the parameter values through OnParamValueChanged and SetStartNoteOffset.
 */
#include "jucekelvoralib/src/widgets/keyboards/SoftKeyboard.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardAttributes.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyboardBoundary.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kPlace = "jucekelvoralib/src/widgets/SoftKeyboard";
constexpr const char* kKind = "soft-keyboard";
constexpr juce::uint32 kShade = 0x7F000000u;

// The sum is widened before the remainder is taken, so a first note near the top of int cannot
// overflow. An octave from note 60 counts 7 whites among its 12 keys.
int WhiteKeysIn(int firstNote, int count)
{
    int whites = 0;
    for (int key = 0; key < count; ++key)
        whites += IsBlackNote(static_cast<int>((static_cast<long long>(firstNote) + key) % 12)) ? 0 : 1;
    return whites;
}

// A pixel position kept within the keyboard's reach, whatever the layout's numbers.
int Within(long long value, int limit)
{
    return static_cast<int>(std::clamp<long long>(value, -static_cast<long long>(limit), limit));
}

// How far left of the next white key's left edge a black key starts, in black-key widths.
float BlackKeyShift(int noteClassOfNextWhite)
{
    // With a black key 10 wide and the white key's edge at 100, the black one starts at 94 before
    // classes 2 and 7, at 96 before 4 and 11, and at 95 before the rest.
    switch (noteClassOfNextWhite)
    {
    case 2:
    case 7:
        return 0.6f;
    case 4:
    case 11:
        return 0.4f;
    default:
        return 0.5f;
    }
}

// The lookup only tests that the image can be found, so that a bad path fails here with the
// keyboard's name; the path is returned as it was before the lookup.
std::string ImagePath(const XmlTools::Node* node, const char* attribute, const std::string& name, SShared& shared)
{
    const XmlTools::Attribute* found = node->first_attribute(attribute);
    XmlTools::RequireAttribute(found, kPlace, __LINE__, attribute, "");
    const std::string path = ResolveConstant(LayoutXml::ValueOf(found), shared.mStringConstants);
    std::string resolved;
    if (!KelvoraImageManager::Instance()->FindImagePath(path, resolved, false, true))
        throw CException("Can't find image " + path + " for soft-keyboard " + name, kPlace, __LINE__);
    return path;
}
} // namespace

// A negative key count becomes 0 and then fails the white key check below, so a finished keyboard
// has at least one white key and LayoutChildren can divide by their number.
SoftKeyboard::SoftKeyboard(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& paramIds, const SImages& images, const SSettings& settings)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mFirstParamId(paramIds.empty() ? 0 : paramIds.front()),
      mFirstMidiNote(settings.mFirstMidiNote),
      mFirstActiveMidiNote(std::max(settings.mFirstActiveMidiNote, settings.mFirstMidiNote)),
      mStartNoteOffset(settings.mStartNoteOffset),
      mWhiteMargin(settings.mWhiteMargin),
      mNbKeys(std::max(settings.mNbKeys, 0))
{
    SetImage("WhitePressed", images.mWhitePressed, true);
    SetImage("WhiteReleased", images.mWhiteReleased, true);
    SetImage("BlackPressed", images.mBlackPressed, true);
    SetImage("BlackReleased", images.mBlackReleased, true);
    mWhiteKeyCount = WhiteKeysIn(mFirstMidiNote, mNbKeys);
    // The keys' pitch is the width shared among the white keys.
    if (mWhiteKeyCount == 0)
        throw CException("soft-keyboard " + name + ": no white key in the range", kPlace, __LINE__);
    mBlackKeyCount = mNbKeys - mWhiteKeyCount;
    mPressed.assign(static_cast<size_t>(mNbKeys), false);
    mSpans.assign(static_cast<size_t>(mNbKeys), SSpan{});
    RegisterSlot("SetStartNoteOffset", e_void_int, SlotOf<e_void_int>([this](int offset) {
                     Guarded("SetStartNoteOffset", [&] { SetStartNoteOffset(offset); });
                 }));
}

// An entry of -1 is a press dragged off its note, already silenced. The lambda takes its own copy
// of the index because C++17 does not let a lambda capture a structured binding directly.
SoftKeyboard::~SoftKeyboard()
{
    // The note of a press still held would sound for good.
    for (const auto& [press, sounding] : mHeldKeys)
        if (sounding >= 0)
            Guarded("~SoftKeyboard", [&, sounding = sounding] { WriteParam(sounding, 0.0f); });
    mHeldKeys.clear();
}

void SoftKeyboard::Guarded(const char* function, FunctionRef call)
{
    RunAtKeyboardBoundary("soft-keyboard", getName().toStdString(), function, call);
}

SoftKeyboard* SoftKeyboard::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    namespace Attributes = KeyboardAttributes;
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    SSettings settings;
    settings.mNbKeys = Attributes::ReadPlainInt(node, "nb-keys", kKind, name);
    Attributes::CheckKeyCount("nb-keys", settings.mNbKeys);
    const int handled = UIBuilderUtils::CheckAttributeRange<int>("nb-keys-handled", node, nullptr, settings.mNbKeys,
                                                                 shared.mConstants, kMaxKeys);
    settings.mFirstMidiNote = Attributes::ReadPlainInt(node, "first-midi-note", kKind, name);
    settings.mFirstActiveMidiNote =
        Attributes::ReadPlainInt(node, "first-active-midi-note", kKind, name, settings.mFirstMidiNote);
    settings.mStartNoteOffset =
        UIBuilderUtils::CheckAttributeRange<int>("start-note-offset", node, nullptr, 0, shared.mConstants, INT_MAX);
    SImages images;
    images.mWhitePressed = ImagePath(node, "white-pressed", name, shared);
    images.mWhiteReleased = ImagePath(node, "white-released", name, shared);
    images.mBlackPressed = ImagePath(node, "black-pressed", name, shared);
    images.mBlackReleased = ImagePath(node, "black-released", name, shared);
    settings.mWhiteMargin = Attributes::ReadPlainInt(node, "white-margin", kKind, name);
    // Before any parameter is bound: a range of 0 keys binds none.
    if (WhiteKeysIn(settings.mFirstMidiNote, settings.mNbKeys) == 0)
        throw CException("soft-keyboard " + name + ": no white key in the range", kPlace, __LINE__);

    // The ids follow one another from the first: with a first id of 100 and 30 handled keys, 100
    // to 129 are bound. OnParamValueChanged relies on this when it subtracts the first id to get
    // an index.
    std::vector<uint32_t> ids;
    for (int k = 0; k < handled; ++k)
        ids.push_back(params.mParamId + static_cast<uint32_t>(k));
    return std::make_unique<SoftKeyboard>(name, shared.mBuilder, ids, images, settings).release();
}

// Also takes the -1 that KeyAt gives for a miss. With an offset of 12 and 30 bound parameters, key
// 17 reaches index 29, the last one, while key 18 would need index 30 and cannot play.
bool SoftKeyboard::IsPlayable(int key) const
{
    if (key < 0 || key >= mNbKeys)
        return false;
    const long long index = ParamIndexOfKey(key);
    const long long note = NoteOfKey(key);
    // Whatever the offsets, only MIDI notes play.
    return index >= 0 && index < static_cast<int>(mControlledParams.size()) && note >= mFirstActiveMidiNote &&
           note >= 0 && note <= 127;
}

// Black keys are measured against their own height unless the flag is set: at y 40 a black key 80
// high gives the ratio 0.5, a white one 160 high 0.25.
int SoftKeyboard::GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length)
{
    const int along = isBlackKey && !flag ? mBlackKeyHeight : length;
    return VelocityOfRatio(static_cast<float>(position) / static_cast<float>(along));
}

// Black keys lie over the white ones, so they are tried first, down to their lower edge. Both ends
// of a span count as hit: for white spans 0 to 20 and 20 to 40, x 20 belongs to the left key. With
// a margin, the gap between two white keys gives -1.
int SoftKeyboard::KeyAt(juce::Point<int> point) const
{
    if (point.x < 0 || point.y < 0 || point.x > getWidth() || point.y > getHeight())
        return -1;
    auto inside = [&](int key) {
        const SSpan& span = mSpans[static_cast<size_t>(key)];
        // A black key without a place (at the right end) has no span to hit.
        return span.mX2 > span.mX1 && span.mX1 <= point.x && point.x <= span.mX2;
    };
    if (point.y <= mBlackKeyHeight)
        for (int key = 0; key < mNbKeys; ++key)
            if (IsBlackKey(key) && inside(key))
                return key;
    for (int key = 0; key < mNbKeys; ++key)
        if (!IsBlackKey(key) && inside(key))
            return key;
    return -1;
}

void SoftKeyboard::WriteParam(int paramIndex, float value)
{
    if (paramIndex < 0 || paramIndex >= static_cast<int>(mControlledParams.size()))
        return;
    if (IParameterController* controller = mControlledParams[static_cast<size_t>(paramIndex)].mController)
        controller->SetValue(value, true);
}

void SoftKeyboard::mouseDown(const juce::MouseEvent& event)
{
    Guarded("mouseDown", [&] {
        // A press that hits no playable key must leave nothing for mouseDrag and mouseUp to act
        // on.
        mPressIndex = -1;
        const juce::Point<int> at = event.mouseDownPosition.roundToInt();
        const int key = KeyAt(at);
        if (!IsPlayable(key))
            return;
        const int velocity = GetVelocity(IsBlackKey(key), false, at.y, getHeight());
        const int index = static_cast<int>(ParamIndexOfKey(key));
        // The map's key is the parameter the press began on and stays the same until release; the
        // value is the one sounding now.
        mHeldKeys[index] = index;
        mPressIndex = index;
        WriteParam(index, static_cast<float>(velocity) * (1.0f / 127.0f));
    });
}

void SoftKeyboard::ReleaseHeld(int pressIndex)
{
    const auto held = mHeldKeys.find(pressIndex);
    if (held == mHeldKeys.end() || held->second == -1)
        return;
    const int sounding = held->second;
    mHeldKeys.erase(held);
    WriteParam(sounding, 0.0f);
}

void SoftKeyboard::mouseUp(const juce::MouseEvent& /*event*/)
{
    Guarded("mouseUp", [&] {
        // The key pressed, whatever the window shows now.
        const int press = mPressIndex;
        mPressIndex = -1;
        if (press >= 0)
            ReleaseHeld(press);
    });
}

// Pressed on index 5 and dragged to 7, the entry for 5 goes from 5 to -1 and then to 7: parameter
// 5 gets 0 before 7 gets its velocity, and mouseUp, still looking under 5, silences 7. Off the
// keys the entry stays at -1, so coming back onto a playable key sounds it again.
void SoftKeyboard::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        if (mPressIndex < 0 || mHeldKeys.count(mPressIndex) == 0)
            return;
        const juce::Point<int> at = event.getPosition();
        const int key = KeyAt(at);
        const long long now = key >= 0 ? ParamIndexOfKey(key) : -1;
        int sounding = mHeldKeys[mPressIndex];
        if (now != sounding && sounding != -1)
        {
            mHeldKeys[mPressIndex] = -1;
            WriteParam(sounding, 0.0f);
            sounding = -1;
        }
        if (now >= 0 && now != sounding && IsPlayable(key))
        {
            const int velocity = VelocityOfRatio(static_cast<float>(at.y) / static_cast<float>(getHeight()));
            mHeldKeys[mPressIndex] = static_cast<int>(now);
            WriteParam(static_cast<int>(now), static_cast<float>(velocity) * (1.0f / 127.0f));
        }
    });
}

// Held notes are left alone: mHeldKeys goes by parameter, not by key, so a press made before the
// move still releases the right note.
void SoftKeyboard::SetStartNoteOffset(int offset)
{
    mStartNoteOffset = offset;
    // The keys now stand for other parameters: they show those parameters' states.
    for (int key = 0; key < mNbKeys; ++key)
    {
        const long long index = ParamIndexOfKey(key);
        IParameterController* controller =
            index >= 0 && index < static_cast<int>(mControlledParams.size())
                ? mControlledParams[static_cast<size_t>(index)].mController
                : nullptr;
        mPressed[static_cast<size_t>(key)] = controller != nullptr && std::clamp(controller->GetValue(), 0.0f, 1.0f) > 0.0f;
    }
    repaint();
}

// Undoes the mapping of keys to parameters: with a first id of 100 and an offset of 12, id 115 is
// index 15 and key 3. Parameters outside the window change nothing here; SetStartNoteOffset reads
// them when they come into it.
void SoftKeyboard::OnParamValueChanged(uint32_t paramId)
{
    if (paramId < mFirstParamId || paramId - mFirstParamId >= mControlledParams.size())
        return;
    const int index = static_cast<int>(paramId - mFirstParamId);
    const long long wideKey = static_cast<long long>(index) - mStartNoteOffset;
    if (wideKey < 0 || wideKey >= mNbKeys)
        return;
    const int key = static_cast<int>(wideKey);
    IParameterController* controller = mControlledParams[static_cast<size_t>(index)].mController;
    if (controller == nullptr)
        return;
    const bool pressed = std::clamp(controller->GetValue(), 0.0f, 1.0f) > 0.0f;
    if (pressed == mPressed[static_cast<size_t>(key)])
        return;
    mPressed[static_cast<size_t>(key)] = pressed;
    // The key is painted into its span: that, and only that, changes.
    const SSpan& span = mSpans[static_cast<size_t>(key)];
    mLastKeyRepaint = {span.mX1, 0, span.mX2 - span.mX1, getHeight()};
    repaint(mLastKeyRepaint);
}

void SoftKeyboard::UpdateAfterChildrenLoading()
{
    // A keyboard still 0 wide keeps waiting for its first width.
    if (getWidth() > 0)
        mLoadedWidth = getWidth();
    LayoutChildren();
}

void SoftKeyboard::LayoutChildren()
{
    // Guards against the base layout ending in this component being deleted, after which no member
    // may be touched.
    juce::Component::SafePointer<juce::Component> self(this);
    SmartComponent::LayoutChildren();
    if (self == nullptr)
        return;
    const int width = getWidth();
    const int height = getHeight();
    if (mLoadedWidth == 0 && width > 0)
        mLoadedWidth = width;
    int whiteW = 0;
    int whiteH = 0;
    int blackW = 0;
    int blackH = 0;
    GetImageFileSize("WhiteReleased", whiteW, whiteH);
    GetImageFileSize("BlackReleased", blackW, blackH);
    const float W = static_cast<float>(width);
    // Keeps the images' proportion: 200 high, with a black image of 100 and a white one of 160,
    // gives 200 * 100 / 160 = 125.
    mBlackKeyHeight = whiteH > 0 ? Within(static_cast<long long>(static_cast<double>(height) * blackH / whiteH), height)
                                 : 0;
    // The pitch stays a float and each edge is computed from the white key's number, so rounding
    // does not add up. At a pitch of 14.5 and no margin, the first white key spans 0 to 14 and the
    // second 14 to 29.
    const float pitch = W / static_cast<float>(mWhiteKeyCount);
    // The margin is given at the loaded width and scales with the keyboard.
    const int margin =
        mLoadedWidth > 0
            ? Within(static_cast<long long>(std::clamp(static_cast<double>(mWhiteMargin) * width / mLoadedWidth,
                                                       -static_cast<double>(width), static_cast<double>(width))),
                     width)
            : 0;
    // The black image is scaled by the same factor as the white one: 24 wide beside a white of 40,
    // at a pitch of 20, it becomes 12.
    const int blackWidth =
        whiteW > 0 ? std::clamp(static_cast<int>(std::min(static_cast<float>(blackW) * pitch / static_cast<float>(whiteW),
                                                          static_cast<float>(width))),
                                0, width)
                   : 0;

    // A black key with no white key after it gets no span below, and this leaves it empty instead
    // of holding a former place.
    std::fill(mSpans.begin(), mSpans.end(), SSpan{});
    int white = 0;
    for (int key = 0; key < mNbKeys; ++key)
    {
        if (IsBlackKey(key))
            continue;
        const int x1 = static_cast<int>(static_cast<float>(white) * pitch);
        const int x2 = Within(std::min<long long>(static_cast<long long>(static_cast<float>(white + 1) * pitch) - margin, width),
                              width);
        mSpans[static_cast<size_t>(key)] = {x1, x2};
        // The second remainder brings negative notes into 0 to 11: -1 gives 11.
        const int noteClass = static_cast<int>(((NoteOfKey(key) % 12) + 12) % 12);
        // Classes 0 and 5 have no black key on their left; the other white keys place the one
        // before them.
        if (key > 0 && noteClass != 0 && noteClass != 5)
        {
            // For class 2 at x1 20 with a black width of 12, the shift is 7.2, cut to 7, and the
            // black key spans 13 to 25.
            const int left = x1 - static_cast<int>(BlackKeyShift(noteClass) * static_cast<float>(blackWidth));
            mSpans[static_cast<size_t>(key - 1)] = {left, Within(static_cast<long long>(left) + blackWidth, width)};
        }
        ++white;
    }
}

void SoftKeyboard::PaintKeys(juce::Graphics& graphics, bool black, const juce::Image& pressed,
                             const juce::Image& released)
{
    const int height = black ? mBlackKeyHeight : getHeight();
    for (int key = 0; key < mNbKeys; ++key)
    {
        if (IsBlackKey(key) != black)
            continue;
        const SSpan& span = mSpans[static_cast<size_t>(key)];
        // Keys are stretched to their spans: the test is on the span, not the image's size.
        const juce::Rectangle<int> area(span.mX1, 0, span.mX2 - span.mX1, height);
        if (area.isEmpty() || !graphics.clipRegionIntersects(area))
            continue;
        mStretchedKeys.Draw(graphics, mPressed[static_cast<size_t>(key)] ? pressed : released, area);
    }
}

// The order matters: whites, shade, then blacks, so that the shade dims the white keys and does
// not cover the black ones.
void SoftKeyboard::PaintBackground(juce::Graphics& graphics)
{
    KDrawable::PaintBackground(graphics, false, false, juce::Colour(kUnsetColour), mBackgroundGradient);
    if (mNbKeys == 0)
        return;
    PaintKeys(graphics, false, GetImage("WhitePressed"), GetImage("WhiteReleased"));
    if (mFirstActiveMidiNote > NoteOfKey(0))
    {
        // The keys that cannot play, on the left, lie under a shade.
        int right = -1;
        // Ends with the right edge of the last white key to be shaded: for a first note of 48, a
        // first active note of 60 and a parameter for each key, that is key 11.
        for (int key = 0; key < mNbKeys; ++key)
            if (!IsBlackKey(key) &&
                (NoteOfKey(key) < mFirstActiveMidiNote || key >= static_cast<int>(mControlledParams.size())))
                right = mSpans[static_cast<size_t>(key)].mX2;
        const int left = mSpans.front().mX1;
        const juce::Rectangle<int> shade(left, 0, right - left, getHeight());
        if (right > left && graphics.clipRegionIntersects(shade))
        {
            // The shade's alpha must not become the black keys' opacity.
            const juce::Graphics::ScopedSaveState state(graphics);
            graphics.setColour(juce::Colour(kShade));
            graphics.fillRect(shade);
        }
    }
    PaintKeys(graphics, true, GetImage("BlackPressed"), GetImage("BlackReleased"));
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSoftKeyboard(const SWidgetArgs& args)
{
    return SoftKeyboard::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
