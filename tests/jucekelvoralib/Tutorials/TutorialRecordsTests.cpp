// The one table of conditions and text styles, both ways, and its answer for what it lacks.
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace
{
using namespace JuceKelvoraLib;

TEST(TutorialTables, ConditionsBothWaysAndNothingOutsideTheTable)
{
    // The position in this array is the expected number, for example 6 for "signal", so the order
    // matters as much as the names.
    const char* const names[] = {"mouseClick", "mouseDown", "mouseUp", "mouseDragged", "mouseDrag",
                                 "paramChangedOnly", "signal", "next", ""};
    for (int32_t number = 0; number < 9; ++number)
    {
        EXPECT_EQ(TutorialConditionNumber(names[number]), number) << names[number];
        EXPECT_EQ(TutorialConditionName(number), std::string_view(names[number]));
    }
    // The lookup distinguishes upper and lower case: "mouseClick" is 0, "MouseClick" is nothing.
    EXPECT_EQ(TutorialConditionNumber("MouseClick"), std::nullopt);
    EXPECT_EQ(TutorialConditionNumber("hover"), std::nullopt);
    // 9 and -1 are the nearest numbers outside the table at either end.
    EXPECT_EQ(TutorialConditionName(9), std::nullopt);
    EXPECT_EQ(TutorialConditionName(-1), std::nullopt);
}

TEST(TutorialTables, StylesBothWaysAndTheMapTextForAnUnknownName)
{
    const char* const names[] = {"title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image"};
    for (uint32_t number = 0; number < 9; ++number)
    {
        EXPECT_EQ(TutorialStyleNumber(names[number]), number);
        EXPECT_EQ(TutorialStyleName(number), names[number]);
    }
    // Styles throw where conditions answer with an empty optional. EXPECT_THROW alone would not
    // compare the text, hence the explicit catch, with ADD_FAILURE reached if nothing is thrown.
    try
    {
        TutorialStyleNumber("Title");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "unordered_map::at: key not found");
    }
    EXPECT_THROW(TutorialStyleName(9), std::out_of_range);
}

} // namespace
