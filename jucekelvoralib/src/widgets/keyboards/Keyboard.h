#pragma once

// A piano keyboard drawn from one bitmap pair per note ("up" and "down"), the keys' places
// taken from the images' file names. Each key is bound to its own note parameter: a press
// writes velocity / 127 into it, the release writes 0, a drag moves the note from key to key,
// and a key lights up (and takes its "down" size) whenever its parameter is above 0.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"
#include "jucekelvoralib/src/widgets/keyboards/IKeyboard.h"
#include "jucekelvoralib/src/widgets/keyboards/KeyFolder.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
class IParameterControllerGenerator;
}
class KeyboardKey;

class Keyboard : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener, public IKeyboard
{
public:
    // The MIDI notes: a larger key table is refused.
    static constexpr int kMaxKeys = 128;
    // The image folder's scan stops there.
    static constexpr int kMaxFolderEntries = KeyFolder::kMaxEntries;

    struct KeyInfo
    {
        std::string mDownImage;
        int mDownX = -1;
        std::string mUpImage;
        int mUpX = -1;
        KeyboardKey* mKey = nullptr;
        int mDownStateX = 0;
        int mUpStateX = 0;
        int mDownWidth = 0;
        int mDownHeight = 0;
        int mUpWidth = 0;
        int mUpHeight = 0;
    };

    struct SSettings
    {
        uint32_t mFirstParamId = 0xFFFFFFFFu;
        int mMidiFirst = 0;
        int mNbKeys = 0;
        float mScaleKeysPosX = 1.0f;
        bool mFit = false;
        bool mTransparency = false;
        bool mAdjustSpacing = false;
        int mMinimalSpacing = 0;
    };

    Keyboard(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const SSettings& settings);
    ~Keyboard() override;

    static Keyboard* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    // Fills the key table from the image files of the folder; CException for a name that does
    // not follow key_<up|down>_<note>_bounds_<x>_<anything>, or a count other than nb-keys.
    void ReadKeyImages(const std::string& folder);

    void InitAsynchronouslyAtTheEnd() override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentButtonStateChanged(DeclarativeUI::SmartComponent* component) override;

    int GetVelocity(bool isBlackKey, bool flag, const int& position, const int& length) override;

    void NoteOnMouse(unsigned keyNum, int velocity, unsigned parentKey);
    void NoteOffMouse(unsigned parentKey);
    void UpdateKeyBounds(unsigned note, bool down);

    const std::map<int, KeyInfo>& GetKeys() const { return mKeys; }
    const std::map<int, int>& GetHeldNotes() const { return mHeldNotes; }
    const SSettings& GetSettings() const { return mSettings; }
    KeyboardKey* GetKey(int note) const;

private:
    void DeleteKeys();
    void EqualiseSpacing();
    // Mouse handlers and slots end here: nothing leaves them.
    void Guarded(const char* function, FunctionRef call);

    DeclarativeUI::IParameterControllerGenerator* mGenerator;
    std::map<int, KeyInfo> mKeys;
    std::map<int, int> mHeldNotes;
    SSettings mSettings;
    int mXOrigin = 0;
};
} // namespace JuceKelvoraLib
