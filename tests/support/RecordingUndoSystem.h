#pragma once

// An undo system that keeps no history and records the grouping calls made on it.

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <functional>
#include <string>
#include <vector>

namespace UndoTest
{
// Records the transactions opened and closed on it, one line per call: "begin <name>[ reverse]",
// "end merge" or "end no merge".
class RecordingUndoSystem : public JuceKelvoraLib::IPresetManager::IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    int32_t GetCurrentTransactionNumber() const override { return 0; }
    uint64_t GetNumberOfTransactions() const override { return 0; }
    std::string GetTransactionDescription(unsigned) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsBusy() const override { return false; }
    void Clear() override {}
    void GoToTransaction(unsigned) override {}
    void BeginTransaction(const std::string& name, bool reverseUndo) override
    {
        mInTransaction = true;
        mCalls.push_back("begin " + name + (reverseUndo ? " reverse" : ""));
    }
    void EndTransaction(bool allowMerge) override
    {
        mInTransaction = false;
        mCalls.push_back(std::string("end ") + (allowMerge ? "merge" : "no merge"));
    }
    void SetNextTransactionName(const std::string&) override {}
    void ContinueTransaction() override {}
    void MarkChangeTime() override {}
    bool IsInTransaction() const override { return mInTransaction; }
    bool HasPendingTransactionName() const override { return false; }
    bool WillStartNewTransaction() const override { return false; }
    void SetReverseUndoOrder(bool) override {}

    bool mInTransaction = false;
    std::vector<std::string> mCalls;
};
} // namespace UndoTest
