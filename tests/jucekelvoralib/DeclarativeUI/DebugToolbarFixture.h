#pragma once

// The developer toolbar in a base view over a small built layout ("Knob" and "Other" labels),
// with clicks that carry explicit modifiers.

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

namespace DebugToolbarTesting
{
using namespace LayoutSupport;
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

inline juce::MouseEvent ToolbarClickEvent(juce::Component& component, juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
{
    const juce::ModifierKeys mods(juce::ModifierKeys::leftButtonModifier | extra);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {2.0f, 2.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), {2.0f, 2.0f},
                            juce::Time::getCurrentTime(), 1, false);
}

inline void ClickWith(SmartComponent& component, juce::ModifierKeys::Flags extra = juce::ModifierKeys::noModifiers)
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

    std::string Row(const std::string& name) const { return RowOf(*mToolbar->GetMover(), name); }
    static std::string RowOf(const JuceKelvoraLib::DebugToolbarComponent& tool, const std::string& name)
    {
        return tool.FindAttributeEditor(name)->GetEditor().getText().toStdString();
    }
    // The row's text as typed, then Return, with the editor's messages handled.
    static void TypeAndReturn(JuceKelvoraLib::DebugToolbarComponent& tool, const std::string& name,
                              const std::string& text)
    {
        juce::TextEditor& editor = tool.FindAttributeEditor(name)->GetEditor();
        editor.setText(text, true);
        editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(TestWaits::PumpQueued());
    }
    // The toolbar's Alt-click on a component of the editor's tree.
    void AltSelect(SmartComponent& component)
    {
        mToolbar->onSmartComponentClicked(&component, ToolbarClickEvent(component, juce::ModifierKeys::altModifier));
    }

    // The rows' change messages go through the message loop.
    juce::ScopedJuceInitialiser_GUI mJuce;
    ViewComp* mRootView = nullptr;
    std::string mPath;
    std::unique_ptr<BaseView> mView;
    DebugToolbar* mToolbar = nullptr;
};
} // namespace DebugToolbarTesting
