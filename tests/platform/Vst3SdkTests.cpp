// The SDK target must link on its own with every interface id the plug-in will ask for.
#include <gtest/gtest.h>

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/vst/vstparameters.h"

using namespace Steinberg;

TEST(Vst3Sdk, ViewAndRunLoopIdsAreTheDeclaredOnes)
{
    // Using the ids makes the linker find their definitions. They are compared as FUID values,
    // built from four 32-bit words, because the byte order inside a TUID depends on the platform.
    EXPECT_TRUE(FUID::fromTUID(IPlugView::iid) == FUID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29));
    EXPECT_TRUE(FUID::fromTUID(Linux::IRunLoop::iid) == FUID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389));
    EXPECT_FALSE(FUnknownPrivate::iidEqual(IPlugFrame::iid, IPlugView::iid));
    EXPECT_FALSE(FUnknownPrivate::iidEqual(IPlugViewContentScaleSupport::iid, Linux::ITimerHandler::iid));
    EXPECT_FALSE(FUnknownPrivate::iidEqual(Linux::IEventHandler::iid, Linux::ITimerHandler::iid));
}

TEST(Vst3Sdk, RangeParameterMapsNormalisedToPlain)
{
    // The range runs from -60 to 0 with -6 as the default. Normalised 1.0 is therefore 1.0 * 60 -
    // 60 = 0 dB, the upper end.
    Vst::RangeParameter gain(STR16("Gain"), 7, STR16("dB"), -60.0, 0.0, -6.0);
    EXPECT_EQ(gain.getInfo().id, 7u);
    gain.setNormalized(1.0);
    EXPECT_DOUBLE_EQ(gain.toPlain(gain.getNormalized()), 0.0);
}
