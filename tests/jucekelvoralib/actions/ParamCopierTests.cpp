/*
 * Drives a ParamCopier through its slots: Copy takes the values of the blocks whose selector is
 * on, and Paste writes them to blocks picked by a destination list or by the selectors. The
 * fixture gives each block parameter a value made from its own id, so a value found after a paste
 * tells which block it came from. Signals go into one call list, model writes into another and
 * undo steps into a recorder or a real history. These lists build up, so tests empty them with the
 * Take calls before the step they check.
 */
#include "ParamBlocksTestSupport.h"

#include "jucekelvoralib/src/actions/paramblocks/ParamCopier.h"

#include "wrapperlib/src/Undo/UndoSystem.h"

#include <functional>
#include <set>

namespace DispatchersTest::ParamBlocksTest
{
namespace CopierFile
{
// Away from the selectors (10 to 13) and the blocks (100 to 145); the id after it is free for the
// knob of the undo test.
constexpr uint32_t kDestination = 60;

// Four blocks of ten with two ids between them: blocks at 100, 112, 124 and 136; selectors
// at 10 ... 13; the destination's first item is the empty entry.
class ParamCopierTest : public ParamBlocksTestBase
{
protected:
    ParamCopierTest()
    {
        for (uint32_t s = 0; s < 4; ++s)
            mModel.Param(10 + s) = {"S" + std::to_string(s), {}, 0.0f, false, {}};
        AddList(mModel, kDestination, "Dest", 5);
        for (uint32_t b = 0; b < 4; ++b)
            for (uint32_t k = 0; k < 10; ++k)
            {
                const uint32_t id = BlockId(b, k);
                mModel.Param(id) = {"C" + std::to_string(b) + "_" + std::to_string(k), {}, 0.0f, false, {}};
                // Comes after the assignment above, which replaces the whole parameter. Parameter
                // 4 of block 3 has id 140 and so the value 0.140.
                mModel.Param(id).mValue = static_cast<float>(id) / 1000.0f;
            }
        // The builder has no preset manager until this is set, and the copiers reach the undo
        // system through it.
        mBuilder.mPresets = &mPresets;
    }
    // The step is 12, ten parameters plus the jump of two. Block 1 is 112 to 121, and ids 110 and
    // 111 belong to no block.
    static uint32_t BlockId(uint32_t block, uint32_t k) { return 100 + block * 12 + k; }

    // The order of the names carries their meaning: the selectors, then the first and last
    // parameter of block 0, then the destination. The other blocks are not listed; the copier
    // finds them from the size and the jump.
    static std::string Element(const std::string& attributes, const std::vector<std::string>& params = {})
    {
        std::string text = R"(<param_copier selectors_count="4" jump="2" )" + attributes + ">";
        const std::vector<std::string> names =
            params.empty() ? std::vector<std::string>{"S0", "S1", "S2", "S3", "C0_0", "C0_9", "Dest"} : params;
        for (const std::string& name : names)
            text += "<multiple_params param=\"" + name + "\"/>";
        return text + "</param_copier>";
    }
    std::unique_ptr<ParamCopier> Make(const std::string& attributes = "")
    {
        UITest::Xml xml(Element(attributes));
        std::unique_ptr<ParamCopier> copier(ParamCopier::Create(xml.Root(), "copier", Shared()));
        EXPECT_TRUE(SignalConnector(copier.get(), &mCopyOut).Connect("CopySignal", "int"));
        EXPECT_TRUE(SignalConnector(copier.get(), &mCopyOut).Connect("CopySignalVoid", "void"));
        EXPECT_TRUE(SignalConnector(copier.get(), &mPasteOut).Connect("PasteSignal", "int"));
        EXPECT_TRUE(SignalConnector(copier.get(), &mPasteOut).Connect("PasteSignalVoid", "void"));
        // Drops writes made during setup and the build, so a test counts only its own.
        mModel.TakeWrites();
        return copier;
    }
    std::string RefusalOf(const std::string& element)
    {
        return Refusal([&] {
            UITest::Xml xml(element);
            delete ParamCopier::Create(xml.Root(), "copier", Shared());
        });
    }
    // Clears the four selectors first, so the blocks given are the whole selection and an empty
    // list selects nothing.
    void Select(std::initializer_list<uint32_t> blocks)
    {
        for (uint32_t s = 0; s < 4; ++s)
            mModel.Param(10 + s).mValue = 0.0f;
        for (uint32_t b : blocks)
            mModel.Param(10 + b).mValue = 1.0f;
    }
    float Value(uint32_t block, uint32_t k) { return mModel.Param(BlockId(block, k)).mValue; }

    PresetsWithUndo mPresets;
    RecordingTarget mCopyOut{"copy", mCalls};
    RecordingTarget mPasteOut{"paste", mCalls};
};

TEST_F(ParamCopierTest, BindsTheSelectorsEveryBlockAndTheDestination)
{
    auto copier = Make();
    const auto& params = copier->GetControlledParams();
    // 4 selectors + 4 × 10 block parameters + 1 destination = 45. The ids in the gaps are not
    // bound: index 13 is id 109 and index 14 is id 112.
    ASSERT_EQ(params.size(), 45u);
    EXPECT_EQ(params[3].mParamId, 13u);
    for (uint32_t b = 0; b < 4; ++b)
        EXPECT_EQ(params[4 + b * 10].mParamId, 100u + 12u * b) << b;
    EXPECT_EQ(params[43].mParamId, 145u);
    EXPECT_EQ(params[44].mParamId, kDestination);
    EXPECT_EQ(copier->GetBlockSize(), 10);
}

TEST_F(ParamCopierTest, CopyTakesTheBlocksWhoseSelectorIsExactlyOne)
{
    auto copier = Make();
    Select({1, 3});
    // Close to 1 is not enough: block 2 must stay out of the copy.
    mModel.Param(12).mValue = 0.999f;
    Invoke<e_void_void>(*copier, "Copy");
    // The count is in parameters, not blocks: 2 × 10.
    EXPECT_EQ(copier->GetCount(), 20);
    EXPECT_EQ(TakeCalls(), (Calls{"copy.int(1)", "copy.int(3)", "copy.void()"}));
}

TEST_F(ParamCopierTest, PasteFillsTheBlocksFromTheDestinationOn)
{
    auto copier = Make();
    Select({1, 3});
    Invoke<e_void_void>(*copier, "Copy");
    TakeCalls();
    // Item 0 is the empty entry, so item 2 means block 1. The copied blocks 1 and 3 then fill
    // blocks 1 and 2 side by side; the gap between the sources is not kept.
    mModel.ChangeItem(kDestination, 2);
    Invoke<e_void_void>(*copier, "Paste");
    EXPECT_EQ(TakeCalls(), (Calls{"paste.int(1)", "paste.int(2)", "paste.void()"}));
    EXPECT_FLOAT_EQ(Value(1, 4), BlockId(1, 4) / 1000.0f);
    EXPECT_FLOAT_EQ(Value(2, 4), BlockId(3, 4) / 1000.0f);
    EXPECT_FLOAT_EQ(Value(0, 4), BlockId(0, 4) / 1000.0f);

    // Item 4 means block 3, the last one. The first copied block fits and the second is dropped
    // instead of running past the end. It also shows that a paste leaves the clipboard filled.
    mModel.ChangeItem(kDestination, 4);
    mModel.TakeWrites();
    Invoke<e_void_void>(*copier, "Paste");
    EXPECT_EQ(TakeCalls(), (Calls{"paste.int(3)", "paste.void()"}));
    EXPECT_EQ(mModel.TakeWrites().size(), 10u) << "only block 3";
    EXPECT_FLOAT_EQ(Value(3, 0), BlockId(1, 0) / 1000.0f);
}

TEST_F(ParamCopierTest, PasteInSelectedNeedsAWholeBlock)
{
    auto copier = Make(R"(paste-in-selected="1")");
    Select({0, 2});
    Invoke<e_void_int>(*copier, "PasteAtIndex", 0);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "an empty clipboard pastes nothing";
    // One copied block goes to both selected blocks. The selection changes after the copy, so the
    // clipboard must hold values and not refer to the selectors.
    Select({3});
    Invoke<e_void_void>(*copier, "Copy");
    Select({0, 2});
    TakeCalls();
    Invoke<e_void_int>(*copier, "PasteAtIndex", 3);
    EXPECT_EQ(TakeCalls(), (Calls{"paste.int(0)", "paste.int(2)", "paste.void()"}));
    EXPECT_FLOAT_EQ(Value(0, 7), BlockId(3, 7) / 1000.0f);
    EXPECT_FLOAT_EQ(Value(2, 7), BlockId(3, 7) / 1000.0f);
    EXPECT_FLOAT_EQ(Value(1, 7), BlockId(1, 7) / 1000.0f);
}

TEST_F(ParamCopierTest, FirstAndLastPasteMakeOneNamedUndoStep)
{
    auto copier = Make(R"(transaction_name="word @")");
    Select({0});
    Invoke<e_void_void>(*copier, "Copy");
    mModel.ChangeItem(kDestination, 3);
    Invoke<e_void_void>(*copier, "PasteFirst");
    // The @ becomes the item number 3, not the block number 2 and not the item's text "i3". The
    // step stays open until PasteLast.
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin word 3 reverse"}));
    Invoke<e_void_void>(*copier, "PasteLast");
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin word 3 reverse", "end no merge"}));
    // GetUndoSystem now returns nullptr, which both slots have to accept.
    mPresets.mHasUndo = false;
    Invoke<e_void_void>(*copier, "PasteFirst");
    Invoke<e_void_void>(*copier, "PasteLast");
    EXPECT_EQ(mPresets.mUndo.mCalls.size(), 2u) << "no undo system, no step";
}

// Three rows of blocks, each with its copier, pasted as one combined paste into a real history.
TEST_F(ParamCopierTest, ThreeCopiersPasteAsOneUndoStep)
{
    class HistoryPresets : public UITest::FakePresetManager
    {
    public:
        IUndoSystem* GetUndoSystem() override { return &mHistory; }
        // Declared before the history, whose clock callback reads it, so it is set when the
        // history is built.
        int64_t mNow = 1000000000000LL;
        // The second callback reports success but drops the function it is given, so nothing
        // handed to it runs.
        WrapperLib::UndoSystem mHistory{[this] { return mNow; }, [](std::function<void()>) { return true; }};
    } presets;
    mBuilder.mPresets = &presets;
    // Row r's parameter k of block b; row 0 is the fixture's.
    const auto rowId = [](uint32_t row, uint32_t block, uint32_t k) { return BlockId(block, k) + 200 * row; };
    const auto name = [](uint32_t row, uint32_t block, uint32_t k) {
        return (row == 0 ? "" : "R" + std::to_string(row)) + "C" + std::to_string(block) + "_" + std::to_string(k);
    };
    for (uint32_t row = 1; row < 3; ++row)
        for (uint32_t b = 0; b < 4; ++b)
            for (uint32_t k = 0; k < 10; ++k)
            {
                mModel.Param(rowId(row, b, k)) = {name(row, b, k), {}, 0.0f, false, {}};
                mModel.Param(rowId(row, b, k)).mValue = static_cast<float>(rowId(row, b, k)) / 1000.0f;
            }
    // Declared after presets, so the copiers are destroyed first. A copier may still have to end a
    // step when it dies and needs the history for that.
    std::vector<std::unique_ptr<ParamCopier>> copiers;
    for (uint32_t row = 0; row < 3; ++row)
    {
        UITest::Xml xml(Element(R"(transaction_name="Paste to @")",
                                {"S0", "S1", "S2", "S3", name(row, 0, 0), name(row, 0, 9), "Dest"}));
        copiers.emplace_back(ParamCopier::Create(xml.Root(), "copier" + std::to_string(row), Shared()));
    }
    BoundWidget& knob = Widget("knob", {kDestination + 1});
    mModel.Param(kDestination + 1) = {"Knob", {}, 0.0f, false, {}};
    // The model and the copiers now use the same history, so the parameter writes can land in the
    // step that PasteFirst opens.
    mModel.mUndo = &presets.mHistory;
    Select({0});
    for (auto& copier : copiers)
        Invoke<e_void_void>(*copier, "Copy");
    mModel.ChangeItem(kDestination, 2);

    // The order matters: PasteFirst opens the step and pastes, Paste writes into it, and PasteLast
    // pastes and closes it. A different copier closes the step than the one that opened it, so the
    // knowledge of an open paste step cannot be kept in one copier alone.
    Invoke<e_void_void>(*copiers[0], "PasteFirst");
    Invoke<e_void_void>(*copiers[1], "Paste");
    Invoke<e_void_void>(*copiers[2], "PasteLast");
    for (uint32_t row = 0; row < 3; ++row)
        EXPECT_FLOAT_EQ(mModel.Param(rowId(row, 1, 4)).mValue, rowId(row, 0, 4) / 1000.0f) << row;
    EXPECT_FALSE(presets.mHistory.IsInTransaction());
    ASSERT_EQ(presets.mHistory.GetNumberOfTransactions(), 1u);
    EXPECT_EQ(presets.mHistory.GetTransactionDescription(1), "Paste to 2");

    // Moves the fake clock on, so the knob edit does not fall at the same time as the paste.
    presets.mNow += 1000000000LL;
    knob.SetParamValueById(kDestination + 1, true, 0.5f);
    ASSERT_EQ(presets.mHistory.GetNumberOfTransactions(), 2u) << "a knob edit after the paste is a step of its own";
    presets.mHistory.Undo();
    EXPECT_FLOAT_EQ(mModel.Param(kDestination + 1).mValue, 0.0f);
    EXPECT_FLOAT_EQ(mModel.Param(rowId(0, 1, 4)).mValue, rowId(0, 0, 4) / 1000.0f) << "the paste stays";
    // The second Undo takes back the paste in all three rows at once, so block 1 has its own
    // values again, such as 0.116, 0.316 and 0.516 for parameter 4.
    presets.mHistory.Undo();
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(mModel.Param(rowId(row, 1, k)).mValue, rowId(row, 1, k) / 1000.0f) << row << " " << k;
    // The model belongs to the fixture and outlives the local history, so it must not keep the
    // pointer.
    mModel.mUndo = nullptr;
}

TEST_F(ParamCopierTest, SlotCases)
{
    // The cases share one model, so writes from one are still there in the next. Block 0 is never
    // a destination here, which keeps it usable as the source to compare with.
    const struct
    {
        const char* mName;
        std::string mAttributes;
        std::function<void(ParamCopier&)> mRun;
        Calls mCalls;
        std::vector<uint32_t> mWrittenBlocks;
    } cases[] = {
        {"nothing selected", "",
         [this](ParamCopier& copier) {
             // An empty copy still sends CopySignalVoid, while a paste from an empty clipboard
             // sends nothing at all.
             Select({});
             Invoke<e_void_void>(copier, "Copy");
             Invoke<e_void_void>(copier, "Paste");
         },
         {"copy.void()"}, {}},
        {"item 3 names block 2", "",
         [this](ParamCopier& copier) {
             Select({0});
             Invoke<e_void_void>(copier, "Copy");
             mModel.ChangeItem(kDestination, 3);
             mModel.TakeWrites();
             Invoke<e_void_void>(copier, "Paste");
         },
         {"copy.int(0)", "copy.void()", "paste.int(2)", "paste.void()"}, {2}},
        {"paste-in-selected ignores the index", R"(paste-in-selected="1")",
         [this](ParamCopier& copier) {
             Select({0});
             Invoke<e_void_void>(copier, "Copy");
             Select({1, 3});
             mModel.TakeWrites();
             // Index 5 is past the last block, yet the paste goes ahead, because the selectors
             // alone choose the blocks.
             Invoke<e_void_int>(copier, "PasteAtIndex", 5);
         },
         {"copy.int(0)", "copy.void()", "paste.int(1)", "paste.int(3)", "paste.void()"}, {1, 3}},
    };
    for (const auto& test : cases)
    {
        auto copier = Make(test.mAttributes);
        TakeCalls();
        test.mRun(*copier);
        EXPECT_EQ(TakeCalls(), test.mCalls) << test.mName;
        std::set<uint32_t> written;
        for (const std::string& write : mModel.TakeWrites())
        {
            // The id is the number after the first space of a recorded write. Ids outside the
            // blocks, such as the destination's, match no range below, and the set reduces ten
            // writes to one block number.
            const uint32_t id = static_cast<uint32_t>(std::stoul(write.substr(write.find(' ') + 1)));
            for (uint32_t b = 0; b < 4; ++b)
                if (id >= BlockId(b, 0) && id <= BlockId(b, 9))
                    written.insert(b);
        }
        EXPECT_EQ(written, std::set<uint32_t>(test.mWrittenBlocks.begin(), test.mWrittenBlocks.end())) << test.mName;
        for (uint32_t b : test.mWrittenBlocks)
            EXPECT_FLOAT_EQ(Value(b, 6), BlockId(0, 6) / 1000.0f) << test.mName << " block " << b;
    }
}

TEST_F(ParamCopierTest, APasteStepClosesOnlyWhatTheCopierOpened)
{
    const struct
    {
        const char* mName;
        // Takes the pointer itself by reference, so that a case can destroy the copier.
        std::function<void(std::unique_ptr<ParamCopier>&)> mRun;
        std::vector<std::string> mUndoCalls;
        bool mOpenAfter;
        size_t mWarnings;
    } cases[] = {
        {"another action's step",
         [this](std::unique_ptr<ParamCopier>& copier) {
             // This step was opened directly on the undo system, so PasteLast must leave it open
             // for its owner.
             mPresets.mUndo.BeginTransaction("other", false);
             Invoke<e_void_void>(*copier, "PasteLast");
         },
         {"begin other"}, true, 0},
        {"two firsts, one last",
         [](std::unique_ptr<ParamCopier>& copier) {
             Invoke<e_void_void>(*copier, "PasteFirst");
             // The second PasteFirst ends the step left by the first with a warning and then opens
             // its own, so steps do not nest. With no transaction_name the step gets the copier's
             // name.
             Invoke<e_void_void>(*copier, "PasteFirst");
             Invoke<e_void_void>(*copier, "PasteLast");
         },
         {"begin copier reverse", "end no merge", "begin copier reverse", "end no merge"}, false, 1},
        {"destroyed after a first",
         [](std::unique_ptr<ParamCopier>& copier) {
             Invoke<e_void_void>(*copier, "PasteFirst");
             // The destructor ends the step; otherwise later edits would go on landing in it.
             copier.reset();
         },
         {"begin copier reverse", "end no merge"}, false, 0},
    };
    for (const auto& test : cases)
    {
        // The first case leaves its step open, so each case needs a fresh recorder. The log is not
        // reset, hence the count of warnings taken beforehand.
        mPresets.mUndo = UndoTest::RecordingUndoSystem();
        const size_t warningsBefore = LoggedTexts("gui", "warning").size();
        auto copier = Make();
        Select({0});
        Invoke<e_void_void>(*copier, "Copy");
        test.mRun(copier);
        EXPECT_EQ(mPresets.mUndo.mCalls, test.mUndoCalls) << test.mName;
        EXPECT_EQ(mPresets.mUndo.IsInTransaction(), test.mOpenAfter) << test.mName;
        const std::vector<std::string> warnings = LoggedTexts("gui", "warning");
        ASSERT_EQ(warnings.size() - warningsBefore, test.mWarnings) << test.mName;
        if (test.mWarnings != 0)
        {
            EXPECT_NE(warnings.back().find("[ParamCopier] paste transaction left open"), std::string::npos)
                << warnings.back();
        }
    }
}

TEST_F(ParamCopierTest, DataLongerThanTheLimitStopsTheCopy)
{
    for (uint32_t b = 0; b < 4; ++b)
        for (uint32_t k = 0; k < 10; ++k)
        {
            mModel.Param(BlockId(b, k)).mIsData = true;
            mModel.Param(BlockId(b, k)).mData = {static_cast<uint8_t>(b), static_cast<uint8_t>(k)};
        }
    auto copier = Make(R"(is_data="1")");
    // 1280 bytes is the longest data that is accepted. CopyAtIndex takes block 0 by number, with
    // no selector set.
    mModel.Param(BlockId(0, 5)).mData.assign(1280, 0xAB);
    Invoke<e_void_int>(*copier, "CopyAtIndex", 0);
    EXPECT_EQ(copier->GetCount(), 10);
    // One byte over the limit and far over it must both stop the copy.
    for (const size_t size : {size_t{1281}, size_t{6000}})
    {
        mModel.Param(BlockId(1, 5)).mData.assign(size, 0xCD);
        Select({0, 1});
        TakeCalls();
        Invoke<e_void_void>(*copier, "Copy");
        // Parameters 0 to 4 of block 1 come before the long one, but they do not stay in the
        // clipboard: the count is 10, not 15, and no signal names block 1.
        EXPECT_EQ(copier->GetCount(), 10) << "the first block stays whole";
        EXPECT_EQ(TakeCalls(), (Calls{"copy.int(0)", "copy.void()"}));
        const std::vector<std::string> errors = LoggedTexts("parameters", "error");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("[ CopyAtIndex ] [Param Copier] : param data is bigger than max allowed : " +
                                     std::to_string(size)),
                  std::string::npos)
            << errors.back();
    }
    // Item 3 means block 2. Block 3 would be next, so its unchanged data shows that no part of the
    // stopped block was kept.
    mModel.ChangeItem(kDestination, 3);
    Invoke<e_void_void>(*copier, "Paste");
    EXPECT_EQ(mModel.Param(BlockId(2, 5)).mData, std::vector<uint8_t>(1280, 0xAB));
    EXPECT_EQ(mModel.Param(BlockId(3, 5)).mData, (std::vector<uint8_t>{3, 5})) << "only the whole block is pasted";
}

TEST_F(ParamCopierTest, RefusedLists)
{
    // Four selectors, the two ends of block 0 and the destination make seven names; this list has
    // six.
    EXPECT_EQ(RefusalOf(Element("", {"S0", "S1", "S2", "S3", "C0_0", "Dest"})),
              "[ParamCopier] invalid number of parameters :6");
    // The ends are swapped, so the size is 100 - 109 + 1 = -8.
    EXPECT_EQ(RefusalOf(Element("", {"S0", "S1", "S2", "S3", "C0_9", "C0_0", "Dest"})),
              "[ParamCopier] invalid block size :-8");
    // Neither element lists a parameter, so both attributes must be checked before the number of
    // parameters, or that error would come first.
    EXPECT_EQ(RefusalOf(R"(<param_copier selectors_count="-1"/>)"), "[ParamCopier] invalid selectors_count :-1");
    EXPECT_EQ(RefusalOf(R"(<param_copier selectors_count="1" jump="-2"/>)"), "[ParamCopier] invalid jump :-2");
}
} // namespace CopierFile
} // namespace DispatchersTest::ParamBlocksTest
