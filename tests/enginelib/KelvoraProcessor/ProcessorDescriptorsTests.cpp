/*
 * Checks the list of processor descriptors reached through Processors(): how entries are numbered,
 * how lookups hit or miss, and how the list is shortened and dumped. The fixture adds two entries
 * before the test body runs, so the tests count on index 0 being synth and index 1 being fx. A
 * miss shows in two ways, a shared not-found descriptor and a logged line.
 */
#include "LoaderTestSupport.h"

using namespace WrapperLib;

namespace
{
class ProcessorDescriptorsTest : public LoaderTest::ContentLoaderTest
{
protected:
    void SetUp() override
    {
        ContentLoaderTest::SetUp();
        ASSERT_TRUE(Processors().Add("procs/libsynth.so", "synth", true));
        ASSERT_TRUE(Processors().Add("procs/libsynthfx.so", "fx", false));
    }
};

TEST_F(ProcessorDescriptorsTest, AddNumbersInOrderAndRefusesEmptyTexts)
{
    EXPECT_FALSE(Processors().Add("procs/libx.so", "", false));
    EXPECT_FALSE(Processors().Add("", "x", false));
    EXPECT_TRUE(WasLogged("empty id or type of descriptor"));
    EXPECT_EQ(Processors().GetCount(), 2u);
    EXPECT_EQ(Processors().FindByInstanceName("fx").mProcessorId, 1);
    EXPECT_TRUE(Processors().HasInstance("synth"));
    EXPECT_FALSE(Processors().HasInstance("Synth"));
}

TEST_F(ProcessorDescriptorsTest, LookupsThatMissGiveTheNotFoundDescriptor)
{
    struct SCase
    {
        const ProcessorDescriptor& mFound;
        std::string mLogged;
    };
    // The four lookups run while this array is built, so their log lines exist before the loop
    // starts. The member is a reference because the loop compares addresses, and a copy would have
    // another one.
    const SCase cases[] = {
        {Processors().GetByIndex(-1), "parameter not found"},
        {Processors().GetByIndex(2), "parameter not found"},
        {Processors().FindByInstanceName("lead"), "ProcessorDescriptors: processor not found: lead"},
        {Processors().FindByFullName("libbass"),
         "The processor fullname has not been found in any libpath xml tags for libbass"},
    };
    for (const SCase& miss : cases)
    {
        EXPECT_EQ(&miss.mFound, &Processors().GetNotFound());
        EXPECT_EQ(miss.mFound.mProcessorId, -1);
        EXPECT_TRUE(WasLogged(miss.mLogged)) << miss.mLogged;
    }
}

TEST_F(ProcessorDescriptorsTest, FullNameIsASubstringAndTheFirstAddedWins)
{
    // The text "synthfx" occurs in one path only, while "libsynth" and the empty text occur in
    // both, so there the entry at index 0 wins.
    EXPECT_EQ(Processors().FindByFullName("synthfx").mProcessorInstanceName, "fx");
    EXPECT_EQ(Processors().FindByFullName("libsynth").mProcessorInstanceName, "synth");
    EXPECT_EQ(Processors().FindByFullName("").mProcessorInstanceName, "synth");
}

TEST_F(ProcessorDescriptorsTest, MainAndDump)
{
    EXPECT_EQ(Processors().GetMain().mProcessorInstanceName, "synth");
    EXPECT_EQ(Processors().Dump(), "ProcessorDescriptor idx0 Type:procs/libsynth.so Name:synth Id:0\n"
                                   "ProcessorDescriptor idx1 Type:procs/libsynthfx.so Name:fx Id:1\n");
    // The argument is the count to keep: 1 drops fx, 0 empties the list.
    Processors().Truncate(1);
    EXPECT_FALSE(Processors().HasInstance("fx"));
    Processors().Truncate(0);
    EXPECT_EQ(Processors().GetMain().mProcessorId, -1);
    EXPECT_TRUE(WasLogged("ProcessorDescriptors: main processor not found."));
}
} // namespace
