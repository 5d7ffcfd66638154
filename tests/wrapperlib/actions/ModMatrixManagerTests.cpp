/*
 * Drives a grid of source selectors, destination selectors and cells through a fake controller and
 * checks the engine amounts it writes back. The fixture registers the parameters in runs, and the
 * action finds each run by its first id plus an index, so the order of registration matters. A
 * test makes the action, changes parameters with Set, which reaches the subscribed action, and
 * reads the result with Amount. Amounts are normalized: 0.5 stands for plain 0, no modulation.
 * Later tests cover ids out of range, grids that feed themselves and descriptions that are
 * refused.
 */
#include "ActionTestSupport.h"

#include "wrapperlib/src/actions/ModMatrixManager.h"

#include <gmock/gmock.h>

#include <algorithm>

using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
// Two rows, one column, three engine sources, two engine destinations.
class ModMatrixManagerTest : public ActionTest
{
protected:
    // The order of the calls fixes the ids: Src0, Src1, Dest0, Cell0, Cell1 and Amt0 to Amt5
    // follow each other. The error cases count on this, since a grid that is too large runs on
    // from one group into the next until the ids end.
    void SetUp() override
    {
        ActionTest::SetUp();
        mSrc0 = mController->AddFloat("Src0");
        mController->AddFloat("Src1");
        mDest0 = mController->AddFloat("Dest0");
        for (const char* name : {"Cell0", "Cell1"})
        {
            WrapperLib::ParamDescriptor cell = DescTest::Named(name);
            // Cells span -1 to 1 and start at 0.5, plain 0, so a cell that a test leaves alone
            // adds nothing to a sum.
            cell.mMapping = MappingTools::PotardMapping(1, -1, -1.0f, 1.0f, 1.0f, 0.5f);
            const ParamValue middle(0.5f);
            const uint32_t id = mController->AddParam(cell, false, &middle);
            // Zero means "not set yet" here, which works because other parameters are registered
            // before the cells and take the lower ids.
            if (mCell0 == 0)
                mCell0 = id;
        }
        for (int i = 0; i < 6; ++i)
        {
            const uint32_t id = mController->AddFloat("Amt" + std::to_string(i), 0.5f);
            if (i == 0)
                mAmt0 = id;
        }
    }

    // mKept owns the action, so the returned reference is valid until mKept is cleared. The cast
    // throws if Create made another type.
    WrapperLib::ModMatrixManager& MakeManager(const std::string& cols = "1")
    {
        mKept.push_back(Make(&WrapperLib::ModMatrixManager::Create,
                             "<modmatrixmanager nb-rows=\"2\" nb-cols=\"" + cols +
                                 "\" engine-src=\"3\" engine-dest=\"2\">"
                                 "<first_amount param=\"Amt0\"/><first_gui_src param=\"Src0\"/>"
                                 "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>"
                                 "</modmatrixmanager>"));
        return dynamic_cast<WrapperLib::ModMatrixManager&>(*mKept.back());
    }

    // Selector values: source index s of 3 is item s + 1 of 4, destination d of 2 item d + 1 of 3.
    static float Source(int s) { return s < 0 ? 0.0f : (static_cast<float>(s) + 1.5f) / 4.0f; }
    // The extra 0.5 aims at the middle of an item's equal share: destination 1 is item 2 of 3, and
    // 2.5 / 3 = 0.833 lies between 0.667 and 1. A negative index gives 0, the item for no
    // selection.
    static float Dest(int d) { return d < 0 ? 0.0f : (static_cast<float>(d) + 1.5f) / 3.0f; }
    // The position of a plain cell value on -1..1.
    static float Cell(float plain) { return (plain + 1.0f) * 0.5f; }

    void Set(uint32_t id, float value) { mController->SetParamValue(WrapperLib::kFirstControllerSource, id, value); }
    // Sources vary fastest: the pair (2, 1) is at 1 * 3 + 2 = 5, the last of the six amounts. The
    // 3 has to match engine-src in MakeManager.
    float Amount(int s, int d) { return mController->Value(mAmt0 + static_cast<uint32_t>(d * 3 + s)); }

    uint32_t mSrc0 = 0, mDest0 = 0, mCell0 = 0, mAmt0 = 0;
};

TEST_F(ModMatrixManagerTest, EngineAmountIsTheClampedSumOfTheCellsThatSelectThePair)
{
    MakeManager();
    // Both rows select source 1 and the one column selects destination 0, so both cells feed the
    // pair (1, 0).
    Set(mSrc0, Source(1));
    Set(mSrc0 + 1, Source(1));
    Set(mDest0, Dest(0));
    struct SCase
    {
        float mCell0, mCell1, mAmount;
    };
    const SCase cases[] = {
        {0.3f, 0.4f, 0.85f}, // (0.7 + 1) * 0.5
        {0.8f, 0.6f, 1.0f},  // sum 1.4: clamped
        {-0.8f, -0.6f, 0.0f},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mAmount);
        Set(mCell0, Cell(entry.mCell0));
        Set(mCell0 + 1, Cell(entry.mCell1));
        EXPECT_NEAR(Amount(1, 0), entry.mAmount, 1e-5);
    }
}

// A cell whose range this instance changed (a mapping override) counts with its own range.
TEST_F(ModMatrixManagerTest, ACellsMappingOverrideIsWhatTheSumUses)
{
    MakeManager();
    Set(mSrc0, Source(1));
    Set(mSrc0 + 1, Source(-1));
    Set(mDest0, Dest(0));
    // The override comes after creation, so a range remembered from creation would be out of date:
    // 1.0 would count as plain 1 and give an amount of 1.0.
    ASSERT_TRUE(mController->GetDescProxy().SetMappingOverride(
        mCell0, MappingTools::PotardMapping(1, -1, -0.5f, 0.5f, 1.0f, 0.5f)));
    Set(mCell0, 1.0f);
    // The top of the override's range, 0.5, not the description's 1.
    EXPECT_NEAR(Amount(1, 0), 0.75f, 1e-5);
}

TEST_F(ModMatrixManagerTest, CreationBringsTheEngineAmountsInLineWithTheGrid)
{
    Set(mSrc0, 1.0f); // the last engine source
    Set(mDest0, 1.0f);
    // Nothing listens yet while these values are set, so it is creation that has to bring the
    // amount to (0.4 + 1) * 0.5 = 0.7.
    Set(mCell0, Cell(0.4f));
    MakeManager();
    EXPECT_NEAR(Amount(2, 1), 0.7f, 1e-5);
}

TEST_F(ModMatrixManagerTest, SourceLeftByItsLastRowGoesBackToNoModulation)
{
    MakeManager();
    Set(mDest0, Dest(1));
    Set(mSrc0, Source(2));
    Set(mCell0, Cell(0.6f));
    EXPECT_NEAR(Amount(2, 1), 0.8f, 1e-5);
    // No other row holds source 2, so the amount must be put back as the row leaves it; otherwise
    // 0.8 would remain in the engine.
    Set(mSrc0, Source(-1));
    EXPECT_FLOAT_EQ(Amount(2, 1), 0.5f);
}

TEST_F(ModMatrixManagerTest, ColumnChangesMoveTheAmountBetweenDestinations)
{
    MakeManager();
    Set(mSrc0, Source(2));
    Set(mCell0, Cell(0.6f));
    struct SCase
    {
        int mDest;
        float mAmountDest0, mAmountDest1;
    };
    // The cases build on each other: from no destination to 1, from 1 to 0, then from 0 to none.
    // Both amounts are checked each time, so one left behind at the old destination shows up as
    // 0.8.
    const SCase cases[] = {
        {1, 0.5f, 0.8f},
        {0, 0.8f, 0.5f}, // destination 1 left by its only column
        {-1, 0.5f, 0.5f},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mDest);
        Set(mDest0, Dest(entry.mDest));
        EXPECT_NEAR(Amount(2, 0), entry.mAmountDest0, 1e-5);
        EXPECT_NEAR(Amount(2, 1), entry.mAmountDest1, 1e-5);
    }
}

TEST_F(ModMatrixManagerTest, SourceStillUsedByAnotherRowIsRecomputedFromThatRow)
{
    MakeManager();
    Set(mDest0, Dest(0));
    Set(mCell0, Cell(0.3f));
    Set(mCell0 + 1, Cell(0.4f));
    Set(mSrc0, Source(1));
    Set(mSrc0 + 1, Source(1));
    EXPECT_NEAR(Amount(1, 0), 0.85f, 1e-5);

    // Row 1 takes its 0.4 along to source 2: (0.4 + 1) * 0.5 = 0.7. Source 1 keeps the 0.3 of row
    // 0, which gives 0.65, so it is neither left at 0.85 nor reset to 0.5.
    Set(mSrc0 + 1, Source(2));
    EXPECT_NEAR(Amount(1, 0), 0.65f, 1e-5);
    EXPECT_NEAR(Amount(2, 0), 0.7f, 1e-5);
}

TEST_F(ModMatrixManagerTest, CellsOfUnselectedRowsAndGridsWithoutColumnsChangeNothing)
{
    MakeManager();
    Set(mDest0, Dest(0));
    // Drops the events of the setup. The single event expected below is then the set of the cell
    // itself.
    mController->TakeEvents();
    Set(mCell0, Cell(0.9f)); // row 0 selects no source
    EXPECT_EQ(mController->TakeEvents().size(), 1u);

    // The first grid must be gone before the source changes: with its cell at 0.9 and destination
    // 0 selected, it would add an amount change to the count.
    mKept.clear();
    MakeManager("0");
    mController->TakeEvents();
    Set(mSrc0, Source(1));
    EXPECT_EQ(mController->TakeEvents().size(), 1u);
}

TEST_F(ModMatrixManagerTest, AmountIdsOutsideTheEngineRangeThrow)
{
    WrapperLib::ModMatrixManager& manager = MakeManager();
    EXPECT_EQ(manager.GetAmountParamId(2, 1), mAmt0 + 5);
    // Without a check of each index, source 3 of destination 0 would come out at 0 * 3 + 3 = 3,
    // which is the amount of the pair (0, 1).
    EXPECT_THROW(manager.GetAmountParamId(3, 0), CException);
    EXPECT_THROW(manager.GetAmountParamId(-1, 0), CException);
    EXPECT_THROW(manager.GetAmountParamId(0, 2), CException);
}

// The fuzzer's cases: engine amounts that are the grids' own selectors and cells. Each amount a
// grid set changed a selector, which set the amounts again until the stack ran out; with the
// grids each guarding only itself, one change went round every grid in turn (30 s for four).
TEST_F(ModMatrixManagerTest, GridsWhoseAmountsAreTheirSelectorsEndEachChangeAfterOneRound)
{
    constexpr size_t kGrids = 6;
    // With first_amount at Src0, the six amounts are Src0, Src1, Dest0, Cell0, Cell1 and Amt0, so
    // a grid that writes an amount can move its own selectors and those of the other grids.
    for (size_t grid = 0; grid < kGrids; ++grid)
        mKept.push_back(Make(&WrapperLib::ModMatrixManager::Create,
                             "<modmatrixmanager nb-rows=\"2\" nb-cols=\"1\" engine-src=\"3\" engine-dest=\"2\">"
                             "<first_amount param=\"Src0\"/><first_gui_src param=\"Src0\"/>"
                             "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>"
                             "</modmatrixmanager>"));
    for (float value : {Source(1), Source(0), Source(2), 0.0f})
    {
        mController->TakeEvents();
        Set(mSrc0, value);
        Set(mDest0, Dest(1));
        Set(mCell0, Cell(0.8f));
        const std::vector<std::string> events = mController->TakeEvents();
        const auto sets = std::count_if(events.begin(), events.end(),
                                        [](const std::string& event) { return event.rfind("set ", 0) == 0; });
        // The three changes, then at most one grid's amounts (six) for each grid they reach.
        EXPECT_LE(sets, static_cast<std::ptrdiff_t>(3 + 3 * kGrids * 6)) << value;
    }
    for (uint32_t id = mSrc0; id < mSrc0 + 6; ++id)
    {
        EXPECT_GE(mController->Value(id), 0.0f) << id;
        EXPECT_LE(mController->Value(id), 1.0f) << id;
    }
}

TEST_F(ModMatrixManagerTest, DescriptionErrorsInReadingOrder)
{
    const std::string children = "<first_amount param=\"Amt0\"/><first_gui_src param=\"Src0\"/>"
                                 "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>";
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // The cases for missing items each supply what the one before lacked, which pins the reading
    // order. The limits follow from the fixture: Dest0 has eight parameters after it, so column 9
    // is the first without one; eleven ids start at Src0, so row 11 is; and Amt4 and Amt5 serve
    // cells 0 and 1 but leave none for cell 2.
    const SCase cases[] = {
        {"<modmatrixmanager nb-cols=\"1\"/>", "[ModMatrixManager] attribute nb-rows missing"},
        {"<modmatrixmanager nb-rows=\"1\"/>", "[ModMatrixManager] attribute nb-cols missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\"/>", "[ModMatrixManager] attribute engine-src missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\"/>",
         "[ModMatrixManager] attribute engine-dest missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\"><first_gui_src/></modmatrixmanager>",
         "[ModMatrixManager] node first_amount missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\"><first_amount/></modmatrixmanager>",
         "[ModMatrixManager] node first_gui_src missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\"><first_amount/>"
         "<first_gui_src/></modmatrixmanager>",
         "[ModMatrixManager] node first_gui_dest missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\"><first_amount/>"
         "<first_gui_src/><first_gui_dest/></modmatrixmanager>",
         "[ModMatrixManager] node first_gui_amount missing"},
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\"><first_amount/>"
         "<first_gui_src/><first_gui_dest/><first_gui_amount/></modmatrixmanager>",
         "[ModMatrixManager] first_amount: Attribute (param) required not defined"},
        {"<modmatrixmanager nb-rows=\"-1\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\">" + children +
             "</modmatrixmanager>",
         "[ModMatrixManager] attribute nb-rows must not be negative"},
        // Counts beyond the grid's parameters, refused before anything is sized by them: the
        // fuzzer's column count saturates at 2^31 - 1, which once sized 8 GB of columns.
        {"<modmatrixmanager nb-rows=\"1\" nb-cols=\"" + std::string(120, '5') +
             "\" engine-src=\"2\" engine-dest=\"4\">" + children + "</modmatrixmanager>",
         "[ModMatrixManager] column 9 has no parameter (id "},
        {"<modmatrixmanager nb-rows=\"12\" nb-cols=\"1\" engine-src=\"1\" engine-dest=\"1\">" + children +
             "</modmatrixmanager>",
         "[ModMatrixManager] row 11 has no parameter (id "},
        {"<modmatrixmanager nb-rows=\"2\" nb-cols=\"2\" engine-src=\"1\" engine-dest=\"1\">"
         "<first_amount param=\"Amt0\"/><first_gui_src param=\"Src0\"/><first_gui_dest param=\"Dest0\"/>"
         "<first_gui_amount param=\"Amt4\"/></modmatrixmanager>",
         "[ModMatrixManager] cell 2 has no parameter (id "},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mXml);
        EXPECT_THAT(CreateError(&WrapperLib::ModMatrixManager::Create, entry.mXml), StartsWith(entry.mMessage));
    }
}
} // namespace
} // namespace ActionTest
