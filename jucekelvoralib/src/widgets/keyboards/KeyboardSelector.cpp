/*
 * Shows a row of keys that either edits a note zone, with its root and fades, or plays notes when
 * mIsRealKbd is set. Create reads and checks the attributes, and the constructor checks which
 * roles are bound together. Mouse handlers turn a position into a note with KeyAt, then write
 * parameters through WriteRole or WriteKey. HandleParamChange takes parameter changes back into
 * the cached zone, root, fade and pressed state and repaints. LayoutChildren must have filled the
 * key bounds before KeyAt can give a useful answer. Handlers and slots run inside Guarded, which
 * logs a failure.
 */
#include "jucekelvoralib/src/widgets/keyboards/KeyboardSelector.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/Exception.h"
#include "basictools/Expression.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
const char* const kUnit = "jucekelvoralib/src/widgets/keyboards/KeyboardSelector";
constexpr int kMaxKeys = 128;

std::string Prefixed(const std::string& name, const std::string& text)
{
    return name.empty() ? text : name + ": " + text;
}

// "nb-keys" as an integer: the count is checked before anything is sized by it.
uint8_t ReadKeyCount(const XmlTools::Node* node, const XmlTools::Node* style, const std::string& name,
                     const SShared& shared)
{
    // The attribute is an expression over the shared constants, so it is evaluated as a double and
    // its written text is kept for the messages.
    const XmlTools::Attribute* attribute = Utils::FindAttribute("nb-keys", node, style);
    XmlTools::RequireAttribute(attribute, kUnit, __LINE__, "nb-keys", name);
    const double evaluated = evaluate(std::string(attribute->value(), attribute->value_size()), shared.mConstants);
    const std::string written(attribute->value(), attribute->value_size());
    // Both tests are negated so that NaN, which fails every comparison, is refused too. The limit
    // is 129 because the fraction is dropped later: 128.9 becomes 128, while 129 throws and so
    // does 0.5.
    if (!(evaluated < kMaxKeys + 1.0))
        throw CException(Prefixed(name, "attribute nb-keys too big: " + written + " (max 128)"), kUnit, __LINE__);
    if (!(evaluated >= 1.0))
        throw CException(Prefixed(name, "attribute nb-keys too small: " + written + " (min 1)"), kUnit, __LINE__);
    return static_cast<uint8_t>(evaluated);
}
} // namespace

const std::vector<std::string>& KeyboardSelector::RoleNames()
{
    static const std::vector<std::string> names = {"FirstNote",  "LastNote",   "RootNote",
                                                   "LowFading", "HighFading", "NotePressed"};
    return names;
}

uint8_t KeyboardSelector::NoteOfValue(float value)
{
    // Truncates to the step the value lies in: 0.5 gives 64. A value of 1.0 scales to 128 and is
    // held at 127, and the negated test sends NaN and negatives to 0.
    const float scaled = value * 128.0f;
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<uint8_t>(std::min(127.0f, std::trunc(scaled)));
}

KeyboardSelector* KeyboardSelector::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const auto& constants = shared.mConstants;
    KeyboardSelectorAttributes a;
    a.mNbKeys = ReadKeyCount(node, style, name, shared);
    a.mFirstKey = Utils::GetByteAttribute("first-key", node, style, 0, constants, 127);
    a.mBlackHReduc = Utils::GetByteAttribute("black-h-reduc", node, style, 1, constants, 255);
    // Both ends must be white. ComputeKeyBounds places the black keys by the class of a white
    // first key and has no case for a black one. With first-key 36 and nb-keys 61 the last key is
    // 96, and both are a C.
    if (IsBlackNote(a.mFirstKey))
        throw CException(name + ": first key must be white", kUnit, __LINE__);
    if (IsBlackNote(a.mFirstKey + a.mNbKeys - 1))
        throw CException(name + ": last key must be white", kUnit, __LINE__);
    // The sum is one past the last note, so 128 is allowed: first-key 67 with 61 keys ends at 127.
    if (a.mFirstKey + a.mNbKeys > kMaxKeys)
        throw CException(name + ": keys must be in [0,127]", kUnit, __LINE__);

    KColour& colours = *KColour::Instance();
    a.mWhiteInactive = colours.GetRequiredColourAttribute("white-inactive", node, style, shared, name);
    a.mWhiteActive = colours.GetRequiredColourAttribute("white-active", node, style, shared, name);
    a.mBlackInactive = colours.GetRequiredColourAttribute("black-inactive", node, style, shared, name);
    a.mBlackActive = colours.GetRequiredColourAttribute("black-active", node, style, shared, name);
    a.mCBorderColour = colours.GetColourAttributeOr("c-border-color", node, style, juce::Colour(0u), shared);
    const auto between = [](juce::Colour from, juce::Colour to, float amount) {
        return from.interpolatedWith(to, amount);
    };
    // The pressed colours default to a mix of the inactive and active ones, 70% of the way to
    // active inside the zone and 30% outside it. The four base colours must therefore be read
    // before these.
    a.mWhitePressedActive = colours.GetColourAttributeOr(
        "white-pressed-active", node, style, between(a.mWhiteInactive, a.mWhiteActive, 0.7f), shared);
    a.mWhitePressedInactive = colours.GetColourAttributeOr(
        "white-pressed-inactive", node, style, between(a.mWhiteInactive, a.mWhiteActive, 0.3f), shared);
    a.mBlackPressedActive = colours.GetColourAttributeOr(
        "black-pressed-active", node, style, between(a.mBlackInactive, a.mBlackActive, 0.7f), shared);
    a.mBlackPressedInactive = colours.GetColourAttributeOr(
        "black-pressed-inactive", node, style, between(a.mBlackInactive, a.mBlackActive, 0.3f), shared);
    a.mFadingColour = colours.GetColourAttributeOr("fading-color", node, style, juce::Colour(kUnsetColour), shared);
    // Falls back to the fading colour just read, so the two lines cannot be swapped.
    a.mFadingBarColour = colours.GetColourAttributeOr("fading-bar-color", node, style, a.mFadingColour, shared);
    // The root defaults are the white key colours exchanged, which keeps the marker distinct from
    // the key it sits on.
    a.mRootInactive = colours.GetColourAttributeOr("root-inactive", node, style, a.mWhiteActive, shared);
    a.mRootActive = colours.GetColourAttributeOr("root-active", node, style, a.mWhiteInactive, shared);
    a.mBlackHeight = Utils::GetFloatAttribute("black-height", node, style, 0.5f, constants, 1.0f);
    a.mBlackWidth = Utils::GetFloatAttribute("black-width", node, style, 0.7f, constants, 1.0f);
    a.mFillBlackNotes = Utils::GetBoolAttribute("fill-black-notes", node, style, true, constants);
    a.mBlackActiveContour = Utils::GetBoolAttribute("black-active-contour", node, style, true, constants);
    a.mIsRealKbd = Utils::GetBoolAttribute("is-real-kbd", node, style, false, constants);
    // Defaults to the value of is-real-kbd, which must be read first.
    a.mDontDisplayIfAllRangeAvailable =
        Utils::GetBoolAttribute("dontDisplayIfAllRangeAvailable", node, style, a.mIsRealKbd, constants);
    a.mSelectorMouseInteraction = Utils::GetBoolAttribute("selector-mouse-interaction", node, style, true, constants);
    a.mConstantSpacedNotes = Utils::GetBoolAttribute("constant-spaced-notes", node, style, false, constants);

    // A single parameter arrives in mParamId with an empty list, so it is wrapped into a list of
    // one, and its name likewise below.
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    std::vector<std::string> names = params.mParamNames;
    if (params.mParamIds.empty() && names.empty())
        names.push_back(params.mName);
    // The unique_ptr frees the selector if InitViewControlled throws. After that, release hands
    // ownership to the caller.
    auto selector = std::make_unique<KeyboardSelector>(name, shared.mBuilder, ids, names, a);
    ParametersAttributes::InitViewControlled(node, name, shared, params, *selector, false);
    return selector.release();
}

KeyboardSelector::KeyboardSelector(const std::string& name, IParameterControllerGenerator* generator,
                                   const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames,
                                   KeyboardSelectorAttributes attributes)
    : SmartComponent(name),
      IViewControlledWithParamList(generator, this, kRoleCount, RoleNames(), paramIds, paramNames),
      KeyboardSelectorAttributes(attributes)
{
    // Repeats the range check of Create because the constructor can be called directly, and the
    // note-indexed tables rely on it.
    if (mNbKeys < 1 || mNbKeys > kMaxKeys || mFirstKey + mNbKeys > kMaxKeys)
        throw CException(name + ": keys must be in [0,127]", kUnit, __LINE__);
    const bool first = IsBound(kFirstNoteRole);
    const bool last = IsBound(kLastNoteRole);
    const bool low = IsBound(kLowFadingRole);
    const bool high = IsBound(kHighFadingRole);
    if (mIsRealKbd && !IsBound(kNotePressedRole))
        throw CException(name + ": Can't be real kbd if no note linked", kUnit, __LINE__);
    if (low != high)
        throw CException(name + ": You need to provide both 2 fading parameters or none", kUnit, __LINE__);
    // The parameter of the first key comes last in the list, and the other keys' ids follow on
    // from it, as built below.
    if (IsBound(kNotePressedRole) && mRoleParamIds[kNotePressedRole] != paramIds.back())
        throw CException(name + ": NotePressed must be the last parameter.", kUnit, __LINE__);
    if (first != last)
        throw CException(name + ": KeyboardSelector require both FirstNote and LastNote parameters, or none of them.",
                         kUnit, __LINE__);
    // Fade notes are counted from the zone's notes: without them nothing could place the fades.
    if (low && !first)
        throw CException(name + ": fading parameters need FirstNote and LastNote", kUnit, __LINE__);

    // Counts the white keys that share the width in ComputeKeyBounds: 61 keys from note 36 hold 36
    // of them.
    for (int note = mFirstKey; note <= LastKey(); ++note)
        if (!IsBlackNote(note))
            ++mWhiteKeyCount;
    // With fades bound, a fifth of the height goes to the fade band and the keys are computed on
    // the remaining 80%.
    if (low && high)
        mFadeBandFraction = 0.2f;
    // Key parameters have consecutive ids, starting with the NotePressed one. The loop starts at 1
    // because that first id was already passed to the base: with id 500 and 61 keys it adds 501 to
    // 560.
    if (IsBound(kNotePressedRole))
    {
        std::vector<uint32_t> keys;
        for (uint32_t key = 1; key < mNbKeys; ++key)
            keys.push_back(mRoleParamIds[kNotePressedRole] + key);
        if (!keys.empty())
            Init(keys);
    }
}

// The release is written without notification, and Guarded matters here because an exception
// leaving a destructor ends the program.
KeyboardSelector::~KeyboardSelector()
{
    // A note held while the editor goes must not sound on.
    Guarded("destructor", [&] { ReleaseHeldKey(false); });
}

// FailureOf runs the call and returns a text if it failed. The failure is logged and the caller
// carries on, so whatever the call had changed before failing stays changed.
template <class Call>
void KeyboardSelector::Guarded(const char* where, Call&& call)
{
    // The name is built only on failure: handlers run on every mouse step.
    if (const std::optional<std::string> failure = FailureOf(call))
        CSingleton<CLog>::Instance()->Log("gui", CLog::kError, getName().toStdString() + " " + where + ": " + *failure);
}

juce::Rectangle<int> KeyboardSelector::GetKeyBounds(int note) const
{
    // A note outside 0 to 127 gives an empty rectangle, so callers may ask for a neighbour without
    // checking the range.
    return note >= 0 && note < kMaxKeys ? mKeyBounds[static_cast<size_t>(note)] : juce::Rectangle<int>();
}

IParameterController* KeyboardSelector::ControllerOf(uint32_t paramId)
{
    // Searches the controlled parameters by id. Callers must handle the nullptr returned for an
    // unknown id.
    for (const SControlledParam& entry : GetControlledParams())
        if (entry.mParamId == paramId)
            return entry.mController;
    return nullptr;
}

int KeyboardSelector::ReadRole(size_t role, int fallback)
{
    if (!IsBound(role))
        return fallback;
    IParameterController* controller = ControllerOf(mRoleParamIds[role]);
    return controller == nullptr ? fallback : NoteOfValue(controller->GetValue());
}

// Returns true only if the value differed and was written. EditAt relies on this to stay quiet
// while a drag remains on the same note.
bool KeyboardSelector::WriteRole(size_t role, float value)
{
    if (!IsBound(role))
        return false;
    IParameterController* controller = ControllerOf(mRoleParamIds[role]);
    if (controller == nullptr || controller->GetValue() == value)
        return false;
    controller->SetValue(value, true);
    return true;
}

void KeyboardSelector::WriteKey(int note, float value, bool notify)
{
    if (!IsBound(kNotePressedRole) || !IsShown(note))
        return;
    // Ids run in note order from the first shown key: with first key 36 and base id 500, note 60
    // is 524. The IsShown test comes first because a note below the first key would wrap in the
    // unsigned cast.
    const uint32_t id = mRoleParamIds[kNotePressedRole] + static_cast<uint32_t>(note - mFirstKey);
    if (IParameterController* controller = ControllerOf(id))
        controller->SetValue(value, notify);
}

void KeyboardSelector::ReleaseHeldKey(bool notify)
{
    if (mHeldNote == kNoNote)
        return;
    // The held note is cleared before the write, so a nested call or a write that throws cannot
    // release the same key twice.
    const int held = mHeldNote;
    mHeldNote = kNoNote;
    WriteKey(held, 0.0f, notify);
}

// ---- Parameter changes -------------------------------------------------------------------

void KeyboardSelector::OnParamValueChanged(uint32_t paramId)
{
    Guarded("OnParamValueChanged", [&] { HandleParamChange(paramId); });
}

void KeyboardSelector::HandleParamChange(uint32_t paramId)
{
    const auto id = static_cast<int32_t>(paramId);
    // Writing one end of the zone can notify the other end, whose handler may write back. A nested
    // change of the id being handled is dropped, which stops that loop, while a nested change of
    // another id goes through.
    if (id == mHandledId)
        return;
    const int32_t outer = mHandledId;
    mHandledId = id;
    // Puts the outer id back on every way out, exceptions included. Otherwise later changes of
    // this id would be ignored.
    struct SRestore
    {
        int32_t& mField;
        int32_t mValue;
        ~SRestore() { mField = mValue; }
    } restore{mHandledId, outer};

    IParameterController* controller = ControllerOf(paramId);
    const float v = controller != nullptr ? controller->GetValue() : 0.0f;
    const int first = ReadRole(kFirstNoteRole, mZoneFirst);
    const int last = ReadRole(kLastNoteRole, mZoneLast);
    const int lowFade = ReadRole(kLowFadingRole, 0);
    const int highFade = ReadRole(kHighFadingRole, 0);
    const bool fades = IsBound(kLowFadingRole) && IsBound(kHighFadingRole);
    const auto is = [&](size_t role) { return IsBound(role) && paramId == mRoleParamIds[role]; };

    if (is(kFirstNoteRole))
    {
        mZoneFirst = static_cast<uint8_t>(first);
        // Moving the first note past the last pushes the last along: with a zone of 40 to 60, a
        // first note of 70 makes the last 70 as well. The raw value is reused so both parameters
        // hold exactly the same number.
        if (last < first)
            WriteRole(kLastNoteRole, v);
        if (fades)
        {
            // Read again because the write above may have moved the last note, and the fades are
            // counted from the ends as they now stand.
            const int nowLast = ReadRole(kLastNoteRole, mZoneLast);
            HandleLowFading(first, nowLast, lowFade, highFade);
            HandleHighFading(first, nowLast, lowFade, highFade);
        }
    }
    else if (is(kLastNoteRole))
    {
        // Mirror of the first-note case: a last note below the first pulls the first down to it.
        mZoneLast = static_cast<uint8_t>(last);
        if (last < first)
            WriteRole(kFirstNoteRole, v);
        if (fades)
        {
            const int nowFirst = ReadRole(kFirstNoteRole, mZoneFirst);
            HandleHighFading(nowFirst, last, lowFade, highFade);
            HandleLowFading(nowFirst, last, lowFade, highFade);
        }
    }
    else if (is(kRootNoteRole))
    {
        mRootNote = NoteOfValue(v);
        ComputeRootMarkerBounds();
    }
    else if (is(kLowFadingRole))
        HandleLowFading(first, last, lowFade, highFade);
    else if (is(kHighFadingRole))
        HandleHighFading(first, last, lowFade, highFade);
    else if (IsBound(kNotePressedRole) && paramId >= mRoleParamIds[kNotePressedRole] &&
             paramId - mRoleParamIds[kNotePressedRole] < mNbKeys)
    {
        // The comparison with the base id comes before the subtraction in the condition above,
        // since unsigned ids would wrap. The pressed bits are indexed by note, not by key
        // position.
        const auto note = static_cast<size_t>(mFirstKey + (paramId - mRoleParamIds[kNotePressedRole]));
        mPressed.set(note, v > 0.0f);
    }
    repaint();
}

void KeyboardSelector::HandleLowFading(int first, int last, int lowFade, int highFade)
{
    // The low fade ends at first + lowFade, and the high fade starts at last - highFade. If they
    // cross, the two results change places so that low never exceeds high: zone 40 to 80 with
    // fades 30 and 20 gives 70 and 60, so the low note is 60 and the high one 70.
    const int low = last - highFade < first + lowFade ? last - highFade : first + lowFade;
    mLowFadeNote = static_cast<uint8_t>(std::clamp(low, 0, 127));
}

void KeyboardSelector::HandleHighFading(int first, int last, int lowFade, int highFade)
{
    // Takes the larger of the same two notes, so both handlers must be given the same four numbers
    // to stay consistent.
    const int high = last - highFade < first + lowFade ? first + lowFade : last - highFade;
    mHighFadeNote = static_cast<uint8_t>(std::clamp(high, 0, 127));
}

// ---- Slots and signals -------------------------------------------------------------------

void KeyboardSelector::SetActiveZone(int first, int last)
{
    // Only the low byte counts, and the ends treat a byte above 127 differently: the first becomes
    // 127, the last becomes 0. So (-1, -1) turns into 127 and 0, the same reversed pair that
    // EmitZone sends when an edit ends.
    mZoneFirst = static_cast<uint8_t>(std::min<unsigned>(static_cast<unsigned>(first) & 0xFFu, 127u));
    const unsigned lastByte = static_cast<unsigned>(last) & 0xFFu;
    mZoneLast = static_cast<uint8_t>(lastByte < 128u ? lastByte : 0u);
    // Writing the first note can push the last one and change mZoneLast through HandleParamChange,
    // so the requested last note is copied beforehand.
    const int zoneLast = mZoneLast;
    WriteRole(kFirstNoteRole, ValueOfNote(mZoneFirst));
    WriteRole(kLastNoteRole, ValueOfNote(zoneLast));
    repaint();
}

void KeyboardSelector::EmitZone(int first, int last)
{
    // The signal object exists only once RegisterSignalImpl was asked for it by name; until then
    // nothing is sent.
    if (mActiveZoneDragged != nullptr)
        (*mActiveZoneDragged)(first, last);
}

void KeyboardSelector::EmitRoot(int root)
{
    if (mRootNoteDragged != nullptr)
        (*mRootNoteDragged)(root);
}

bool KeyboardSelector::RegisterSignalImpl(const std::string& name)
{
    if (name == "ActiveZoneDragged")
    {
        // Created on first request and reused afterwards, so a second registration does not
        // replace the signal already handed out. The selector keeps ownership and passes a raw
        // pointer.
        if (mActiveZoneDragged == nullptr)
            mActiveZoneDragged = std::make_unique<SignalOf<e_void_int_int>>();
        RegisterSignal(name, e_void_int_int, mActiveZoneDragged.get());
        return true;
    }
    if (name == "RootNoteDragged")
    {
        if (mRootNoteDragged == nullptr)
            mRootNoteDragged = std::make_unique<SignalOf<e_void_int>>();
        RegisterSignal(name, e_void_int, mRootNoteDragged.get());
        return true;
    }
    return SmartComponent::RegisterSignalImpl(name);
}

bool KeyboardSelector::RegisterSlotImpl(const std::string& name)
{
    // Shared body of the colour slots. The text is parsed before anything is assigned, so a parse
    // that throws is logged and leaves the old colour.
    const auto colourSlot = [&](auto assign) {
        RegisterSlot(name, e_void_string, SlotOf<e_void_string>([this, assign](const std::string& text) {
                         Guarded("colour slot", [&] {
                             assign(ParseSlotColour(text));
                             repaint();
                         });
                     }));
        return true;
    };
    if (name == "SetActiveZone")
    {
        RegisterSlot(name, e_void_int_int, SlotOf<e_void_int_int>([this](int first, int last) {
                         Guarded("SetActiveZone", [&] { SetActiveZone(first, last); });
                     }));
        return true;
    }
    if (name == "SetActiveNote")
    {
        RegisterSlot(name, e_void_int, SlotOf<e_void_int>([this](int note) {
                         Guarded("SetActiveNote", [&] { SetActiveNote(note); });
                     }));
        return true;
    }
    if (name == "SetBlackActiveColor")
        return colourSlot([this](juce::Colour colour) { mBlackActive = colour; });
    if (name == "SetWhiteActiveColor")
        return colourSlot([this](juce::Colour colour) { mWhiteActive = colour; });
    // Sets all four pressed colours at once, so pressed keys no longer differ by zone or by key
    // colour.
    if (name == "SetAllPressedColor")
        return colourSlot([this](juce::Colour colour) {
            mWhitePressedActive = mWhitePressedInactive = mBlackPressedActive = mBlackPressedInactive = colour;
        });
    return SmartComponent::RegisterSlotImpl(name);
}

void KeyboardSelector::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    // A first note above the last describes a zone without notes. Listeners start from the same
    // pair they receive when a zone edit ends.
    Guarded("InitAfterAllGUILoaded", [&] { EmitZone(127, 0); });
}

// ---- Geometry ----------------------------------------------------------------------------

void KeyboardSelector::LayoutChildren()
{
    // The root marker is placed from the key rectangles, so these come first.
    ComputeKeyBounds();
    ComputeRootMarkerBounds();
    repaint();
}

void KeyboardSelector::ComputeKeyBounds()
{
    // Notes that are not shown keep an empty rectangle.
    mKeyBounds.fill({});
    const auto W = static_cast<float>(getWidth());
    const float H = (1.0f - mFadeBandFraction) * static_cast<float>(getHeight());
    const int height = static_cast<int>(std::ceil(H));
    if (mConstantSpacedNotes)
    {
        const float u = W / static_cast<float>(mNbKeys);
        float p = 0.0f;
        for (int note = mFirstKey; note <= LastKey(); ++note)
        {
            // Left edges round down and right edges round up, so neighbours may share a pixel but
            // leave no gap: 8 keys in 100 pixels are 12.5 wide, giving 0 to 13, then 12 to 25.
            const int x = static_cast<int>(std::floor(p));
            p += u;
            mKeyBounds[static_cast<size_t>(note)] = {x, 0, static_cast<int>(std::ceil(p)) - x, height};
        }
        return;
    }
    if (mWhiteKeyCount == 0)
        return;
    const float u = W / static_cast<float>(mWhiteKeyCount);
    float p = 0.0f;
    juce::Rectangle<int> previous;
    bool firstWhite = true;
    for (int note = mFirstKey; note <= LastKey(); ++note)
    {
        if (IsBlackNote(note))
            continue;
        int x = static_cast<int>(std::floor(p));
        // A white key stops about a pixel before the next one starts, and rounding can open a gap,
        // which the block below closes. With a step of 12.5, the second key ends at 24 and the
        // third would start at 25, so it is widened to run from 24 to 37.
        const int right = static_cast<int>(std::ceil(p + u - 1.0f));
        int w = right - x;
        p += u;
        if (!firstWhite && x > previous.getRight() && previous.getWidth() != 0)
        {
            w += x - previous.getRight();
            x = previous.getRight();
        }
        firstWhite = false;
        previous = {x, 0, w, height};
        mKeyBounds[static_cast<size_t>(note)] = previous;
    }

    // Black keys get a whole number of pixels in width: 0.7 of a 12.5 step is 8.75 and becomes 8.
    const auto bw = static_cast<float>(static_cast<int>(mBlackWidth * u));
    const int bh = static_cast<int>(std::ceil(H * mBlackHeight));
    // The first black key's note and centre by the first key's class, then the step from each
    // black key to the next by its class.
    int note = 0;
    float centre = 0.0f;
    // Centres are in white key widths, slightly off the line between two white keys. For a first
    // key of class 0 and a step of 20, the first black key is centred at 19; with a width of 14 it
    // covers 12 to 26. Given a white first key, the default case is class 11.
    switch (mFirstKey % 12)
    {
        case 0: note = mFirstKey + 1; centre = 0.95f * u; break;
        case 2: note = mFirstKey + 1; centre = 1.05f * u; break;
        case 4: note = mFirstKey + 2; centre = 1.9f * u; break;
        case 5: note = mFirstKey + 1; centre = 0.9f * u; break;
        case 7: note = mFirstKey + 1; centre = 1.0f * u; break;
        case 9: note = mFirstKey + 1; centre = 1.1f * u; break;
        default: note = mFirstKey + 2; centre = 1.95f * u; break;
    }
    while (note <= LastKey())
    {
        const float left = centre - bw / 2.0f;
        const int x = static_cast<int>(std::floor(left));
        mKeyBounds[static_cast<size_t>(note)] = {x, 0, static_cast<int>(std::ceil(left + bw)) - x, bh};
        // Steps of two notes advance 1.1 widths and steps of three advance 1.85. Over an octave
        // they add up to 7.0, the width of its seven white keys, so the black keys do not drift
        // along the keyboard.
        switch (note % 12)
        {
            case 1: note += 2; centre += 1.1f * u; break;
            case 3: note += 3; centre += 1.85f * u; break;
            case 6: note += 2; centre += 1.1f * u; break;
            case 8: note += 2; centre += 1.1f * u; break;
            default: note += 3; centre += 1.85f * u; break;
        }
    }
}

void KeyboardSelector::ComputeRootMarkerBounds()
{
    // Cleared first, so an unbound or hidden root leaves no old marker behind.
    mRootMarker = {};
    if (!IsBound(kRootNoteRole) || !IsShown(mRootNote) || mWhiteKeyCount == 0)
        return;
    const float W = static_cast<float>(getWidth());
    const float u = W / static_cast<float>(mWhiteKeyCount);
    const float H = (1.0f - mFadeBandFraction) * static_cast<float>(getHeight());
    const juce::Rectangle<int> key = GetKeyBounds(mRootNote);
    int cx = key.getX() + key.getWidth() / 2;
    float top = 0.0f;
    // With short black keys the marker is centred in the free area beneath them: at 0.5 it starts
    // at 0.675 of H, and being 0.15 high its middle lies at 0.75.
    if (mBlackHeight <= 0.5f)
        top = H * ((0.85f - mBlackHeight) * 0.5f + mBlackHeight);
    else
    {
        // With longer black keys the marker moves up beside them; without fades, its middle is at
        // half their height.
        top = H * 0.5f * (mFadeBandFraction - 0.15f + mBlackHeight);
        if (!IsBlackNote(mRootNote))
        {
            // At that height a white key is partly covered, so the marker is centred between its
            // neighbours' edges. The outermost keys use the widget's own edges.
            const int left = mRootNote == mFirstKey ? 0 : GetKeyBounds(mRootNote - 1).getRight();
            const int right = mRootNote == LastKey() ? getWidth() : GetKeyBounds(mRootNote + 1).getX();
            cx = (left + right) / 2;
        }
    }
    // The marker is 0.7 of a white key wide and 0.15 of H high, rounded outwards to whole pixels.
    const float start = static_cast<float>(cx) - 0.35f * u;
    const int left = static_cast<int>(std::floor(start));
    const int topRow = static_cast<int>(std::floor(top));
    const int right = static_cast<int>(std::ceil(start + 0.7f * u));
    const int bottom = static_cast<int>(std::ceil(0.15f * H + top));
    mRootMarker = {left, topRow, right - left, bottom - topRow};
}

int KeyboardSelector::KeyAt(int x) const
{
    // Right ends grow with the note: the first key that does not end left of x.
    int low = mFirstKey;
    int high = LastKey() + 1;
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (GetKeyBounds(middle).getRight() < x)
            low = middle + 1;
        else
            high = middle;
    }
    // A position past the last key counts as the last key, so the result is always a shown note.
    if (low > LastKey())
        return LastKey();
    // The search may stop at a white key whose right part is covered by the next black one. With C
    // ending at 19 and C sharp starting at 12, x = 15 finds C and then returns C sharp.
    if (!IsBlackNote(low) && low < LastKey() && GetKeyBounds(low + 1).getX() < x)
        return low + 1;
    return low;
}

// ---- Mouse -------------------------------------------------------------------------------

int KeyboardSelector::ChooseMouseState(const juce::MouseEvent& event, int note) const
{
    // The order of the tests is the priority: the root marker with a margin of 5 pixels, then the
    // fade band, then the zone.
    const juce::Point<int> at = event.getPosition();
    if (IsBound(kRootNoteRole) && mRootMarker.expanded(5).contains(at))
        return kEditRoot;
    if (IsBound(kLowFadingRole) && IsBound(kHighFadingRole) &&
        static_cast<float>(at.y) < mFadeBandFraction * static_cast<float>(getHeight()))
    {
        // The nearer fade edge wins, and a tie goes to the high fade.
        const int toLow = std::abs(GetKeyBounds(mLowFadeNote).getX() - at.x);
        const int toHigh = std::abs(GetKeyBounds(mHighFadeNote).getRight() - at.x);
        return toLow < toHigh ? kEditLowFade : kEditHighFade;
    }
    const int first = mZoneFirst;
    const int last = mZoneLast;
    if (note < first)
        return kEditFirst;
    if (note > last)
        return kEditLast;
    // The outer notes of the zone, up to six from an end, resize it, and the middle moves it: in a
    // zone of 40 to 80, note 44 edits the first note, 60 moves the zone and 76 edits the last.
    const int d1 = note - first;
    const int d2 = last - note;
    if (d1 <= 6 && d2 >= 7)
        return kEditFirst;
    if (d1 >= 7 && d2 >= 7)
        return kMoveZone;
    if (d1 >= 7 && d2 <= 6)
        return kEditLast;
    // Reached when the note is within six of both ends, where fixed margins would leave no middle.
    // Thirds are used instead: in a zone of 60 to 69, note 62 edits the first note, 64 moves the
    // zone and 66 edits the last.
    const int third = (last - first) / 3;
    if (d1 <= third)
        return kEditFirst;
    return d2 > third ? kMoveZone : kEditLast;
}

void KeyboardSelector::HandleSelectorMouse(const juce::MouseEvent& event, bool dragging)
{
    if (!mSelectorMouseInteraction)
        return;
    const int note = KeyAt(event.x);
    const int previous = mMouseState;
    // The state is chosen on a move or press and kept for the whole drag, so dragging across
    // another area does not switch the edit.
    if (!dragging)
        mMouseState = ChooseMouseState(event, note);
    switch (mMouseState)
    {
        case kEditFirst:
        case kEditLowFade: setMouseCursor(juce::MouseCursor::RightEdgeResizeCursor); break;
        case kEditLast:
        case kEditHighFade: setMouseCursor(juce::MouseCursor::LeftEdgeResizeCursor); break;
        case kEditRoot: setMouseCursor(juce::MouseCursor::DraggingHandCursor); break;
        default: setMouseCursor(juce::MouseCursor::UpDownLeftRightResizeCursor); break;
    }
    // A plain move only updates the state and the cursor; nothing is written until a button is
    // down.
    if (event.mods.isAnyMouseButtonDown())
        EditAt(note, dragging);
    const auto isFade = [](int state) { return state == kEditLowFade || state == kEditHighFade; };
    if (previous != mMouseState && (isFade(previous) || isFade(mMouseState)))
        repaint();
}

void KeyboardSelector::EditAt(int note, bool dragging)
{
    // Taken before any write, because writes can change the cached zone through HandleParamChange.
    const int first = mZoneFirst;
    const int last = mZoneLast;
    switch (mMouseState)
    {
        case kMoveZone:
        {
            if (mZoneMoving)
            {
                // The shift is limited so that the zone keeps its length at the borders: with a
                // zone of 40 to 80, an anchor of 60 and the mouse at note 115, 55 is cut to 47 and
                // the zone becomes 87 to 127.
                const int delta = std::clamp(note - mAnchorNote, -first, 127 - last);
                if (note == mAnchorNote)
                    return;
                for (const auto& [role, target] : {std::pair{kFirstNoteRole, first + delta},
                                                   std::pair{kLastNoteRole, last + delta}})
                    if (IsBound(role) && (WriteRole(role, ValueOfNote(target)) || !dragging))
                        EmitZone(mZoneFirst, mZoneLast);
            }
            // On the press mZoneMoving is still false, so this call only sets the anchor. Each
            // drag step then measures from the previous note.
            mAnchorNote = static_cast<uint8_t>(note);
            break;
        }
        case kEditFirst:
        case kEditLast:
        case kEditRoot:
        {
            const size_t role = mMouseState == kEditFirst  ? kFirstNoteRole
                                : mMouseState == kEditLast ? kLastNoteRole
                                                           : kRootNoteRole;
            if (!IsBound(role))
                break;
            // A press reports the zone or root even if the value stays the same, whereas a drag
            // reports only real changes.
            if (!WriteRole(role, ValueOfNote(note)) && dragging)
                break;
            if (mMouseState == kEditRoot)
                EmitRoot(mRootNote);
            else
                EmitZone(mZoneFirst, mZoneLast);
            break;
        }
        // Fades are stored as distances from their end of the zone: note 45 with a first note of
        // 40 writes 5. A note beyond the end gives 0.
        case kEditLowFade: WriteRole(kLowFadingRole, ValueOfNote(std::max(0, note - first))); break;
        case kEditHighFade: WriteRole(kHighFadingRole, ValueOfNote(std::max(0, last - note))); break;
        default: break;
    }
}

void KeyboardSelector::PressKeyAt(const juce::MouseEvent& event)
{
    const int note = KeyAt(event.x);
    // Dragging within one key does not strike it again. On a change the old key is released before
    // the new one sounds, and the new note is recorded before its write so that it can still be
    // released if the write fails.
    if (note == mHeldNote)
        return;
    ReleaseHeldKey(true);
    mHeldNote = static_cast<uint8_t>(note);
    WriteKey(note, 1.0f, true);
}

void KeyboardSelector::mouseMove(const juce::MouseEvent& event)
{
    Guarded("mouseMove", [&] {
        if (!mIsRealKbd)
            HandleSelectorMouse(event, false);
        SmartComponent::mouseMove(event);
    });
}

void KeyboardSelector::mouseDown(const juce::MouseEvent& event)
{
    Guarded("mouseDown", [&] {
        if (mIsRealKbd)
            PressKeyAt(event);
        else
        {
            HandleSelectorMouse(event, false);
            // Set after HandleSelectorMouse, whose call to EditAt must first record the anchor
            // without moving the zone.
            if (mSelectorMouseInteraction && mMouseState == kMoveZone)
                mZoneMoving = true;
        }
        SmartComponent::mouseDown(event);
    });
}

void KeyboardSelector::mouseDrag(const juce::MouseEvent& event)
{
    Guarded("mouseDrag", [&] {
        if (mIsRealKbd)
            PressKeyAt(event);
        else
            HandleSelectorMouse(event, true);
        SmartComponent::mouseDrag(event);
    });
}

void KeyboardSelector::mouseUp(const juce::MouseEvent& /*event*/)
{
    Guarded("mouseUp", [&] {
        if (mIsRealKbd)
        {
            ReleaseHeldKey(true);
            return;
        }
        // Tells listeners that the drag is over: the reversed pair 127, 0 for the zone, kNoNote
        // for the root. Fade edits have no signal to end.
        switch (mMouseState)
        {
            case kEditFirst:
            case kEditLast: EmitZone(127, 0); break;
            case kMoveZone:
                mZoneMoving = false;
                EmitZone(127, 0);
                break;
            case kEditRoot: EmitRoot(kNoNote); break;
            default: break;
        }
    });
}

void KeyboardSelector::mouseExit(const juce::MouseEvent& event)
{
    Guarded("mouseExit", [&] {
        // The state changes here without HandleSelectorMouse and its repaint test, so the repaint
        // is asked for directly.
        mMouseState = kMoveZone;
        repaint();
        SmartComponent::mouseExit(event);
    });
}

void KeyboardSelector::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // A hidden keyboard may not get the mouse release, so a held key is let go here, with
    // notification.
    if (!isVisible())
        Guarded("visibilityChanged", [&] { ReleaseHeldKey(true); });
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateKeyboardSelector(const SWidgetArgs& args)
{
    // args.mShared is dereferenced and must not be null. The caller takes over the returned
    // selector.
    return KeyboardSelector::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
