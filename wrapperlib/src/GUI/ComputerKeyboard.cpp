/*
 * Turns computer key presses into notes by editing the controller's note parameters.
 * HandleKeyPress marks a key's entry as down and sends its note on. The note goes off through a
 * key-up, a focus change, an octave change, the timer while a modal component is shown, or the
 * destructor. Press and release both work out the note from the entry and the shared mOctave, so
 * held notes must be released before the octave changes.
 */
#include "wrapperlib/src/GUI/ComputerKeyboard.h"

#include "enginelib/src/Params/ParamInterface.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
namespace
{
constexpr const char* kStandaloneName = "Standalone Kelvora";
// Source 2: a programmatic change of the plug-in itself.
constexpr int32_t kSource = 2;
// About 0.787. It must stay above zero, because a value of exactly 0.0 is what
// PlayNoteViaParameter takes for a note that is off.
constexpr float kNoteOnValue = 100.0f / 127.0f;

juce::Component* CurrentModal()
{
    return juce::Component::getCurrentlyModalComponent();
}

bool TextFieldHasFocus()
{
    // The cast gives null both when nothing has the focus and when another kind of component has
    // it. A read-only field takes no typing, so the keys still play there.
    const auto* field = dynamic_cast<const juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent());
    return field != nullptr && !field->isReadOnly();
}
} // namespace

void GlobalMouseHandler::globalFocusChanged(juce::Component* focused)
{
    if (focused == nullptr || !mKeyboard->IsActive())
        return;
    // The toolkit's menu windows are its own class, named "menu".
    for (juce::Component* component = focused; component != nullptr; component = component->getParentComponent())
        if (component->isOnDesktop() && component->getName() == "menu")
        {
            mKeyboard->ReleaseAllNotes();
            return;
        }
}

// Each pair is a native key code and its note at octave 0, running from 48 to 62 without a gap.
// The host's name is compared only here.
ComputerKeyboard::ComputerKeyboard(IBaseController* controller)
    : mController(controller),
      mKeys{{{0, 48}, {13, 49}, {1, 50}, {14, 51}, {2, 52}, {3, 53}, {17, 54}, {5, 55}, {16, 56}, {4, 57}, {32, 58},
             {38, 59}, {40, 60}, {31, 61}, {37, 62}}},
      mStandalone(controller != nullptr && controller->GetHostName() == kStandaloneName)
{
    // This query takes the toolkit's key code, not the native one, which is why HandleKeyPress
    // stores both for a held key.
    mKeyState.mIsKeyDown = [](int code) { return juce::KeyPress::isKeyCurrentlyDown(code); };
    mKeyState.mModifiers = [] { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
    mKeyState.mModalShown = [] { return CurrentModal() != nullptr; };
    mKeyState.mTextFieldFocused = [] { return TextFieldHasFocus(); };
    juce::Desktop::getInstance().addFocusChangeListener(&mFocusHandler);
    // The keys play only in the stand-alone host: elsewhere the release check has nothing to
    // do until a host attaches and a key plays.
    if (mStandalone)
        startTimer(kTimerMilliseconds);
}

ComputerKeyboard::~ComputerKeyboard()
{
    // The timer and the listener go first, so neither can call into an object being destroyed. The
    // desktop holds a plain pointer to mFocusHandler, a member.
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener(&mFocusHandler);
    // An exception leaving a destructor would end the program, so it is logged instead.
    try
    {
        for (SKeyEntry& entry : mKeys)
            if (entry.mDown)
                Release(entry);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "ComputerKeyboard: ", error.what());
    }
}

// Asked afresh on each call, since a host may attach after construction. SetStandalone turns that
// route off, so a forced false stays false.
bool ComputerKeyboard::IsStandalone() const
{
    // A stand-alone host application names itself, or attaches through the bridge.
    return mStandalone || (mFollowsAttachedHost && mController != nullptr && mController->IsStandaloneHostAttached());
}

bool ComputerKeyboard::IsActive() const
{
    if (!IsStandalone())
        return false;
    const juce::ModifierKeys modifiers = mKeyState.mModifiers ? mKeyState.mModifiers() : juce::ModifierKeys();
    return !modifiers.isShiftDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown() &&
           !modifiers.isCommandDown();
}

bool ComputerKeyboard::HandleKeyPress(const JuceKelvoraLib::DeclarativeUI::SKeyPress& key)
{
    // A text field with the focus keeps its letters.
    if (!IsActive() || key.mNativeKeyCode == -1 || (mKeyState.mTextFieldFocused && mKeyState.mTextFieldFocused()))
        return false;
    // At the highest octave the key falls through to the search below, matches no entry and is
    // reported as not handled. The lowest octave works the same way.
    if (key.mNativeKeyCode == kOctaveUpKey && mOctave != kHighestOctave)
    {
        // Must come before the octave changes: a key playing 48 would otherwise send its off to
        // 60, and 48 would sound on.
        ReleaseAllNotes();
        ++mOctave;
        return true;
    }
    if (key.mNativeKeyCode == kOctaveDownKey && mOctave != kLowestOctave)
    {
        ReleaseAllNotes();
        --mOctave;
        return true;
    }
    for (SKeyEntry& entry : mKeys)
    {
        if (entry.mMacKeyCode != key.mNativeKeyCode)
            continue;
        // A repeated press of a held key sends nothing but still counts as handled.
        if (!entry.mDown)
        {
            entry.mDown = true;
            entry.mToolkitKeyCode = key.mKey.getKeyCode();
            // When the host attached after construction, the constructor has not started the
            // timer.
            if (!isTimerRunning())
                startTimer(kTimerMilliseconds);
            PlayNoteViaParameter(mController, entry.mNote + 12 * mOctave, true);
        }
        return true;
    }
    return false;
}

void ComputerKeyboard::Release(SKeyEntry& entry)
{
    entry.mDown = false;
    PlayNoteViaParameter(mController, entry.mNote + 12 * mOctave, false);
}

void ComputerKeyboard::ReleaseReleasedKeys()
{
    if (!IsActive())
        return;
    // With no key query set, every held key counts as released.
    for (SKeyEntry& entry : mKeys)
        if (entry.mDown && !(mKeyState.mIsKeyDown && mKeyState.mIsKeyDown(entry.mToolkitKeyCode)))
            Release(entry);
}

void ComputerKeyboard::ReleaseAllNotes()
{
    for (SKeyEntry& entry : mKeys)
        if (entry.mDown)
            Release(entry);
}

void ComputerKeyboard::KeyStateChanged(bool keyDown)
{
    // The call does not say which key went up, so all held ones are checked.
    if (!keyDown)
        ReleaseReleasedKeys();
}

void ComputerKeyboard::FocusLost()
{
    if (IsActive())
        ReleaseAllNotes();
}

void ComputerKeyboard::FocusOfChildChanged()
{
    if (IsActive())
        ReleaseAllNotes();
}

void ComputerKeyboard::timerCallback()
{
    try
    {
        if (mKeyState.mModalShown && mKeyState.mModalShown() && IsActive())
            ReleaseReleasedKeys();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "ComputerKeyboard: ", error.what());
    }
}

void ComputerKeyboard::PlayNoteViaParameter(IBaseController* controller, int note, bool on)
{
    if (controller == nullptr)
        return;
    ParamInterface* base = controller->GetMandatoryParam(0, 0);
    if (base == nullptr)
        return;
    // Note parameters are addressed by consecutive ids from the first one: key code 13 at octave 1
    // gives 49 + 12 = 61, so the first id plus 61. The octave limits keep this class's own notes
    // within 12 to 86.
    const uint32_t id = base->GetId() + static_cast<uint32_t>(note);
    if (!on)
    {
        // The exact comparison works because an off writes exactly 0.0. If the parameter is not
        // found or holds no float, the off is still sent.
        ParamInterface* parameter = controller->GetParamInterface(id);
        if (parameter != nullptr && parameter->GetValue().IsFloat() && parameter->GetValue().GetFloat() == 0.0f)
            return;
    }
    controller->BeginParamEdit(kSource, id);
    controller->SetParamValue(kSource, id, ParamValue(on ? kNoteOnValue : 0.0f));
    controller->EndParamEdit(kSource, id);
}
} // namespace WrapperLib
