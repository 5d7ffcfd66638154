/*
 * Runs evaluate on short texts with a map of named constants and compares the double it returns or
 * the exact CException text it throws. Two of the tests walk a table whose rows hold the text, the
 * constants and the expected outcome. The others pin down division by zero, the reset of a
 * caller's SExpressionState and the refusal of very deep nesting.
 */
#include "basictools/Expression.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace
{
using Constants = std::map<std::string, double>;

TEST(ExpressionEvaluate, Values)
{
    const Constants none;
    const Constants half{{"half", 0.5}, {"W", 400.0}};
    // Names that share their first letters, sorted AB < A_B < A_BC < A_C < B, and an empty one.
    const Constants shared{{"AB", 4.0}, {"A_B", 1.0}, {"A_BC", 2.0}, {"A_C", 3.0}, {"B", 5.0}, {"", 9.0}};
    struct Case
    {
        std::string text;
        // Held by reference, so a row has to name a map that outlives the table; a temporary would
        // be gone once the vector has copied the row.
        const Constants& constants;
        double expected;
    };
    // Integer division rounds down while the remainder keeps the dividend's sign: -7\2 is
    // floor(-3.5) = -4, yet -7%4 is -3. M takes the larger operand and m the smaller. Chains run
    // from the left, so 8/4/2 is (8/4)/2 = 1.
    const std::vector<Case> cases{
        {"1+2*3", none, 7},       {"(1+2)*3", none, 9},    {"2*-3", none, -6},
        {"- -4", none, 4},        {"+5", none, 5},         {"--4", none, 4},
        {"10\\3", none, 3},       {"-7\\2", none, -4},     {"7%4", none, 3},
        {"-7%4", none, -3},       {"7.5%2", none, 1.5},    {"3M4", none, 4},
        {"3m4", none, 3},         {"1M2M0", none, 2},      {"8/4/2", none, 1},
        {"2-3-4", none, -5},      {".5", none, 0.5},       {"5.", none, 5},
        {"0.25", none, 0.25},     {" 7 ", none, 7},        {"2 * ( 3 + 4 ) - 1", none, 13},
        {"-(2+3)*2", none, -10},  {"half*4", half, 2},     {"4 m half", half, 0.5},
        {"W/2-half", half, 199.5}, {"(W)", half, 400},
        {"A_C-B", shared, -2},    {"AB*B", shared, 20},    {"A_B+A_C", shared, 4},
        {"B M A_B", shared, 5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(evaluate(c.text, c.constants), c.expected) << c.text;
}

TEST(ExpressionEvaluate, ArithmeticFaultsAreValuesNotErrors)
{
    // Division follows floating-point rules, so a zero divisor gives infinity or NaN and nothing
    // is thrown.
    EXPECT_EQ(evaluate("1/0", {}), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(evaluate("0/0", {})));
    EXPECT_TRUE(std::isnan(evaluate("5%0", {})));
}

TEST(ExpressionEvaluate, Errors)
{
    const Constants width{{"w", 1.0}, {"width", 2.0}};
    struct Case
    {
        std::string text;
        const Constants& constants;
        // The whole what() text is compared, including the name and number in parentheses, so a
        // change to either breaks the row.
        std::string expected;
    };
    const Constants none;
    const Constants shared{{"A_B", 1.0}, {"A_BC", 2.0}, {"B", 3.0}, {"", 9.0}};
    const std::vector<Case> cases{
        {"", none, "Unexpected end of expression (factor:116)"},
        {"1+", none, "Unexpected end of expression 1+(factor:116)"},
        {"(1+2", none, "Mismatching parenthesis in expression(1+2(factor:108)"},
        {"(1+2]", none, "Mismatching parenthesis in expression(1+2](factor:108)"},
        {"1.2.3", none, "Unknown character in expression 1.2.3(evaluate:27)"},
        {"2 # 3", none, "Unknown character in expression 2 # 3(evaluate:27)"},
        {"1)", none, "Unknown character in expression 1)(evaluate:27)"},
        {"1\t+2", none, "Unknown character in expression 1\t+2(evaluate:27)"},
        {"abc", none, "Unknown character in expression abc(constant:82)"},
        {"2*$", none, "Unknown character in expression 2*$(constant:82)"},
        // "w" comes first in key order and leaves "idth" behind.
        {"width", width, "Unknown character in expression width(evaluate:27)"},
        {"A_BC", shared, "Unknown character in expression A_BC(evaluate:27)"},
        // A name that only some names begin like, and an empty name, name nothing.
        {"A_D", shared, "Unknown character in expression A_D(constant:82)"},
        {"C", shared, "Unknown character in expression C(constant:82)"},
    };
    for (const Case& c : cases)
    {
        try
        {
            evaluate(c.text, c.constants);
            // Records the failure without leaving the loop, so the remaining rows still run.
            ADD_FAILURE() << "no exception for " << c.text;
        }
        catch (const CException& error)
        {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }
}

TEST(ExpressionEvaluate, StateIsReadFromItsStart)
{
    const std::string text = "3*half";
    SExpressionState state(text);
    // Index 4 is the l of "half", where no constant starts. The result 3*0.5 = 1.5 therefore needs
    // the position to go back to 0 first; afterwards it stands at the text's size, 6.
    state.mPosition = 4;
    EXPECT_DOUBLE_EQ(evaluate(state, {{"half", 0.5}}), 1.5);
    EXPECT_EQ(state.mPosition, text.size());
}

TEST(ExpressionEvaluate, DeepNestingIsRefusedNotACrash)
{
    EXPECT_DOUBLE_EQ(evaluate(std::string(100, '(') + "1" + std::string(100, ')'), {}), 1);
    // A hundred levels evaluate, a hundred thousand must throw. The minus signs of the next check
    // show that stacked signs count as nesting too.
    EXPECT_THROW(evaluate(std::string(100000, '(') + "1" + std::string(100000, ')'), {}), CException);
    EXPECT_THROW(evaluate(std::string(100000, '-') + "1", {}), CException);
}
} // namespace
