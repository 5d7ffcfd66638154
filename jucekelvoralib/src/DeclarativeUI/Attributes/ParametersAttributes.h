#pragma once

// How a widget element names the parameters its view binds: "param", "multi-param" rows,
// "multiple_params" and "params" children, and the view's extras (macro parameter, tooltip
// options, display name).

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// The parameters one element names.
struct SParameterAttribute
{
    std::string mName;
    uint32_t mParamId = 0xFFFFFFFFu;
    std::vector<uint32_t> mParamIds;
    // Names or titles of the listed parameters: not always one per id.
    std::vector<std::string> mParamNames;
    // Ascending positions in mParamIds of the entries that have no name, so that each id can
    // be paired with its own name.
    std::vector<size_t> mUntitledEntries;
    bool mIsInternal = false;
    bool mShowTooltip = true;
    // 0 false, 1 true, 2 not given.
    int mTooltipPopup = 2;
};

namespace DeclarativeUI
{
class IViewControlled;

namespace ParametersAttributes
{
// "multi-param" rows longer than this fail before anything is looked up.
constexpr int64_t kMaxMultiParamCount = 65536;

// One parameter from the attribute (on node, which may carry "internal").
SParameterAttribute ReadParamAttribute(const XmlTools::Node* node, const std::string& componentName,
                                       const XmlTools::Attribute* attribute, SShared& shared);
// Everything the element names; singleAttribute is the attribute of its single parameter.
SParameterAttribute ReadMultiParam(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                                   const std::string& singleAttribute = "param");
// Appends the parameters of the "multiple_params" and "params" children; untitled, when given,
// gains the position in ids of each entry without a "title".
void AddMultipleParameterNodes(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                               std::vector<uint32_t>& ids, std::vector<std::string>& names,
                               std::vector<size_t>* untitled = nullptr);
// Finishes a constructed view: with rebind, binds the record's list anew keeping the selected
// parameter; then the macro parameter and the display name.
void InitViewControlled(const XmlTools::Node* node, const std::string& componentName, SShared& shared,
                        const SParameterAttribute& record, IViewControlled& view, bool rebind);
// Registers the owner for parameter tooltips as the record asks.
void ApplyTooltipOptions(const SParameterAttribute& record, SmartComponent* owner, IViewControlled& view,
                         SShared& shared);
} // namespace ParametersAttributes
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
