#pragma once

// Parameters for the product widgets' tests and benchmarks: a value, an item count and a
// value mapping behind controllers that record their edits and gestures, and the generator
// that makes them by id.

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "tests/support/StubParameterController.h"

#include "basictools/math/mapping/PotardMapping.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ProductWidgetTest
{
namespace MappingTools = Kelvora::MappingTools;

// The filter screens' parameter ids in the tests.
enum : uint32_t
{
    kCutoff = 1,
    kResonance,
    kCutoffCont,
    kResonanceCont,
    kType,
    kFamily,
    kSlope,
    kFreq,
    kGain,
    kFeedFwd,
    kFreqCont,
    kGainCont,
};

struct SParam
{
    float mValue = 0.0f;
    int32_t mItemCount = 0;
    MappingTools::PotardMapping mMapping;
    std::vector<float> mWrites;
    std::vector<std::string> mGestures;
};

class Controller : public TestStubs::StubParameterController
{
public:
    Controller(uint32_t id, SParam& param) : StubParameterController(id, "param"), mParam(param) {}

    float GetValue() override { return mParam.mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        bytes = &mParam.mValue;
        size = sizeof(float);
    }
    bool HasItems() const override { return mParam.mItemCount > 0; }
    int32_t GetItemCount() const override { return mParam.mItemCount; }
    // Items are spread evenly over 0..1, the last one at 1.
    int32_t GetItemIndex() override
    {
        if (mParam.mItemCount < 2)
            return 0;
        const float last = static_cast<float>(mParam.mItemCount - 1);
        return std::clamp(static_cast<int32_t>(mParam.mValue * last + 0.5f), 0, mParam.mItemCount - 1);
    }
    const std::string& GetUnit() const override { return mName; }
    const MappingTools::PotardMapping& GetMapping() const override { return mParam.mMapping; }
    bool BeginEdit() override
    {
        mParam.mGestures.push_back("begin");
        return true;
    }
    bool EndEdit() override
    {
        mParam.mGestures.push_back("end");
        return true;
    }
    void SetValue(float value, bool) override
    {
        mParam.mValue = value;
        mParam.mWrites.push_back(value);
    }

private:
    SParam& mParam;
};

// Parameters by id; an id not added yet is made on first use.
class Generator : public JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id,
                                                                    JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return new Controller(id, mParams[id]);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return nullptr; }

    std::map<uint32_t, SParam> mParams;
};

} // namespace ProductWidgetTest
