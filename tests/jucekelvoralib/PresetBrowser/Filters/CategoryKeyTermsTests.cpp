// A category's condition told from the kept rows: only the form its controller writes is
// taken, and a row meets it as SQL would tell it.

#include "jucekelvoralib/src/PresetBrowser/Filters/CategoryKeyTerms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace JuceKelvoraLib;

// type_v2 3, subtype_v2 absent (NULL or text), pack 12, variation 40, designer -2.
LeanRows::SCachedRow Row()
{
    LeanRows::SCachedRow row;
    row.mCategoryIds = {3, 0, 12, 40, -2};
    row.mIntegralIds = 0b11101;
    return row;
}

TEST(CategoryKeyTermsTest, TheControllersFormIsToldFromTheKeptRowAsSqlWouldTellIt)
{
    struct SCase
    {
        std::string mCondition;
        bool mMet;
    };
    const std::vector<SCase> cases = {
        {"", true},
        {"(pack=12)", true},
        {"(pack=1 OR pack=12)", true},
        {"(pack=1 OR pack=5)", false},
        {"(type_v2=3 OR subtype_v2=7)", true},
        {"(type_v2=4 OR subtype_v2=7)", false},
        // A column without an integer meets no term, not even key 0.
        {"(subtype_v2=0)", false},
        {"(pi.sound_designer=-2)", true},
        {"(instrument_variation_key_id=40)", true},
    };
    for (const SCase& c : cases)
    {
        SCategoryKeyTerms terms;
        ASSERT_TRUE(ParseCategoryKeyTerms(SSqlFragment(c.mCondition), terms)) << c.mCondition;
        EXPECT_EQ(MeetsCategoryKeyTerms(terms, Row()), c.mMet) << c.mCondition;
    }
}

TEST(CategoryKeyTermsTest, AnyOtherConditionIsLeftToTheStatement)
{
    for (const std::string& condition :
         {std::string("(v.name='Multi')"), std::string("(pack=1 AND type_v2=2)"), std::string("(pack=1) OR (pack=2)"),
          std::string("pack=1"), std::string("(rating=1)"), std::string("(pack=)"), std::string("(pack=1-2)"),
          std::string("(pack=99999999999999999999)"), std::string("(pack=1 OR )"), std::string("(pack = 1)")})
    {
        SCategoryKeyTerms terms;
        EXPECT_FALSE(ParseCategoryKeyTerms(SSqlFragment(condition), terms)) << condition;
    }
    SCategoryKeyTerms terms;
    EXPECT_FALSE(ParseCategoryKeyTerms(SSqlFragment("(pack=?)", {std::string("1")}), terms));
}
} // namespace
