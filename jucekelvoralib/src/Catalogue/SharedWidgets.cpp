// The widgets of a layout's "sharedcomponents" section: the tooltip window, the message manager
// with its tooltip managers, and the developer colour window.

#include "jucekelvoralib/src/Catalogue/CatalogueRows.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/widgets/panels/ColorSelector.h"
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"
#include "jucekelvoralib/src/widgets/samples/MultiSampleMemory.h"

#include "basictools/Exception.h"

#include <memory>

namespace JuceKelvoraLib::DeclarativeUI
{
bool BuildSharedWidgets(UIBuilder& builder, const XmlTools::Node* child, const std::string& name,
                        SSharedComponents& objects)
{
    SShared& shared = builder.GetShared();
    if (name == "text_tooltip")
    {
        auto window = std::make_unique<Tooltip>();
        window->setName("Tooltip");
        objects.mTextTooltipManager = OwnOpaque(std::make_unique<TextTooltipManager>(window.get()));
        objects.mTooltipWindow = std::move(window);
        objects.mTextTooltips = objects.mTextTooltipManager.get();
        shared.mTextTooltipManager = objects.mTextTooltipManager.get();
    }
    else if (name == "multi_sample_memory")
    {
        builder.AddMultiSampleMemory(MultiSampleMemory::Create(child, shared));
    }
    else if (name == "messagemanager")
    {
        if (objects.mTextTooltipManager != nullptr)
            throw CException("Can't have both \"text_tooltip\" and \"messagemanager\".", __FILE__, __LINE__);
        objects.mMessageManager = OwnOpaque(MessageManager::Create(child, "Message Manager", shared));
        objects.mMessageManagerView = objects.mMessageManager.get();
        objects.mMessageManager->GetPopup().SetDisplayList(builder.GetDisplayList());
        shared.mMessageManager = objects.mMessageManager.get();
        shared.mComponents.emplace("Message Manager", objects.mMessageManager.get());
        if (const XmlTools::Attribute* parent = LayoutXml::Own(child, "parent"))
            objects.mMessageManagerParent = LayoutXml::ValueOf(parent);
        else
            builder.GetRootComponent()->addAndMakeVisible(objects.mMessageManager.get());
        objects.mParamTooltipManager = OwnOpaque(std::make_unique<ParamTooltipManager>(objects.mMessageManager.get()));
        shared.mParamTooltipManager = objects.mParamTooltipManager.get();
        objects.mTextTooltipManager = OwnOpaque(std::make_unique<TextTooltipManager>(objects.mMessageManager.get()));
        objects.mTextTooltips = objects.mTextTooltipManager.get();
        shared.mTextTooltipManager = objects.mTextTooltipManager.get();
    }
    else if (name == "color_selector")
    {
        // A newer one replaces the older; the picker is shown, not owned, at twice the height.
        objects.mColorSelector.reset();
        objects.mColorSelector = OwnOpaque(std::make_unique<ColorSelector>("Color Selector"));
        ColorSelector& selector = *objects.mColorSelector;
        selector.AddColour("MyColor", juce::Colour(0xFFFF0000u));
        selector.setResizable(true, false);
        selector.setSize(400, 200);
        selector.GetPicker().setSize(400, 400);
        selector.setContentNonOwned(&selector.GetPicker(), false);
        selector.setVisible(true);
        selector.Select(0);
    }
    else
        return false;
    return true;
}
} // namespace JuceKelvoraLib::DeclarativeUI
