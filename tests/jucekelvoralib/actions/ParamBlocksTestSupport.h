#pragma once

// Repeated parameter blocks on the fake model: block k of a row holds the same parameters
// at the ids of block 0 plus k × the block size, named "<row><number>_P<j>" with the block
// numbers counted from 1; the last parameter of each block holds data. Widgets bound to
// chosen ids, a builder that can refuse to rebind and that has an undo system to record into.

#include "FakeParamModel.h"
#include "RecordingUndoSystem.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace DispatchersTest
{
namespace ParamBlocksTest
{
using Writes = std::vector<std::string>;

// Count blocks of size parameters from id first on; the last of each holds data.
inline void AddBlocks(FakeParamModel& model, const std::string& row, uint32_t first, int count, int size)
{
    for (int k = 0; k < count; ++k)
        for (int j = 0; j < size; ++j)
        {
            SFakeParam& param = model.Param(first + static_cast<uint32_t>(k * size + j));
            param = {row + std::to_string(k + 1) + "_P" + std::to_string(j), {}, 0.0f, j == size - 1, {}};
        }
}

// A list parameter of that many items.
inline void AddList(FakeParamModel& model, uint32_t id, const std::string& name, int items)
{
    SFakeParam& param = model.Param(id);
    param = {name, {}, 0.0f, false, {}};
    for (int i = 0; i < items; ++i)
        param.mItems.push_back("i" + std::to_string(i));
}

class PresetsWithUndo : public UITest::FakePresetManager
{
public:
    IUndoSystem* GetUndoSystem() override { return mHasUndo ? &mUndo : nullptr; }
    bool mHasUndo = true;
    UndoTest::RecordingUndoSystem mUndo;
};

class BlockBuilder : public FakeModelBuilder
{
public:
    using FakeModelBuilder::FakeModelBuilder;
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        if (mRefuseRebind || id == mRefuseOnce)
        {
            mRefuseOnce = 0xFFFFFFFFu;
            throw std::runtime_error("rebind refused");
        }
        FakeModelBuilder::RebindParameterController(controller, id);
    }
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return mPresets; }

    bool mRefuseRebind = false;
    // A rebind to this id is refused once.
    uint32_t mRefuseOnce = 0xFFFFFFFFu;
    JuceKelvoraLib::IPresetManager* mPresets = nullptr;
};

// A widget bound to the ids; with the updating slot, it records what it is told.
class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids,
                Calls* calls = nullptr)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
        if (calls != nullptr)
            RegisterSlot("UpdatingParamBlock", e_void_int, SlotOf<e_void_int>([calls, name](int updating) {
                             calls->push_back(name + ".UpdatingParamBlock(" + std::to_string(updating) + ")");
                         }));
    }
    void OnParamValueChanged(uint32_t) override {}

    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const SControlledParam& param : GetControlledParams())
            ids.push_back(param.mParamId);
        return ids;
    }
};

class ParamBlocksTestBase : public ActionTest
{
protected:
    SShared& Shared() { return mBuilder.GetShared(); }

    BoundWidget& Widget(const std::string& name, const std::vector<uint32_t>& ids, bool updatingSlot = false)
    {
        mWidgets.push_back(std::make_unique<BoundWidget>(name, &mBuilder, ids, updatingSlot ? &mCalls : nullptr));
        Shared().mComponents[name] = mWidgets.back().get();
        return *mWidgets.back();
    }
    // The message of the CException the call throws, without its source.
    static std::string Refusal(const std::function<void()>& call)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>(call));
    }

    FakeParamModel mModel;
    BlockBuilder mBuilder{mModel};
    std::vector<std::unique_ptr<BoundWidget>> mWidgets;
};
} // namespace ParamBlocksTest
} // namespace DispatchersTest
