// The pack-selection task.

#include "jucekelvoralib/src/sounddesign/CollectPackPresets.h"

#include <memory>
#include <utility>

namespace JuceKelvoraLib::SoundDesignManager
{
SoundDesignerModeController::Job CollectPackPresets(SoundDesignerModeController& controller, SPackSnapshot snapshot)
{
    return [&controller, snapshot = std::move(snapshot)](SJob& job) mutable {
        if (snapshot.mResultList)
            ReadResultListPresets(snapshot);
        auto collected = std::make_shared<std::vector<PresetDataId>>();
        // Set first: a cancelled selection still hands over what it holds.
        job.SetCommit([&controller, collected] { controller.mLoadedPresets = std::move(*collected); });
        const double share = snapshot.mPresets.empty() ? 0.0 : 0.75 / static_cast<double>(snapshot.mPresets.size());
        for (PresetDataId& preset : snapshot.mPresets)
        {
            if (job.IsCancelRequested())
            {
                job.SetProgress(1.0);
                job.SetStatus("Selection cancelled", SoundDesignerModeController::kStatusBusy);
                return;
            }
            collected->push_back(std::move(preset));
            job.AddProgress(share);
        }
        // The selected pack's name, which is empty for the result list.
        const std::string pack = snapshot.mResultList ? std::string() : snapshot.mPack;
        job.SetStatus("Selected presets from " + pack, SoundDesignerModeController::kStatusSuccess);
    };
}
} // namespace JuceKelvoraLib::SoundDesignManager
