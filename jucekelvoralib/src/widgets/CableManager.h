#pragma once

// A virtual patch bay. Every cable input is bound to a discrete parameter whose item index
// names the output it is patched to; the manager hangs one simulated cable from each patched
// input to its output and keeps the cables in step with the parameters. It keeps no
// connection state of its own, so presets, automation and undo carry the patching.

#include "jucekelvoralib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent.h"
#include "jucekelvoralib/src/widgets/CableJacks.h"
#include "jucekelvoralib/src/widgets/CableRope.h"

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
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // Shows, hides or restarts the cable of input position k from its parameter.
    void UpdateCable(size_t position);
    // Selects item `index` for the input at position k, as the normalized value
    // index / (n - 1) kept within 0..1.
    void WriteItemIndex(size_t position, int index, bool notify);

    void SetClock(Clock clock) { mClock = std::move(clock); }
    void SetPointer(ICablePointer* pointer) { mPointer = pointer; }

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
    std::vector<CableSubMenu> mInputSubMenus;
    std::vector<CableSubMenu> mOutputSubMenus;
    std::optional<uint32_t> mPresetLoadingParamId;

    Clock mClock;
    ICablePointer* mPointer;
    PointerWaker mWaker{*this};
    int mQuietTicks = 0;
    // (input position, item index) pairs already reported as unpatchable.
    std::set<std::pair<size_t, int>> mReportedSlots;
};
} // namespace JuceKelvoraLib
