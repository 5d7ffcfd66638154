/*
 * Checks the action that resets, copies, cuts and swaps whole blocks of parameters, in several
 * rows at once. The fixtures fill a model with values and bytes computed from the parameter ids,
 * so that after an operation a value tells which parameter it came from. A test creates the
 * modifier from XML text, calls one of its slots by name with block indices, then looks at the
 * values, the bytes, the recorded writes and the logged errors. Changes to the model that are part
 * of a test's setup come before the modifier is made.
 */
#include "ParamBlocksTestSupport.h"

#include "jucekelvoralib/src/actions/paramblocks/ParamBlockModifier.h"

#include <map>
#include <set>

namespace DispatchersTest::ParamBlocksTest
{
namespace ModifierFile
{
// Rows A (ids 100 ...) and B (ids 200 ...), four blocks of ten each; parameter 9 holds data.
class ParamBlockModifierTest : public ParamBlocksTestBase
{
protected:
    ParamBlockModifierTest()
    {
        // Parameter k of block b in row A has id 100 + 10 * b + k, and row B is the same from 200.
        // The ninth offset is the data parameter, such as 109 or 219.
        AddBlocks(mModel, "A", 100, 4, 10);
        AddBlocks(mModel, "B", 200, 4, 10);
        for (uint32_t id = 100; id < 240; ++id)
        {
            // Parameter 112 holds 0.112, so a value found elsewhere names its source. The first
            // data byte does the same: 119 gives 77 in hexadecimal, 139 gives 8b.
            mModel.Param(id).mValue = static_cast<float>(id) / 1000.0f;
            if (mModel.Param(id).mIsData)
                mModel.Param(id).mData = {static_cast<uint8_t>(id), 7};
        }
    }

    std::unique_ptr<ParamBlockModifier> Make(const std::string& children = "")
    {
        // The XML is gone when this returns, so the modifier has to take all it needs from it
        // during Create.
        UITest::Xml xml(Element(children));
        std::unique_ptr<ParamBlockModifier> modifier(ParamBlockModifier::Create(xml.Root(), "mod", Shared()));
        // Discards what was recorded up to here, so that the writes seen later come from the slot
        // under test.
        mModel.TakeWrites();
        return modifier;
    }
    static std::string Element(const std::string& children, const std::string& maxBlock = R"(max-block="4")")
    {
        // The attribute block-start-param is there twice, once per row, and both must be kept.
        // Standard XML does not allow a repeated attribute, so this relies on a parser that
        // accepts it.
        return R"(<param_block_modifier block-start-param="ABLOCK_IDX_P0" block-start-param="BBLOCK_IDX_P0" )" +
               maxBlock + ">" + children + "</param_block_modifier>";
    }
    std::string RefusalOf(const std::string& element)
    {
        return Refusal([&] {
            UITest::Xml xml(element);
            // If the creation succeeds against expectation, the object is freed here instead of
            // leaking.
            delete ParamBlockModifier::Create(xml.Root(), "mod", Shared());
        });
    }
    float Value(uint32_t id) { return mModel.Param(id).mValue; }
    std::string Bytes(uint32_t id) { return Hex(mModel.Param(id).mData); }
};

TEST_F(ParamBlockModifierTest, BindsEveryBlockOfEveryRow)
{
    auto modifier = Make();
    const auto& params = modifier->GetControlledParams();
    // Two rows of four blocks of ten make 80, with the whole of row A before row B: index 39 is
    // the last of A, index 40 the first of B.
    ASSERT_EQ(params.size(), 80u);
    EXPECT_EQ(params[0].mParamId, 100u);
    EXPECT_EQ(params[39].mParamId, 139u);
    EXPECT_EQ(params[40].mParamId, 200u);
}

TEST_F(ParamBlockModifierTest, IndicesOutsideTheBlocksAreLoggedAndChangeNothing)
{
    auto modifier = Make();
    // Four blocks have the indices 0 to 3, so these are the nearest values outside on either side.
    for (int index : {4, -1})
        Invoke<e_void_int>(*modifier, "ResetBlock", index);
    Invoke<e_void_int_int>(*modifier, "CopyPasteBlock", 2, 2);
    Invoke<e_void_int_int>(*modifier, "SwapBlock", 1, 1);
    // The source is valid and the destination is not. Both must be checked before anything is
    // written, or block 0 would be emptied and its content lost.
    Invoke<e_void_int_int>(*modifier, "CutPasteBlock", 0, 9);
    // The texts are compared exactly, with their missing spaces; copy and cut also report a bad
    // index as a reset.
    EXPECT_EQ(LoggedTexts("gui", "error"),
              (std::vector<std::string>{"Trying to reset slot: 4 whereas mMaxIndex=3",
                                        "Trying to reset slot: -1 whereas mMaxIndex=3",
                                        "inSrcIdx: 2must be different than inDestIdx:2",
                                        "inLIdx: 1must be different than inRIdx:1",
                                        "Trying to reset slot: 9 whereas mMaxIndex=3"}));
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(ParamBlockModifierTest, ResetKeepsWhatIsNotResetableAndEmptiesData)
{
    mModel.Param(112).mNotResetable = true;
    mModel.Param(113).mDefault = 0.5f;
    auto modifier = Make();
    Invoke<e_void_int>(*modifier, "ResetBlock", 1);
    EXPECT_FLOAT_EQ(Value(112), 0.112f);
    EXPECT_FLOAT_EQ(Value(113), 0.5f);
    // A data parameter is reset to no bytes at all, and in both rows, since one call covers the
    // block of that index in each.
    EXPECT_EQ(Bytes(119), "");
    EXPECT_EQ(Bytes(219), "");
    EXPECT_FLOAT_EQ(Value(110), 0.0f);
    EXPECT_FLOAT_EQ(Value(102), 0.102f) << "other blocks untouched";
}

TEST_F(ParamBlockModifierTest, CopyAndCutLeaveIgnoredParametersOfTheDestination)
{
    // The list names a parameter of block 0 but stands for its offset in every block of that row:
    // P3 covers 123 in the copy and 103 and 133 in the cut.
    const std::string ignore = R"(<copy_ignore block-start-param="ABLOCK_IDX_P0"><multiple_params param="ABLOCK_IDX_P3"/></copy_ignore>)";
    auto modifier = Make(ignore);
    Invoke<e_void_int_int>(*modifier, "CopyPasteBlock", 1, 2);
    EXPECT_FLOAT_EQ(Value(120), 0.110f);
    EXPECT_FLOAT_EQ(Value(123), 0.123f) << "ignored";
    EXPECT_FLOAT_EQ(Value(223), 0.213f) << "row B has no ignore list";
    // Parameter 129 now has the bytes of 119, its partner in block 1: 119 is 77 in hexadecimal.
    EXPECT_EQ(Bytes(129), "7707");
    EXPECT_FLOAT_EQ(Value(113), 0.113f) << "a copy keeps its source";

    // A cut is a copy followed by a reset of the source. The ignore list protects just the
    // destination, so 103 keeps its value while 133 is still cleared.
    Invoke<e_void_int_int>(*modifier, "CutPasteBlock", 3, 0);
    EXPECT_FLOAT_EQ(Value(100), 0.130f);
    EXPECT_FLOAT_EQ(Value(103), 0.103f) << "ignored";
    EXPECT_FLOAT_EQ(Value(133), 0.0f) << "the ignored source parameter is reset all the same";
    EXPECT_FLOAT_EQ(Value(130), 0.0f);
    EXPECT_EQ(Bytes(109), "8b07");
    EXPECT_EQ(Bytes(139), "");
}

TEST_F(ParamBlockModifierTest, SwapExchangesValuesAndBytesReadBeforeWriting)
{
    // One side of the data pair is empty, so the swap must carry over "no bytes" too, and 109 has
    // to end up empty.
    mModel.Param(119).mData.clear();
    auto modifier = Make(R"(<swap_ignore block-start-param="BBLOCK_IDX_P0"><multiple_params param="BBLOCK_IDX_P2"/></swap_ignore>)");
    Invoke<e_void_int_int>(*modifier, "SwapBlock", 0, 1);
    // Stops at 9 because offset 9 is the data parameter, which is checked by its bytes below.
    for (uint32_t k = 0; k < 9; ++k)
    {
        EXPECT_FLOAT_EQ(Value(100 + k), (110.0f + k) / 1000.0f) << k;
        EXPECT_FLOAT_EQ(Value(110 + k), (100.0f + k) / 1000.0f) << k;
    }
    EXPECT_EQ(Bytes(109), "");
    // These are the bytes 109 had before the swap, although 109 itself has been overwritten.
    EXPECT_EQ(Bytes(119), "6d07");
    EXPECT_EQ(Bytes(209), "db07");
    // In a swap an ignored offset stays on both sides, unlike the cut, which still clears its
    // source.
    EXPECT_FLOAT_EQ(Value(202), 0.202f) << "ignored";
    EXPECT_FLOAT_EQ(Value(212), 0.212f) << "ignored";
    EXPECT_FLOAT_EQ(Value(200), 0.210f);
}

TEST_F(ParamBlockModifierTest, IgnoreListErrors)
{
    // The space at the end of the name is part of it: names are not trimmed, so this one is
    // unknown and appears in the message with its space.
    EXPECT_EQ(RefusalOf(Element(R"(<copy_ignore block-start-param="ABLOCK_IDX_P0 "><multiple_params param="A1_P1"/></copy_ignore>)")),
              "ABLOCK_IDX_P0  is not a valid param name");
    EXPECT_EQ(RefusalOf(Element(R"(<swap_ignore block-start-param="ABLOCK_IDX_P0"/>)")),
              "No parameters found to add to the list of parameters to ignore");
    EXPECT_EQ(RefusalOf(Element(R"(<swap_ignore block-start-param="ABLOCK_IDX_P0"><multiple_params/></swap_ignore>)")),
              "Attribute (param) required not defined");
    EXPECT_EQ(RefusalOf(Element("", "")), "Attribute (max-block) required not defined");
    // The refused creations above must leave no BLOCK_IDX entry behind in the shared constants.
    EXPECT_EQ(Shared().mStringConstants.count("BLOCK_IDX"), 0u);
    // 4000 blocks of ten in two rows are 80000 parameters, above the limit of 65536.
    EXPECT_EQ(RefusalOf(Element("", R"(max-block="4000")")), "mod: too many parameters bound (80000, max 65536)");
}

// Families A (size 3, ids 300 ...) and B (size 5, ids 400 ...), four blocks each; the last
// parameter of each block holds data.
class TwoSizedFamiliesTest : public ParamBlocksTestBase
{
protected:
    // The sizes differ so that a block's distance has to be worked out per family: block 3 starts
    // at 300 + 3 * 3 = 309 in A but at 400 + 3 * 5 = 415 in B.
    TwoSizedFamiliesTest()
    {
        AddBlocks(mModel, "A", 300, 4, 3);
        AddBlocks(mModel, "B", 400, 4, 5);
        for (uint32_t id : AllIds())
        {
            mModel.Param(id).mValue = static_cast<float>(id) / 1000.0f;
            if (mModel.Param(id).mIsData)
                mModel.Param(id).mData = {static_cast<uint8_t>(id), 1};
        }
    }
    static std::vector<uint32_t> AllIds()
    {
        std::vector<uint32_t> ids;
        // Four blocks of three end at 311, and four blocks of five at 419.
        for (uint32_t id = 300; id < 312; ++id)
            ids.push_back(id);
        for (uint32_t id = 400; id < 420; ++id)
            ids.push_back(id);
        return ids;
    }
    std::unique_ptr<ParamBlockModifier> Make(const std::string& children)
    {
        UITest::Xml xml(R"(<param_block_modifier block-start-param="ABLOCK_IDX_P0" block-start-param="BBLOCK_IDX_P0" )"
                        R"(max-block="4">)" +
                        children + "</param_block_modifier>");
        std::unique_ptr<ParamBlockModifier> modifier(ParamBlockModifier::Create(xml.Root(), "mod", Shared()));
        mModel.TakeWrites();
        return modifier;
    }
};

TEST_F(TwoSizedFamiliesTest, SwapCases)
{
    // In the last case the list names offsets 2 and 0 in that order, one of them the data
    // parameter, so in family A just the middle parameter of each block changes places.
    const struct
    {
        const char* mName;
        std::string mChildren;
        int mLeft;
        int mRight;
        std::vector<std::string> mErrors;
        // Ids of block 0 whose pairs stay; meaningful only for a swap that runs.
        std::set<uint32_t> mKept;
        bool mSwaps;
    } cases[] = {
        {"same block", "", 1, 1, {"inLIdx: 1must be different than inRIdx:1"}, {}, false},
        {"first and last", "", 0, 3, {}, {}, true},
        {"past the last", "", 0, 4, {"Trying to reset slot: 4 whereas mMaxIndex=3"}, {}, false},
        {"ignore list out of order",
         R"(<swap_ignore block-start-param="ABLOCK_IDX_P0"><multiple_params param="ABLOCK_IDX_P2"/>)"
         R"(<multiple_params param="ABLOCK_IDX_P0"/></swap_ignore>)",
         0, 1, {}, {300, 302}, true},
    };
    for (const auto& test : cases)
    {
        // Taken again for each case, because the model is not restored in between and keeps the
        // swaps already made.
        std::map<uint32_t, std::pair<float, std::string>> before;
        for (uint32_t id : AllIds())
            before[id] = {mModel.Param(id).mValue, Hex(mModel.Param(id).mData)};
        // The log grows over the cases as well; the entries counted here are cut off below, so
        // each case sees its own errors.
        const size_t errorsBefore = LoggedTexts("gui", "error").size();
        auto modifier = Make(test.mChildren);
        Invoke<e_void_int_int>(*modifier, "SwapBlock", test.mLeft, test.mRight);

        std::vector<std::string> errors = LoggedTexts("gui", "error");
        errors.erase(errors.begin(), errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore));
        EXPECT_EQ(errors, test.mErrors) << test.mName;
        const Writes writes = mModel.TakeWrites();
        if (!test.mSwaps)
        {
            EXPECT_TRUE(writes.empty()) << test.mName;
        }
        for (uint32_t id : AllIds())
        {
            const uint32_t start = id < 400 ? 300 : 400;
            const uint32_t size = id < 400 ? 3 : 5;
            const uint32_t block = (id - start) / size;
            const uint32_t k = (id - start) % size;
            // Works out whose old content each parameter should have now. The starting answer is
            // its own, which holds for the other blocks, the ignored offsets and the refused
            // swaps.
            uint32_t from = id;
            // Ignored ids are listed as those of block 0, so the offset is added to the family's
            // start to look up a parameter of any block.
            if (test.mSwaps && test.mKept.count(start + k) == 0)
            {
                if (block == static_cast<uint32_t>(test.mLeft))
                    from = start + static_cast<uint32_t>(test.mRight) * size + k;
                else if (block == static_cast<uint32_t>(test.mRight))
                    from = start + static_cast<uint32_t>(test.mLeft) * size + k;
            }
            if (mModel.Param(id).mIsData)
            {
                EXPECT_EQ(Hex(mModel.Param(id).mData), before[from].second) << test.mName << " id " << id;
            }
            else
            {
                EXPECT_FLOAT_EQ(mModel.Param(id).mValue, before[from].first) << test.mName << " id " << id;
            }
        }
    }
}
} // namespace ModifierFile
} // namespace DispatchersTest::ParamBlocksTest
