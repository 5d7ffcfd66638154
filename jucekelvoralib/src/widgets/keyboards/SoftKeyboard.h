#pragma once

// A piano keyboard laid out by computation and painted with four stretched images (white or
// black, pressed or released), bound to a run of note parameters. A window of that run is
// shown: the start-note offset says which parameter the leftmost key stands for, and the slot
// "SetStartNoteOffset" moves it. A press writes velocity / 127 (no edit gesture), the release
// 0, a drag moves the note; a key shows pressed while its parameter is above 0.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"
#include "jucekelvoralib/src/LookAndFeel/StretchedImages.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
class SoftKeyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public IKeyboard
{
public:
    // The MIDI notes: larger key and parameter counts are refused.
    static constexpr int kMaxKeys = 128;

    struct SImages
    {
        std::string mWhitePressed;
        std::string mWhiteReleased;
        std::string mBlackPressed;
        std::string mBlackReleased;
    };
    struct SSettings
    {
        int mFirstMidiNote = 0;
        int mFirstActiveMidiNote = 0;
        int mStartNoteOffset = 0;
        int mWhiteMargin = 0;
        int mNbKeys = 0;
    };
    // A key's horizontal extent, both ends included.
    struct SSpan
    {
        int mX1 = 0;
        int mX2 = 0;
        bool operator==(const SSpan& other) const { return mX1 == other.mX1 && mX2 == other.mX2; }
    };

    // CException for a range without a white key.
    SoftKeyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& paramIds, const SImages& images, const SSettings& settings);
    // A press still held writes its 0 first.
    ~SoftKeyboard() override;

    static SoftKeyboard* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;

    int GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length) override;

    void SetStartNoteOffset(int offset);

    // The key under a point, or -1.
    int KeyAt(juce::Point<int> point) const;
    // Key i shows this note and stands for this parameter index (wide: a layout's offsets may
    // be any int).
    long long NoteOfKey(int key) const { return static_cast<long long>(mFirstMidiNote) + mStartNoteOffset + key; }
    long long ParamIndexOfKey(int key) const { return static_cast<long long>(key) + mStartNoteOffset; }
    bool IsBlackKey(int key) const { return IsBlackNote(static_cast<int>(NoteOfKey(key) % 12)); }
    bool IsPlayable(int key) const;

    const std::vector<SSpan>& GetSpans() const { return mSpans; }
    const std::vector<bool>& GetPressed() const { return mPressed; }
    const std::map<int, int>& GetHeldKeys() const { return mHeldKeys; }
    int GetBlackKeyHeight() const { return mBlackKeyHeight; }
    int GetWhiteKeyCount() const { return mWhiteKeyCount; }
    int GetStartNoteOffset() const { return mStartNoteOffset; }
    // The area the last change of a key's state asked to repaint.
    juce::Rectangle<int> GetLastKeyRepaint() const { return mLastKeyRepaint; }

private:
    // Writes to the parameter of that index (notify), without a gesture.
    void WriteParam(int paramIndex, float value);
    void ReleaseHeld(int pressIndex);
    void PaintKeys(juce::Graphics& graphics, bool black, const juce::Image& pressed, const juce::Image& released);
    // Mouse handlers and slots end here: nothing leaves them.
    void Guarded(const char* function, FunctionRef call);

    // The width the children were loaded at: the white margin is given for it. 0 until the
    // keyboard has had a width.
    int mLoadedWidth = 0;
    uint32_t mFirstParamId;
    int mFirstMidiNote;
    int mFirstActiveMidiNote;
    int mStartNoteOffset;
    int mWhiteMargin;
    int mNbKeys;
    int mWhiteKeyCount = 0;
    int mBlackKeyCount = 0;
    std::vector<bool> mPressed;
    std::vector<SSpan> mSpans;
    int mBlackKeyHeight = 0;
    // Parameter index of the key a press started on -> parameter index sounding for it, -1 for none.
    std::map<int, int> mHeldKeys;
    // The parameter index of the press under way, -1 without one: the release and the drags
    // follow the press even when the window moves meanwhile.
    int mPressIndex = -1;
    juce::Rectangle<int> mLastKeyRepaint;
    // Each key image at the size its keys are drawn at (the opening, each pressed key).
    StretchedImages mStretchedKeys;
};
} // namespace JuceKelvoraLib
