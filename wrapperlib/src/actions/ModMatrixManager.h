#pragma once

#include "wrapperlib/src/actions/ActionTools.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace WrapperLib
{
// Turns the user's modulation grid (row sources, column destinations, cell amounts) into
// the engine's amount per (source, destination) pair ("modmatrixmanager"): the amount of a
// pair is the sum of the plain values of the cells that select it, centred on 0.5.
class ModMatrixManager : public IParamAction
{
public:
    static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
                                                ParamIdFromName paramIdFromName,
                                                IBaseController* controller,
                                                JuceKelvoraLib::DeclarativeUI::SShared& shared);

    struct SLayout
    {
        uint64_t mNbCols = 0;
        uint64_t mNbRows = 0;
        uint64_t mEngineSrcCount = 0;
        uint64_t mEngineDestCount = 0;
        uint64_t mFirstAmountId = 0;
        uint64_t mFirstGuiSrcId = 0;
        uint64_t mFirstGuiDestId = 0;
        uint64_t mFirstGuiAmountId = 0;
    };

    ModMatrixManager(IBaseController* controller, const SLayout& layout);

    void ParamChangedNotification(uint32_t paramId, const ParamValue& value,
                                  int32_t source) override;

    // The engine amount parameter of (src, dest); throws for indexes out of range.
    uint32_t GetAmountParamId(int32_t src, int32_t dest) const;
    void OnRowSourceChanged(uint64_t row, float value);
    void OnColumnDestinationChanged(uint64_t column, float value);
    void OnCellAmountChanged(uint64_t cellId);

private:
    void OnSelectorChanged(bool isRow, uint64_t index, float value);
    // Registers with every grid parameter and brings the engine amounts in line.
    void Start();
    // The engine index a selector value picks among choices (-1: none).
    static int32_t Decode(float value, uint64_t choices);
    int32_t CurrentSelection(uint64_t paramId, uint64_t choices) const;
    uint64_t CellId(uint64_t row, uint64_t column) const;
    void SetEngineAmount(int32_t src, int32_t dest, float amount);

    IBaseController* mController;
    uint64_t mNbCols;
    uint64_t mNbRows;
    uint64_t mEngineSrcCount;
    uint64_t mEngineDestCount;
    uint64_t mFirstAmountId;
    uint64_t mFirstGuiSrcId;
    uint64_t mFirstGuiDestId;
    uint64_t mFirstGuiAmountId;
    std::vector<int32_t> mRowSources;
    std::vector<int32_t> mColumnDestinations;
    bool mReady = false;
    ActionTools::ParamSubscriptions mSubscriptions;
};
} // namespace WrapperLib
