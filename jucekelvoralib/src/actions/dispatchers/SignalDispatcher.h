#pragma once

// A UI action without a view: it offers one kind of slot and forwards every call of it to the
// slots of an ordered list of child targets (by index, to all, with an added index, through a
// table of indices, combined as AND / OR, re-emitted, or with the arguments dropped).

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib
{
class SignalDispatcher : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    // "nb-generated-slots" beyond this is a layout error: every generated slot is a table entry.
    static constexpr int32_t kMaxGeneratedSlots = 4096;

    struct ChildTarget
    {
        // Null for a placeholder; not owned.
        DeclarativeUI::Slots* mTarget = nullptr;
        std::string mTargetName;
        DeclarativeUI::SignalSlotEntry mSlot;
        // Set when the target component was destroyed: its callable is never called again.
        bool mGone = false;
    };

    // Raises CException for every configuration error; the caller owns the result.
    static SignalDispatcher* Create(const XmlTools::Node* element, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    SignalDispatcher(const std::string& name, const std::string& slotKind, int32_t generatedSlotCount,
                     const std::vector<std::string>& arguments);

    // A null target with empty names is a placeholder: it keeps its index and does nothing.
    void AddChildTarget(DeclarativeUI::Slots* target, const std::string& targetName, const std::string& slotName);
    // Once, after the last child: checks the kind's rules, resolves the children's slots and
    // registers the kind's slots. Raises CException at the first violation.
    void CheckAndRecordSlots();
    // The string slot of every child, in order.
    void TransfertStringToChildren(const std::string& text);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<ChildTarget>& GetChildren() const { return mChildren; }

private:
    void CheckNoArguments() const;
    void CheckArguments();
    void CheckChildCount(size_t minimum, size_t maximum) const;
    void CheckGeneratedCount(bool required) const;
    void ResolveChildSlots(DeclarativeUI::FunctionType type, const char* signature);
    void WatchComponentTargets();
    void RecordKindSlots();
    void RecordIndexedSlots();
    void RecordSignalAllSlots();
    void RecordLogicSlots(const std::string& prefix, bool isAnd);
    void RecordReindexSlots();
    void RecordDropSlots();

    void UpdateAnd(uint32_t index, int32_t value);
    void UpdateOr(uint32_t index, int32_t value);
    void UpdateLogic(uint32_t index, int32_t value, bool isAnd);
    // The child at that index, or null (and the index logged) when there is none.
    ChildTarget* IndexedChild(int32_t index);
    // The mapped argument at that index; false when nothing is to be called ("_", or logged
    // as out of range).
    bool Reindex(int32_t index, int32_t& mapped);
    void Reemit();

    template <DeclarativeUI::FunctionType kType, class... Args>
    void AnyCastSlot(const ChildTarget& child, Args&&... arguments);
    template <DeclarativeUI::FunctionType kType, class... Args>
    void CallAll(Args&&... arguments);

    std::string mSlotKind;
    int32_t mGeneratedSlotCount;
    std::vector<std::string> mArguments;
    // The arguments as integers, checked when the slots are recorded; "_" is kSkipArgument.
    std::vector<int64_t> mMappedArguments;
    std::vector<ChildTarget> mChildren;
    std::vector<int32_t> mLogicInputs;
    int32_t mLastInt = 0;
    std::string mLastString;
    double mLastX = 0;
    double mLastY = 0;
    double mLastDouble = 0;
    bool mHasLastValue = false;
};
} // namespace JuceKelvoraLib
