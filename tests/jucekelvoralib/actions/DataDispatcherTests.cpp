/*
 * Builds a dispatcher from one XML element over a fake parameter model, changes a parameter and
 * compares the writes the model then received with literal text. An element that holds no child
 * elements copies one parameter to another; with data_block children, a byte parameter is cut into
 * consecutive pieces, one per block, and can be put together again when a target changes. The
 * changes a test makes itself do not show up among the writes, so what is listed comes from the
 * dispatcher. Reading the writes also empties the list, so each check covers the steps since the
 * last one. A dispatcher reacts for as long as it lives, so tests that build two over shared
 * parameters destroy the first.
 */
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/dispatchers/DataDispatcher.h"

#include <cstring>
#include <stdexcept>

namespace DispatchersTest
{
namespace DataDispatcherFile
{
using Writes = std::vector<std::string>;

// The bytes of a float, as the data parameters hold them.
std::vector<uint8_t> Bytes(float value)
{
    // The copy keeps the machine's own byte order, the same order in which a float lies in memory
    // when it is read back.
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Puts the pieces end to end with no padding, so a float may start at any byte: after a float and
// three more bytes the next one begins at 7.
std::vector<uint8_t> Join(std::vector<std::vector<uint8_t>> pieces)
{
    std::vector<uint8_t> joined;
    for (const std::vector<uint8_t>& piece : pieces)
        joined.insert(joined.end(), piece.begin(), piece.end());
    return joined;
}

class DataDispatcherTest : public ParamActionTest
{
protected:
    std::unique_ptr<DataDispatcher> Make(const std::string& element)
    {
        // The parsed element lives only until Make returns, so every test uses its dispatcher
        // after the XML is gone.
        UITest::Xml xml(element);
        // Create hands over a raw pointer; the unique_ptr takes ownership, which lets a test end
        // the dispatcher early with reset().
        std::unique_ptr<DataDispatcher> dispatcher(DataDispatcher::Create(xml.Root(), "dd", Shared()));
        // Drops whatever was written during the build, so that a test sees only the effects of its
        // own changes.
        mModel.TakeWrites();
        return dispatcher;
    }

    // Gives the message of the CException that the build must throw. A number that cannot be
    // parsed ends in another exception type and therefore has its own test.
    std::string Refusal(const std::string& element)
    {
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(element); }));
    }

    std::vector<std::string> ParameterErrors() const { return LoggedTexts("parameters", "error"); }
};

TEST_F(DataDispatcherTest, ValueModeMovesADiscreteTargetByTheOffsetWhileItHoldsTheCondition)
{
    // The offset is cut to a whole number of items: 1.9 counts as 1, so source index 0 leads to
    // index 1, and 1 / (5 - 1) = 0.25. Rounding to 2 would give 0.5.
    auto dispatcher = Make(R"(<data_dispatcher param="Three" forward_to="Five" if_dest_equals="2" dest_offset="1.9"/>)");
    // The target has to hold index 2 before the source moves, because the condition is checked
    // when the source changes.
    mModel.ChangeItem(FakeParamModel::kFive, 2);
    mModel.ChangeItem(FakeParamModel::kThree, 0);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 5 0.25"})) << "index 0 + 1 of five items";

    mModel.ChangeItem(FakeParamModel::kFive, 3);
    mModel.ChangeItem(FakeParamModel::kThree, 2);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "the target no longer holds 2";
}

TEST_F(DataDispatcherTest, ValueModeKeepsADiscreteTargetWithinItsItems)
{
    // With a single item, index / (items - 1) would divide by zero. Source index 1 is held to
    // index 0 and the value sent is 0.
    auto single = Make(R"(<data_dispatcher param="Three" forward_to="One"/>)");
    mModel.ChangeItem(FakeParamModel::kThree, 1);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 1 0"}));
    // Each dispatcher here listens to Three, so one left alive would add its own write to the next
    // expectation.
    single.reset();

    // 2 + 7 = 9 lies past the five items and is held to index 4, sent as 4 / 4 = 1.
    auto past = Make(R"(<data_dispatcher param="Three" forward_to="Five" dest_offset="7"/>)");
    mModel.ChangeItem(FakeParamModel::kThree, 2);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 5 1"})) << "the last index, not 9 / 4";
    past.reset();
    auto below = Make(R"(<data_dispatcher param="Three" forward_to="Five" dest_offset="-3"/>)");
    // The target stands at the last item first, so that going to index 0 is a real move; 1 - 3 =
    // -2 is held to 0.
    mModel.ChangeItem(FakeParamModel::kFive, 4);
    mModel.ChangeItem(FakeParamModel::kThree, 1);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 5 0"})) << "the first index, not -2 / 4";
}

TEST_F(DataDispatcherTest, ValueModeCopiesAContinuousValueOnlyWhenItDiffers)
{
    auto dispatcher = Make(R"(<data_dispatcher param="Level" forward_to="Depth"/>)");
    mModel.Change(FakeParamModel::kLevel, 0.3f);
    mModel.Change(FakeParamModel::kDepth, 0.6f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 21 0.3"})) << "a change of the target is not sent back";
    // Assigned directly instead of through Change, so the target already equals the source when
    // the source reports 0.3 again. With the 0.6 from above still in place, the value would be
    // sent once more.
    mModel.Param(FakeParamModel::kDepth).mValue = 0.3f;
    mModel.Change(FakeParamModel::kLevel, 0.3f);
    EXPECT_TRUE(mModel.TakeWrites().empty());
}

TEST_F(DataDispatcherTest, TextInsideTheElementKeepsValueMode)
{
    // The "x" is a child node of the element but not a data block, so it must not switch the
    // dispatcher to cutting up data.
    auto dispatcher = Make(R"(<data_dispatcher param="Level" forward_to="Depth">x</data_dispatcher>)");
    mModel.Change(FakeParamModel::kLevel, 0.3f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 21 0.3"}));
}

TEST_F(DataDispatcherTest, TheConditionIsReadInTheClassicLocale)
{
    // The locale has to be in force before Make, since the attribute is read while the dispatcher
    // is built.
    UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no comma locale on this machine";
    auto dispatcher = Make(R"(<data_dispatcher param="Level" forward_to="Depth" if_dest_equals="0.5"/>)");
    mModel.Change(FakeParamModel::kLevel, 0.25f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "0.5 read as 0 would match the target's 0";
    // Now the target holds exactly the condition's 0.5, so the next source change goes through.
    // This shows that the silence before came from the condition and not from a dead connection.
    mModel.Param(FakeParamModel::kDepth).mValue = 0.5f;
    mModel.Change(FakeParamModel::kLevel, 0.75f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 21 " + Number(0.75f)}));
}

TEST_F(DataDispatcherTest, ANumberThatDoesNotBeginWithADigitFailsTheBuild)
{
    // The exception of std::stof leaves Create as it is, not turned into a CException, so Refusal
    // cannot be used here. The expected text is the standard library's own.
    EXPECT_EQ(UITest::ThrownText<std::invalid_argument>(
                  [&] { Make(R"(<data_dispatcher param="Level" forward_to="Depth" dest_offset="one"/>)"); }),
              "stof");
}

TEST_F(DataDispatcherTest, DataModeStopsAtTheFirstBlockPastTheData)
{
    // A block without block_size takes the four bytes of a float. The six bytes cover Level at 0
    // to 3, but Depth would need 4 to 7, so it gets nothing while Level is still written.
    auto dispatcher = Make(R"(<data_dispatcher param="Data6">
        <data_block forward_to="Level"/><data_block forward_to="Depth"/></data_dispatcher>)");
    mModel.ChangeData(FakeParamModel::kData6, Join({Bytes(0.25f), {1, 2}}));
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 20 0.25"}));
    const std::vector<std::string> errors = ParameterErrors();
    // ASSERT rather than EXPECT, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("[ UpdateViewFromModel ] Data Dispatcher : there is more target blocks than available data !"),
              std::string::npos)
        << errors[0];
}

TEST_F(DataDispatcherTest, AByteIsScaledAndAlwaysSentWithNotification)
{
    // A one-byte block maps 0..255 to 0..1, so 255 arrives as 1. The skip of 5 accounts for the
    // rest of the six bytes.
    auto dispatcher = Make(R"(<data_dispatcher param="Data6">
        <data_block forward_to="Level" block_size="1"/><data_block skip="5"/></data_dispatcher>)");
    // The target already holds 1, so a dispatcher that compared before sending would write
    // nothing.
    mModel.Param(FakeParamModel::kLevel).mValue = 1.0f;
    mModel.ChangeData(FakeParamModel::kData6, {255, 0, 0, 0, 0, 0});
    mModel.ChangeData(FakeParamModel::kData6, {255, 0, 0, 0, 0, 0});
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 20 1 notify", "set 20 1 notify"}))
        << "sent though unchanged, and the notification it causes does not come back as a rebuild";
}

TEST_F(DataDispatcherTest, APieceAfterASkipIsReadAtItsBytePosition)
{
    // The blocks add up to the eleven bytes: Level at 0 to 3, three skipped at 4 to 6, Depth at 7
    // to 10. Depth therefore starts at a position that is not a multiple of four.
    auto dispatcher = Make(R"(<data_dispatcher param="Data11">
        <data_block forward_to="Level"/><data_block skip="3"/><data_block forward_to="Depth"/></data_dispatcher>)");
    mModel.ChangeData(FakeParamModel::kData11, Join({Bytes(0.25f), {9, 9, 9}, Bytes(0.75f)}));
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"set 20 0.25", "set 21 0.75"}));
    mModel.Change(FakeParamModel::kLevel, 0.5f);
    EXPECT_TRUE(mModel.TakeWrites().empty()) << "no rebuild without build_data_when_children_changed";
}

TEST_F(DataDispatcherTest, ARebuildChangesOnlyTheChangedTargetsBytes)
{
    // The skipped bytes 1, 2, 3 belong to no target, so a rebuild has to carry them over from the
    // last data received. Filling them with zeros would lose what the source holds there.
    auto floats = Make(R"(<data_dispatcher param="Data11" build_data_when_children_changed="1">
        <data_block forward_to="Level"/><data_block skip="3"/><data_block forward_to="Depth"/></data_dispatcher>)");
    mModel.ChangeData(FakeParamModel::kData11, Join({Bytes(0.25f), {1, 2, 3}, Bytes(0.75f)}));
    // Drops the writes that spread the data over the targets; the next check is about the rebuild
    // alone.
    mModel.TakeWrites();
    mModel.Change(FakeParamModel::kLevel, 0.5f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"data 11 " + Hex(Join({Bytes(0.5f), {1, 2, 3}, Bytes(0.75f)}))}));
    // This dispatcher also has Depth as a target and would rebuild Data11 when Depth changes
    // below.
    floats.reset();

    // Layout of the six bytes: Depth in byte 0, one skipped byte, Level in bytes 2 to 5. Going
    // back, 0.5 * 255 = 127.5 is rounded to 128; cutting it off would give 127. The 7 and Level's
    // four bytes stay as they were.
    auto bytes = Make(R"(<data_dispatcher param="Data6" build_data_when_children_changed="1">
        <data_block forward_to="Depth" block_size="1"/><data_block skip="1"/><data_block forward_to="Level"/>
        </data_dispatcher>)");
    mModel.ChangeData(FakeParamModel::kData6, Join({{255, 7}, Bytes(0.125f)}));
    mModel.TakeWrites();
    mModel.Change(FakeParamModel::kDepth, 0.5f);
    EXPECT_EQ(mModel.TakeWrites(), (Writes{"data 6 " + Hex(Join({{128, 7}, Bytes(0.125f)}))}));
}

TEST_F(DataDispatcherTest, MalformedElementsFailTheBuild)
{
    // A block needs either forward_to or skip; a size alone is refused. An element without
    // children must name its own forward_to, and the error then speaks of data_dispatcher instead
    // of data_block. Negative sizes are caught during the build, with the title "dd" from Make in
    // the message.
    const std::pair<std::string, std::string> cases[] = {
        {R"(<data_dispatcher param="Data6"><block forward_to="Level"/></data_dispatcher>)",
         "[DATA DISPATCHER] Unknown node block"},
        {R"(<data_dispatcher param="Data6"><data_block block_size="4"/></data_dispatcher>)",
         "No parameter attribute for node data_block"},
        {R"(<data_dispatcher param="Level"/>)", "No parameter attribute for node data_dispatcher"},
        {R"(<data_dispatcher param="Data6"><data_block skip="-2"/></data_dispatcher>)",
         "[DATA DISPATCHER] dd: data_block skip -2 is not a size in bytes"},
        {R"(<data_dispatcher param="Data6"><data_block forward_to="Level" block_size="-1"/></data_dispatcher>)",
         "[DATA DISPATCHER] dd: data_block block_size -1 is not a size in bytes"},
    };
    for (const auto& [element, error] : cases)
        EXPECT_EQ(Refusal(element), error) << element;
}
} // namespace DataDispatcherFile
} // namespace DispatchersTest
