#pragma once

// A playable keyboard drawn entirely from prepared images: one folder per key, one image per
// key part and "position", the position chosen by the key's own pressed state and those of its
// left neighbours, so that a pressed key also shades the key beside it. Keys play through their
// note parameters: a press writes velocity / 127 (by the height of the press), the release 0,
// and a drag moves the note from key to key. The keys lie on one layer scaled to the
// keyboard's width.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"

#include "basictools/XmlTools.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
}
class EightPositionsKeyboardKey;

class EightPositionsKeyboard : public DeclarativeUI::SmartComponent,
                               public DeclarativeUI::ISmartComponentListener,
                               public IKeyboard
{
public:
    static constexpr int kPositions = 8;
    // The MIDI notes.
    static constexpr int kMaxKeys = 128;
    // Image offsets from the file names are kept within this.
    static constexpr int kMaxOffset = 100000;
    // An image header claiming more than this per side is not believed.
    static constexpr int kMaxImageSide = 16384;

    struct Position
    {
        std::array<std::string, kPositions> lowerPaths;
        std::array<std::string, kPositions> upperPaths;
        std::array<int, kPositions> posX{};
        std::array<int, kPositions> width{};
        std::array<int, kPositions> lowerHeight{};
        std::array<int, kPositions> upperHeight{};
        EightPositionsKeyboardKey* lowerKey = nullptr;
        EightPositionsKeyboardKey* upperKey = nullptr;
    };

    struct SSettings
    {
        uint32_t mParamIdBase = 0xFFFFFFFFu;
        int mMidiFirst = 0;
        int mNbKeys = 0;
        float mScaleKeysPosX = 1.0f;
        bool mTransparency = false;
        // Present when the layout gives "black-key-height".
        bool mHasBlackKeyHeight = false;
        int mBlackKeyHeight = 0;
    };

    // Finds the image folder by its "info.txt" and scans it (FillMapKeysInfos); CException
    // when there is no marker, for a badly named image and for a table other than the layout's.
    EightPositionsKeyboard(const std::string& name, const std::string& imageFolderPath,
                           DeclarativeUI::IParameterControllerGenerator* generator, const SSettings& settings);
    ~EightPositionsKeyboard() override;

    static EightPositionsKeyboard* Create(const XmlTools::Node* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    void FillMapKeysInfos(const std::string& folder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void LayoutChildren() override;
    void UpdateSkin() override;
    void visibilityChanged() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* component) override;

    // isBlackKey without flag: the press is measured against the black key's own height.
    int GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length) override;

    void NoteOnMouse(unsigned inKeyNum, int velocity, unsigned inParentKey);
    void NoteOffMouse(unsigned inParentKey);
    void LayoutKey(unsigned note);
    void RescaleKeys();
    static void LogKeyClicked(const std::string& paramName, float value);

    const std::map<uint32_t, Position>& GetPositions() const { return mPositions; }
    const std::map<uint32_t, uint32_t>& GetHeldNotes() const { return mHeldNotes; }
    EightPositionsKeyboardKey* GetUpperKey(uint32_t note) const;
    EightPositionsKeyboardKey* GetLowerKey(uint32_t note) const;
    DeclarativeUI::SmartComponent& GetKeyLayer() { return mTransformed; }
    int GetImagesWidth() const { return mImagesWidth; }
    float GetScaleX() const { return mScaleX; }
    float GetScaleKeysPosX() const { return mScaleKeysPosX; }
    float GetBlackKeyRatio() const { return mBlackKeyRatio; }

private:
    void BuildKeys();
    void DeleteKeys();
    void ReleaseHeldNotes(const char* function);
    void StackKeys();
    void LearnBlackKeyRatio(const EightPositionsKeyboardKey& key);
    // The key's (and its lower part's) images after a change of the neighbour flag.
    void SetNeighbourFlag(uint32_t target, bool black, bool down);
    // Mouse handlers and listener calls end here: nothing leaves them.
    void Guarded(const char* function, FunctionRef call);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<uint32_t, Position> mPositions;
    std::map<uint32_t, uint32_t> mHeldNotes;
    uint32_t mParamIdBase;
    int mMidiFirst;
    int mNbKeys;
    bool mTransparency;
    float mScaleX = 1.0f;
    float mScaleKeysPosX;
    int mImagesWidth = -1;
    DeclarativeUI::SmartComponent mTransformed;
    int mLastDragX = 0;
    int mLastDragY = 0;
    float mBlackKeyRatio = 1.0f;
    bool mBlackKeyRatioKnown;
    int mBlackKeyHeight;
};
} // namespace JuceKelvoraLib
