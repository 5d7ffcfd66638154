// One macro per target across slots: a part stores its targets as indexes within the part,
// so a part's index 25 is the part's parameter 25 (60025), never slot 0's parameter 25.

#include "MappingTestSupport.h"

using namespace MappingTest;

namespace
{
constexpr int32_t kIndex = 25;

// Slot 0: two macros of three mappings whose lists live in slot 0; part 1: two macros of
// its own with three mappings each. Both slots have a plain parameter at index 25.
class PartIndexGuardTest : public MappingFixture
{
protected:
    void SetUp() override
    {
        MappingFixture::SetUp();
        Describe(Main(), "Macro", 0);
        Main().Reserved(2);
        Describe(Part(1), "PartMacro", 1);
        Start({1});
        // Macro families that store indexes within the slot whose lists hold them; the
        // instrument's default macro 1 takes the parameter 25 of the slot being loaded.
        LoadAndInitialize("<block name=\"Macro\" nbblock=\"2\"><param name=\"Mapped\" dest_slot=\"current\"><dest name=\"x\"/></param></block>"
                          "<defaultmappingmacro name=\"d\"><macro name=\"Warm\"><dest name=\"Filler25\"/></macro>"
                          "</defaultmappingmacro>");
        ASSERT_TRUE(mManager->InitializeSlot(1, 51));
        ASSERT_EQ(Id("Filler25"), 25u);
        ASSERT_EQ(Id("Filler25", 1), 60025u);
    }
    static void Describe(Instrument instrument, const std::string& macro, int32_t mappedSlot)
    {
        for (const char* number : {"1", "2"})
            instrument.Host(Mappable(macro + number, std::string("Macro") + number + "_Mapped1", 3, mappedSlot));
        for (int i = 2; i < 30; ++i)
            instrument.Host(Plain("Filler" + std::to_string(i)));
        for (const char* number : {"1", "2"})
            for (const char* k : {"1", "2", "3"})
                instrument.Internal(MappingParam(std::string("Macro") + number + "_Mapped" + k));
    }
    // Makes the slot current the way a slot change does, keeping the stored targets.
    void MakeCurrent(uint32_t slot) { ASSERT_TRUE(mManager->InitializeSlot(slot, 51)); }
    void ClearAll()
    {
        for (const uint32_t slot : {0u, 1u})
            for (const char* mapping : {"Macro1_Mapped1", "Macro1_Mapped2", "Macro1_Mapped3", "Macro2_Mapped1",
                                        "Macro2_Mapped2", "Macro2_Mapped3"})
                SetValue(mapping, Stored(-1), slot);
    }
};

// A macro mapping takes the parameter 25 of slot 0 or of part 1 while another mapping (of
// the other macro or of the same one, in either slot) holds the index 25.
TEST_F(PartIndexGuardTest, OnlyAMappingThatDrivesTheSameParameterIsReleased)
{
    struct SCase
    {
        const char* mWhat;
        uint32_t mHolderSlot;
        const char* mHolder; // the mapping parameter holding index 25
        uint32_t mMacroSlot; // slot of the macro being given a target (current)
        const char* mMacro;
        const char* mTaken; // the macro's third mapping parameter
        uint32_t mTarget;
        bool mReleased;
        uint32_t mDriven; // what the macro's third mapping drives afterwards
        int32_t mStored;  // and stores
    };
    const SCase cases[] = {
        {"part's index 25 against slot 0's parameter 25", 1, "Macro1_Mapped1", 0, "Macro1", "Macro1_Mapped3", 25, false, 25, kIndex},
        {"part's index 25 against another main macro", 1, "Macro2_Mapped1", 0, "Macro1", "Macro1_Mapped3", 25, false, 25, kIndex},
        {"slot 0's 25 against the part's parameter 25", 0, "Macro2_Mapped1", 1, "PartMacro1", "Macro1_Mapped3", 60025, false, 60025, kIndex},
        {"the part's other macro drives the part's 25", 1, "Macro2_Mapped1", 1, "PartMacro1", "Macro1_Mapped3", 60025, true, 60025, kIndex},
        {"the part's macro's own first mapping", 1, "Macro1_Mapped1", 1, "PartMacro1", "Macro1_Mapped3", 60025, true, 60025, kIndex},
        {"slot 0's other macro drives slot 0's 25", 0, "Macro2_Mapped1", 0, "Macro1", "Macro1_Mapped3", 25, true, 25, kIndex},
        // A slot-0 id given to the part's macro is stored as the index 25: it drives the
        // part's parameter 25, so the part's other mapping on it is released.
        {"slot 0's id on the part's macro", 1, "Macro2_Mapped1", 1, "PartMacro1", "Macro1_Mapped3", 25, true, 60025, kIndex},
        // A parameter of part 2 cannot be stored in part 1's lists: refused, nothing changes.
        {"another part's parameter", 1, "Macro2_Mapped1", 1, "PartMacro1", "Macro1_Mapped3", 120025, false,
         kNoMappingParam, -1},
    };
    for (const SCase& entry : cases)
    {
        MakeCurrent(0);
        ClearAll();
        SetValue(entry.mHolder, Stored(kIndex), entry.mHolderSlot);
        MakeCurrent(entry.mMacroSlot);
        mManager->SetMappedParameterModel(Id(entry.mMacro, entry.mMacroSlot), entry.mTarget, 2);
        EXPECT_EQ(StoredOf(entry.mTaken, entry.mMacroSlot), entry.mStored) << entry.mWhat;
        EXPECT_EQ(StoredOf(entry.mHolder, entry.mHolderSlot), entry.mReleased ? -1 : kIndex) << entry.mWhat;
        uint32_t driven = 0;
        mManager->GetNthMappedParamId(Id(entry.mMacro, entry.mMacroSlot), driven, 2);
        EXPECT_EQ(driven, entry.mDriven) << entry.mWhat;
    }
}

// Loading a slot's default macros: the default target is taken from another macro of the
// loaded slot only when that one drives the same parameter.
TEST_F(PartIndexGuardTest, ADefaultMacroTargetIsTakenOnlyFromAMappingOnTheSameParameter)
{
    const std::string shared = "Safety handling of parameters shared between multiple macros - should never happened";
    struct SCase
    {
        const char* mWhat;
        uint32_t mLoaded;
        uint32_t mHolderSlot; // its Macro2_Mapped1 holds the index 25
        size_t mLogs;
    };
    const SCase cases[] = {
        {"the part's other macro on the part's 25", 1, 1, 1},
        {"slot 0's macro on slot 0's 25, the part loaded", 1, 0, 0},
        {"the part's macro on the part's 25, slot 0 loaded", 0, 1, 0},
        {"slot 0's other macro on slot 0's 25", 0, 0, 1},
    };
    for (const SCase& entry : cases)
    {
        MakeCurrent(0);
        ClearAll();
        SetValue("Macro2_Mapped1", Stored(kIndex), entry.mHolderSlot);
        MakeCurrent(entry.mLoaded);
        const size_t before = Lines(shared).size();
        mManager->LoadCurrentSlot(kSourceProgrammatic, false, true);
        EXPECT_EQ(Lines(shared).size() - before, entry.mLogs) << entry.mWhat;
        EXPECT_EQ(StoredOf("Macro1_Mapped1", entry.mLoaded), kIndex) << entry.mWhat;
        if (entry.mHolderSlot != entry.mLoaded)
        {
            EXPECT_EQ(StoredOf("Macro2_Mapped1", entry.mHolderSlot), kIndex) << entry.mWhat << ": another slot's lists";
        }
    }
}
} // namespace
