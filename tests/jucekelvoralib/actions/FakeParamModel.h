#pragma once

// A parameter model for the parameter-bound actions: discrete parameters of 1, 3 (two of them)
// and 5 named items, data parameters of 6 and 11 bytes and a few continuous ones, each with a
// default value (0 unless a test sets one) and descriptor flags; controllers that write every edit into a journal
// and, with notification, call their view back before returning; and a builder that is their
// generator and looks their names up.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "DispatchersTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "tests/support/GestureJournal.h"
#include "tests/support/StubParameterController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DispatchersTest
{
struct SFakeParam
{
    std::string mName;
    std::vector<std::string> mItems;
    float mValue = 0.0f;
    // A data parameter holds bytes instead of a value.
    bool mIsData = false;
    std::vector<uint8_t> mData;
    float mDefault = 0.0f;
    bool mNotResetable = false;
    // What the descriptor says of the parameter.
    uint64_t mFlags = 0;
    bool mExcludedFromComparison = false;
    bool mVariableSize = false;
};

inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char pair[4];
    for (uint8_t byte : bytes)
    {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

class FakeController;

class FakeParamModel
{
public:
    static constexpr uint32_t kOne = 1, kThree = 3, kOther3 = 4, kFive = 5, kData6 = 6, kData11 = 11;
    static constexpr uint32_t kLevel = 20, kDepth = 21;

    FakeParamModel()
    {
        mParams[kOne] = {"One", {"only"}, 0.0f, false, {}};
        mParams[kThree] = {"Three", {"a", "b", "c"}, 0.0f, false, {}};
        mParams[kOther3] = {"Other3", {"x", "y", "z"}, 0.0f, false, {}};
        mParams[kFive] = {"Five", {"v0", "v1", "v2", "v3", "v4"}, 0.0f, false, {}};
        mParams[kData6] = {"Data6", {}, 0.0f, true, std::vector<uint8_t>(6, 0)};
        mParams[kData11] = {"Data11", {}, 0.0f, true, std::vector<uint8_t>(11, 0)};
        mParams[kLevel] = {"Level", {}, 0.0f, false, {}};
        mParams[kDepth] = {"Depth", {}, 0.0f, false, {}};
        for (uint32_t i = 1; i <= 3; ++i)
            mParams[30 + i] = {"Gain" + std::to_string(i) + "_L", {}, 0.0f, false, {}};
    }

    SFakeParam& Param(uint32_t id) { return mParams[id]; }
    uint32_t IdOf(const std::string& name) const
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == name)
                return id;
        return 0xFFFFFFFFu;
    }

    // A change by another party: every view bound to the parameter hears of it.
    void Change(uint32_t id, float value);
    void ChangeData(uint32_t id, const std::vector<uint8_t>& bytes);
    // Sets a discrete parameter to an item, as the parameter model writes it.
    void ChangeItem(uint32_t id, int item)
    {
        const size_t count = mParams[id].mItems.size();
        Change(id, count <= 1 ? 0.0f : static_cast<float>(item) / static_cast<float>(count - 1));
    }

    // What the controllers were told to write: "set <id> <value>[ notify]", "data <id> <hex>[ notify]".
    std::vector<std::string> TakeWrites()
    {
        std::vector<std::string> taken;
        taken.swap(mWrites);
        return taken;
    }

    // The host's view of the same: "begin <id>", "perform <id>", "end <id>" in order.
    std::vector<std::string> mHostEdits;
    // The first perform outside a begin/end of its own parameter, or a gesture left open;
    // empty when every write lies inside one.
    std::string FirstPerformOutsideAGesture() const { return GestureJournal::FirstBreak(mHostEdits, "perform"); }

    std::map<uint32_t, SFakeParam> mParams;
    std::vector<std::string> mWrites;
    std::set<FakeController*> mControllers;
    // When set, every value written through a controller is recorded there as a change.
    JuceKelvoraLib::IPresetManager::IUndoSystem* mUndo = nullptr;
};

class FakeController : public TestStubs::StubParameterController
{
public:
    FakeController(FakeParamModel& model, uint32_t id, IViewControlled* view)
        : StubParameterController(id, ""), mModel(model), mView(view)
    {
        mModel.mControllers.insert(this);
    }
    ~FakeController() override { mModel.mControllers.erase(this); }

    float GetValue() override { return P().mIsData ? 0.0f : P().mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (P().mIsData)
        {
            bytes = P().mData.data();
            size = P().mData.size();
            return;
        }
        bytes = &P().mValue;
        size = sizeof(float);
    }
    bool HasItems() const override { return !P().mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(P().mItems.size()); }
    int32_t GetItemIndex() override
    {
        const int32_t count = GetItemCount();
        if (count < 1)
            return 0;
        return std::clamp(static_cast<int32_t>(std::floor(P().mValue * static_cast<float>(count))), 0, count - 1);
    }
    bool IsResetable() const override { return !P().mNotResetable; }
    float GetDefaultValue() override { return P().mDefault; }
    const std::string& GetName() const override { return P().mName; }
    const std::string& GetDisplayName() override { return P().mName; }
    std::string GetDefaultDisplayName() const override { return P().mName; }
    std::string GetValueText() override { return Number(P().mValue); }
    std::vector<std::string> GetItems() const override { return P().mItems; }
    bool IsDataParameter() const override { return P().mIsData; }
    uint64_t GetDataSize() const override { return P().mIsData ? P().mData.size() : sizeof(float); }
    uint64_t GetDescriptorFlags() const override { return P().mFlags; }
    bool IsExcludedFromComparison() const override { return P().mExcludedFromComparison; }
    bool HasVariableSizeData() const override { return P().mVariableSize; }
    bool SelectForMidiAssignment(bool, bool) override { return true; }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        const auto* begin = static_cast<const uint8_t*>(bytes);
        P().mData.assign(begin, begin + size);
        mModel.mWrites.push_back("data " + std::to_string(mParamId) + " " + Hex(P().mData) + (notify ? " notify" : ""));
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }
    bool BeginEdit() override
    {
        mModel.mHostEdits.push_back("begin " + std::to_string(mParamId));
        return true;
    }
    bool EndEdit() override
    {
        mModel.mHostEdits.push_back("end " + std::to_string(mParamId));
        return true;
    }
    void SetValue(float value, bool notify) override
    {
        const float before = P().mValue;
        P().mValue = value;
        if (mModel.mUndo != nullptr)
        {
            SFakeParam& param = P();
            mModel.mUndo->AddLambdaChange([&param, value] { return (param.mValue = value, true); },
                                          [&param, before] { return (param.mValue = before, true); }, param.mName);
        }
        mModel.mWrites.push_back("set " + std::to_string(mParamId) + " " + Number(value) + (notify ? " notify" : ""));
        mModel.mHostEdits.push_back("perform " + std::to_string(mParamId));
        if (notify && mView != nullptr)
            mView->OnParamValueChanged(mParamId);
    }

    IViewControlled* View() const { return mView; }

private:
    SFakeParam& P() const { return mModel.mParams[mParamId]; }

    FakeParamModel& mModel;
    IViewControlled* mView;
};

inline void FakeParamModel::Change(uint32_t id, float value)
{
    mParams[id].mValue = value;
    const std::set<FakeController*> controllers = mControllers;
    for (FakeController* controller : controllers)
        if (controller->mParamId == id && controller->View() != nullptr && mControllers.count(controller) != 0)
            controller->View()->OnParamValueChanged(id);
}

inline void FakeParamModel::ChangeData(uint32_t id, const std::vector<uint8_t>& bytes)
{
    mParams[id].mData = bytes;
    const std::set<FakeController*> controllers = mControllers;
    for (FakeController* controller : controllers)
        if (controller->mParamId == id && controller->View() != nullptr && mControllers.count(controller) != 0)
            controller->View()->OnParamValueChanged(id);
}

// The build context of the parameter-bound actions: the builder is the controllers'
// generator and finds the model's parameters by name.
class FakeModelBuilder : public UIBuilder
{
public:
    explicit FakeModelBuilder(FakeParamModel& model, SmartComponent* root = nullptr)
        : UIBuilder(nullptr, nullptr, root, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mModel(model)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        return new FakeController(mModel, id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        controller->mParamId = id;
    }
    uint32_t GetParamIdFromName(const std::string&, const std::string& name, bool&) override
    {
        return mModel.IdOf(name);
    }

private:
    FakeParamModel& mModel;
};

// Parameter-bound actions built on the fake model.
class ParamActionTest : public ActionTest
{
protected:
    SShared& Shared() { return mBuilder.GetShared(); }

    FakeParamModel mModel;
    FakeModelBuilder mBuilder{mModel};
};
} // namespace DispatchersTest
