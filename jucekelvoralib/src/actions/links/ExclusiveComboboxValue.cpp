#include "jucekelvoralib/src/actions/links/ExclusiveComboboxValue.h"
#include "jucekelvoralib/src/actions/ActionParameters.h"
#include "jucekelvoralib/src/actions/IntegerList.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/widgets/controls/IComboboxItems.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;

ExclusiveComboboxValue* ExclusiveComboboxValue::Create(const XmlTools::Node* element, const std::string& name,
                                                       SShared& shared)
{
    std::unique_ptr<ExclusiveComboboxValue> action(
        new ExclusiveComboboxValue(name, shared.mBuilder, ActionParameters::ReadParamList(element, name, shared)));

    const int32_t items = action->GetParamController(action->GetParamIdFromIdx(0))->GetItemCount();
    for (const SControlledParam& param : action->GetControlledParams())
        if (param.mController->GetItemCount() != items)
            throw CException("[ExclusiveComboboxValue] Not all the parameters have the same number of items",
                             "ExclusiveComboboxValue", __LINE__);

    for (const XmlTools::Node* child = element->first_node(); child != nullptr; child = child->next_sibling())
    {
        const std::string childName = LayoutXml::NameOf(child);
        if (childName == "multiple_params")
            continue;
        if (childName != "combobox")
            throw CException("[ExclusiveComboboxValue] Unknown node " + childName, "Create", __LINE__);
        const XmlTools::Attribute* titleAttribute = Own(child, "title");
        XmlTools::RequireAttribute(titleAttribute, __FILE__, __LINE__, "title", "");
        const std::string title = ResolveConstant(LayoutXml::ValueOf(titleAttribute), shared.mStringConstants);
        SmartComponent* component = UIBuilderUtils::FindComponent(shared, title);
        if (component == nullptr)
            throw CException("The ExclusiveComboboxValue target component " + title + " has not been found.",
                             __FILE__, __LINE__);
        if (auto* combobox = dynamic_cast<IComboboxItems*>(component))
        {
            component->AddListener(action.get());
            action->mComboboxes.push_back({component, combobox});
        }
    }

    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        Own(element, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    if (UIBuilderUtils::FindAttribute("non-excl-values", element, style) != nullptr)
    {
        const std::string list =
            UIBuilderUtils::GetStringAttribute("non-excl-values", element, style, shared.mStringConstants, "");
        for (int32_t item : IntegerList::Read(list))
            action->mNonExclusive.insert(item);
    }
    return action.release();
}

ExclusiveComboboxValue::ExclusiveComboboxValue(const std::string& name, IParameterControllerGenerator* generator,
                                               const std::vector<uint32_t>& paramIds)
    : IViewControlled(generator, paramIds, nullptr), ISmartComponentListener(name)
{
}

ExclusiveComboboxValue::~ExclusiveComboboxValue()
{
    for (const SCombobox& entry : mComboboxes)
        if (entry.mComponent != nullptr)
            entry.mComponent->RemoveListener(this);
}

int32_t ExclusiveComboboxValue::CurrentItem(uint32_t paramId)
{
    IParameterController* controller = GetParamController(paramId);
    const int32_t count = controller->GetItemCount();
    if (count < 1)
        return 0;
    const double product = std::floor(static_cast<double>(controller->GetValue()) * count);
    if (!(product >= 0.0))
        return 0;
    return product >= count ? count - 1 : static_cast<int32_t>(product);
}

// Every item's bit comes from all parameters at once: two parameters may hold one item (a
// preset, a host), and the item stays taken until the last of them leaves it.
void ExclusiveComboboxValue::OnParamValueChanged(uint32_t)
{
    std::set<int32_t> held;
    for (const SControlledParam& param : mControlledParams)
    {
        const int32_t item = CurrentItem(param.mParamId);
        if (mNonExclusive.count(item) == 0)
            held.insert(item);
    }
    for (const SCombobox& entry : mComboboxes)
    {
        if (entry.mComponent == nullptr)
            continue;
        const int32_t count = entry.mItems->GetItemCount();
        for (int32_t item = 0; item < count; ++item)
            entry.mItems->SetItemDisabled(item, held.count(item) != 0);
    }
}

void ExclusiveComboboxValue::onSmartComponentDeleted(SmartComponent* component)
{
    for (SCombobox& entry : mComboboxes)
        if (entry.mComponent == component)
            entry = SCombobox{};
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateExclusiveComboboxValue(const SActionArgs& args)
{
    return ExclusiveComboboxValue::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
