// A recursive search reports a miss once, from the component it was asked of, however deep
// the tree below it.
#include "SmartComponentTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace FindChildLoggingTest
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// Builds a tree four levels deep, so a miss reported at each nested component instead of once
// would show up in the line count.
class FindChildLoggingTest : public SmartTest::SmartComponentTest
{
protected:
    // root > a1 > b1 > c1 > leaf, with a second branch at every level.
    void SetUp() override
    {
        SmartComponentTest::SetUp();
        SmartComponent* parent = &mRoot;
        for (const char* level : {"a", "b", "c"})
        {
            auto* first = new SmartComponent(std::string(level) + "1");
            // The childless sibling goes in before the branch that continues, so a depth-first
            // search in child order meets a dead end at each level before it reaches leaf.
            parent->AddChildWithRelativeBounds(new SmartComponent(std::string(level) + "2"));
            parent->AddChildWithRelativeBounds(first);
            parent = first;
        }
        parent->AddChildWithRelativeBounds(new SmartComponent("leaf"));
    }

    // Matches the wording shared by the miss reports whichever component writes them, so a line
    // logged for a nested component such as a1 would raise the count too.
    int NotFoundLines() const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mText.find(" not found for component ") != std::string::npos)
                ++count;
        return count;
    }

    SmartComponent mRoot{"root"};
};

TEST_F(FindChildLoggingTest, AMissFromTheRootLogsOneLineAndAHitNone)
{
    EXPECT_EQ(mRoot.FindChild("Toolbar_MiniView", true), nullptr);
    EXPECT_EQ(NotFoundLines(), 1);
    EXPECT_EQ(CountLogged("gui", "info", "Child Toolbar_MiniView not found for component root - recursive search : 1"),
              1);

    ASSERT_NE(mRoot.FindChild("leaf", true), nullptr);
    EXPECT_EQ(mRoot.FindChild("leaf", true)->getName(), "leaf");
    // The count is cumulative: the 1 is the line from the first miss, and the log is not cleared
    // between steps.
    EXPECT_EQ(NotFoundLines(), 1) << "a hit four levels down logs nothing";

    EXPECT_EQ(mRoot.FindOptionalChild("Toolbar_MiniView", true), nullptr);
    EXPECT_EQ(mRoot.FindOptionalChild("leaf", true), mRoot.FindChild("leaf", true));
    EXPECT_EQ(NotFoundLines(), 1) << "an optional child's miss is not reported";
}
} // namespace
} // namespace FindChildLoggingTest
