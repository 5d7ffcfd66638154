#pragma once

// Numbered partials kept in step with parameters: which one is active, which are selected and
// two per-partial flags that show a partial disabled. Each partial is an item of the list; the
// selector sets each item's look (a background image or colour per state), tells the layout
// each item's state ("PartialSelect_ItemStatus"), writes the user's pick back into the
// parameters and makes items blink.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/lists/SCList.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ComponentFlasher;

class PartialSelector : public SCList, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    enum EStatus
    {
        kNormal = 0,
        kSelected = 1,
        kHovered = 2,
        kActive = 3
    };
    static constexpr size_t kBlinkingItems = 12;
    static constexpr int32_t kMaxPartials = 1024;

    struct SLook
    {
        bool mUsesImages = false;
        bool mUsesAlphas = false;
        bool mFlashPartial = false;
        uint32_t mPartials = 12;
        juce::Colour mDefaultColour{0u}, mHoverColour{0u}, mSelectedColour{0u}, mActiveColour{0u};
        std::string mFolder, mDefaultSuffix, mSelectedSuffix, mDisabledSuffix, mActiveSuffix;
    };

    PartialSelector(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& paramIds, SLook look);
    ~PartialSelector() override;

    static PartialSelector* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void OnParamValueChanged(uint32_t paramId) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* item, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* item, const juce::MouseEvent& event) override;
    void timerCallback() override;

    // Makes partial index + 1 the active one (-1: none) and writes the list's selection into
    // the selection flags; other indices are ignored.
    void SelectPartial(int index);
    void UpdateItemStatus(int index);
    void Blink(int index);
    void BlinkActive();

    ComponentFlasher* GetFlasher() const { return mFlasher.get(); }
    bool IsExclusive() const { return mExclusive; }

private:
    int ActiveItem();
    float ValueAt(size_t idIndex);
    void StartBlinking(int periodMs);
    void WriteImage(DeclarativeUI::SmartComponent& item, int index, const std::string& suffix);
    int ItemIndexOf(const DeclarativeUI::SmartComponent* item) const;
    void EmitStatus(int index, int status);

    std::vector<uint32_t> mParamIds;
    std::array<int32_t, kBlinkingItems> mBlinkCountdowns{};
    std::unique_ptr<ComponentFlasher> mFlasher;
    uint32_t mFirstGroupStart;
    uint32_t mSecondGroupStart;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int>> mItemStatusSignal;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mLastActiveSignal;
    SLook mLook;
    bool mExclusive = false;
    std::vector<juce::Colour> mSavedOverlayColours;
    std::vector<juce::Colour> mSavedBackgroundColours;
};
} // namespace JuceKelvoraLib
