#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SharedComponents.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace JuceKelvoraLib::DeclarativeUI::ParametersAttributes
{
namespace
{
// The location the readers' exceptions name.
const char* const kUnitPath = "jucekelvoralib/src/DeclarativeUI/ParametersAttributes";
constexpr uint32_t kNoParam = 0xFFFFFFFFu;

std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

// The decimal integer the text begins with (blanks and a sign first, the rest ignored);
// false when it begins with none.
bool LeadingInteger(const std::string& text, long long& value)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(begin, &end, 10);
    return end != begin && errno != ERANGE;
}

const XmlTools::Node* StyleOf(const XmlTools::Node* node, const SShared& shared)
{
    return UIBuilderUtils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                  shared.mPredefinedStyles, shared.mStringConstants);
}
} // namespace

SParameterAttribute ReadParamAttribute(const XmlTools::Node* node, const std::string& componentName,
                                       const XmlTools::Attribute* attribute, SShared& shared)
{
    if (attribute == nullptr)
        throw CException("No parameter attribute for node " + componentName, kUnitPath, __LINE__);
    SParameterAttribute record;
    record.mName = ResolveConstant(ValueOf(attribute), shared.mStringConstants);
    if (const XmlTools::Attribute* internal = node != nullptr ? node->first_attribute("internal") : nullptr)
        record.mIsInternal = std::atoi(ValueOf(internal).c_str()) > 0;
    record.mParamId = shared.mGetParamId ? shared.mGetParamId(componentName, record.mName, record.mIsInternal)
                                         : kNoParam;
    if (record.mParamId != kNoParam)
        return record;
    if (shared.mStrictParamIds)
        throw CException("Param id not found " + record.mName, kUnitPath, __LINE__);
    long long number = 0;
    if (LeadingInteger(record.mName, number))
        record.mParamId = static_cast<uint32_t>(number);
    return record;
}

SParameterAttribute ReadMultiParam(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                                   const std::string& singleAttribute)
{
    SParameterAttribute record;
    std::vector<uint32_t> ids;
    std::vector<std::string> names;

    if (const XmlTools::Attribute* multi = node->first_attribute("multi-param"))
    {
        const XmlTools::Attribute* minimum = node->first_attribute("param-idx-min");
        const XmlTools::Attribute* maximum = node->first_attribute("param-idx-max");
        XmlTools::RequireAttribute(minimum, kUnitPath, __LINE__, "param-idx-min", "");
        XmlTools::RequireAttribute(maximum, kUnitPath, __LINE__, "param-idx-max", "");
        const int first = std::atoi(ValueOf(minimum).c_str());
        const int last = std::atoi(ValueOf(maximum).c_str());
        shared.mConstants["PARAM_MIN"] = first;
        shared.mConstants["PARAM_MAX"] = last;
        auto index = shared.mStringConstants.find("PARAM_IDX");
        if (index == shared.mStringConstants.end())
            throw CException(std::string("PARAM_IDX") + " need to be defined as string when using multi-param",
                             kUnitPath, __LINE__);
        // The bounds come from the layout: a row as long as a template may be, no longer.
        const int64_t count = static_cast<int64_t>(last) - first + 1;
        if (count > kMaxMultiParamCount)
            throw CException(componentName + ": multi-param from " + std::to_string(first) + " to " +
                                 std::to_string(last) + " yields " + std::to_string(count) + " values, more than " +
                                 std::to_string(kMaxMultiParamCount),
                             kUnitPath, __LINE__);
        for (int64_t i = first; i <= last; ++i)
        {
            index->second = std::to_string(i);
            record = ReadParamAttribute(node, componentName, multi, shared);
            ids.push_back(record.mParamId);
            names.push_back(record.mName);
        }
    }

    AddMultipleParameterNodes(node, componentName, shared, ids, names, &record.mUntitledEntries);

    if (const XmlTools::Attribute* single = node->first_attribute(singleAttribute.c_str()))
    {
        SParameterAttribute read = ReadParamAttribute(node, componentName, single, shared);
        record.mName = std::move(read.mName);
        record.mParamId = read.mParamId;
        record.mIsInternal = read.mIsInternal;
    }
    else if (!ids.empty())
    {
        record.mParamId = ids.front();
    }

    const XmlTools::Node* style = StyleOf(node, shared);
    if (const XmlTools::Attribute* tooltip = UIBuilderUtils::FindAttribute("param-tooltip", node, style))
        record.mShowTooltip = std::atoi(ResolveConstant(ValueOf(tooltip), shared.mStringConstants).c_str()) > 0;
    if (const XmlTools::Attribute* popup = UIBuilderUtils::FindAttribute("param-tooltip-popup", node, style))
        record.mTooltipPopup = XmlTools::GetBoolAttributeWithConstantMaps(popup, componentName, shared.mConstants,
                                                                          shared.mStringConstants)
                                   ? 1
                                   : 0;

    record.mParamIds = std::move(ids);
    record.mParamNames = std::move(names);
    return record;
}

void AddMultipleParameterNodes(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                               std::vector<uint32_t>& ids, std::vector<std::string>& names,
                               std::vector<size_t>* untitled)
{
    UIBuilderUtils::ForEachChild(node, shared, [&](const XmlTools::Node* child) {
        const std::string name(child->name(), child->name_size());
        if (name == "multiple_params")
        {
            const XmlTools::Attribute* param = child->first_attribute("param");
            XmlTools::RequireAttribute(param, kUnitPath, __LINE__, "param", "");
            ids.push_back(ReadParamAttribute(child, componentName, param, shared).mParamId);
            if (const XmlTools::Attribute* title = child->first_attribute("title"))
                names.push_back(ResolveConstant(ValueOf(title), shared.mStringConstants));
            else if (untitled != nullptr)
                untitled->push_back(ids.size() - 1);
        }
        else if (name == "params")
        {
            AddMultipleParameterNodes(child, componentName, shared, ids, names, untitled);
        }
    });
}

void InitViewControlled(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                        const SParameterAttribute& record, IViewControlled& view, bool rebind)
{
    if (rebind && !record.mParamIds.empty())
    {
        const bool hadEntry = !view.GetControlledParams().empty();
        const uint32_t remembered = hadEntry ? view.GetControlledParams().front().mParamId : kNoParam;
        view.ClearControlledParams();
        view.Init(record.mParamIds);
        const int32_t position = hadEntry ? view.GetParamIdxFromId(remembered) : -1;
        view.SelectParamIdx(position < 0 ? 0 : position);
    }

    const XmlTools::Node* style = StyleOf(node, shared);

    // Read on the node only, as written.
    if (const XmlTools::Attribute* macro = node->first_attribute("macro-param-id"))
    {
        bool isInternal = false;
        const uint32_t id = shared.mGetParamId ? shared.mGetParamId(componentName, ValueOf(macro), isInternal)
                                               : kNoParam;
        if (IParameterControllerGenerator* generator = view.GetGenerator())
            view.SetMacroController(generator->CreateParameterController(id, view.GetOwner(), &view));
    }

    if (const XmlTools::Attribute* name = UIBuilderUtils::FindAttribute("param-tooltip-name", node, style))
        view.SetDisplayName(ResolveConstant(ValueOf(name), shared.mStringConstants));
}

void ApplyTooltipOptions(const SParameterAttribute& record, SmartComponent* owner, IViewControlled& view,
                         SShared& shared)
{
    if (shared.mParamTooltipManager == nullptr || !record.mShowTooltip)
        return;
    if (record.mTooltipPopup != 2)
        view.mTooltipPopup = record.mTooltipPopup == 1;
    if (owner != nullptr)
        shared.mParamTooltipManager->RegisterControl(owner, &view);
}
} // namespace JuceKelvoraLib::DeclarativeUI::ParametersAttributes
