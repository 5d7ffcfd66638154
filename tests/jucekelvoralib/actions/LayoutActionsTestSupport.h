#pragma once

// Layouts and positioners built from small layouts: plain components of known sizes inside
// one container, actions read by the builder, the fake parameter model as the positioner's
// parameters, and readers of bounds and logged lines.

#include "TabbedGroupTestSupport.h"

#include "jucekelvoralib/src/actions/layout/Layout.h"

#include <string>

namespace LayoutActionsTest
{
using JuceKelvoraLib::Layout;
using LayoutSupport::SmartComponent;

// A plain component element.
inline std::string Box(const std::string& name, int x, int y, int w, int h, const std::string& extra = "",
                       const std::string& children = "")
{
    return "<smartcomponent title=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"" + std::to_string(w) + "\" h=\"" + std::to_string(h) + "\" " + extra + ">" + children +
           "</smartcomponent>";
}

// "x y w h" of a component.
inline std::string BoundsOf(const SmartComponent& component)
{
    const juce::Rectangle<int> b = component.getBounds();
    return std::to_string(b.getX()) + " " + std::to_string(b.getY()) + " " + std::to_string(b.getWidth()) + " " +
           std::to_string(b.getHeight());
}

class LayoutActionsTestBase : public TabbedGroupSupport::TabbedGroupTestBase
{
protected:
    // The components under a root of 800 x 600, then the actions.
    bool BuildWith(const std::string& components, const std::string& actions, bool hosted = false)
    {
        NewModelBuilder(hosted);
        return Build(R"(<components x="0" y="0" w="PW" h="PH">)" + components + "</components><actions>" + actions +
                     "</actions>");
    }
    // A new root of 800 x 600 and a builder on the fake parameters.
    void NewModelBuilder(bool hosted = false)
    {
        mLayout.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mLayout = std::make_unique<TabbedGroupSupport::ModelBuilder>(&mPresets, &mMidi, mRoot.get(), mModel);
        mLayout->SetResourcesPath(mDir.Path() + "/");
        mLayout->SetHosted(hosted);
        mLayout->mCustomAction = mCustomAction;
    }
    Layout& LayoutNamed(const std::string& name = "L") const { return *dynamic_cast<Layout*>(mLayout->FindAction(name)); }
    std::string Bounds(const std::string& name) const { return BoundsOf(*Find(name)); }
    // Lines logged under "gui" at that level that contain the text.
    int Logged(const std::string& level, const std::string& text) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : UiTest::ParseLines(SinkLines()))
            if (line.mCategory == "gui" && line.mLevel == level && line.mText.find(text) != std::string::npos)
                ++count;
        return count;
    }
    // Destroys one action the builder holds, as the end of the editor does.
    void DestroyAction(const std::string& name)
    {
        auto& actions = mLayout->GetShared().mActions;
        const auto found = actions.find(name);
        ASSERT_NE(found, actions.end());
        JuceKelvoraLib::DeclarativeUI::ISmartComponentListener* action = found->second;
        actions.erase(found);
        delete action;
    }

    std::function<JuceKelvoraLib::DeclarativeUI::ISmartComponentListener*(const XmlTools::Node*, const std::string&)>
        mCustomAction;
};
} // namespace LayoutActionsTest
