#pragma once

// A widget made by its factory from a layout snippet, as the builder makes it: placed at the
// origin with that size, the common attributes applied, then laid out after its children; and
// the fixture of widgets bound through a test builder of their parameters.

#include "../DeclarativeUI/DeclarativeUITestSupport.h"
#include "../DeclarativeUI/ViewControlledTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include <memory>
#include <string>

namespace WidgetTestSupport
{
template <class T, class Factory>
std::unique_ptr<T> MakeFromSnippet(const std::string& xml, Factory factory, JuceKelvoraLib::DeclarativeUI::SShared& shared,
                                   int width, int height, const std::string& name = "m")
{
    // The place every element names, after the element's name.
    std::string placed = xml;
    placed.insert(placed.find_first_of(" /"), " x=\"0\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"" +
                                                    std::to_string(height) + "\"");
    const UITest::Xml element(placed);
    std::unique_ptr<T> widget(factory(element.Root(), name, shared));
    JuceKelvoraLib::DeclarativeUI::SmartComponent::GetSmartComponentAttribute(element.Root(), *widget, shared);
    widget->setBounds(0, 0, width, height);
    widget->UpdateAfterChildrenLoading();
    return widget;
}

// Widgets whose parameters the builder binds; the builder is made on the fixture's presets
// and finds its resources in the test's folder.
template <class Builder>
class BuilderWidgetFixture : public ViewTest::WidgetTest
{
protected:
    void SetUp() override
    {
        ViewTest::WidgetTest::SetUp();
        JuceKelvoraLib::KelvoraImageManager::DeleteInstance();
        mBuilder = std::make_unique<Builder>(&mPresets);
        mBuilder->SetResourcesPath(mResources);
    }
    void TearDown() override
    {
        mBuilder.reset();
        juce::ImageCache::releaseUnusedImages();
        ViewTest::WidgetTest::TearDown();
    }

    JuceKelvoraLib::DeclarativeUI::SShared& Shared() { return mBuilder->GetShared(); }

    // The widget a factory makes from the snippet, named mWidgetName, as the builder does.
    template <class T, class Factory>
    std::unique_ptr<T> Make(const std::string& xml, Factory factory, int width, int height)
    {
        return MakeFromSnippet<T>(xml, factory, Shared(), width, height, mWidgetName);
    }

    static juce::Image Snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    UITest::FakePresetManager mPresets;
    std::unique_ptr<Builder> mBuilder;
    std::string mWidgetName = "m";
};
} // namespace WidgetTestSupport
