// The look of an owner's points, read from its element or the element's style.

#include "jucekelvoralib/src/widgets/envelopes/DraggablePoint.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Singleton.h"

namespace JuceKelvoraLib
{
namespace Utils = DeclarativeUI::UIBuilderUtils;

// Fills the owner's mPointAttributes in place. Absent attributes fall into two groups: the flags,
// the shape and the image path are overwritten with a default, while a colour keeps the value it
// already had.
void DraggablePoint::ReadAttributes(Owner* owner, const XmlTools::Node* node, DeclarativeUI::SShared& shared)
{
    // The style lookup below dereferences the node, so a null one has to stop here; the owner's
    // attributes then stay as they were.
    if (owner == nullptr || node == nullptr)
        return;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    SDraggablePointAttributes& attributes = owner->mPointAttributes;
    // An absent flag reads as false, so a second call for the same owner also switches off what an
    // earlier element had turned on.
    const auto flag = [&](const char* name) { return Utils::GetBoolAttribute(name, node, style, false, shared.mConstants); };
    const auto colour = [&](const char* name, juce::Colour& field) {
        if (const XmlTools::Attribute* attribute = Utils::FindAttribute(name, node, style))
            field = CSingleton<KColour>::Instance()->GetColourFromAttribute(attribute, shared);
    };

    // Without pt-shape the answer is circle, but a text other than circle or square, say triangle,
    // matches neither branch and leaves mShape unchanged.
    const std::string shape = Utils::GetStringAttribute("pt-shape", node, style, shared.mStringConstants, "circle");
    if (shape == "circle")
        attributes.mShape = SDraggablePointAttributes::kCircle;
    else if (shape == "square")
        attributes.mShape = SDraggablePointAttributes::kSquare;
    attributes.mFill = flag("pt-fill");
    colour("hl-color", attributes.mHighlightColour);
    colour("pt-fill-color", attributes.mFillColour);
    attributes.mCircled = flag("circled-pt");
    attributes.mImagePath = Utils::GetStringAttribute("pt-img", node, style, shared.mStringConstants, "");
    // The layouts write it so.
    attributes.mDisplayImage = flag("diplay-pt-img");
    attributes.mDisplayOnHover = flag("display-pt-on-hover");
    attributes.mShadow = flag("display-pt-shadow");
}
} // namespace JuceKelvoraLib
