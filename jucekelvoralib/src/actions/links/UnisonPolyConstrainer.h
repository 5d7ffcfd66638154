#pragma once

// Keeps polyphony times unison voices within the largest polyphony: while the limit is on it
// lowers the polyphony parameter to the largest allowed entry, restores the replaced value
// when the limit goes off, and tells the polyphony selector through "DisableItem" (item, 1
// disabled / 0 enabled) which entries lie above the allowed one.
//
// Parameters by position: poly mode, unison voices (discrete, its item texts are the counts),
// polyphony (discrete over "poly-voices"), hold switch, limit switch.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class UnisonPolyConstrainer : public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IViewControlled,
                              public DeclarativeUI::Signals
{
public:
    static constexpr size_t kMaxPolyEntries = 64;
    static constexpr int32_t kMaxVoices = 1024;

    static UnisonPolyConstrainer* Create(const XmlTools::Node* element, const std::string& name,
                                         DeclarativeUI::SShared& shared);

    UnisonPolyConstrainer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const std::vector<uint32_t>& paramIds);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onAllGUILoaded() override;
    void OnParamValueChanged(uint32_t paramId) override;

    const std::vector<int32_t>& GetUnisonVoices() const { return mUnisonVoices; }
    const std::vector<int32_t>& GetPolyVoices() const { return mPolyVoices; }

private:
    enum EPosition : size_t
    {
        kPolyMode,
        kUnison,
        kPoly,
        kHold,
        kLimit,
        kPositions
    };

    void ReadUnisonVoices();
    // The parameter's item index, clamped to a table of that size (logged when it was not).
    size_t TableIndex(size_t position, size_t tableSize);
    void Learn(size_t position);
    void Constrain(bool emitOnly);
    void WritePoly(size_t index);

    std::vector<uint32_t> mIds;
    std::vector<int32_t> mUnisonVoices;
    std::vector<int32_t> mPolyVoices{1, 2, 3, 4, 5, 6, 7, 8, 16, 32};
    bool mInvertPolyMode = false;
    bool mPolyModeOn = false;
    bool mLimitOn = true;
    bool mHoldOn = false;
    int32_t mCurrentUnison = 1;
    int32_t mCurrentPoly = 1;
    int32_t mSavedPoly = 1;
    bool mPolyPending = true;
    // Set while the constrainer writes the polyphony: that write's echo is not a user's choice.
    bool mWritingPoly = false;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int> mDisableItem;
};
} // namespace JuceKelvoraLib
