#pragma once

// Parameters the builder's size and bound-constant rules read, behind recording parameter
// controllers, and a builder that makes its controllers from them by id and resolves their
// names.

#include "DeclarativeUITestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "tests/support/StubParameterController.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace UITest
{
// One parameter as the tests see it: what its controllers answer and what was written to it.
struct SFakeParam
{
    std::string mName;
    std::vector<std::string> mItems;
    float mValue = 0.0f;
    // The text without items; with items the current item's text.
    std::string mValueText;
    std::vector<float> mWrites;
    // Runs after each write, as a listener of the parameter would.
    std::function<void(float)> mOnWrite;
    // The value range the controllers report.
    MappingTools::PotardMapping mMapping;
    // Per write, whether it asked for notification.
    std::vector<bool> mNotified;
    // A data parameter holds its bytes here; each SetData is recorded with its flag.
    bool mIsData = false;
    std::vector<unsigned char> mData;
    std::vector<std::vector<unsigned char>> mDataWrites;
    std::vector<bool> mDataNotified;
    // When set, the host's view of the parameter: "Begin <id>", "Set <id> <value>", "End <id>".
    std::vector<std::string>* mHostLog = nullptr;
    float mDefault = 0.0f;
};

class FakeParameterController : public TestStubs::StubParameterController
{
public:
    FakeParameterController(uint32_t id, SFakeParam& param) : StubParameterController(id, ""), mParam(param) {}

    float GetValue() override { return mParam.mValue; }
    void GetData(const void*& outBytes, uint64_t& outSize) override
    {
        if (mParam.mIsData)
        {
            outBytes = mParam.mData.data();
            outSize = mParam.mData.size();
            return;
        }
        outBytes = &mParam.mValue;
        outSize = sizeof mParam.mValue;
    }
    // A data parameter's bytes up to the first zero byte.
    std::string GetDataAsString() override
    {
        if (!mParam.mIsData)
            return {};
        return std::string(mParam.mData.begin(), std::find(mParam.mData.begin(), mParam.mData.end(), 0));
    }
    bool HasName() const override { return !mParam.mName.empty(); }
    bool HasItems() const override { return !mParam.mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mParam.mItems.size()); }
    int32_t GetItemIndex() override
    {
        const int32_t count = GetItemCount();
        if (count < 1)
            return 0;
        return std::clamp(static_cast<int32_t>(static_cast<float>(count) * mParam.mValue), 0, count - 1);
    }
    const std::string& GetName() const override { return mParam.mName; }
    const std::string& GetDisplayName() override { return mParam.mName; }
    std::string GetDefaultDisplayName() const override { return mParam.mName; }
    std::string GetValueText() override
    {
        return mParam.mItems.empty() ? mParam.mValueText : mParam.mItems.at(static_cast<size_t>(GetItemIndex()));
    }
    std::vector<std::string> GetItems() const override { return mParam.mItems; }
    const MappingTools::PotardMapping& GetMapping() const override { return mParam.mMapping; }
    bool IsMidiAssignable() const override { return true; }
    bool IsMacroAssignable() const override { return true; }
    bool IsMapTarget() const override { return true; }
    bool IsDataParameter() const override { return mParam.mIsData; }
    uint64_t GetDataSize() const override { return mParam.mIsData ? mParam.mData.size() : 4; }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        if (!mParam.mIsData)
            return;
        const auto* first = static_cast<const unsigned char*>(bytes);
        mParam.mData.assign(first, first + size);
        mParam.mDataWrites.push_back(mParam.mData);
        mParam.mDataNotified.push_back(notify);
    }
    bool BeginEdit() override { return Log("Begin"); }
    bool EndEdit() override { return Log("End"); }
    float GetDefaultValue() override { return mParam.mDefault; }
    void SetValue(float value, bool notify) override
    {
        if (mParam.mHostLog != nullptr)
        {
            std::ostringstream text;
            text << "Set " << mParamId << " " << std::setprecision(4) << value;
            mParam.mHostLog->push_back(text.str());
        }
        mParam.mValue = value;
        mParam.mWrites.push_back(value);
        mParam.mNotified.push_back(notify);
        if (mParam.mOnWrite)
            mParam.mOnWrite(value);
    }

private:
    bool Log(const char* what)
    {
        if (mParam.mHostLog != nullptr)
            mParam.mHostLog->push_back(std::string(what) + " " + std::to_string(mParamId));
        return true;
    }

    SFakeParam& mParam;
};

// A builder whose parameters are the test's: names resolve to their ids, controllers are
// made on them, and every id a controller was made for is recorded.
class ParamBuilder : public TestBuilder
{
public:
    explicit ParamBuilder(JuceKelvoraLib::IPresetManager* presets, int32_t slot = 0,
                          JuceKelvoraLib::DeclarativeUI::SmartComponent* root = nullptr)
        : TestBuilder(presets, slot)
    {
        mRootComponent = root;
        mShared.mRootComponent = root;
    }

    SFakeParam& Add(uint32_t id, const std::string& name, std::vector<std::string> items = {}, float value = 0.0f)
    {
        SFakeParam& param = mParams[id];
        param.mName = name;
        param.mItems = std::move(items);
        param.mValue = value;
        return param;
    }

    JuceKelvoraLib::IParameterController* CreateParameterController(
        uint32_t id, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
        JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        mCreated.push_back(id);
        return new FakeParameterController(id, mParams.at(id));
    }

    uint32_t GetParamIdFromName(const std::string&, const std::string& paramName, bool&) override
    {
        for (const auto& [id, param] : mParams)
            if (param.mName == paramName)
                return id;
        return 0xFFFFFFFFu;
    }

    // Test access to the size parameter's controller.
    JuceKelvoraLib::IParameterController* SizeController() const { return mSizeParamController.get(); }

    std::map<uint32_t, SFakeParam> mParams;
    std::vector<uint32_t> mCreated;
};
} // namespace UITest
