#pragma once

// A clipboard for a row of equally built parameter blocks, each with a selector parameter
// that marks it: the selected blocks are copied, then pasted from a destination block on, or
// into every selected block. Driven through slots, it reports through signals; the first and
// last pastes of a combined paste make one undo step, also when they are different copiers of
// the same undo system.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    // The largest data value a block entry may hold.
    static constexpr uint64_t kMaxDataSize = 1280;

    struct SOptions
    {
        bool mDataMode = false;
        bool mCopyDefaults = false;
        bool mPasteInSelected = false;
        bool mNotEmpty = false;
        std::string mTransactionName;
    };

    // Throws CException for every configuration error.
    static ParamCopier* Create(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared);

    ParamCopier(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                const std::vector<uint32_t>& ids, int32_t selectorCount, int32_t blockSize, SOptions options);
    // Closes a paste step it began that is still open.
    ~ParamCopier() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t) override {}

    void Copy(bool defaults);
    void CopyAtIndex(int32_t index, bool defaults, bool emitVoid);
    void Paste();
    void PasteAtIndex(int32_t index, bool emitVoid);
    // Opens the named undo step of a combined paste; a combined paste's step still open in
    // the same undo system is closed first.
    void BeginPasteTransaction();
    // Closes the combined paste's step that any copier of the same undo system opened, and
    // no other step.
    void EndPasteTransaction();
    bool HasOpenPasteTransaction() const { return mOpenIn != nullptr; }

    int32_t GetCount() const { return mCount; }
    int32_t GetBlockSize() const { return mBlockSize; }
    // The destination block the destination parameter names.
    int32_t GetDestination();

private:
    IParameterController* ControllerAt(int64_t listIndex);
    // The copier whose combined paste's step is open, per undo system.
    static std::map<IPresetManager::IUndoSystem*, ParamCopier*>& OpenPasteGroups();
    static void ClosePasteGroup(IPresetManager::IUndoSystem* undo);

    SOptions mOptions;
    int32_t mSelectorCount;
    int32_t mBlockSize;
    std::vector<uint32_t> mIds;
    std::vector<float> mValueClipboard;
    // Each entry holds its value's own bytes.
    std::vector<std::vector<uint8_t>> mDataClipboard;
    int32_t mCount = 0;
    // The undo system in which this copier's paste step is open, or null.
    IPresetManager::IUndoSystem* mOpenIn = nullptr;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mCopySignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mPasteSignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mCopySignalVoid;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mPasteSignalVoid;
};
} // namespace JuceKelvoraLib
