// The engine's modulation matrix rebuilt from the editor's grid after a preset change, on a
// recording controller with the product's default layout (9 x 10 grid, 10 x 49 engine).
#include "../../wrapperlib/actions/ActionTestSupport.h"

#include "src/controller/ModMatrixInitializer.h"

#include "wrapperlib/src/actions/ModMatrixManager.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <stdexcept>

using ::testing::HasSubstr;

namespace ActionTest
{
namespace
{
// The engine has 10 x 49 = 490 amounts and the grid 9 x 10 = 90 cells. Expected event counts below
// are built from the first figure.
constexpr uint32_t kSources = 10, kDestinations = 49, kRows = 9, kCols = 10;

class PresetsController : public FakeBaseController
{
public:
    JuceKelvoraLib::IPresetManager* GetPresetManager() override { return &mPresets; }
    // The refusal comes before the base call, so a refused write neither changes a value nor
    // leaves an event.
    int32_t SetParamValue(int32_t source, uint32_t id, const ParamValue& value) override
    {
        if (mRefuse)
            throw std::out_of_range("parameter refused");
        return FakeBaseController::SetParamValue(source, id, value);
    }
    bool IsInitialized() const override { return mInitialized; }
    JuceKelvoraLib::IPresetManager mPresets;
    bool mRefuse = false;
    bool mInitialized = true;
};

// SetUp lays out the parameters, Source, Destination and Cell fill in the grid, and Notify plays
// the preset change and returns the writes it caused. The initializer under test is made with Make
// before Notify, as it reacts through the preset manager's listener list.
class ModMatrixInitializerTest : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        auto controller = std::make_unique<PresetsController>();
        // The raw pointers are taken before ownership moves to mController and stay valid as long
        // as that controller is in place.
        mPresets = &controller->mPresets;
        mPresetsController = controller.get();
        mController = std::move(controller);
        // The amounts start at 0.25, away from the middle, so that a reset to 0.5 is visible. The
        // helpers address a parameter as first id plus offset, so each group must be added in one
        // unbroken run.
        for (uint32_t i = 0; i < kSources * kDestinations; ++i)
            Keep(mAmt0, mController->AddFloat("Amt" + std::to_string(i), 0.25f));
        for (uint32_t r = 0; r < kRows; ++r)
            Keep(mSrc0, mController->AddFloat("Src" + std::to_string(r)));
        for (uint32_t c = 0; c < kCols; ++c)
            Keep(mDest0, mController->AddFloat("Dest" + std::to_string(c)));
        // Cells are added row by row and start at 0.5, the middle, where a cell contributes
        // nothing. They are the last parameters, which the refusal test for ten rows relies on.
        for (uint32_t cell = 0; cell < kRows * kCols; ++cell)
        {
            WrapperLib::ParamDescriptor descriptor = DescTest::Named("Cell" + std::to_string(cell));
            descriptor.mMapping = MappingTools::PotardMapping(1, -1, -1.0f, 1.0f, 1.0f, 0.5f);
            const ParamValue middle(0.5f);
            Keep(mCell0, mController->AddParam(descriptor, false, &middle));
        }
    }

    // Remembers the id from the first call of a group and ignores the later ones.
    static void Keep(uint32_t& first, uint32_t id)
    {
        if (first == WrapperLib::kInvalidParamId)
            first = id;
    }

    // The attributes are glued directly to the tag name, so a non-empty string must begin with a
    // space.
    static std::string Element(const std::string& attributes = "", const std::string& children = kChildren)
    {
        return "<modmatrixinitializer" + attributes + ">" + children + "</modmatrixinitializer>";
    }

    Vexo::ModMatrixInitializer& Make(const std::string& xml = Element())
    {
        // mKept owns the object, so the returned reference is good until mKept is cleared. The
        // two-argument call reaches the base class's Make, which this overload would hide without
        // the using declaration below.
        mKept.push_back(Make(&Vexo::ModMatrixInitializer::Create, xml));
        return dynamic_cast<Vexo::ModMatrixInitializer&>(*mKept.back());
    }
    using ActionTest::Make;

    void Set(uint32_t id, float value) { mController->SetParamValue(WrapperLib::kFirstControllerSource, id, value); }
    // Item 0 means no source and item n the engine's source n - 1. Item 3 is stored as 0.3 and
    // stands for engine index 2.
    void Source(uint32_t row, uint32_t item) { Set(mSrc0 + row, static_cast<float>(item) / kSources); }
    void Destination(uint32_t column, uint32_t item) { Set(mDest0 + column, static_cast<float>(item) / kDestinations); }
    void Cell(uint32_t row, uint32_t column, float value) { Set(mCell0 + row * kCols + column, value); }
    // Amounts run through the sources first: source 2 with destination 23 is at offset 2 + 10 x 23
    // = 232. Cells are laid out the other way, column by column within a row.
    float Amount(uint32_t src, uint32_t dest) { return mController->Value(mAmt0 + src + kSources * dest); }

    // The notification the preset manager sends after a load.
    std::vector<std::string> Notify()
    {
        // Throws away the events caused by the test's own preparation, so what is returned comes
        // from the rebuild alone.
        mController->TakeEvents();
        mPresets->DeliverListenerMessage(JuceKelvoraLib::IPresetManager::kEditedPresetChanged);
        std::vector<std::string> sets;
        for (const std::string& event : mController->TakeEvents())
            if (event.rfind("set ", 0) == 0)
                sets.push_back(event);
        return sets;
    }
    // The 2 is the source number expected on the initializer's writes, which sets them apart from
    // other writers.
    std::string SetEvent(uint32_t id, const std::string& value) { return "set 2 " + std::to_string(id) + " " + value; }

    static constexpr const char* kChildren = "<first_amount param=\"Amt0\"/><first_gui_src param=\"Src0\"/>"
                                             "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>";
    JuceKelvoraLib::IPresetManager* mPresets = nullptr;
    PresetsController* mPresetsController = nullptr;
    uint32_t mAmt0 = WrapperLib::kInvalidParamId, mSrc0 = WrapperLib::kInvalidParamId,
             mDest0 = WrapperLib::kInvalidParamId, mCell0 = WrapperLib::kInvalidParamId;
};

TEST_F(ModMatrixInitializerTest, ResetsAllEngineAmountsWithSourceTwoBeforeAnyCell)
{
    Make();
    Source(0, 3);
    Destination(0, 24);
    Cell(0, 0, 0.8f);
    const std::vector<std::string> sets = Notify();

    // 490 resets plus one write for the single cell in use.
    ASSERT_EQ(sets.size(), kSources * kDestinations + 1);
    std::vector<std::string> expected;
    // The reset order is part of the expectation: destinations run fastest, so consecutive ids are
    // 10 apart.
    for (uint32_t s = 0; s < kSources; ++s)
        for (uint32_t d = 0; d < kDestinations; ++d)
            expected.push_back(SetEvent(mAmt0 + s + kSources * d, "0.5"));
    EXPECT_EQ(std::vector<std::string>(sets.begin(), sets.end() - 1), expected);
    // Item 3 of the sources, item 24 of the destinations: engine indexes 2 and 23.
    EXPECT_EQ(sets.back(), SetEvent(mAmt0 + 2 + 23 * kSources, "0.8"));
    EXPECT_FLOAT_EQ(Amount(2, 23), 0.8f);
}

TEST_F(ModMatrixInitializerTest, WhileInitializeRunsOnlyAmountsOffTheMiddleAreWritten)
{
    Make();
    // Every amount at the middle but two; one of the two is also a used cell's pair.
    for (uint32_t s = 0; s < kSources; ++s)
        for (uint32_t d = 0; d < kDestinations; ++d)
            Set(mAmt0 + s + kSources * d, 0.5f);
    // These two are off the middle. The second belongs to the pair that cell (0, 0) addresses, so
    // it must be reset first and then receive the cell's value.
    Set(mAmt0 + 7 + kSources * 30, 0.1f);
    Set(mAmt0 + 2 + kSources * 23, 0.9f);
    Source(0, 3);
    Destination(0, 24);
    Cell(0, 0, 0.8f);
    mPresetsController->mInitialized = false;
    const std::vector<std::string> sets = Notify();

    // Source 2 comes before source 7 because the reset walks source by source. The cell's 0.8
    // follows after both resets, otherwise it would be overwritten with 0.5.
    EXPECT_EQ(sets, (std::vector<std::string>{SetEvent(mAmt0 + 2 + kSources * 23, "0.5"),
                                              SetEvent(mAmt0 + 7 + kSources * 30, "0.5"),
                                              SetEvent(mAmt0 + 2 + kSources * 23, "0.8")}));
    for (uint32_t s = 0; s < kSources; ++s)
        for (uint32_t d = 0; d < kDestinations; ++d)
            ASSERT_FLOAT_EQ(Amount(s, d), s == 2 && d == 23 ? 0.8f : 0.5f) << s << " " << d;

    // Once initialized, every amount is written again, as a preset change needs.
    mPresetsController->mInitialized = true;
    EXPECT_EQ(Notify().size(), kSources * kDestinations + 1);
}

TEST_F(ModMatrixInitializerTest, CellsAtTheMiddleAndRowsWithoutSourceAddNothing)
{
    Make();
    // Each column gets a real destination, items 1 to 10, so a missing write can only be down to
    // the row's source or the cell's value.
    for (uint32_t c = 0; c < kCols; ++c)
        Destination(c, c + 1);
    for (uint32_t r = 1; r < kRows; ++r)
        Source(r, r);
    // Row 0 has no source: its amounts go nowhere; every other cell sits at the middle.
    for (uint32_t c = 0; c < kCols; ++c)
        Cell(0, c, 0.9f);
    // Just the 490 resets: an unused cell causes no write at all, not even one of 0.5.
    EXPECT_EQ(Notify().size(), kSources * kDestinations);
    for (uint32_t s = 0; s < kSources; ++s)
        for (uint32_t d = 0; d < kDestinations; ++d)
            ASSERT_FLOAT_EQ(Amount(s, d), 0.5f) << s << " " << d;
}

TEST_F(ModMatrixInitializerTest, ADestinationItemLandsOnItsOwnEngineDestination)
{
    Make();
    // 27/49 x 49 is 26.99999 in single precision: the item is decoded over 50 entries.
    Source(4, 1);
    // Over 50 entries, 27/49 gives about 27.55, which truncates safely to item 27, engine index
    // 26.
    Destination(7, 27);
    Cell(4, 7, 0.3f);
    // The last item is the last destination; a value that truncates to item 0 selects none.
    Source(5, 1);
    // The stored value is 1.0, which times 50 would be item 50, so it has to be held at item 49,
    // engine index 48.
    Destination(8, kDestinations);
    Set(mDest0 + 9, 0.01f);
    Cell(5, 8, 0.7f);
    Cell(5, 9, 0.7f);
    const std::vector<std::string> sets = Notify();

    EXPECT_FLOAT_EQ(Amount(0, 26), 0.3f);
    EXPECT_FLOAT_EQ(Amount(0, kDestinations - 1), 0.7f);
    // Two cells add a write. The third, in column 9, has the value 0.01, and 0.01 x 50 = 0.5
    // truncates to item 0.
    EXPECT_EQ(sets.size(), kSources * kDestinations + 2);
}

TEST_F(ModMatrixInitializerTest, CellsOnOnePairGiveWhatTheManagerKeeps)
{
    Make();
    // Rows 1 and 6 share a source and columns 2 and 4 a destination, so the three cells below all
    // address the pair (2, 4).
    Source(1, 3);
    Source(6, 3);
    Destination(2, 5);
    Destination(4, 5);
    Cell(1, 2, 0.6f);
    Cell(6, 4, 0.7f);
    Cell(6, 2, 0.45f);
    // Three cells on one pair still make one write, carrying their sum.
    EXPECT_EQ(Notify().size(), kSources * kDestinations + 1);
    const float initialised = Amount(2, 4);
    // 0.2 + 0.4 - 0.1 on -1..1.
    EXPECT_NEAR(initialised, 0.75f, 1e-6f);

    // The manager, started on the same grid, writes the same amount.
    Set(mAmt0 + 2 + 4 * kSources, 0.5f);
    mKept.push_back(Make(&WrapperLib::ModMatrixManager::Create,
                         "<modmatrixmanager nb-rows=\"9\" nb-cols=\"10\" engine-src=\"10\" engine-dest=\"49\">" +
                             std::string(kChildren) + "</modmatrixmanager>"));
    EXPECT_FLOAT_EQ(Amount(2, 4), initialised);
}

TEST_F(ModMatrixInitializerTest, JoinsThePresetManagersListenersUntilDestroyed)
{
    auto& initializer = Make();
    EXPECT_EQ(mPresets->GetListeners().count(&initializer), 1u);
    // Destroys the initializer, which must take itself off the list, since the preset manager
    // would otherwise keep a pointer to a dead object.
    mKept.clear();
    EXPECT_TRUE(mPresets->GetListeners().empty());
}

TEST_F(ModMatrixInitializerTest, AFailedRebuildIsLoggedAndLeavesThePresetChangeGoingOn)
{
    Make();
    mPresetsController->mRefuse = true;
    // The exception thrown by the controller must stop inside the listener, and its text must
    // reach the log.
    EXPECT_NO_THROW(Notify());
    EXPECT_THAT(Messages("internal"), ::testing::Contains(HasSubstr("rebuild failed: parameter refused")));
}

TEST_F(ModMatrixInitializerTest, DefaultsAndCountsReadWithTheLeadingDigits)
{
    EXPECT_EQ(Make().GetLayout().mEngineDestCount, kDestinations);
    // "2x" is read as 2, the digits before the first other character. The layout reference stays
    // valid because mKept holds the initializer.
    const auto& layout = Make(Element(" nb-rows=\"2x\" nb-cols=\"3\" engine-src=\"4\" engine-dest=\"5\"")).GetLayout();
    EXPECT_EQ(layout.mNbRows, 2u);
    EXPECT_EQ(layout.mNbCols, 3u);
    EXPECT_EQ(layout.mEngineSrcCount, 4u);
    EXPECT_EQ(layout.mEngineDestCount, 5u);
    EXPECT_EQ(layout.mFirstGuiAmountId, mCell0);
}

TEST_F(ModMatrixInitializerTest, RefusesDescriptionsItCannotRun)
{
    // Each entry pairs a description with a part of the message expected when Create refuses it.
    const struct
    {
        std::string mXml;
        std::string mError;
    } cases[] = {
        {Element(" nb-cols=\"-1\""), "attribute nb-cols must be between 0 and 4096, not -1"},
        {Element(" engine-dest=\"-3\""), "attribute engine-dest must be between 0 and 4096"},
        {Element(" nb-rows=\"5000\""), "attribute nb-rows must be between 0 and 4096"},
        {Element("", "<first_amount param=\"Amt0\"/><first_gui_src param=\"Src0\"/>"
                     "<first_gui_dest param=\"Dest0\"/>"),
         "node first_gui_amount missing"},
        {Element("", "<first_amount/><first_gui_src param=\"Src0\"/>"
                     "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>"),
         "first_amount: Attribute (param) required not defined"},
        // The grid's cells would run past the last parameter.
        {Element(" nb-rows=\"10\""), "first_gui_amount: parameter"},
        // Engine amounts from the selectors on would read the grid as amounts and beyond.
        {Element("", "<first_amount param=\"Src0\"/><first_gui_src param=\"Src0\"/>"
                     "<first_gui_dest param=\"Dest0\"/><first_gui_amount param=\"Cell0\"/>"),
         "first_amount: parameter"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(CreateError(&Vexo::ModMatrixInitializer::Create, c.mXml), HasSubstr(c.mError)) << c.mXml;
    // A refused description must leave no listener behind, as the object it would point to was
    // never finished.
    EXPECT_TRUE(mPresets->GetListeners().empty());
}
} // namespace
} // namespace ActionTest
