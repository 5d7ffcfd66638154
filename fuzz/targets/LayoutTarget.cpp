// The component elements of a layout file ("_gui.xml" of the resources, or one a skin
// brings). The root's attributes are numeric constants, its "predefined-style" children
// styles, and every other child a component read into a 400 x 300 parent (their own element
// children become nested components, three levels deep); the tree is then laid out at
// another size and painted.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/LookAndFeel/ClassicAtof.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Resources.h"
#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace VexoFuzz
{
namespace
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
using JuceKelvoraLib::DeclarativeUI::SShared;

constexpr int kMaxDepth = 3;
constexpr int kMaxComponents = 64;

std::string Name(const XmlTools::Node* node)
{
    return std::string(node->name(), node->name_size());
}

// Reads each component child of `node` into a new child of `parent`; the children are owned
// by their parent's placement list.
void ReadChildren(const XmlTools::Node* node, SmartComponent& parent, SShared& shared, int depth, int& budget)
{
    for (const XmlTools::Node* child = node->first_node(); child != nullptr && budget > 0; child = child->next_sibling())
    {
        const std::string name = Name(child);
        if (name == "graphics" || name == "predefined-style")
            continue;
        --budget;
        auto* component = new SmartComponent(name);
        parent.addChildComponent(component);
        parent.AddChildWithRelativeBounds(component);
        try
        {
            SmartComponent::GetSmartComponentAttribute(child, *component, shared);
        }
        catch (const std::exception&)
        {
            // A refused element is the expected outcome of bad input; the rest is still read.
        }
        parent.AddChildWithRelativeBounds(component);
        if (depth < kMaxDepth)
            ReadChildren(child, *component, shared, depth + 1, budget);
    }
}
} // namespace

int Layout(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    // Never destroyed: the singletons that hold fonts and images outlive any static here.
    static const auto* const juce = new juce::ScopedJuceInitialiser_GUI();
    (void)juce;
    static const bool resources = [] {
        // One image the layouts may name, so that image-sized geometry is read.
        juce::Image image(juce::Image::ARGB, 20, 10, true);
        image.clear(image.getBounds(), juce::Colours::red);
        juce::MemoryOutputStream bytes;
        juce::PNGImageFormat().writeImageToStream(image, bytes);
        WriteScratchFile("layout/resources/img.png",
                         std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize()));
        Kelvora::Resources::Instance()->AddNewResourcesPath(ScratchFolder() + "layout/resources/");
        return true;
    }();
    (void)resources;

    std::string text(reinterpret_cast<const char*>(data), size);
    XmlTools::Document document;
    try
    {
        document.parse<0>(text.data());
    }
    catch (const std::exception&)
    {
        return 0;
    }
    const XmlTools::Node* root = document.first_node();
    if (root == nullptr)
        return 0;

    SShared shared;
    for (const XmlTools::Attribute* attribute = root->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        shared.mConstants[std::string(attribute->name(), attribute->name_size())] =
            JuceKelvoraLib::ClassicAtof(std::string(attribute->value(), attribute->value_size()));
    for (XmlTools::Node* style = root->first_node("predefined-style"); style != nullptr;
         style = style->next_sibling("predefined-style"))
        if (const XmlTools::Attribute* title = style->first_attribute("title"))
            shared.mPredefinedStyles[std::string(title->value(), title->value_size())] = style;

    {
        SmartComponent parent("root");
        parent.setSize(400, 300);
        int budget = kMaxComponents;
        ReadChildren(root, parent, shared, 1, budget);
        // The editor resized by the user: every child placed again from its fractions.
        parent.setSize(600, 450);
        parent.setSize(200, 150);
        (void)parent.createComponentSnapshot(parent.getLocalBounds(), true, 1.0f);
    }
    JuceKelvoraLib::KelvoraImageManager::Instance()->ClearCache();
    return 0;
}
} // namespace VexoFuzz
