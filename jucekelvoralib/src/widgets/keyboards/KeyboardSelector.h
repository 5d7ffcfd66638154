#pragma once

// A keyboard of up to 128 keys that shows and edits a key zone (first and last note, optional
// fades and root marker) bound to parameters, and optionally plays: each key then has a
// parameter of its own, 1 while it is held with the mouse, drawn pressed while above 0.
//
// Parameters are bound by role ("FirstNote", "LastNote", "RootNote", "LowFading",
// "HighFading", "NotePressed"); notes and fade key counts are normalised as note / 127 and
// read back as trunc(v x 128). "NotePressed" is the first key's parameter and must be the
// last one listed; the following keys use the following ids.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What the layout configures.
struct KeyboardSelectorAttributes
{
    uint8_t mNbKeys = 0;
    uint8_t mFirstKey = 0;
    // Fraction of the keys area's height, and of a white key's width.
    float mBlackHeight = 0.5f;
    float mBlackWidth = 0.7f;
    // Vertical inset of the inner fill of unfilled black keys, pixels.
    int32_t mBlackHReduc = 1;
    bool mFillBlackNotes = true;
    bool mBlackActiveContour = true;
    juce::Colour mWhiteInactive;
    juce::Colour mWhiteActive;
    juce::Colour mBlackInactive;
    juce::Colour mBlackActive;
    juce::Colour mWhitePressedActive;
    juce::Colour mWhitePressedInactive;
    juce::Colour mBlackPressedActive;
    juce::Colour mBlackPressedInactive;
    juce::Colour mRootInactive;
    juce::Colour mRootActive;
    juce::Colour mCBorderColour;
    juce::Colour mFadingColour;
    juce::Colour mFadingBarColour;
    bool mIsRealKbd = false;
    bool mDontDisplayIfAllRangeAvailable = false;
    bool mSelectorMouseInteraction = true;
    bool mConstantSpacedNotes = false;
};

class KeyboardSelector : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::IViewControlledWithParamList,
                         public KeyboardSelectorAttributes
{
public:
    enum ERole : size_t
    {
        kFirstNoteRole,
        kLastNoteRole,
        kRootNoteRole,
        kLowFadingRole,
        kHighFadingRole,
        kNotePressedRole,
        kRoleCount
    };

    // What the pointer edits, chosen on hover and kept during a drag.
    enum EMouseState : int32_t
    {
        kEditFirst = 0,
        kEditLast = 1,
        kEditRoot = 2,
        kEditLowFade = 3,
        kEditHighFade = 4,
        kMoveZone = 7
    };

    static constexpr uint8_t kNoNote = 255;

    static const std::vector<std::string>& RoleNames();

    // Throws CException with the layout's text for a configuration it cannot show.
    static KeyboardSelector* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    KeyboardSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames,
                     KeyboardSelectorAttributes attributes);
    ~KeyboardSelector() override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void visibilityChanged() override;

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void LayoutChildren() override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

    void OnParamValueChanged(uint32_t paramId) override;

    virtual void ComputeKeyBounds();
    virtual void ComputeRootMarkerBounds();
    virtual void PaintWhiteKeys(juce::Graphics& graphics);
    virtual void PaintBlackKeys(juce::Graphics& graphics);
    virtual void PaintRootMarker(juce::Graphics& graphics);
    virtual void PaintFading(juce::Graphics& graphics);

    // The slots' effects.
    void SetActiveZone(int first, int last);
    void SetActiveNote(int note) { SetActiveZone(note, note); }

    // The note of a normalised value, and the value of a note.
    static uint8_t NoteOfValue(float value);
    static float ValueOfNote(int note) { return static_cast<float>(note) / 127.0f; }

    uint8_t GetZoneFirstNote() const { return mZoneFirst; }
    uint8_t GetZoneLastNote() const { return mZoneLast; }
    uint8_t GetLowFadeNote() const { return mLowFadeNote; }
    uint8_t GetHighFadeNote() const { return mHighFadeNote; }
    uint8_t GetRootNote() const { return mRootNote; }
    uint8_t GetWhiteKeyCount() const { return mWhiteKeyCount; }
    int32_t GetMouseState() const { return mMouseState; }
    float GetFadeBandFraction() const { return mFadeBandFraction; }
    bool IsPressed(int note) const { return note >= 0 && note < 128 && mPressed.test(static_cast<size_t>(note)); }
    // In the keys area's own coordinates; empty for a note that is not shown.
    juce::Rectangle<int> GetKeyBounds(int note) const;
    juce::Rectangle<int> GetRootMarkerBounds() const { return mRootMarker; }
    // The shown note under x.
    int KeyAt(int x) const;

private:
    bool IsBound(size_t role) const { return mRoleParamIds[role] != DeclarativeUI::kCurrentParamId; }
    int LastKey() const { return mFirstKey + mNbKeys - 1; }
    bool IsShown(int note) const { return note >= mFirstKey && note <= LastKey(); }
    bool IsInZone(int note) const { return mZoneFirst <= note && note <= mZoneLast; }
    // The controller of exactly that id, or null.
    IParameterController* ControllerOf(uint32_t paramId);
    // The role's note or key count (fallback when unbound).
    int ReadRole(size_t role, int fallback);
    // A notified write to the role when it is bound and the value differs; true when written.
    bool WriteRole(size_t role, float value);
    void WriteKey(int note, float value, bool notify);
    void ReleaseHeldKey(bool notify);

    void HandleParamChange(uint32_t paramId);
    void HandleLowFading(int first, int last, int lowFade, int highFade);
    void HandleHighFading(int first, int last, int lowFade, int highFade);
    void HandleSelectorMouse(const juce::MouseEvent& event, bool dragging);
    int ChooseMouseState(const juce::MouseEvent& event, int note) const;
    void EditAt(int note, bool dragging);
    void PressKeyAt(const juce::MouseEvent& event);
    void EmitZone(int first, int last);
    void EmitRoot(int root);

    // Painting helpers.
    void PaintBlackKey(juce::Graphics& graphics, int note, bool inside);
    void PaintZoneContour(juce::Graphics& graphics, int note, bool inside, bool openAbove);
    // An exception from a handler is logged under "gui"; nothing leaves.
    template <class Call>
    void Guarded(const char* where, Call&& call);

    int32_t mHandledId = -1;
    uint8_t mZoneFirst = 0;
    uint8_t mZoneLast = 127;
    uint8_t mLowFadeNote = 0;
    uint8_t mHighFadeNote = 127;
    uint8_t mRootNote = kNoNote;
    uint8_t mWhiteKeyCount = 0;
    int32_t mMouseState = kEditFirst;
    bool mZoneMoving = false;
    uint8_t mAnchorNote = 0;
    float mFadeBandFraction = 0.0f;
    std::bitset<128> mPressed;
    uint8_t mHeldNote = kNoNote;
    std::array<juce::Rectangle<int>, 128> mKeyBounds{};
    juce::Rectangle<int> mRootMarker;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int>> mActiveZoneDragged;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mRootNoteDragged;
};
} // namespace JuceKelvoraLib
