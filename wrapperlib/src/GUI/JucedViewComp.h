#pragma once

// The plug-in's root view: the root view the controller builds the editor into and keeps
// between openings of the editor. Layouts talk to the plug-in through its named signals and
// slots; it shows the instruments' splash images, keeps its height within the display and
// tells the layout when the editor could be made taller.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace WrapperLib
{
class JucedBaseView;
class JucedViewComp;
class ParamMappingMgr;

// Re-checks the root view's size while an editor view is its content: every 100 ms where the
// root view polls, else once for each change that asked for it.
class SizeUpdaterTimer : public juce::Timer
{
public:
    static constexpr int kPeriodMilliseconds = 100;
    explicit SizeUpdaterTimer(JucedViewComp* owner) : mOwner(owner) {}
    ~SizeUpdaterTimer() override { stopTimer(); }
    void timerCallback() override;
    // One check soon; asked for during a check (its own resize), one more after it.
    void Request();

private:
    JucedViewComp* mOwner;
    bool mChecking = false;
    bool mRequestedAgain = false;
};

class JucedViewComp : public JuceKelvoraLib::DeclarativeUI::ViewComp
{
public:
    static constexpr const char* kComponentName = "JUCED_VIEW_COMP";
    static constexpr const char* kSplashPrefix = "bitmap/bmp/100%/instrument_splash/";
    // The display height assumed, times the UI scale, when no display is known.
    static constexpr int kFallbackDisplayHeight = 1150;
    // Nothing less is offered to an NKS host.
    static constexpr int kLeastNksHeight = 500;
    static constexpr int kNksBottomMargin = 13;

    explicit JucedViewComp(const std::string& name = kComponentName);
    ~JucedViewComp() override;

    // Attaches the root view to a base view (none detaches it): an editor view gets the size
    // updater; every view emits "BaseViewLoaded".
    void SetContentView(JuceKelvoraLib::DeclarativeUI::BaseView* view) override;
    // The content as an editor view, or null (no editor open).
    JucedBaseView* GetEditorView() const;
    // What "Automap" reloads the current slot's mappings with; none: it does nothing.
    void SetMappingManager(ParamMappingMgr* mapping) { mMappingManager = mapping; }
    bool HasSizeUpdater() const { return mSizeUpdater != nullptr; }
    // The size updater ticks only while the editor's window is shown.
    void SetSizeUpdatesRunning(bool running);
    const juce::Timer* GetSizeUpdater() const { return mSizeUpdater.get(); }
    // The editor view hears of its window's moves and of display changes: the size is checked
    // when one of them, a resize or an optimization asks for it, instead of every 100 ms.
    void SetSizeChangesHeard(bool heard);
    // One size check soon, after what is being handled now (nothing while the updater polls).
    void RequestSizeUpdate();
    // The updater polls: nothing tells of changes, an NKS host's room is followed, or every
    // update repaints.
    bool PollsSize() const;

    // "CurrentGuiVariation" with the splash image's path, or an empty text for an empty name.
    void SetSplashImage(const std::string& name);
    static std::string SplashImagePath(const std::string& name);

    // The size check of the size updater and of "OptimizeSize" (the optimal-size update).
    void UpdateSize();
    void UpdateOptimalSize() { UpdateSize(); }
    // The content's size: the root view's width and height plus the toolbar; the height is
    // answered (0 without content).
    int UpdateBaseViewSize();
    bool IsOptimizeSizePending() const { return mOptimizeSizePending; }
    bool GetCanOptimizeSize() const { return mCanOptimizeSize; }

    // What the controller emits.
    void EmitCurrentGuiNotActivated();
    void EmitCurrentGuiBuildInvalid();
    void EmitCurrentSlotEdited(int slot);
    void EmitGuiLoaded();

    // By part index (slot - 1): whether a part's interface was built.
    std::map<int32_t, bool>& GetPartGuiBuilt() { return mPartGuiBuilt; }

    // ---- ViewComp ----
    void OptimizeSizeAtNextUpdate() override
    {
        mOptimizeSizePending = true;
        RequestSizeUpdate();
    }
    void SetRepaintAtEachSizeUpdate(bool repaint) override;
    void resized() override;
    void AttachToOpenGLRenderState() override;
    void LayoutContent() override;
    int GetAvailableDisplayHeight() const override;

private:
    template <class Sig>
    void AddSlot(const char* name, std::function<Sig> call);
    void RegisterSignalsAndSlots();
    float DisplayScaleAt(juce::Point<int> point) const;

    using VoidSignal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_void>;
    using IntSignal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int>;
    using StringSignal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_string>;

    VoidSignal mCurrentGuiNotActivated;
    StringSignal mCurrentGuiVariation;
    VoidSignal mCurrentGuiBuildInvalid;
    IntSignal mCurrentSlotEdited;
    VoidSignal mKeyPressedEchap;
    IntSignal mSetAudioSettingsEnabled;
    VoidSignal mGuiLoaded;
    IntSignal mCanOptimizeSizeSignal;
    VoidSignal mBaseViewLoaded;

    std::unique_ptr<SizeUpdaterTimer> mSizeUpdater;
    ParamMappingMgr* mMappingManager = nullptr;
    std::map<int32_t, bool> mPartGuiBuilt;
    int32_t mLastMaxHeight = 2147483647;
    float mLastDisplayScale = 0.0f;
    bool mOptimizeSizePending = false;
    bool mCanOptimizeSize = false;
    bool mRepaintEveryTick = false;
    bool mSizeUpdatesRunning = true;
    bool mSizeChangesHeard = false;
};
} // namespace WrapperLib
