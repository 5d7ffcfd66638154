// What a slider writes for a position: reversal, discrete items, the display rounding of its
// own mapping, and the decimal texts behind it, also under a host's decimal-comma locale.

#include "SliderTestSupport.h"

#include "basictools/StringUtils.h"

namespace SliderTest
{
class SliderWrites : public SliderFixture
{
};

TEST_F(SliderWrites, PositionsBecomeParameterValues)
{
    struct SCase
    {
        const char* mWhat;
        int32_t mItems;
        bool mReverse;
        float mPosition;
        float mWritten;
        // The result is a position, not the parameter value: reversed, 0.25 writes 0.75 but
        // returns 0.25.
        float mReturned;
    };
    const SCase cases[] = {
        {"reverse, continuous", 0, true, 0.25f, 0.75f, 0.25f},
        {"5 items at 0", 5, false, 0.0f, 0.0f, 0.0f},
        {"5 items at 0.19", 5, false, 0.19f, 0.0f, 0.0f},
        {"5 items at 0.2", 5, false, 0.2f, 0.25f, 0.25f},
        {"5 items at 0.99", 5, false, 0.99f, 1.0f, 1.0f},
        {"5 items at 1", 5, false, 1.0f, 1.0f, 1.0f},
        {"1 item at 0.7", 1, false, 0.7f, 0.0f, 0.0f},
        {"1 item at 1", 1, false, 1.0f, 0.0f, 0.0f},
        {"continuous, no rounding", 0, false, 0.123456f, 0.123456f, 0.123456f},
    };
    for (const SCase& c : cases)
    {
        // Each pass defines parameter 1 again with its own item count, and the journal must be
        // empty for the check on exactly one write.
        mModel.mParams.clear();
        mModel.mJournal.clear();
        Param(1, "P", 0.5f, c.mItems);
        auto slider = Build(std::string("<softknob param=\"P\"") + (c.mReverse ? " reverse=\"1\"" : "") + "/>");
        const float returned = slider->SetValueFromPosition(1, slider->MappingFor(1), false, c.mPosition);
        ASSERT_EQ(mModel.Writes(1).size(), 1u) << c.mWhat;
        EXPECT_FLOAT_EQ(mModel.Writes(1).front(), c.mWritten) << c.mWhat;
        EXPECT_FLOAT_EQ(returned, c.mReturned) << c.mWhat;
    }
}

TEST_F(SliderWrites, NonFiniteAndHugePositionsWriteNothingOrTheLastItem)
{
    Param(1, "P", 0.5f);
    Param(2, "D", 0.0f, 5);
    auto slider = Build("<softknob param=\"P\"/>");
    slider->SetValueFromPosition(1, slider->MappingFor(1), false, std::numeric_limits<float>::quiet_NaN());
    slider->SetValueFromPosition(1, slider->MappingFor(1), false, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(mModel.Writes(1).empty()) << "nothing that is not a number reaches the host";
    auto discrete = Build("<softknob param=\"D\"/>");
    // 3.0e9 times 5 items is 1.5e10, which no 32-bit integer holds. The expected write is 0, the
    // first item, and it is made although D is at 0 already.
    discrete->SetValueFromPosition(2, discrete->MappingFor(2), false, 3.0e9f);
    EXPECT_EQ(mModel.Writes(2), std::vector<float>{0.0f}) << "a product past 32 bits counts as negative";
}

// A mapped 440.37 writes 440 coarse and 440.37 fine, whatever the process locale.
void ExpectDisplayRounding(ISlider& slider, SModel& model)
{
    const MappingTools::PotardMapping& mapping = slider.MappingFor(1);
    // The expected 440 and 440.37 hold only for these two precisions. A failed ASSERT leaves this
    // helper but not the test that called it.
    ASSERT_EQ(mapping.precision, 0);
    ASSERT_EQ(mapping.precisionFineTune, 2);
    const float position = mapping.ToNormalized(440.37f);
    model.mJournal.clear();
    // Both calls get the same position, so the third argument, false for coarse and true for fine,
    // is all that can make the two writes differ.
    slider.SetValueFromPosition(1, mapping, false, position);
    slider.SetValueFromPosition(1, mapping, true, position);
    const std::vector<float> writes = model.Writes(1);
    // Must stop here on a wrong count, as the next lines index both writes.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_NEAR(mapping.ToPlain(writes[0]), 440.0f, 0.001f);
    EXPECT_NEAR(mapping.ToPlain(writes[1]), 440.37f, 0.001f);
}

TEST_F(SliderWrites, OwnMappingRoundsCoarseAndFineWrites)
{
    Param(1, "Cutoff", 0.0f);
    const std::string element = "<softknob param=\"Cutoff\" mapping-min=\"20\" mapping-max=\"20000\" "
                                "mapping-precision=\"0\" mapping-precision-finetune=\"2\"/>";
    auto slider = Build(element);
    EXPECT_EQ(slider->GetFineResidue(), 0.0f);
    ExpectDisplayRounding(*slider, mModel);
    // Relies on the helper having made its fine write last; the text has two decimals although the
    // coarse precision is 0.
    EXPECT_EQ(slider->GetParamValueText(1), "440.37") << "the text shows the fine digits it has";

    // Stays in force to the end of the test. The checks above have already run when no such locale
    // is found and the rest is skipped.
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    auto underComma = Build("<softknob param=\"Cutoff\" mapping-min=\"20.5\" mapping-max=\"20000\" "
                            "mapping-precision=\"0\" mapping-precision-finetune=\"2\"/>");
    // A parser that followed the locale would stop at the point in "20.5" and give 20.
    EXPECT_FLOAT_EQ(underComma->MappingFor(1).min, 20.5f) << "bounds read in the C locale";
    // The same element as before, built anew so that its bounds are also parsed under the comma
    // locale.
    auto again = Build(element);
    ExpectDisplayRounding(*again, mModel);
}

TEST_F(SliderWrites, DecimalTextsIgnoreTheProcessLocale)
{
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma";
    struct SCase
    {
        float mValue;
        int32_t mDecimals;
        const char* mText;
    };
    // With -1 the number of decimals depends on the value: 0.0005 keeps three, 99.96 becomes 100.0
    // with one. Zero decimals round halves away from zero, so 2.5 gives 3, where printf would
    // usually give 2. A value that rounds to zero loses its minus sign. With -2 the value is
    // rounded to hundreds, 1234.5 to 1200, and printed with six decimals.
    const SCase cases[] = {{0.0004f, -1, "0.00"},   {0.0005f, -1, "0.001"}, {99.96f, -1, "100.0"},
                           {-0.004f, 2, "0.00"},    {2.5f, 0, "3"},         {-2.5f, 0, "-3"},
                           {1234.5f, -2, "1200.000000"}};
    for (const SCase& c : cases)
        EXPECT_EQ(StringUtils::FloatToString(c.mValue, c.mDecimals), c.mText) << c.mValue;
}
} // namespace SliderTest
