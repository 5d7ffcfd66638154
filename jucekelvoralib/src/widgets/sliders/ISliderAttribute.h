#pragma once

// The options a slider reads from its layout element, as plain data: the factory fills one
// before the slider exists and the slider keeps a copy as a base.

#include "basictools/math/mapping/PotardMapping.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
struct ISliderAttribute
{
    // Drag axis.
    static constexpr uint32_t kVertical = 0;
    static constexpr uint32_t kHorizontal = 1;
    // Where the pointer goes after an unbounded drag.
    static constexpr int32_t kReleaseClick = 0;
    static constexpr int32_t kReleaseMiddle = 1;
    static constexpr int32_t kReleaseValue = 2;
    static constexpr int32_t kReleaseClipToBounds = 3;

    uint32_t mDragDirection = kVertical;
    // Used instead of the parameter's when mOwnMapping is set.
    MappingTools::PotardMapping mMapping;
    int32_t mMappingPrecision = -1;
    int32_t mFineTunePrecision = -1;
    // Duration of the return to the default after a drag; -1 or 0: off.
    int32_t mAutomaticResetMs = -1;
    // Added to the item index in the value text of discrete parameters.
    int32_t mDiscreteValueOffset = 0;
    bool mHoverAnimation = false;
    bool mOwnMapping = false;
    bool mOwnPrecision = false;
    bool mFineTune = true;
    bool mFollowMouse = false;
    bool mReverse = false;
    bool mValueWrap = false;
    bool mUseWheel = false;
    bool mDiscreteWheel = false;
    bool mUnboundedDrag = true;
    bool mMoveInParent = false;
    bool mSliderTooltip = true;
    // The tooltip's value line; "@" stands for the value text.
    std::string mTooltipText;
    int32_t mDragReleasePos = kReleaseClick;
};
} // namespace JuceKelvoraLib
