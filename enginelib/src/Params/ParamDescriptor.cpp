#include "enginelib/src/Params/ParamDescriptor.h"

namespace WrapperLib
{
namespace
{
const std::vector<std::string> kNoTexts;
const std::vector<int32_t> kNoValues;
} // namespace

// Out of line so that the default mapping's shared curve is fetched here, not inline.
ParamDescriptor::ParamDescriptor() = default;

const std::vector<std::string>& ParamDescriptor::GetItemTexts() const
{
    return mItemList != nullptr ? mItemList->mTexts : kNoTexts;
}

const std::vector<int32_t>& ParamDescriptor::GetItemProcessorValues() const
{
    return mItemList != nullptr ? mItemList->mProcessorValues : kNoValues;
}

bool ParamDescriptor::IsAutomatable() const
{
    return (mVstFlags & kVstCanAutomate) != 0 && mNbMapping < 2;
}
} // namespace WrapperLib
