#pragma once

// A slot onto which one preset dragged out of the result list or a playlist is dropped. It
// loads nothing itself: a drop emits "SlotToLoad" with the preset's path and the slot number,
// and the layout connects that to the load. While an accepted drag is over it, it shows its
// drag colour; "StartDraggingPreset" flashes that colour and fades it out. A drag-only target
// takes any preset drag and only tells that one is there.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class DropPresetComponent : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr uint32_t kFadeSteps = 10;
    static constexpr int kFirstFlashMs = 10;
    static constexpr int kFadeStepMs = 100;

    DropPresetComponent(const std::string& name, uint32_t slot, bool dragOnly);
    ~DropPresetComponent() override;
    // Throws CException when "slot" is not a whole decimal number from 0 to 4294967295.
    static DropPresetComponent* Create(const XmlTools::Node* node, const std::string& name,
                                       DeclarativeUI::SShared& shared);
    static uint32_t ParseSlot(const std::string& text);

    void UpdateAfterChildrenLoading() override;
    void PaintOverlay(juce::Graphics& graphics) override;
    void timerCallback() override;
    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragExit(const SourceDetails& details) override;

    void StartFlash();
    void SetDragColour(juce::Colour colour) { mDragColour = colour; }
    juce::Colour GetCurrentColour() const { return mCurrentColour; }
    uint32_t GetSlot() const { return mSlot; }
    bool IsDragOnly() const { return mDragOnly; }

private:
    bool Accepts(const SourceDetails& details) const;
    void ShowColour(juce::Colour colour);

    uint32_t mSlot;
    uint32_t mFadeStep = kFadeSteps;
    bool mDragOnly;
    juce::Colour mDragColour{DeclarativeUI::kUnsetColour};
    juce::Colour mRestingColour{DeclarativeUI::kUnsetColour};
    juce::Colour mCurrentColour{DeclarativeUI::kUnsetColour};
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string_int> mSlotToLoad;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mDragEnteredOnDragOnly;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mDragEnter;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mDragExit;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mDragIsOver;
};
} // namespace JuceKelvoraLib
