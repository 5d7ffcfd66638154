#include "src/controller/PolyConstrainer.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "basictools/StringUtils.h"

#include <algorithm>

namespace Vexo
{
using namespace WrapperLib;

namespace
{
namespace UIBuilderUtils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

const std::vector<int32_t> kDefaultVoiceCounts = {1, 2, 3, 4, 5, 6, 7, 8, 12, 16};
constexpr size_t kParamCount = 3;
} // namespace

std::unique_ptr<IParamAction> PolyConstrainer::Create(const void* node, const std::string&,
                                                      ParamIdFromName paramIdFromName,
                                                      IBaseController* controller,
                                                      JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    const XmlTools::Node* element = ActionTools::AsNode(node);
    std::vector<uint32_t> ids;
    UIBuilderUtils::ForEachChildNamed(element, shared, "param", [&](const XmlTools::Node* param) {
        if (const XmlTools::Attribute* name = ActionTools::FindAttribute(param, "name"))
            ids.push_back(paramIdFromName(ResolveConstant(ActionTools::ValueOf(name), shared.mStringConstants)));
    });
    // Every step uses the three ids without further checks.
    if (ids.size() < kParamCount)
        THROW_ACTION_ERROR("[PolyConstrainer] needs three param children (unison, poly, switch), found " +
                           std::to_string(ids.size()));

    int32_t maxUnisonVoices = 8;
    if (const XmlTools::Attribute* max = ActionTools::FindAttribute(element, "max-unison-voices"))
        maxUnisonVoices = ActionTools::LeadingInt(ActionTools::ValueOf(max));

    std::vector<int32_t> counts = kDefaultVoiceCounts;
    if (const XmlTools::Attribute* list = ActionTools::FindAttribute(element, "poly-voices"))
    {
        std::vector<std::string> pieces;
        StringUtils::Split(ActionTools::ValueOf(list), pieces, ",", false);
        counts.clear();
        for (const std::string& piece : pieces)
            counts.push_back(ActionTools::LeadingInt(piece));
    }
    std::sort(counts.begin(), counts.end());

    auto action = std::make_unique<PolyConstrainer>(controller, std::move(ids), maxUnisonVoices,
                                                    std::move(counts));
    for (size_t i = 0; i < kParamCount; ++i)
        action->mSubscriptions.Join(action->mParamIds[i]);
    return action;
}

PolyConstrainer::PolyConstrainer(IBaseController* controller, std::vector<uint32_t> paramIds,
                                 int32_t maxUnisonVoices, std::vector<int32_t> voiceCounts)
    : mMaxUnisonVoices(maxUnisonVoices),
      mController(controller),
      mParamIds(std::move(paramIds)),
      mVoiceCounts(std::move(voiceCounts)),
      mSubscriptions(controller, this)
{
}

int32_t PolyConstrainer::CountAt(int32_t index, int32_t current) const
{
    if (mVoiceCounts.empty() || index < 0)
        return current;
    return mVoiceCounts[std::min<size_t>(static_cast<size_t>(index), mVoiceCounts.size() - 1)];
}

float PolyConstrainer::NormalizedFor(int32_t count, int32_t steps) const
{
    // The position of the count in the list, not count - 1: a list such as 4, 8, 16 does not
    // hold every number from 1 up.
    const auto limit = static_cast<size_t>(std::max(0, std::min<int32_t>(steps, static_cast<int32_t>(mVoiceCounts.size()))));
    const auto end = mVoiceCounts.begin() + static_cast<std::ptrdiff_t>(limit);
    const auto found = std::lower_bound(mVoiceCounts.begin(), end, count);
    const size_t index = found == end ? (limit > 0 ? limit - 1 : 0)
                                      : static_cast<size_t>(found - mVoiceCounts.begin());
    if (steps <= 1)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(steps - 1);
}

void PolyConstrainer::ParamChangedNotification(uint32_t paramId, const ParamValue& value, int32_t source)
{
    const float v = value.GetFloat();
    if (paramId == mParamIds[2])
    {
        mSuspended = v > 0.5f;
        if (!mSuspended)
            RaisePoly(source);
    }
    if (paramId == mParamIds[0])
    {
        mUnisonVoices = CountAt(ActionTools::TruncatedIndex(static_cast<float>(mMaxUnisonVoices - 1), v),
                                mUnisonVoices);
        if (mSkipNextUnisonChange || mSuspended)
        {
            mSkipNextUnisonChange = false;
            return;
        }
        RaisePoly(source);
    }
    else if (paramId == mParamIds[1])
    {
        const auto steps = static_cast<int32_t>(mVoiceCounts.size());
        mPolyVoices = CountAt(ActionTools::TruncatedIndex(static_cast<float>(steps - 1), v), mPolyVoices);
        if (!mSuspended && mPolyVoices < mUnisonVoices)
        {
            mUnisonVoices = mPolyVoices;
            if (mController != nullptr)
                mController->SetParamValue(source, mParamIds[0],
                                           ParamValue(NormalizedFor(mPolyVoices, mMaxUnisonVoices)));
        }
    }
}

void PolyConstrainer::RaisePoly(int32_t source)
{
    if (mUnisonVoices <= mPolyVoices)
        return;
    mPolyVoices = mUnisonVoices;
    if (mController != nullptr)
        mController->SetParamValue(source, mParamIds[1],
                                   ParamValue(NormalizedFor(mUnisonVoices, static_cast<int32_t>(mVoiceCounts.size()))));
}
} // namespace Vexo
