/*
 * Checks how PlugInHandler turns a parameter's value into the one put in a ParameterPacket, and
 * back through ScaleIProcessorValueToParam. Build makes a handler over a fake processor, Discrete
 * makes a descriptor bound to the parameter with items, and the tests compare the packet, the
 * returned value and the log. A test calls Build before it uses mHandler, and again whenever it
 * needs a fresh handler or another value count.
 */
#include "HandlerTestSupport.h"

#include <gmock/gmock.h>

#include <memory>

using namespace HandlerTest;
using WrapperLib::ItemList;
using WrapperLib::ParamDescriptor;
using WrapperLib::PlugInHandler;

namespace
{
// A handler whose processor declares "cont" (index 0), "disc" (index 1) with the given
// number of values, and "noname" (index 2) with an empty name.
class ParamScalingTest : public ::HandlerTest::HandlerTest
{
protected:
    void Build(uint32_t valuesNb, bool initialize = true)
    {
        // The factory is a local that is gone when Build returns, so the handler is both created
        // and initialised in here.
        FakeFactory factory(MakeProcessor({{"cont", 0, 0}, {"disc", 1, valuesNb}, {"", 2, 0}}));
        mHandler = std::make_unique<PlugInHandler>("synth", &factory);
        if (initialize)
        {
            ASSERT_TRUE(mHandler->Initialize(0, false));
        }
    }

    // The descriptor points at the fixture's mItems instead of owning its items, so a further call
    // also changes the list under descriptors given out before.
    ParamDescriptor Discrete(const std::vector<int32_t>& values)
    {
        mItems.mTexts.assign(values.size(), "item");
        mItems.mProcessorValues = values;
        ParamDescriptor descriptor = DescTest::Named("disc");
        descriptor.mHasItems = true;
        descriptor.mItemList = &mItems;
        descriptor.mProcessorParamIndex = 1;
        return descriptor;
    }

    std::unique_ptr<PlugInHandler> mHandler;
    ItemList mItems;
};

struct SScaleCase
{
    std::vector<int32_t> mValues; // the items' processor values
    uint32_t mValuesNb;
    float mIn;
    float mOut;
};

TEST_F(ParamScalingTest, DiscreteValuesSpreadOverTheProcessorsValuesAndBack)
{
    // The rows fit this rule: the input times the item count, cut to a whole number and limited to
    // the list, gives the position; that item's processor value divided by the value count less
    // one gives the output. For {0, 5, 2} with 6 values, 0.5 * 3 = 1.5 gives position 1, processor
    // value 5, and 5 / 5 = 1.0.
    const std::vector<SScaleCase> toProcessor = {
        {{0, 1, 2, 3}, 4, 0.0f, 0.0f},
        {{0, 1, 2, 3}, 4, 0.3f, 1.0f / 3.0f},
        {{0, 1, 2, 3}, 4, 0.6f, 2.0f / 3.0f},
        {{0, 1, 2, 3}, 4, 1.0f, 1.0f}, // position 4 limited to the last item
        {{0, 1, 2, 3}, 0, 0.6f, 2.0f / 3.0f}, // no count from the processor: the item count
        {{0, 5, 2}, 6, 0.5f, 1.0f},
        {{0}, 1, 0.7f, 0.0f},
        {{0, 1, 2, 3}, 4, -3.0f, 0.0f},
        {{0, 5, 2}, 6, 1e12f, 0.0f}, // a product past 32 bits counts as the most negative
    };
    for (const SScaleCase& c : toProcessor)
    {
        Build(c.mValuesNb);
        Processor::ParameterPacket packet{7, 9, 0.0f};
        EXPECT_TRUE(mHandler->CreateParameterPacket(Discrete(c.mValues), packet, c.mIn)) << c.mIn;
        EXPECT_EQ(packet.mIndex, 1);
        EXPECT_EQ(packet.mSampleOffset, 0);
        EXPECT_FLOAT_EQ(packet.mValue, c.mOut) << "x = " << c.mIn << " valuesNb " << c.mValuesNb;
    }

    // Backwards the input is multiplied by the value count and cut, that processor value is looked
    // up in the list, and its position is divided by the item count less one. For {0, 5, 2} with 6
    // values, 0.4 * 6 = 2.4 gives 2, found at position 2, and 2 / 2 = 1.0.
    const std::vector<SScaleCase> fromProcessor = {
        {{0, 5, 2}, 6, 0.9f, 0.5f},   // processor value 5: item 1 of 3
        {{0, 5, 2}, 6, 0.4f, 1.0f},   // processor value 2: item 2
        {{0, 1, 2, 3}, 0, 1.0f, 1.0f}, // the item count stands in for the processor's
        {{0}, 1, 0.9f, 0.0f},
        {{0, 5, 2}, 6, 0.6f, 0.0f},   // processor value 3 is no item's
    };
    for (const SScaleCase& c : fromProcessor)
    {
        Build(c.mValuesNb);
        EXPECT_FLOAT_EQ(mHandler->ScaleIProcessorValueToParam(Discrete(c.mValues), c.mIn), c.mOut)
            << "y = " << c.mIn;
    }
}

TEST_F(ParamScalingTest, ContinuousValuesPassUnchanged)
{
    Build(0);
    ParamDescriptor descriptor = DescTest::Named("cont");
    descriptor.mProcessorParamIndex = 0;
    Processor::ParameterPacket packet{};
    ASSERT_TRUE(mHandler->CreateParameterPacket(descriptor, packet, 0.37f));
    EXPECT_EQ(packet.mIndex, 0);
    EXPECT_EQ(packet.mSampleOffset, 0);
    EXPECT_FLOAT_EQ(packet.mValue, 0.37f);
    EXPECT_FLOAT_EQ(mHandler->ScaleIProcessorValueToParam(descriptor, 0.81f), 0.81f);
}

TEST_F(ParamScalingTest, UnmappableValuesStillGiveAPacketOfMinusOne)
{
    Build(6);
    Processor::ParameterPacket packet{};
    // 0.5 * 3 picks position 1, whose value 7 lies outside the 0 to 5 that six values allow. The
    // call still returns true, so only the -1 and the log tell of the failure.
    EXPECT_TRUE(mHandler->CreateParameterPacket(Discrete({0, 7, 2}), packet, 0.5f));
    EXPECT_FLOAT_EQ(packet.mValue, -1.0f);
    EXPECT_THAT(LoggedStartingWith("PlugInHandler:"),
                testing::Contains(testing::HasSubstr(
                    "[ ScaleParamValueToIProcessor ] wrong value to map\n[LOG] ## desc.mName = disc\n"
                    "[LOG] ## processor_values_size = 3\n[LOG] ## _desc_value_mapped = 7\n"
                    "[LOG] ## paraminfo.mValuesNb = 6")));
    EXPECT_THAT(LoggedStartingWith("PlugInHandler:"),
                testing::Contains(testing::EndsWith("[ CreateParameterPacket ] couldnot map")));

    EXPECT_TRUE(mHandler->CreateParameterPacket(Discrete({-1}), packet, 0.0f));
    EXPECT_FLOAT_EQ(packet.mValue, -1.0f);

    // A discrete descriptor without items.
    ParamDescriptor bare = DescTest::Named("disc");
    bare.mHasItems = true;
    bare.mProcessorParamIndex = 1;
    TakeLogged();
    EXPECT_TRUE(mHandler->CreateParameterPacket(bare, packet, 0.5f));
    EXPECT_FLOAT_EQ(packet.mValue, -1.0f);
    EXPECT_TRUE(WasLogged("wrong value to map\n[LOG] ## _tmp = 0\n[LOG] ## processor_values_size = 0"));

    TakeLogged();
    // 0.6 * 6 = 3.6 is cut to 3, which no item has. Backwards a failure gives 0, the same as a
    // match on the first item, and the one log line tells them apart.
    EXPECT_FLOAT_EQ(mHandler->ScaleIProcessorValueToParam(Discrete({0, 5, 2}), 0.6f), 0.0f);
    std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].mMessage,
                testing::EndsWith("[ ScaleIProcessorValueToParam ] wrong value to map\n"
                                  "[LOG] ## inDesc.mName = disc\n[LOG] ## processor_values_size = 3\n"
                                  "[LOG] ## processor_int = 3\n[LOG] ## info.mValuesNb = 6\n"
                                  "[LOG] ## nb_processor_values = 6"));
}

TEST_F(ParamScalingTest, PacketsNeedAnInitialisedHandlerAndAKnownNamedParameter)
{
    Build(4, false);
    Processor::ParameterPacket packet{};
    ParamDescriptor descriptor = Discrete({0, 1});
    EXPECT_FALSE(mHandler->CreateParameterPacket(descriptor, packet, 0.5f));
    // The index is filled in even though the handler refuses the packet, so a caller has to go by
    // the return value.
    EXPECT_EQ(packet.mIndex, 1);
    EXPECT_THAT(LoggedStartingWith(" The Pluginhandler is not initialized PlugInHandler:"),
                testing::SizeIs(1));
    // Backwards needs no initialisation, but the tables are empty.
    EXPECT_FLOAT_EQ(mHandler->ScaleIProcessorValueToParam(descriptor, 0.5f), 0.0f);

    Build(4);
    ParamDescriptor unbound = Discrete({0, 1});
    // An index of -1 means not bound to a processor parameter; both directions refuse it and log
    // one line each, in the order of the calls.
    unbound.mProcessorParamIndex = -1;
    TakeLogged();
    EXPECT_FALSE(mHandler->CreateParameterPacket(unbound, packet, 0.5f));
    EXPECT_FLOAT_EQ(mHandler->ScaleIProcessorValueToParam(unbound, 0.5f), 0.0f);
    std::vector<DescTest::SLogLine> lines = TakeLogged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].mCategory, "internal");
    EXPECT_THAT(lines[0].mMessage, testing::EndsWith(
                                       "[ CreateParameterPacket ] processor param id -1 (disc) not found on audio engine"));
    EXPECT_THAT(lines[1].mMessage,
                testing::EndsWith("[ ScaleIProcessorValueToParam ] processor param id -1 (disc) not "
                                  "found on audio engine"));

    ParamDescriptor nameless = DescTest::Named("x");
    // Index 2 is within the processor's three parameters, but its name there is empty, which the
    // handler treats as unknown.
    nameless.mProcessorParamIndex = 2;
    EXPECT_FALSE(mHandler->CreateParameterPacket(nameless, packet, 0.5f));
    EXPECT_THAT(LoggedStartingWith("PlugInHandler:"),
                testing::Contains(testing::EndsWith("[ CreateParameterPacket ] error paramid unknown")));
}
} // namespace
