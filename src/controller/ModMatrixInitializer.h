#pragma once

#include "wrapperlib/src/actions/IParamAction.h"
#include "wrapperlib/src/actions/ModMatrixManager.h"

#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vexo
{
// Rebuilds the engine's modulation matrix from the editor's grid after every change of the
// edited preset ("modmatrixinitializer"): every engine amount back to 0.5, then each pair
// that a used cell names gets what the modulation-matrix manager keeps for it, so a load
// leaves the matrix the manager itself would compute from the loaded grid.
class ModMatrixInitializer : public WrapperLib::IParamAction, public JuceKelvoraLib::IPresetManager::IListener
{
public:
    // Counts above this are refused: they come from a description file and size the reset.
    static constexpr int32_t kMaxCount = 4096;

    static std::unique_ptr<WrapperLib::IParamAction> Create(const void* node, const std::string& name,
                                                            WrapperLib::ParamIdFromName paramIdFromName,
                                                            WrapperLib::IBaseController* controller,
                                                            JuceKelvoraLib::DeclarativeUI::SShared& shared);

    // The grid and engine counts and the first ids, as the manager reads them.
    using SLayout = WrapperLib::ModMatrixManager::SLayout;

    // Joins the listeners of the controller's preset manager, when it has one, until destroyed.
    ModMatrixInitializer(WrapperLib::IBaseController* controller, const SLayout& layout);
    ~ModMatrixInitializer() override;

    // Single changes are the manager's: the initializer acts on whole presets only.
    void ParamChangedNotification(uint32_t, const WrapperLib::ParamValue&, int32_t) override {}
    void OnEditedPresetChanged() override;

    const SLayout& GetLayout() const { return mLayout; }

private:
    // One engine amount a used cell's pair gets.
    struct SAmountWrite
    {
        uint32_t mId;
        float mAmount;
    };

    void Rebuild(WrapperLib::IBaseController& controller);
    std::vector<SAmountWrite> PairWrites(WrapperLib::IBaseController& controller) const;

    WrapperLib::IBaseController* mController;
    SLayout mLayout;
};
} // namespace Vexo
