#pragma once

// The preset manager as the undo system and the controller's preset-change recording use
// it: the edited preset and its modified flag, loading and capturing presets, the browser
// controller, and the undo-system interface it hands out.

#include "Preset/PresetData.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace JuceKelvoraLib
{
class IPresetBrowserController;
class IPresetParamWrapper;

class IPresetManager
{
public:
    // The editing history of one plug-in instance, as the manager, the editor and the
    // actions drive it. All operations run on the message thread.
    class IUndoSystem
    {
    public:
        class Listener
        {
        public:
            // The history or the current position changed.
            virtual void OnUndoSystemChanged() = 0;

        protected:
            ~Listener() = default;
        };

        // Records a change given as two functions; each answers whether it could be
        // applied now (false: call again later). Both must be set.
        virtual void AddLambdaChange(std::function<bool()> redo, std::function<bool()> undo,
                                     const std::string& description) = 0;
        virtual bool IsEnabled() const = 0;
        virtual void SetEnabled(bool enabled) = 0;
        // How many transactions are applied; 0 is the initial state.
        virtual int32_t GetCurrentTransactionNumber() const = 0;
        virtual uint64_t GetNumberOfTransactions() const = 0;
        // 0 reads "Initial State"; 1 to the number of transactions their titles.
        virtual std::string GetTransactionDescription(unsigned index) const = 0;
        virtual void Undo() = 0;
        virtual bool CanUndo() const = 0;
        virtual void Redo() = 0;
        virtual bool CanRedo() const = 0;
        // True while an undo or redo runs or waits to continue, and while Clear runs.
        virtual bool IsBusy() const = 0;
        virtual void Clear() = 0;
        virtual void GoToTransaction(unsigned transaction) = 0;
        // Groups every following change into one transaction titled name until
        // EndTransaction; reverseUndo false undoes the group in recording order.
        virtual void BeginTransaction(const std::string& name, bool reverseUndo) = 0;
        // allowMerge false: the next change opens a new transaction.
        virtual void EndTransaction(bool allowMerge) = 0;
        // Names the transaction that a change within 120 ms opens; ignored inside a
        // transaction.
        virtual void SetNextTransactionName(const std::string& name) = 0;
        // Following changes join the last transaction.
        virtual void ContinueTransaction() = 0;
        virtual void MarkChangeTime() = 0;
        virtual bool IsInTransaction() const = 0;
        virtual bool HasPendingTransactionName() const = 0;
        virtual bool WillStartNewTransaction() const = 0;
        virtual void SetReverseUndoOrder(bool reverse) = 0;

        // A listener is held once and removed by its address; not owned.
        void AddListener(Listener* listener) { mListeners.insert(listener); }
        void RemoveListener(Listener* listener) { mListeners.erase(listener); }

        std::set<Listener*> mListeners;

    protected:
        // Never deleted through the interface: the controller owns the implementation.
        ~IUndoSystem() = default;
    };

    // Receives the manager's preset events; held in the manager's listener set, not owned.
    class IListener
    {
    public:
        virtual ~IListener() = default;
    };

    // The edited preset: the preset whose values are in the parameters, and whether the
    // user changed it since it was taken.
    struct SPresetState
    {
        PresetData mPreset;
        bool mModified = false;
    };

    virtual ~IPresetManager() = default;

    // The controller's undo system, or null without a controller.
    virtual IUndoSystem* GetUndoSystem() = 0;
    // Loads the preset into the instrument (slot 0: the whole preset); may adapt the record.
    virtual bool Load(PresetData& preset, unsigned slot) = 0;
    // The edited preset with the live parameter values of the slot (0: every slot).
    virtual PresetData CapturePresetData(IPresetParamWrapper& wrapper, unsigned slot) = 0;
    // Null until the implementation installed one.
    virtual IPresetParamWrapper* GetPresetParamWrapper() = 0;
    virtual const SPresetState& GetEditedPreset() const = 0;
    virtual bool HasPresetBrowserController() const = 0;
    // Throws std::runtime_error ("The preset Browser Controller hasn't been created yet")
    // when none is installed.
    virtual IPresetBrowserController& GetPresetBrowserController() = 0;
    // Marks the edited preset modified; with listeners, announces the edited preset's
    // identity for the slot (single -1) as a kind-0 event.
    virtual void AnnounceEditedPresetForSlot(int32_t slot) = 0;
};
} // namespace JuceKelvoraLib
