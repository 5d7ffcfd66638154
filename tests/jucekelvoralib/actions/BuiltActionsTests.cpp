// The builder's actions node makes the watching actions from a layout, and a layout error
// after them tears the editor down cleanly (AddressSanitizer checks the order of destruction).

#include "../DeclarativeUI/LayoutTestSupport.h"

#include "jucekelvoralib/src/actions/dispatchers/MouseDispatcher.h"
#include "jucekelvoralib/src/actions/dispatchers/MultiComponentListener.h"

#include <gtest/gtest.h>

namespace
{
using namespace LayoutSupport;
using JuceKelvoraLib::DeclarativeUI::MouseDispatcher;
using JuceKelvoraLib::DeclarativeUI::MultiComponentListener;

std::string Labels()
{
    std::string text = R"(<components x="0" y="0" w="PW" h="PH">)";
    for (const char* title : {"A", "B", "C"})
        text += std::string(R"(<label title=")") + title + R"(" x="0" y="0" w="10" h="10"/>)";
    return text + "</components>";
}

using BuiltActionsTest = LayoutTestBase;

TEST_F(BuiltActionsTest, TheActionsNodeMakesTheWatchingActions)
{
    ASSERT_TRUE(Build(Labels() + R"(<actions>
        <multicomponentlistener title="M"><smartcomponent title="A"/><smartcomponent title="C"/></multicomponentlistener>
        <mouse_dispatcher title="D" mask-name="A"><smartcomponent title="B" event_type="right_click"/></mouse_dispatcher>
        </actions>)"))
        << mLayout->GetLastError();
    auto* listener = dynamic_cast<MultiComponentListener*>(mLayout->FindAction("M"));
    ASSERT_NE(listener, nullptr);
    ASSERT_EQ(listener->GetWatchedComponents().size(), 2u);
    EXPECT_EQ(listener->GetWatchedComponents()[1], Find("C"));
    auto* dispatcher = dynamic_cast<MouseDispatcher*>(mLayout->FindAction("D"));
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->GetMask(), Find("A"));
}

TEST_F(BuiltActionsTest, ALayoutErrorAfterTheActionsTearsTheEditorDown)
{
    const char* failures[] = {
        R"(<multicomponentlistener title="M"><smartcomponent title="A"/><button title="B"/></multicomponentlistener>)",
        R"(<mouse_dispatcher title="D" mask-name="A"><smartcomponent title="Z" event_type="x"/></mouse_dispatcher>)",
        R"(<multicomponentlistener title="M"><smartcomponent title="A"/></multicomponentlistener>
           <mouse_dispatcher title="D" mask-name="B"><smartcomponent title="C" event_type="x"/></mouse_dispatcher>
           <multicomponentlistener title="N"><smartcomponent title="Nope"/></multicomponentlistener>)",
    };
    for (const char* actions : failures)
    {
        NewBuilder();
        EXPECT_FALSE(Build(Labels() + "<actions>" + actions + "</actions>")) << actions;
        // The components, then the builder and its actions, as an editor may go.
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout.reset();
    }
}
} // namespace
