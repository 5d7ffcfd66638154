// The developer toolbar in a base view over a built layout: its buttons and tools, the
// Alt-click selection, and Save, which rewrites only the selected component's entry of the
// layout file the build read.
#include "LayoutTestSupport.h"
#include "SmartComponentTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/dialogs/DebugToolbar.h"
#include "tests/support/Waits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace LayoutTest;

namespace
{
using JuceKelvoraLib::DebugToolbar;
using JuceKelvoraLib::DeclarativeUI::BaseView;
using JuceKelvoraLib::DeclarativeUI::ViewComp;

// In the form the layout writer prints, so that a save changes nothing but what it rewrites.
const char* const kToolbarLayout = "<rootnode>\n"
                                   "\t<sharedcomponents>\n"
                                   "\t\t<debugtoolbar/>\n"
                                   "\t</sharedcomponents>\n"
                                   "\t<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">\n"
                                   "\t\t<label title=\"Knob\" x=\"10\" y=\"20\" w=\"30\" h=\"40\"/>\n"
                                   "\t\t<label title=\"Other\" x=\"50\" y=\"20\" w=\"30\" h=\"40\"/>\n"
                                   "\t</components>\n"
                                   "</rootnode>\n\n";

juce::MouseEvent ToolbarClickEvent(juce::Component& component, juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
{
    const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier | extra);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), {2.0f, 2.0f},
                            juce::Time::getCurrentTime(), 1, false);
}

void ClickWith(SmartComponent& component, juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
{
    // No real pointer rests on the component: a button counts a release only while hovered.
    component.SetForcedHover(true);
    component.mouseDown(ToolbarClickEvent(component, extra));
    component.mouseUp(ToolbarClickEvent(component, extra));
    component.SetForcedHover(false);
}

class DebugToolbarTest : public LayoutTestBase
{
protected:
    void SetUp() override
    {
        LayoutTestBase::SetUp();
        auto root = std::make_unique<ViewComp>("root");
        root->setSize(800, 600);
        mRootView = root.get();
        mRoot = std::move(root);
        mPath = WriteLayout("main_gui.xml", kToolbarLayout);
        ASSERT_TRUE(NewBuilder().BuildUI(mPath, "", false)) << mLayout->GetLastError();
        mView = std::make_unique<BaseView>(mLayout.get(), mRootView, true);
        auto toolbar = std::make_unique<DebugToolbar>();
        mToolbar = toolbar.get();
        mView->SetDebugToolbar(std::move(toolbar));
        ASSERT_TRUE(mView->IsToolbarShown());
    }

    void TearDown() override
    {
        mView.reset();
        LayoutTestBase::TearDown();
    }

    SmartComponent& Component(const std::string& name) { return *Find(name); }
    JuceKelvoraLib::Button& ToolbarButton(size_t index) { return *mToolbar->GetButtons().at(index); }

    std::string Row(const std::string& name) const
    {
        return mToolbar->GetMover()->FindAttributeEditor(name)->GetEditor().getText().toStdString();
    }

    // The rows' change messages go through the message loop.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ViewComp* mRootView = nullptr;
    std::string mPath;
    std::unique_ptr<BaseView> mView;
    DebugToolbar* mToolbar = nullptr;
};

TEST_F(DebugToolbarTest, SaveAndRebuildSitAtTheRightInThePopupMenuColoursBesideTheTwoTools)
{
    ASSERT_EQ(mToolbar->GetButtons().size(), 2u);
    JuceKelvoraLib::KColour& colours = *JuceKelvoraLib::KColour::Instance();
    const struct
    {
        const char* mName;
        juce::Rectangle<int> mBounds;
    } buttons[] = {{"Save_Button", {900, 0, 100, 60}}, {"Rebuild_Button", {1002, 0, 100, 60}}};
    for (size_t i = 0; i < 2; ++i)
    {
        JuceKelvoraLib::Button& button = ToolbarButton(i);
        EXPECT_EQ(button.getName().toStdString(), buttons[i].mName);
        EXPECT_EQ(button.getBounds(), buttons[i].mBounds) << buttons[i].mName;
        EXPECT_EQ(button.GetTextColour(), colours.GetColour("popupmenu-text")) << buttons[i].mName;
        EXPECT_EQ(button.GetHoverTextColour(), colours.GetColour("popupmenu-active-text")) << buttons[i].mName;
        EXPECT_EQ(button.GetHoverColour(), colours.GetColour("popupmenu-active-bg")) << buttons[i].mName;
        const juce::Image shot = button.createComponentSnapshot(button.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(shot.getPixelAt(2, 2).getARGB(), colours.GetColour("popupmenu-bg").getARGB()) << buttons[i].mName;
    }
    EXPECT_EQ(mToolbar->GetMover()->getBounds(), juce::Rectangle<int>(0, 0, 700, 60));
    EXPECT_EQ(mToolbar->GetParamEditor()->getBounds(), juce::Rectangle<int>(0, 30, 700, 30));
}

TEST_F(DebugToolbarTest, OnlyAnAltClickSelectsHighlightsAndShowsTheComponentInBothTools)
{
    SmartComponent& knob = Component("Knob");
    SmartComponent& other = Component("Other");
    ClickWith(knob);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), nullptr) << "a plain click selects nothing";
    EXPECT_FALSE(knob.IsHighlighted());

    ClickWith(knob, juce::ModifierKeys::altModifier);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &knob);
    EXPECT_TRUE(knob.IsHighlighted());
    EXPECT_EQ(Row("x") + " " + Row("y") + " " + Row("w") + " " + Row("h"), "10 20 30 40");
    EXPECT_EQ(mToolbar->GetParamEditor()->GetShownText(), "Knob");

    ClickWith(other, juce::ModifierKeys::altModifier);
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &other);
    EXPECT_FALSE(knob.IsHighlighted()) << "the highlight moves";
    EXPECT_TRUE(other.IsHighlighted());
    EXPECT_EQ(Row("x"), "50");

    // An edited row moves the component, and a move shows in the rows.
    mToolbar->GetMover()->SetValueText("x", "2*30");
    EXPECT_TRUE(TestWaits::PumpUntil([&] { return other.getX() == 60; })) << "the row's change message moves it";
    other.setTopLeftPosition(70, 25);
    EXPECT_EQ(Row("x") + " " + Row("y"), "70 25");
}

TEST_F(DebugToolbarTest, SaveRewritesOnlyTheSelectedEntryAndWithoutASelectionNothing)
{
    const std::string before = CoreTest::ReadFile(mPath);
    ClickWith(ToolbarButton(0));
    EXPECT_EQ(CoreTest::ReadFile(mPath), before) << "no selection, no write";
    EXPECT_TRUE(Logged("Could not save the current component's position since no current component is set"));

    SmartComponent& knob = Component("Knob");
    ClickWith(knob, juce::ModifierKeys::altModifier);
    mToolbar->GetMover()->SetValueText("x", "15");
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return knob.getX() == 15; }));
    ClickWith(ToolbarButton(0));
    EXPECT_EQ(mToolbar->GetCurrentComponent(), &knob) << "Save keeps the selection";
    std::string expected = before;
    const std::string entry = R"(<label title="Knob" x="10")";
    ASSERT_NE(expected.find(entry), std::string::npos);
    expected.replace(expected.find(entry), entry.size(), R"(<label title="Knob" x="15")");
    EXPECT_EQ(CoreTest::ReadFile(mPath), expected);
}

TEST_F(DebugToolbarTest, DeletingTheSelectionClearsBothTools)
{
    // A component of the editor's tree that the build does not list (a rebuild clears the
    // build's own list before it deletes the components in it).
    auto panel = std::make_unique<SmartComponent>("Transient");
    panel->setBounds(5, 5, 20, 20);
    mRootView->addAndMakeVisible(*panel);
    const juce::ModifierKeys alt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    mToolbar->onSmartComponentClicked(panel.get(), juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(),
                                                                    {2.0f, 2.0f}, alt, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                                    panel.get(), panel.get(), juce::Time(),
                                                                    {2.0f, 2.0f}, juce::Time(), 1, false));
    ASSERT_EQ(mToolbar->GetMover()->GetTarget(), panel.get());
    ASSERT_EQ(mToolbar->GetParamEditor()->GetShownText(), "Transient");
    panel.reset();
    EXPECT_EQ(mToolbar->GetCurrentComponent(), nullptr);
    EXPECT_EQ(mToolbar->GetMover()->GetTarget(), nullptr);
    EXPECT_EQ(mToolbar->GetParamEditor()->GetTarget(), nullptr);
    EXPECT_EQ(Row("x"), "");
    EXPECT_EQ(mToolbar->GetParamEditor()->GetShownText(), "");
}

TEST_F(DebugToolbarTest, AttachingAgainLeavesOnePairOfButtonsAndNoStaleListener)
{
    mToolbar->SetRootComponent(mView.get());
    mToolbar->SetRootComponent(mView.get());
    ASSERT_EQ(mToolbar->GetButtons().size(), 2u);
    EXPECT_TRUE(ToolbarButton(0).HasListener(mView.get()));
    EXPECT_TRUE(ToolbarButton(0).HasListener(mToolbar));
    int buttons = 0;
    for (juce::Component* child : mToolbar->getChildren())
        buttons += dynamic_cast<JuceKelvoraLib::Button*>(child) != nullptr ? 1 : 0;
    EXPECT_EQ(buttons, 2);
}

TEST_F(DebugToolbarTest, RowsReadArithmeticTruncatedTowardZero)
{
    JuceKelvoraLib::SmartComponentMover& mover = *mToolbar->GetMover();
    const struct
    {
        const char* mText;
        int mValue;
    } cases[] = {{"12*2", 24}, {"7.9", 7}, {"-7.9", -7}, {"", 0}};
    for (const auto& c : cases)
    {
        mover.FindAttributeEditor("w")->GetEditor().setText(c.mText, false);
        EXPECT_EQ(mover.GetValueText("w"), c.mValue) << c.mText;
    }
    EXPECT_EQ(mover.GetValueText("unknown"), 0);
    mover.FindAttributeEditor("w")->GetEditor().setText("1+", false);
    EXPECT_THROW(mover.GetValueText("w"), CException);
}
} // namespace
