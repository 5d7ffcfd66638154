#pragma once

// A parameter of any kind for the parameter displays (continuous with a value text and a
// mapping, discrete with items, data with a size) and the controller that answers from it;
// shared by the displays' tests and benchmarks.

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "tests/support/StubParameterController.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace DisplayTest
{
struct SDisplayParam
{
    std::string mName;
    std::vector<std::string> mItems;
    float mValue = 0.0f;
    std::string mValueText;
    MappingTools::PotardMapping mMapping;
    // A data parameter answers with these bytes.
    bool mIsData = false;
    std::vector<uint8_t> mBytes;
    // A stream parameter hands out this record (null while the stream does not exist).
    bool mIsStream = false;
    WrapperLib::FeedbackRingBuffer* mStream = nullptr;
    // Reading the value throws, as a controller whose parameter went away does.
    bool mThrows = false;
    float mDefault = 0.0f;
    // Every value written, with whether it asked for notification.
    std::vector<std::pair<float, bool>> mWrites;
    // Runs after a write with notification, as the parameter model's notification would.
    std::function<void()> mOnNotify;
};

class DisplayController : public TestStubs::StubParameterController
{
public:
    DisplayController(uint32_t id, SDisplayParam& param) : StubParameterController(id, ""), mParam(param) {}

    float GetValue() override
    {
        if (mParam.mThrows)
            throw std::runtime_error("the controller failed");
        return mParam.mValue;
    }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        if (mParam.mIsData)
        {
            bytes = mParam.mBytes.data();
            size = mParam.mBytes.size();
            return;
        }
        bytes = &mParam.mValue;
        size = sizeof mParam.mValue;
    }
    // Deliberately unbounded: the display must not rely on it.
    std::string GetDataAsString() override { return std::string(mParam.mBytes.begin(), mParam.mBytes.end()) + "!"; }
    bool HasItems() const override { return !mParam.mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mParam.mItems.size()); }
    int32_t GetItemIndex() override
    {
        const int32_t count = GetItemCount();
        return count < 1 ? 0 : std::clamp(static_cast<int32_t>(mParam.mValue * static_cast<float>(count)), 0, count - 1);
    }
    float GetDefaultValue() override { return mParam.mDefault; }
    const std::string& GetName() const override { return mParam.mName; }
    const std::string& GetDisplayName() override { return mParam.mName; }
    std::string GetDefaultDisplayName() const override { return mParam.mName; }
    std::string GetValueText() override
    {
        return mParam.mItems.empty() ? mParam.mValueText : mParam.mItems.at(static_cast<size_t>(GetItemIndex()));
    }
    std::vector<std::string> GetItems() const override { return mParam.mItems; }
    const MappingTools::PotardMapping& GetMapping() const override { return mParam.mMapping; }
    bool IsDataParameter() const override { return mParam.mIsData; }
    uint64_t GetDataSize() const override { return mParam.mIsData ? mParam.mBytes.size() : 4; }
    bool IsStreamParameter() const override { return mParam.mIsStream; }
    WrapperLib::FeedbackRingBuffer* GetFeedbackStream() override { return mParam.mIsStream ? mParam.mStream : nullptr; }
    void SetValue(float value, bool notify) override
    {
        mParam.mValue = value;
        mParam.mWrites.emplace_back(value, notify);
        if (notify && mParam.mOnNotify)
            mParam.mOnNotify();
    }

private:
    SDisplayParam& mParam;
};

} // namespace DisplayTest
