#pragma once

// A virtual patch bay. Every cable input is bound to a discrete parameter whose item index
// names the output it is patched to; the manager hangs one simulated cable from each patched
// input to its output and keeps the cables in step with the parameters. It keeps no
// connection state of its own, so presets, automation and undo carry the patching.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/widgets/cables/CableJacks.h"
#include "jucekelvoralib/src/widgets/cables/CableRope.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
// One popup submenu of the manager: entries are input positions or output slots.
struct CableSubMenu
{
    std::string mTitle;
    std::vector<std::pair<int, bool>> mEntries;
    bool mEnabled = true;
};

// Where the animation reads the mouse: any button down and the pointer on the screen.
class ICablePointer
{
public:
    virtual ~ICablePointer() = default;
    virtual bool AnyButtonDown() const = 0;
    virtual juce::Point<float> ScreenPosition() const = 0;
    // The desktop's main mouse source.
    static ICablePointer& System();
};

class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public juce::Timer
{
public:
    static constexpr int kTickMs = 25;
    // Table sizes a layout may ask for.
    static constexpr int kMaxJacks = 256;
    // Ticks without a visible change before the animation sleeps: longer than the rest of the
    // pointer before a cable under it fades.
    static constexpr int kIdleTicks = 16;
    // Steady milliseconds.
    using Clock = std::function<int64_t()>;

    CableManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<uint32_t>& paramIds, int inputCount, int outputCount, int noneIndex,
                 const Physics& physics);
    ~CableManager() override;

    static CableManager* Create(const XmlTools::Node* node, const std::string& name, DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void OnParamValueChanged(uint32_t paramId) override;
    void timerCallback() override;
    void visibilityChanged() override;
    // Patching: a drag from a jack carries a cable to another jack; a popup click on a jack
    // opens its menu of connections; hiding a jack unplugs it.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* component, bool showing) override;

    // Shows, hides or restarts the cable of input position k from its parameter.
    void UpdateCable(size_t position);
    // Selects item `index` for the input at position k, as the normalized value
    // index / (n - 1) kept within 0..1.
    void WriteItemIndex(size_t position, int index, bool notify);

    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetPointer(ICablePointer* pointer) { mPointer = pointer; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

    // 0 idle, 1 from an unpatched input, 2 the loose end of a patched cable, 3 from an output.
    int GetDragState() const { return mDragState; }

    int GetInputCount() const { return mInputCount; }
    int GetOutputCount() const { return mOutputCount; }
    int GetNoneIndex() const { return mNoneIndex; }
    const Physics& GetPhysics() const { return mPhysics; }
    const std::vector<uint32_t>& GetCableParamIds() const { return mParamIds; }
    std::optional<uint32_t> GetPresetLoadingParamId() const { return mPresetLoadingParamId; }
    CableRope* GetCable(size_t position) const { return position < mCables.size() ? mCables[position].get() : nullptr; }
    CableRope& GetCurrentCable() { return mCurrentCable; }
    CableInput* GetInput(size_t position) const;
    CableOutput* GetOutput(size_t slot) const;
    const std::vector<CableSubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<CableSubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }

protected:
    // Starts the animation when it sleeps.
    void Wake();
    void ReadSubMenus(const XmlTools::Node* node, const XmlTools::Node* style, bool inputs);
    void BindInputs();
    void BindOutputs();
    juce::Point<int> JackCentre(const juce::Component& jack) const;
    // Advances one cable; true when its drawing or opacity changed.
    bool Advance(CableRope& cable, int64_t now);

    // The popup-menu modifiers: the right button, or the ctrl key on every platform.
    static bool IsPopupGesture(const juce::ModifierKeys& mods) { return mods.isPopupMenu() || mods.isCtrlDown(); }
    std::optional<size_t> InputPosition(const juce::Component* jack) const;
    const CableOutput* FirstOutput() const;
    std::optional<size_t> OutputSlot(const juce::Component* jack) const;
    IPresetManager::IUndoSystem* UndoSystem() const;
    // Closes the drag's undo transaction, once.
    void EndUndoTransaction();
    void HighlightJacks(bool inputs, bool outputs);
    // The stacking ends count the cables the parameters patch into them now.
    void RecountStacks();
    // False for a stacking end that has no room left; any other end takes a cable.
    static bool TakesACable(const juce::Component* end);
    // Whether a menu may plug input `position` into item `index`: a stacking output takes a
    // cable only while it has room, as for a drag.
    bool PlugFits(size_t position, int index);
    // The shown rings of the stacking ends: brighter for the one under the pointer.
    void HighlightMarkerUnder(juce::Point<int> pointer);
    // The end of every drag, released or abandoned: closes its undo step, un-highlights the
    // jacks and hides the current cable.
    void FinishDrag();
    void StartDrag(DeclarativeUI::SmartComponent& jack, juce::Point<int> pointer);
    void ApplyRelease(DeclarativeUI::SmartComponent& source, const juce::Component* under);
    void ShowInputMenu(size_t position, DeclarativeUI::SmartComponent& jack);
    void ShowOutputMenu(size_t slot, DeclarativeUI::SmartComponent& jack);
    void ApplyInputMenuChoice(size_t position, int id);
    void ApplyOutputMenuChoice(size_t slot, int id);
    // Every input patched to item `index` gets the none index.
    void UnplugInputsAt(int index);

    // Wakes the animation when the pointer moves over the manager or its children.
    class PointerWaker : public juce::MouseListener
    {
    public:
        explicit PointerWaker(CableManager& owner) : mOwner(owner) {}
        void mouseMove(const juce::MouseEvent&) override { mOwner.Wake(); }
        void mouseEnter(const juce::MouseEvent&) override { mOwner.Wake(); }
        void mouseExit(const juce::MouseEvent&) override { mOwner.Wake(); }
        void mouseDrag(const juce::MouseEvent&) override { mOwner.Wake(); }

    private:
        CableManager& mOwner;
    };

    std::vector<uint32_t> mParamIds;
    int mInputCount;
    int mOutputCount;
    int mNoneIndex;
    int mDraggedOutputIndex;
    Physics mPhysics;
    std::vector<std::unique_ptr<CableRope>> mCables;
    CableRope mCurrentCable;
    // The jacks live in the component tree; a jack deleted first leaves a null here.
    std::vector<juce::Component::SafePointer<CableInput>> mInputs;
    std::vector<juce::Component::SafePointer<CableOutput>> mOutputs;
    int mDragState = 0;
    bool mInUndoTransaction = false;
    // The undo system the open transaction belongs to: the controller's, which outlives the
    // editor, so the destructor need not reach it through a builder that may be gone.
    IPresetManager::IUndoSystem* mOpenUndoSystem = nullptr;
    std::vector<CableSubMenu> mInputSubMenus;
    std::vector<CableSubMenu> mOutputSubMenus;
    std::optional<uint32_t> mPresetLoadingParamId;
    // The jack the drag started on, to abandon the drag when it goes or hides.
    juce::Component::SafePointer<juce::Component> mDragSource;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();

    Clock mClock;
    ICablePointer* mPointer;
    PointerWaker mWaker{*this};
    int mQuietTicks = 0;
    // (input position, item index) pairs already reported as unpatchable.
    std::set<std::pair<size_t, int>> mReportedSlots;
};
} // namespace JuceKelvoraLib
