/*
 * Drives a ParamBlockSelector through the fake model: the item of a list parameter picks a block,
 * and the ids bound to the target widgets and actions must move by whole blocks. Parameters and
 * targets have to exist before the selector that uses them is built, because its XML element names
 * them and the build checks them. Tests of a working selector then change the list item and read
 * back the ids and the recorded calls. Tests of refusals compare the text of the exception that
 * the build throws.
 */
#include "ParamBlocksTestSupport.h"

#include "jucekelvoralib/src/actions/paramblocks/ParamBlockSelector.h"

namespace DispatchersTest::ParamBlocksTest
{
namespace SelectorFile
{
// Lies outside row B (ids 100 to 139), so the selecting parameter is in none of the blocks it
// moves.
constexpr uint32_t kSelector = 50;

class ParamBlockSelectorTest : public ParamBlocksTestBase
{
protected:
    ParamBlockSelectorTest()
    {
        AddBlocks(mModel, "B", 100, 4, 10);
        // Six items against four blocks: items 0 to 3 have a block of row B, items 4 and 5 lie
        // past its end.
        AddList(mModel, kSelector, "Sel", 6);
    }

    // Create and onAllGUILoaded run before mOut is connected, so the targets' slots are called
    // ahead of mOut; the expected call lists depend on that. The parsed XML dies on return, so the
    // selector must not read its element later.
    std::unique_ptr<ParamBlockSelector> Make(const std::string& element)
    {
        UITest::Xml xml(element);
        std::unique_ptr<ParamBlockSelector> selector(ParamBlockSelector::Create(xml.Root(), "sel", Shared()));
        selector->onAllGUILoaded();
        EXPECT_TRUE(SignalConnector(selector.get(), &mOut).Connect("BlockUpdating", "int"));
        EXPECT_TRUE(SignalConnector(selector.get(), &mOut).Connect("BlockUpdated", "void"));
        return selector;
    }
    // Runs Create alone, so the errors tested through it have to come from there and not from
    // onAllGUILoaded. If Create succeeds, the selector is deleted at once and the text is "no
    // exception".
    std::string RefusalOf(const std::string& element)
    {
        return Refusal([&] {
            UITest::Xml xml(element);
            delete ParamBlockSelector::Create(xml.Root(), "sel", Shared());
        });
    }
    static std::string Element(const std::string& attributes, const std::string& children)
    {
        return R"(<param_block_selector param="Sel" block-start-param="BBLOCK_IDX_P0" )" + attributes + ">" +
               children + "</param_block_selector>";
    }
    void Choose(int item) { mModel.ChangeItem(kSelector, item); }

    // Writes into the same list as the widgets' slots, which is what makes the order between them
    // testable.
    RecordingTarget mOut{"out", mCalls};
};

// An action bound to block parameters.
class ViewAction : public ISmartComponentListener, public IViewControlled
{
public:
    // Passes nullptr where BoundWidget passes itself, as an action is no widget.
    ViewAction(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids)
        : ISmartComponentListener(name), IViewControlled(generator, ids, nullptr)
    {
    }
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t) override {}
    std::vector<uint32_t> Ids() const
    {
        std::vector<uint32_t> ids;
        for (const SControlledParam& param : GetControlledParams())
            ids.push_back(param.mParamId);
        return ids;
    }
};

TEST_F(ParamBlockSelectorTest, BlocksComeFromTheNamesOfBlocksZeroAndOne)
{
    auto selector = Make(Element("", ""));
    ASSERT_EQ(selector->GetBlocks().size(), 1u);
    // B1_P0 is id 100 and B2_P0 is id 110, so the block starts at 100 and its size is 110 - 100 =
    // 10.
    EXPECT_EQ(selector->GetBlocks()[0].mFirst, 100u);
    EXPECT_EQ(selector->GetBlocks()[0].mSize, 10u);
    // Block numbers are one character: after 9 comes ':'.
    mModel.Param(300).mName = "C9";
    mModel.Param(305).mName = "C:";
    // With start-value 9 the macro becomes '9' and then the next character, ':', so the size is
    // 305 - 300 = 5.
    auto high = Make(R"(<param_block_selector param="Sel" block-start-param="CBLOCK_IDX" start-value="9"/>)");
    EXPECT_EQ(high->GetBlocks()[0].mFirst, 300u);
    EXPECT_EQ(high->GetBlocks()[0].mSize, 5u);
}

TEST_F(ParamBlockSelectorTest, ChoosingABlockMovesEveryTargetTogether)
{
    // The references stay valid while Widget adds more, since mWidgets holds pointers and not the
    // widgets themselves.
    BoundWidget& knobs = Widget("knobs", {100, 103});
    BoundWidget& editor = Widget("editor", {109}, true);
    auto selector = Make(Element("", R"(<smartcomponent title="knobs"/><smartcomponent title="editor"/>)"));
    Choose(2);
    // Block 2 lies 2 × 10 ids above block 0, so 100 becomes 120 and 103 becomes 123.
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{120, 123}));
    EXPECT_EQ(editor.Ids(), (std::vector<uint32_t>{129}));
    EXPECT_EQ(TakeCalls(), (Calls{"editor.UpdatingParamBlock(1)", "out.int(1)", "editor.UpdatingParamBlock(0)",
                                  "out.int(0)", "out.void()"}))
        << "the editor's slot was connected first";
    Choose(2);
    EXPECT_TRUE(TakeCalls().empty()) << "the current block chosen again";
    // Going down from block 2 gives 110 and not 130: an item names a block, not a step from the
    // current one.
    Choose(1);
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{110, 113}));
}

TEST_F(ParamBlockSelectorTest, FirstItemNoneAndMaxBlockLimitTheChoice)
{
    BoundWidget& knobs = Widget("knobs", {100});
    auto selector = Make(Element(R"(param-first-item-none="1" max-block="4")", R"(<smartcomponent title="knobs"/>)"));
    // With an empty first item, item 2 names block 2 - 1 = 1.
    Choose(2);
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{110}));
    Choose(0);
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{110})) << "the empty first item selects nothing";
    auto limited = std::unique_ptr<ParamBlockSelector>();
    BoundWidget& other = Widget("other", {100});
    limited = Make(Element(R"(max-block="4")", R"(<smartcomponent title="other"/>)"));
    // Item 5 names block 5, above the limit of 4, so the target stays at 100. Item 3 is within it
    // and gives 100 + 3 × 10 = 130.
    Choose(5);
    EXPECT_EQ(other.Ids(), (std::vector<uint32_t>{100}));
    Choose(3);
    EXPECT_EQ(other.Ids(), (std::vector<uint32_t>{130}));
}

TEST_F(ParamBlockSelectorTest, ATargetParameterOutsideEveryBlockIsNamedWithTheBlocks)
{
    // Two blocks are enough, as the size comes from blocks 0 and 1 alone: 405 - 400 = 5.
    AddBlocks(mModel, "D", 400, 2, 5);
    Widget("knobs", {100, 42});
    mModel.Param(42).mName = "Stray";
    EXPECT_EQ(RefusalOf(R"(<param_block_selector param="Sel" block-start-param="BBLOCK_IDX_P0" block-start-param="DBLOCK_IDX_P0"><smartcomponent title="knobs"/></param_block_selector>)"),
              "ParamBlockSelector 'sel': Bad parameter in target \"knobs\":\n"
              "  Got param Stray (id 42).\n"
              "  But expected a param between B1_P0 (id 100) and B2_P0 (id 110).\n"
              "  or between D1_P0 (id 400) and D2_P0 (id 405).\n"
              "  You might want to add \"knobs\" to the exclude list, or check the block-start-param attributes.\n");
}

TEST_F(ParamBlockSelectorTest, OverlappingBlocksAreRefusedOnlyForASharedTargetParameter)
{
    // Row G spans ids 95 ... 114 and overlaps block 0 of row B (100 ... 109).
    mModel.Param(95).mName = "G1";
    mModel.Param(115).mName = "G2";
    const std::string blocks =
        R"(<param_block_selector param="Sel" block-start-param="BBLOCK_IDX_P0" block-start-param="GBLOCK_IDX">)";
    // Id 96 is below row B, and 112 is in B's block 1, which does not count as a match, so both
    // belong to row G alone. Id 105 is in block 0 of both rows, and its step could be 10 or 20.
    Widget("apart", {112, 96});
    Widget("shared", {105});
    EXPECT_EQ(RefusalOf(blocks + R"(<smartcomponent title="apart"/></param_block_selector>)"), "no exception");
    EXPECT_EQ(RefusalOf(blocks + R"(<smartcomponent title="shared"/></param_block_selector>)"),
              "sel: blocks managed by the same param_block_selector can't overlap !");
}

TEST_F(ParamBlockSelectorTest, TheBlockMacroIsGoneAfterEveryBuild)
{
    Make(Element("", ""));
    EXPECT_EQ(Shared().mStringConstants.count("BLOCK_IDX"), 0u);
    // H1 has the higher id, so the size would be 600 - 601 = -1. The exception comes when the
    // names are already expanded, and the macro must be removed on that path too.
    mModel.Param(600).mName = "H2";
    mModel.Param(601).mName = "H1";
    EXPECT_EQ(RefusalOf(R"(<param_block_selector param="Sel" block-start-param="HBLOCK_IDX"/>)"),
              "sel: bad parameter. 'H1' is greater than 'H2'");
    EXPECT_EQ(Shared().mStringConstants.count("BLOCK_IDX"), 0u);
    EXPECT_EQ(RefusalOf(Element("", "")), "no exception") << "the next selector builds";
}

TEST_F(ParamBlockSelectorTest, BlockTemplateErrors)
{
    const struct
    {
        const char* mElement;
        const char* mText;
    } kCases[] = {
        {R"(<param_block_selector param="Sel" block-start-param="B1_P0"/>)",
         "sel: block-start-param attribute MUST contain the BLOCK_IDX macro. It's required to compute the block size."},
        {R"(<param_block_selector param="Sel" block-start-param="BLOCK_IDXBLOCK_IDX"/>)",
         "sel: block-start-param attribute must contain the BLOCK_IDX macro ONLY ONCE."},
        {R"(<param_block_selector param="Sel"/>)", "sel: param_block_selector needs at least one block-start-param attribute."},
    };
    for (const auto& row : kCases)
        EXPECT_EQ(RefusalOf(row.mElement), row.mText) << row.mElement;
    // A constant that is already defined is refused, not overwritten. This comes after the loop
    // because the entry stays for the rest of the test.
    Shared().mStringConstants["BLOCK_IDX"] = "x";
    EXPECT_EQ(RefusalOf(Element("", "")), "sel: macro BLOCK_IDX is already defined. Can't use param_block_selector :(");
}

TEST_F(ParamBlockSelectorTest, ExcludesNeedIncludeChildrenAndHideASubtree)
{
    BoundWidget& panel = Widget("panel", {100});
    BoundWidget& kept = Widget("kept", {101});
    BoundWidget& hidden = Widget("hidden", {102});
    BoundWidget& below = Widget("below", {103});
    // JUCE's addChildComponent takes no ownership, so mWidgets still owns all four widgets.
    panel.addChildComponent(kept);
    panel.addChildComponent(hidden);
    hidden.addChildComponent(below);
    EXPECT_EQ(RefusalOf(Element("", R"(<smartcomponent title="panel" exclude="hidden"/>)")),
              "sel: exclude is accepted only if include-children is true");
    auto selector = Make(Element("", R"(<smartcomponent title="panel" include-children="1" exclude="hidden"/>)"));
    Choose(1);
    EXPECT_EQ(panel.Ids(), (std::vector<uint32_t>{110}));
    EXPECT_EQ(kept.Ids(), (std::vector<uint32_t>{111}));
    // Excluding "hidden" also stops the walk beneath it: "below" keeps id 103 although the list
    // does not name it.
    EXPECT_EQ(hidden.Ids(), (std::vector<uint32_t>{102}));
    EXPECT_EQ(below.Ids(), (std::vector<uint32_t>{103}));
}

TEST_F(ParamBlockSelectorTest, ActionTargetsMoveAndTheirErrorsAreNamed)
{
    // The builder owns what its action table holds.
    auto* action = new ViewAction("act", &mBuilder, {104, 101});
    Shared().mActions["act"] = action;
    Shared().mActions["bare"] = new BareAction("bare");
    auto selector = Make(Element("", R"(<action title="act"/>)"));
    Choose(1);
    // The ids keep their binding order, 104 before 101, and each moves by 10.
    EXPECT_EQ(action->Ids(), (std::vector<uint32_t>{114, 111}));
    EXPECT_EQ(RefusalOf(Element("", R"(<action title="none"/>)")), "sel: action none not found.");
    EXPECT_EQ(RefusalOf(Element("", R"(<action title="bare"/>)")), "sel: action \"bare\" is not a IViewControlled.");
    // The attribute is refused for being there, even with the value 0.
    EXPECT_EQ(RefusalOf(Element("", R"(<action title="act" include-children="0"/>)")),
              "sel: include-children is not accepted on actions.");
    EXPECT_EQ(RefusalOf(Element("", R"(<smartcomponent title="ghost"/>)")), "sel: smartcomponent ghost not found.");
    EXPECT_EQ(RefusalOf(Element("", R"(<smartcomponent/>)")), "sel: Attribute (title) required not defined");
}

TEST_F(ParamBlockSelectorTest, ADeletedTargetIsLeftAlone)
{
    BoundWidget& kept = Widget("kept", {100});
    Widget("gone", {101});
    auto selector = Make(Element("", R"(<smartcomponent title="kept"/><smartcomponent title="gone"/>)"));
    Shared().mComponents.erase("gone");
    // "gone" was made last, so back() holds it. Its table entry went first, which leaves no
    // pointer to a dead widget in the table.
    mWidgets.back().reset();
    Choose(3);
    EXPECT_EQ(kept.Ids(), (std::vector<uint32_t>{130}));
}

TEST_F(ParamBlockSelectorTest, ARefusedRebindStillEndsTheChange)
{
    Widget("knobs", {100});
    BoundWidget& editor = Widget("editor", {101}, true);
    auto selector = Make(Element("", R"(<smartcomponent title="knobs"/><smartcomponent title="editor"/>)"));
    // Set after Make, so the build goes through and only the move fails.
    mBuilder.mRefuseRebind = true;
    Choose(2);
    // The closing 0 and BlockUpdated must come even when an exception ends the move, or a listener
    // told 1 would stay in its updating state.
    EXPECT_EQ(TakeCalls(), (Calls{"editor.UpdatingParamBlock(1)", "out.int(1)", "editor.UpdatingParamBlock(0)",
                                  "out.int(0)", "out.void()"}))
        << "the editor's slot was connected first";
    const std::vector<std::string> errors = LoggedTexts("gui", "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("rebind refused"), std::string::npos) << errors[0];
    (void)editor;
}

TEST_F(ParamBlockSelectorTest, AfterOneRefusedRebindTheNextChoiceAlignsEveryTarget)
{
    BoundWidget& first = Widget("first", {100});
    BoundWidget& second = Widget("second", {101});
    auto selector = Make(Element("", R"(<smartcomponent title="first"/><smartcomponent title="second"/>)"));
    // 121 is the id of "second" in block 2 (101 + 2 × 10), so this one rebind throws and can leave
    // the two targets in different blocks.
    mBuilder.mRefuseOnce = 121;
    Choose(2);
    ASSERT_EQ(LoggedTexts("gui", "error").size(), 1u);
    // Had "second" stayed at 101, a move counted from block 2 would take it only to 111. It must
    // reach 101 + 3 × 10 = 131.
    Choose(3);
    EXPECT_EQ(first.Ids(), (std::vector<uint32_t>{130}));
    EXPECT_EQ(second.Ids(), (std::vector<uint32_t>{131}));
    EXPECT_EQ(second.GetControlledParams()[0].mController->mParamId, 131u) << "the controller reaches block 3 too";
}

TEST_F(ParamBlockSelectorTest, EachFamilyMovesByItsOwnSize)
{
    AddBlocks(mModel, "A", 300, 4, 3);
    AddBlocks(mModel, "C", 400, 4, 5);
    BoundWidget& knobs = Widget("mixed", {300, 302, 401, 404});
    auto selector = Make(R"(<param_block_selector param="Sel" block-start-param="ABLOCK_IDX_P0" )"
                         R"(block-start-param="CBLOCK_IDX_P0"><smartcomponent title="mixed"/></param_block_selector>)");
    ASSERT_EQ(selector->GetBlocks().size(), 2u);
    Choose(2);
    // Within one widget, block 2 adds 2 × 3 = 6 to the ids of row A and 2 × 5 = 10 to those of row
    // C.
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{306, 308, 411, 414}));
    Choose(1);
    EXPECT_EQ(knobs.Ids(), (std::vector<uint32_t>{303, 305, 406, 409}));
}
} // namespace SelectorFile
} // namespace DispatchersTest::ParamBlocksTest
