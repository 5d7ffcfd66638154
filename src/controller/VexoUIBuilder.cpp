#include "src/controller/VexoUIBuilder.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/CopyFunctionComponent.h"
#include "src/widgets/CombFilterScreen.h"
#include "src/widgets/MultiModeBiquadScreen.h"
#include "src/widgets/SpreadVisualizer.h"

#include "basictools/XmlTools.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace Vexo
{
using JuceKelvoraLib::DeclarativeUI::SmartComponent;
namespace UIBuilderUtils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

namespace
{
// The location the title error names, as the product has always reported it.
const char* const kUnitPath = "src/controller/VexoUIBuilder";
constexpr int kTitleLine = 35;

std::mutex& CreatorsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The product's widgets, until a creator is set in their place.
std::map<std::string, ProductWidgetCreator>& Creators()
{
    static std::map<std::string, ProductWidgetCreator> creators = {
        {VexoUIBuilder::kSpreadVisualizer,
         [](const SProductWidgetArgs& args) -> SmartComponent* {
             return new SpreadVisualizer(args.mComponentName, args.mGenerator, args.mParameters);
         }},
        {std::string(VexoUIBuilder::kFilterScreen) + VexoUIBuilder::kCombSuffix,
         [](const SProductWidgetArgs& args) -> SmartComponent* {
             return new JuceKelvoraLib::Vexo::CombFilterScreen(args.mComponentName, args.mGenerator,
                                                               args.mParameters.mParamIds,
                                                               args.mParameters.mParamNames, args.mWithQ);
         }},
        {std::string(VexoUIBuilder::kFilterScreen) + VexoUIBuilder::kMultimodeSuffix,
         [](const SProductWidgetArgs& args) -> SmartComponent* {
             return new JuceKelvoraLib::Vexo::MultiModeBiquadScreen(args.mComponentName, args.mGenerator,
                                                                    args.mParameters.mParamIds,
                                                                    args.mParameters.mParamNames, args.mWithQ);
         }},
    };
    return creators;
}

ProductWidgetCreator FindCreator(const std::string& elementName)
{
    const std::lock_guard<std::mutex> lock(CreatorsMutex());
    const auto found = Creators().find(elementName);
    return found == Creators().end() ? ProductWidgetCreator() : found->second;
}

const XmlTools::Node* StyleOf(const XmlTools::Node* element, const JuceKelvoraLib::DeclarativeUI::SShared& shared)
{
    return UIBuilderUtils::GetPredefinedStyleNode(element->first_attribute("predefined-style"),
                                                  shared.mPredefinedStyles, shared.mStringConstants);
}
} // namespace

const std::vector<std::string>& VexoUIBuilder::SpreadRoles()
{
    return SpreadVisualizer::RoleNames();
}

VexoUIBuilder::VexoUIBuilder(const WrapperLib::SUIBuilderParts& parts, int32_t slotIndex, SmartComponent* rootComponent)
    : JucedUIBuilder(parts, slotIndex, rootComponent)
{
}

VexoUIBuilder::~VexoUIBuilder() = default;

ProductWidgetCreator VexoUIBuilder::SetWidgetCreator(const std::string& elementName, ProductWidgetCreator create)
{
    const std::lock_guard<std::mutex> lock(CreatorsMutex());
    ProductWidgetCreator& slot = Creators()[elementName];
    ProductWidgetCreator previous = std::move(slot);
    slot = std::move(create);
    return previous;
}

SmartComponent* VexoUIBuilder::CreateCustomWidget(const XmlTools::Node* element, const std::string& componentName)
{
    if (SmartComponent* wrapperWidget = JucedUIBuilder::CreateCustomWidget(element, componentName))
        return wrapperWidget;

    // Every element that reaches here needs its title, the product's or not.
    const XmlTools::Attribute* title = element->first_attribute("title");
    XmlTools::RequireAttribute(title, kUnitPath, kTitleLine, "title", "");
    const std::string name = ResolveConstant(std::string(title->value(), title->value_size()), mShared.mStringConstants);

    const std::string elementName(element->name(), element->name_size());
    const std::string filterScreen = kFilterScreen;
    if (elementName == kSpreadVisualizer)
        return CreateBoundWidget(element, elementName, name, false);
    if (elementName == kCopyFunction)
        return CreateCopyFunction(element, name);
    if (elementName == filterScreen + kCombSuffix || elementName == filterScreen + kMultimodeSuffix)
        return CreateBoundWidget(element, elementName, name, true);
    return nullptr;
}

SmartComponent* VexoUIBuilder::CreateCopyFunction(const XmlTools::Node* element, const std::string& name)
{
    // The element's own "index" only: a style does not choose the function.
    const XmlTools::Attribute* indexAttribute = element->first_attribute("index");
    const int32_t index = indexAttribute == nullptr ? 0 : std::atoi(indexAttribute->value());
    const JuceKelvoraLib::ButtonAttributes toggle = JuceKelvoraLib::Button::GetToggleAttribute(element, mShared);
    auto button = std::make_unique<JuceKelvoraLib::Vexo::CopyFunctionComponent>(name, index);
    JuceKelvoraLib::Button::SetToggleAttributes(*button, toggle);
    return button.release();
}

SmartComponent* VexoUIBuilder::CreateBoundWidget(const XmlTools::Node* element, const std::string& elementName,
                                                 const std::string& name, bool filterScreen)
{
    const JuceKelvoraLib::SParameterAttribute read =
        JuceKelvoraLib::DeclarativeUI::ParametersAttributes::ReadMultiParam(element, name, mShared);
    SProductWidgetArgs args;
    args.mElement = element;
    args.mComponentName = name;
    args.mParameters.mParamIds = read.mParamIds;
    args.mParameters.mParamNames = read.mParamNames;
    if (!filterScreen)
        args.mParameters.mExpectedNames = SpreadRoles();
    else if (const XmlTools::Attribute* withQ = UIBuilderUtils::FindAttribute("with-q", element, StyleOf(element, mShared)))
        args.mWithQ = XmlTools::GetBoolAttributeWithConstants(withQ, "with-q", mShared.mConstants);
    args.mGenerator = this;
    args.mShared = &mShared;
    const ProductWidgetCreator create = FindCreator(elementName);
    std::unique_ptr<SmartComponent> widget(create ? create(args) : nullptr);
    if (auto* screen = filterScreen ? dynamic_cast<JuceKelvoraLib::Vexo::IFilterScreen*>(widget.get()) : nullptr)
        screen->SetScreenColour(CSingleton<JuceKelvoraLib::KColour>::Instance()->GetColourAttributeOr(
            JuceKelvoraLib::Vexo::IFilterScreen::kScreenColourAttribute, element, StyleOf(element, mShared),
            screen->GetScreenColour(), mShared));
    return widget.release();
}
} // namespace Vexo
