// The project save popup: its children and partner, the name field's restrictions, the title,
// the opening and its focus timer, and what commits the name.

#include "ProjectSavePopupFixture.h"
#include "SmartComponentTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace ProjectSaveTest;
using JuceKelvoraLib::ProjectSavePopup;

TEST_F(ProjectSavePopupTest, EachOfTheFourChildrenIsMandatoryWithItsClass)
{
    const std::string wrongEditor = R"(<button title="Project Save Name Editor" x="10" y="40" w="280" h="30"/>)";
    const std::string wrongOk = R"(<textbox title="Project Save Button Ok" x="210" y="100" w="80" h="30"/>)";
    const std::string layouts[] = {
        std::string(kEditor) + kCancel + kOk,
        std::string(kTitle) + kCancel + kOk,
        std::string(kTitle) + kEditor + kOk,
        std::string(kTitle) + kEditor + kCancel,
        std::string(kTitle) + wrongEditor + kCancel + kOk,
        std::string(kTitle) + kEditor + kCancel + wrongOk,
    };
    for (const std::string& children : layouts)
    {
        SCOPED_TRACE(children);
        Fresh();
        EXPECT_FALSE(Build(PopupLayout(children)));
        EXPECT_THAT(Error(), ::testing::HasSubstr("Missing mandatory button in ProjectSavePopup"));
    }
}

TEST_F(ProjectSavePopupTest, TheProjectPanelMustBeFoundOnceTheEditorIsBuilt)
{
    ASSERT_NE(BuildPopup(), nullptr) << Error();
    EXPECT_EQ(dynamic_cast<ProjectSavePopup*>(Find("ProjectSavePopup"))->GetProjectPanel(), Find("Project Main Panel"));
    for (const char* panel : {"smartcomponent", "label"})
    {
        SCOPED_TRACE(panel);
        Fresh();
        // A partner missing after the tree fails the build; the rest of the editor stays.
        EXPECT_FALSE(Build(PopupLayout(AllChildren(), panel)));
        EXPECT_THAT(Error(), ::testing::HasSubstr("Mandatory component Project Main Panel not found"));
        EXPECT_NE(Find("ProjectSavePopup"), nullptr);
    }
    // The check itself, as the builder's hook runs it.
    ProjectSavePopup lone("ProjectSavePopup", nullptr);
    JuceKelvoraLib::DeclarativeUI::SmartComponent root("root");
    EXPECT_THAT([&] { lone.InitAfterAllGUILoaded(&root); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::StrEq("Mandatory component Project Main Panel not found")));
}

TEST_F(ProjectSavePopupTest, TheNameFieldTakesFortyAllowedCharacters)
{
    ProjectSavePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    JuceKelvoraLib::TextBox& box = *popup->GetNameEditor();
    const std::string forty(40, 'a');
    const struct
    {
        std::string mBefore;
        const char* mTyped;
        std::string mAfter;
    } cases[] = {{forty, "b", forty}, {"Song", "/", "Song"}, {"Song", ":", "Song"}, {"Song", " (2)", "Song (2)"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mTyped);
        popup->SetNameAndTitle(c.mBefore, "");
        box.mEditor.moveCaretToEnd();
        box.mEditor.insertTextAtCaret(c.mTyped);
        EXPECT_EQ(box.mEditor.getText().toStdString(), c.mAfter);
    }
}

TEST_F(ProjectSavePopupTest, TheNameIsFilteredAndAnEmptyTitleShowsTheLayouts)
{
    ProjectSavePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->SetNameAndTitle("A/b", "");
    EXPECT_EQ(popup->GetNameEditor()->GetText(), "Ab");
    EXPECT_EQ(popup->GetNameEditor()->mEditor.getCaretPosition(), 0);
    EXPECT_EQ(popup->GetTitle()->GetText(), "Save Project");
    popup->SetNameAndTitle("A", "Save As");
    EXPECT_EQ(popup->GetTitle()->GetText(), "Save As");
    EXPECT_EQ(popup->GetNameEditor()->GetText(), "A");
    popup->SetNameAndTitle("A", "");
    EXPECT_EQ(popup->GetTitle()->GetText(), "Save Project");
}

TEST_F(ProjectSavePopupTest, OnlyOpeningWithACallbackShowsItAndStartsTheFocusTimer)
{
    ProjectSavePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->OpenComponent(std::string());
    EXPECT_FALSE(popup->isVisible());
    popup->OpenWithCallback(nullptr, std::string());
    EXPECT_FALSE(popup->isVisible()) << "an empty callback opens nothing";

    Open(*popup);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isTimerRunning());
    EXPECT_EQ(popup->getTimerInterval(), 500);
    EXPECT_FALSE(popup->GetNameEditor()->IsEditing());
    popup->CloseComponent(std::string());
    EXPECT_FALSE(popup->isTimerRunning()) << "closed before the timer fired, the field never takes the focus";
    EXPECT_FALSE(popup->GetNameEditor()->IsEditing());

    Open(*popup);
    popup->GetTransparentPanel().mouseDown(SmartTest::MouseAt(popup->GetTransparentPanel(), 5, 5));
    popup->GetTransparentPanel().mouseUp(SmartTest::MouseAt(popup->GetTransparentPanel(), 5, 5));
    EXPECT_TRUE(popup->isVisible()) << "a click on the tinted panel keeps it open";
    EXPECT_TRUE(popup->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(mSaved.empty());
}

TEST_F(ProjectSavePopupTest, OnlyReturnOrOkCommitsTheNameOncePerOpening)
{
    using Action = std::function<void(ProjectSavePopup&)>;
    // A press elsewhere than in the field first ends its edit as accepted, as the focus loss does.
    auto press = [](auto pick) {
        return [pick](ProjectSavePopup& popup) {
            popup.GetNameEditor()->NotifyEditingEnded(true);
            Click(*pick(popup));
        };
    };
    const Action ok = press([](ProjectSavePopup& p) { return p.GetOkButton(); });
    const Action cancel = press([](ProjectSavePopup& p) { return p.GetCancelButton(); });
    const Action title = press([](ProjectSavePopup& p) { return p.GetTitle(); });
    const Action enter = [](ProjectSavePopup& p) { p.GetNameEditor()->textEditorReturnKeyPressed(p.GetNameEditor()->mEditor); };
    const Action escape = [](ProjectSavePopup& p) { p.GetNameEditor()->textEditorEscapeKeyPressed(p.GetNameEditor()->mEditor); };
    const struct
    {
        const char* mAction;
        std::vector<Action> mSteps;
        size_t mCalls;
        bool mOpen;
    } rows[] = {
        {"Ok", {ok}, 1, false},         {"Cancel", {cancel}, 0, false},     {"Return", {enter}, 1, false},
        {"Return, then Ok", {enter, ok}, 1, false}, {"Escape", {escape}, 0, false}, {"title", {title}, 0, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.mAction);
        ProjectSavePopup* popup = BuildPopup();
        ASSERT_NE(popup, nullptr) << Error();
        popup->SetNameAndTitle("My Song", "");
        mSaved.clear();
        Open(*popup);
        popup->timerCallback();
        EXPECT_FALSE(popup->isTimerRunning());
        EXPECT_TRUE(popup->GetNameEditor()->IsEditing());
        for (const Action& step : row.mSteps)
            step(*popup);
        EXPECT_EQ(mSaved.size(), row.mCalls);
        if (!mSaved.empty())
            EXPECT_EQ(mSaved[0], "My Song");
        EXPECT_EQ(popup->isVisible(), row.mOpen);
    }
}

TEST_F(ProjectSavePopupTest, AThrowingCallbackIsLoggedAndGoesNoFurther)
{
    ProjectSavePopup* popup = BuildPopup();
    ASSERT_NE(popup, nullptr) << Error();
    popup->OpenWithCallback([](const std::string&) { throw std::runtime_error("disk full"); }, std::string());
    EXPECT_NO_THROW(Click(*popup->GetOkButton()));
}
