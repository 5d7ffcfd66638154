// The one factory of the synced rulers: no parameter builds the fixed grid, a single one the
// grid that follows a division, a list the ruler its first parameter switches.

#include "jucekelvoralib/src/widgets/time/SyncedTimeRuler.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"

#include "basictools/Exception.h"

#include <charconv>
#include <climits>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

namespace
{
// Divisions outside the grid's seven would divide by zero or label nothing.
int ReadResolution(const XmlTools::Node* node, const XmlTools::Node* style, SShared& shared)
{
    // A missing attribute gets its own message here, apart from the one for a number outside the
    // grid's divisions.
    if (Utils::FindAttribute("resolution", node, style) == nullptr)
        throw CException("Synced Time Ruler - undefined resolution", __FILE__, __LINE__);
    const int resolution = Utils::CheckAttributeRange<int>("resolution", node, style, 0, shared.mConstants, INT_MAX);
    if (!SyncedTimeGrid::IsStepsPerBar(resolution))
        throw CException("Synced Time Ruler - invalid resolution " + std::to_string(resolution), __FILE__, __LINE__);
    return resolution;
}

// Parses the zoom limit from literal text or from a named string constant. from_chars takes
// neither leading blanks nor a plus sign, so both are skipped first. Only the error code is
// tested, so parsing ends at the first character that is no digit: " +12 px" gives 12. Text
// without a number, or a number too large for int, throws.
int ReadMaxSyncedZoom(const XmlTools::Attribute* attribute, SShared& shared)
{
    const std::string text =
        ResolveConstant(std::string(attribute->value(), attribute->value_size()), shared.mStringConstants);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first != last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first != last && *first == '+')
        ++first;
    int value = 0;
    if (std::from_chars(first, last, value).ec != std::errc())
        throw CException("Synced Time Ruler - invalid max-synced-zoom " + text, __FILE__, __LINE__);
    // Zero and negative numbers are returned as they are; ClampZoom still holds the zoom at 1 or
    // more under such a limit.
    return value;
}

// Looks at the element alone: a binding in the predefined style does not count here.
bool IsParameterBound(const XmlTools::Node* node)
{
    return node->first_attribute("param") != nullptr || node->first_node("multiple_params") != nullptr;
}
} // namespace

// The ruler stays in a unique_ptr until the last attribute is read, so an exception from any
// reader frees it. The caller owns the returned object.
SmartComponent* SyncedTimeRuler::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const int rulerHeight = ReadRulerHeight(node, style, shared);
    if (Utils::FindAttribute("length", node, style) == nullptr)
        throw CException("Synced Time Ruler - undefined length", __FILE__, __LINE__);
    const int length = Utils::CheckAttributeRange<int>("length", node, style, 0, shared.mConstants, INT_MAX);
    const float defaultZoom = ReadDefaultZoom(node, style, shared);

    std::unique_ptr<SyncedTimeRuler> ruler;
    if (!IsParameterBound(node))
    {
        // The resolution is read only for the fixed and the switched ruler. With a single division
        // parameter the steps per bar come from that parameter, so such a layout may omit the
        // attribute.
        ruler = std::make_unique<SyncedTimeRuler>(name, rulerHeight, defaultZoom, ReadResolution(node, style, shared),
                                                  length);
    }
    else
    {
        const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
        // An empty list means that a single parameter was bound, and mParamId holds it.
        if (params.mParamIds.empty())
        {
            auto controlled = std::make_unique<SyncedTimeRulerControlled>(name, rulerHeight, defaultZoom, length,
                                                                          shared.mBuilder, params.mParamId);
            ParametersAttributes::InitViewControlled(node, name, shared, params, *controlled, false);
            // Applied once by hand, so that the grid does not wait for the parameter's first
            // report.
            controlled->ApplyDivision();
            ruler = std::move(controlled);
        }
        else
        {
            auto syncable = std::make_unique<SyncableTimeRuler>(
                name, rulerHeight, defaultZoom, ReadResolution(node, style, shared), length, shared.mBuilder,
                params.mParamIds);
            // This branch runs only for a list that is not empty, which the call to front() below
            // relies on.
            ParametersAttributes::InitViewControlled(node, name, shared, params, *syncable, false);
            // An editor opened with the switch on shows the grid at once.
            syncable->OnParamValueChanged(params.mParamIds.front());
            ruler = std::move(syncable);
        }
    }
    // Common to the three kinds, so it comes after the branches.
    ruler->ReadZoomReset(node, style, shared);
    // Without the attribute the limit set by the constructor stays. SetMaxZoom only stores the
    // number; ClampZoom uses it the next time a zoom is applied.
    if (const XmlTools::Attribute* maxZoom = Utils::FindAttribute("max-synced-zoom", node, style))
        ruler->SetMaxZoom(ReadMaxSyncedZoom(maxZoom, shared));
    return ruler.release();
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateSyncedTimeRuler(const SWidgetArgs& args)
{
    return SyncedTimeRuler::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
