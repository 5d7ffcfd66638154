#pragma once

// Keeps a group of parameters in step with one source parameter. Data mode cuts the source's
// bytes into pieces, one per target (a 4-byte piece as a float, a 1-byte piece as 0..255
// scaled to 0..1, any other piece as raw data), and may rebuild the source from the targets;
// value mode copies the source's value, or its discrete index with an offset, to one target.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib
{
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    // The target id of a skipped piece.
    static constexpr uint32_t kSkip = 0xFFFFFFFFu;
    // (target id, size in bytes), in document order.
    using Blocks = std::vector<std::pair<unsigned int, int>>;

    static DataDispatcher* Create(const XmlTools::Node* element, const std::string& name,
                                  DeclarativeUI::SShared& shared);
    // Appends one block per "data_block" child; raises CException, naming the dispatcher, for
    // another child and for a negative size.
    static void GetDispatchDataBlocks(const XmlTools::Node* element, DeclarativeUI::SShared& shared, Blocks& blocks,
                                      const std::string& name);

    // A condition of -1 means none.
    DataDispatcher(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   uint32_t sourceId, bool dataMode, const Blocks& blocks, float destinationCondition,
                   float destinationOffset, bool rebuildOnTargetChange);

    void OnParamValueChanged(uint32_t paramId) override;
    // Rebuilds the source's bytes from the targets at the positions the dispatch reads.
    void UpdateViewWhenChildrenChange();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

private:
    void DispatchData();
    void DispatchValue();

    uint32_t mSourceId;
    bool mDataMode;
    Blocks mBlocks;
    float mDestinationCondition;
    float mDestinationOffset;
    bool mRebuildOnTargetChange;
    bool mBusy = false;
};
} // namespace JuceKelvoraLib
