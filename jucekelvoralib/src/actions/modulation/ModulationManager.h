#pragma once

// The action behind a modulation-matrix editor: one cell of parameters per (source,
// destination) pair. The selected source rebinds every destination widget to its cells, the
// selected destination rebinds every source's widgets, source buttons are coloured and flags
// signalled by whether a source modulates the shown destination, hovering shows either for a
// moment, and a right-click on a destination's select button offers to remove its sources.
// Named slots and signals can also be forwarded to and collected from groups of the widgets.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Support/FunctionRef.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ButtonControlled;
class IMenuPresenter;
class ModulationManagerDest;
class SignalDispatcher;

namespace DeclarativeUI
{
struct SShared;
}

// A smart component held weakly: a part rebuild may delete it while the manager lives on.
// Unlike a SafePointer, a look costs no type check (the records are read on every switch).
class SWeakComponent
{
public:
    SWeakComponent() = default;
    SWeakComponent(DeclarativeUI::SmartComponent* component) { *this = component; }
    SWeakComponent& operator=(DeclarativeUI::SmartComponent* component)
    {
        mAlive = component;
        mComponent = component;
        return *this;
    }
    DeclarativeUI::SmartComponent* getComponent() const { return mAlive.get() != nullptr ? mComponent : nullptr; }
    DeclarativeUI::SmartComponent* operator->() const { return getComponent(); }
    operator DeclarativeUI::SmartComponent*() const { return getComponent(); }
    bool operator==(std::nullptr_t) const { return getComponent() == nullptr; }
    bool operator!=(std::nullptr_t) const { return getComponent() != nullptr; }

private:
    juce::WeakReference<juce::Component> mAlive;
    DeclarativeUI::SmartComponent* mComponent = nullptr;
};

// A widget of a record: held weakly, since a part rebuild may delete it while the manager
// lives on. The view is the same widget's parameter-bound side.
struct SModulationWidget
{
    SWeakComponent mComponent;
    DeclarativeUI::IViewControlled* mView = nullptr;

    // Null once the widget is gone.
    DeclarativeUI::IViewControlled* View() const { return mComponent != nullptr ? mView : nullptr; }
    bool Is(const DeclarativeUI::SmartComponent* component) const
    {
        return mComponent != nullptr && mComponent.getComponent() == component;
    }
};

// A source's button, held the same way.
struct SModulationButton
{
    SWeakComponent mComponent;
    ButtonControlled* mButton = nullptr;

    ButtonControlled* Get() const { return mComponent != nullptr ? mButton : nullptr; }
    bool Is(const DeclarativeUI::SmartComponent* component) const
    {
        return mComponent != nullptr && mComponent.getComponent() == component;
    }
};

struct ModulationSourceEntry
{
    size_t mIndex = 0;
    SModulationButton mTitle;
    SModulationWidget mAmount;
    SModulationWidget mSidechain;
    SModulationWidget mScAmount;
    SModulationWidget mActivated;
    int32_t mGroup = 0;
    int32_t mScAmountParamIndex = 0;
};

struct ModulationDestEntry
{
    size_t mIndex = 0;
    SModulationWidget mComponent;
    ModulationManagerDest* mDest = nullptr;
    SWeakComponent mSelect;
    bool mOnlyOneSrc = false;
    std::array<int32_t, 3> mGroups{{0, 0, 0}};

    // Null once the widget is gone.
    ModulationManagerDest* Dest() const { return mComponent.mComponent != nullptr ? mDest : nullptr; }
    // The destination widget or the select button.
    bool Has(const DeclarativeUI::SmartComponent* component) const
    {
        return mComponent.Is(component) || (mSelect != nullptr && mSelect.getComponent() == component);
    }
};

struct ModulationMiscEntry
{
    int32_t mGroup = 0;
    SWeakComponent mComponent;
};

struct ModulationManagerAttributes
{
    static constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
    // Layout counts beyond these are refused: each record costs rebinds on every switch.
    static constexpr size_t kMaxSources = 256;
    static constexpr size_t kMaxDestinations = 1024;
    static constexpr size_t kMaxMiscs = 4096;

    bool mHoverOnSrc = false;
    bool mSignalAssignedToDst = false;
    std::vector<ModulationDestEntry> mDests;
    std::vector<ModulationSourceEntry> mSrcs;
    std::vector<ModulationMiscEntry> mMiscs;
    size_t mNbDests = 0;
    size_t mNbSrcs = 0;
    juce::Colour mSrcColorAssigned{kTransparentWhite};
    juce::Colour mSrcColorDefault{kTransparentWhite};
    bool mUseSrcColors = false;
    bool mAllowRmPopup = false;
};

class ModulationManager : public ModulationManagerAttributes,
                          public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::IViewControlledWithParamList,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public juce::MultiTimer
{
public:
    enum class SlotType
    {
        kVoid = 0,
        kInt = 1,
        kString = 2
    };
    // Positions of the expected parameter names.
    enum Role : size_t
    {
        kFirstAmount = 0,
        kCurrentModSrc,
        kCurrentModDest,
        kFirstActivated,
        kFirstDestAssigned,
        kFirstSidechain,
        kFirstSidechainAmount,
        kRoleCount
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);
    static constexpr uint32_t kNoParam = 0xFFFFFFFFu;
    static constexpr int kHoverMs = 50;
    // "transfer-to-group" and "from-group" lists longer than this are refused.
    static constexpr size_t kMaxGroupItems = 64;

    static const std::vector<std::string>& ExpectedNames();

    // Raises CException for every configuration error; the caller owns the result.
    static ModulationManager* Create(const XmlTools::Node* element, const std::string& name,
                                     DeclarativeUI::SShared& shared);
    // Reads the "src", "dest" and "misc" children into the attributes.
    static void AddAllSrcAndDst(const XmlTools::Node* element, ModulationManagerAttributes& attributes,
                                const std::string& name, DeclarativeUI::SShared& shared);

    ModulationManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                      ParamAttributesWithExpectedNames&& parameters, const ModulationManagerAttributes& attributes);
    ~ModulationManager() override;

    void AddSlotToTransfer(const std::string& title, const std::vector<int32_t>& groups, const std::string& slot,
                           SlotType type);
    void AddSignalToTransfer(const std::string& title, const std::vector<int32_t>& groups, const std::string& signal,
                             SlotType type, const std::string& combine);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback(int timerId) override;

    // The remove popup goes through it; the toolkit's asynchronous menu unless replaced.
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter);

    // The parameter id of a cell of a matrix family; kNoParam when the family is unbound or
    // the indices are outside the matrix (logged).
    uint32_t CellId(uint32_t first, size_t src, size_t dest) const;
    uint32_t AmountCell(size_t src, size_t dest) const { return CellId(mFirstAmountId, src, dest); }

    size_t GetCurrentSrc() const { return mCurrentSrc; }
    size_t GetCurrentDest() const { return mCurrentDest; }
    size_t GetHoveredSrc() const { return mHoveredSrc; }
    size_t GetHoveredDest() const { return mHoveredDest; }
    const std::vector<ModulationSourceEntry>& GetSources() const { return mSrcs; }
    const std::vector<ModulationDestEntry>& GetDestinations() const { return mDests; }
    const std::vector<ModulationMiscEntry>& GetMiscs() const { return mMiscs; }

private:
    void CheckDiscreteCount(size_t role, size_t expected, const char* what, const char* unit) const;
    void WireSources();
    void WireDestinations();
    uint32_t RoleId(size_t role) const { return mRoleIds[role]; }
    // The manager's own entry of a role; null when the role has no parameter.
    IParameterController* RoleController(size_t role);
    // The index a discrete selection parameter stands for, kNone for 0.
    size_t SelectionOf(size_t role);
    void SetSelection(size_t role, float value);
    // Reads or writes a cell through the manager's own entry of that family.
    IParameterController* CellController(size_t role, uint32_t cellId);
    float ReadCell(size_t role, uint32_t cellId);
    void WriteCell(size_t role, uint32_t cellId, float value);

    void ShowSource(size_t src);
    void ShowDestination(size_t dest);
    void EmitFocusedSrc(size_t shown);
    void EmitAssignedFlags(size_t dest, float neutral);
    bool SidechainConsidered() const { return mFirstSidechainId != kNoParam && mFirstSidechainAmountId != kNoParam; }
    float NeutralOf(size_t dest) const;
    const ModulationDestEntry* FirstDestination(size_t dest) const;
    void ColourSource(ButtonControlled* title, bool assigned);

    void OnAmountChanged(int paramId, float value);
    void OnSidechainChanged(uint32_t first, int paramId);
    void ClickedDestination(const ModulationDestEntry& record);
    void ShowRemovePopup(size_t recordIndex);
    void RemoveSource(size_t src, size_t dest, float neutral);

    // The components of the groups: source buttons, then destinations, then misc ones.
    std::vector<DeclarativeUI::SmartComponent*> ComponentsOfGroups(const std::vector<int32_t>& groups) const;

    uint32_t mFirstAmountId = kNoParam;
    uint32_t mFirstActivatedId = kNoParam;
    uint32_t mFirstSidechainId = kNoParam;
    uint32_t mFirstSidechainAmountId = kNoParam;
    // The ids the layout gave each role, kept while the read entries are rebound to cells.
    std::array<uint32_t, kRoleCount> mRoleIds{};
    std::array<size_t, kRoleCount> mRoleEntries{};
    size_t mHoveredSrc = kNone;
    size_t mHoveredDest = kNone;
    size_t mCurrentSrc = kNone;
    size_t mCurrentDest = kNone;

    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mFocusedSrc;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mHoveredDestSignal;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int> mSrcAssignedToCurrentDst;
    // The assigned flags of one emission, kept to spare an allocation per change.
    std::vector<uint8_t> mFlags;
    std::shared_ptr<IMenuPresenter> mMenuPresenter;
    // Declared before the dispatchers, which hold callables emitting them: the dispatchers go first.
    std::vector<std::pair<std::string, std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>>>>
        mTransferSignals;
    std::vector<std::unique_ptr<SignalDispatcher>> mDispatchers;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ModulationManager)
};
} // namespace JuceKelvoraLib
