/*
 * Makes the browser's target follow a parameter of the layout. Create reads the parameter ids and
 * the offset and refuses a parameter without items; from then on OnParamValueChanged turns the
 * parameter's item into a target and refreshes the name through the base class.
 */
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowserControlled.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(const std::string& name,
                                                                           IParameterControllerGenerator* generator,
                                                                           const std::vector<uint32_t>& paramIds)
    : LocalPresetComboboxBrowser(name), IViewControlled(generator, paramIds, this)
{
}

LocalPresetComboboxBrowserControlled* LocalPresetComboboxBrowserControlled::Create(const XmlTools::Node* node,
                                                                                   const std::string& name,
                                                                                   SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    std::vector<uint32_t> ids = params.mParamIds;
    // The single id is used only when no list was given; 0xFFFFFFFF means there is none.
    if (ids.empty() && params.mParamId != 0xFFFFFFFFu)
        ids.push_back(params.mParamId);
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(name, shared.mBuilder, ids);
    // The controller is reached through the browser, so the browser is built before the check; the
    // unique_ptr frees it if the check throws.
    IParameterController* controller = ids.empty() ? nullptr : browser->GetParamController(ids.front());
    if (controller == nullptr || !controller->HasItems())
        throw CException("Local Preset Combo Browser Controlled: parameter must be discrete.", __FILE__, __LINE__);
    browser->InitFromXml(node, shared);
    if (const XmlTools::Attribute* attribute = node->first_attribute("target-id-offset"))
    {
        const std::string text = LayoutXml::ValueOf(attribute);
        int offset = 0;
        // Text that does not start with a number leaves the offset at 0, and characters after the
        // number are ignored.
        if (std::from_chars(text.data(), text.data() + text.size(), offset).ec == std::errc())
            browser->mTargetIdOffset = offset;
    }
    return browser.release();
}

void LocalPresetComboboxBrowserControlled::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        IParameterController* controller = GetParamController(paramId);
        if (controller == nullptr)
            return;
        // With an offset of 2, item 5 gives target 3, while items 0 to 2 all give target 0.
        const int target = std::max(0, static_cast<int>(controller->GetItemIndex()) - mTargetIdOffset);
        // Compared before the target is stored. A true value keeps UpdatePresetName from showing
        // the old target's preset name.
        const bool changed = target != GetTargetId();
        SetTargetId(target);
        UpdatePresetName(changed);
    });
}
} // namespace JuceKelvoraLib
