/*
 * Builds the two kinds of window-resizing button from their XML elements. Both factories read the
 * pixel steps and the toggle attributes first, because the constructors need them, and apply the
 * remaining attributes to the finished object. The steps are then fixed in the button, and the
 * template in the header applies them when the toggle changes after the interface is loaded.
 */
#include "jucekelvoralib/src/widgets/controls/WindowResizerButton.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// A null element yields zero steps, so the button toggles without changing the size.
SWindowResizeSteps SWindowResizeSteps::Read(const XmlTools::Node* node, SShared& shared)
{
    SWindowResizeSteps steps;
    if (node == nullptr)
        return steps;
    // Looked up once and used for both steps.
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    // The result becomes the host's window size: a step beyond its largest side is refused.
    steps.mWidth = UIBuilderUtils::CheckAttributeRange<int>(std::string(WindowResizerNames::kWidthResize), node, style,
                                                            0, shared.mConstants, IWindowResizer::kMaxSide);
    steps.mHeight = UIBuilderUtils::CheckAttributeRange<int>(std::string(WindowResizerNames::kHeightResize), node,
                                                             style, 0, shared.mConstants, IWindowResizer::kMaxSide);
    return steps;
}

// The caller takes ownership of the returned raw pointer. Until release the unique_ptr holds the
// button, so an exception while attributes are applied frees it.
WindowResizerButton* WindowResizerButton::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SWindowResizeSteps steps = SWindowResizeSteps::Read(node, shared);
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    auto button = std::make_unique<WindowResizerButton>(name, record.isToggle, steps);
    SetToggleAttributes(*button, record);
    if (WantsIcon(node, "icon-button", shared))
        SetAppearance(*button, GetIconAttribute(node, shared));
    return button.release();
}

// The parameters are read before construction because the constructor takes the parameter id.
// Ownership passes to the caller as in the plain button's Create.
WindowResizerButtonControlled* WindowResizerButtonControlled::Create(const XmlTools::Node* node,
                                                                     const std::string& name,
                                                                     IMidiAssignmentManager* midiAssignments,
                                                                     SShared& shared)
{
    const SWindowResizeSteps steps = SWindowResizeSteps::Read(node, shared);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared);
    const ButtonAttributes record = GetToggleAttribute(node, shared);
    auto button = std::make_unique<WindowResizerButtonControlled>(name, record.isToggle, shared.mBuilder,
                                                                  params.mParamId, steps);
    // Gets the records already read above, so it must follow both reads and the construction.
    Init(*button, node, name, midiAssignments, shared, record, params, true);
    return button.release();
}
} // namespace JuceKelvoraLib
