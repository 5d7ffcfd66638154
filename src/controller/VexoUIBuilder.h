#pragma once

// The editor's UI builder: the plug-in's builder with the product's own elements
// "spread-visualizer", "copyfunctioncomp", "filterscreen_comb" and "filterscreen_multimode".

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include <functional>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class IParameterControllerGenerator;
}

namespace Vexo
{
// What the builder hands the creator of a parameter-bound product widget.
struct SProductWidgetArgs
{
    const XmlTools::Node* mElement = nullptr;
    std::string mComponentName;
    // The element's parameters and role names as the layout gives them; mExpectedNames holds
    // the widget's roles when the builder knows them (the spread visualiser's), else it is
    // empty and the widget binds with its own.
    JuceKelvoraLib::ParamAttributesWithExpectedNames mParameters;
    // "with-q" of a filter screen (on the element or its predefined style), false when absent.
    bool mWithQ = false;
    JuceKelvoraLib::DeclarativeUI::IParameterControllerGenerator* mGenerator = nullptr;
    JuceKelvoraLib::DeclarativeUI::SShared* mShared = nullptr;
};

// Builds the widget (owned by the caller), or null for none; errors throw.
using ProductWidgetCreator = std::function<JuceKelvoraLib::DeclarativeUI::SmartComponent*(const SProductWidgetArgs&)>;

class VexoUIBuilder : public WrapperLib::JucedUIBuilder
{
public:
    static constexpr const char* kSpreadVisualizer = "spread-visualizer";
    static constexpr const char* kCopyFunction = "copyfunctioncomp";
    static constexpr const char* kFilterScreen = "filterscreen";
    static constexpr const char* kCombSuffix = "_comb";
    static constexpr const char* kMultimodeSuffix = "_multimode";
    // The spread visualiser's roles, in its slot order.
    static const std::vector<std::string>& SpreadRoles();

    VexoUIBuilder(const WrapperLib::SUIBuilderParts& parts, int32_t slotIndex,
                  JuceKelvoraLib::DeclarativeUI::SmartComponent* rootComponent);
    ~VexoUIBuilder() override;

    // The wrapper's elements first; then every element must carry "title" (the component's
    // name), and the product's own elements are built; other names give none.
    JuceKelvoraLib::DeclarativeUI::SmartComponent* CreateCustomWidget(const XmlTools::Node* element,
                                                                      const std::string& componentName) override;

    // The creator of the parameter-bound element of that name ("spread-visualizer",
    // "filterscreen_comb", "filterscreen_multimode"), for every builder of the process: the
    // product's widget to begin with (SpreadVisualizer, CombFilterScreen,
    // MultiModeBiquadScreen); an empty one builds nothing. Returns the creator it replaces.
    static ProductWidgetCreator SetWidgetCreator(const std::string& elementName, ProductWidgetCreator create);

private:
    JuceKelvoraLib::DeclarativeUI::SmartComponent* CreateCopyFunction(const XmlTools::Node* element,
                                                                      const std::string& name);
    JuceKelvoraLib::DeclarativeUI::SmartComponent* CreateBoundWidget(const XmlTools::Node* element,
                                                                     const std::string& elementName,
                                                                     const std::string& name, bool filterScreen);
};
} // namespace Vexo
