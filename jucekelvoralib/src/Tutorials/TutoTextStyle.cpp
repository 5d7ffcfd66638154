/*
 * Fills the table of text styles from the children of an XML element, using one index for both the
 * style's name and its place in the table. Attributes missing on a child are looked up in its
 * predefined style.
 */
#include "jucekelvoralib/src/Tutorials/TutoTextStyle.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include <string>

namespace JuceKelvoraLib
{
namespace
{
// Far beyond any readable text.
constexpr int kMaxPixels = 4096;
} // namespace

TutoTextStyles ReadTutoTextStyles(const XmlTools::Node* node, DeclarativeUI::SShared& shared, bool withTextX)
{
    namespace U = DeclarativeUI::UIBuilderUtils;
    TutoTextStyles styles;
    for (size_t index = 0; index < styles.size(); ++index)
    {
        const std::string name(TutorialStyleName(static_cast<uint32_t>(index)));
        const XmlTools::Node* child = node->first_node(name.c_str());
        // The entry keeps the defaults of its struct, for instance 26 points and white text.
        if (child == nullptr)
            continue;
        const XmlTools::Node* style = U::GetPredefinedStyleNode(child->first_attribute("predefined-style"),
                                                               shared.mPredefinedStyles, shared.mStringConstants);
        // Values are read as whole numbers up to kMaxPixels and kept as float, so that a later UI
        // scale can give fractions.
        const auto integer = [&](const char* attribute) {
            return static_cast<float>(
                U::GetRequiredAttributeWithMax<int>(attribute, child, style, shared.mConstants, name, kMaxPixels));
        };
        TutoTextStyle& entry = styles[index];
        entry.font =
            KFont::Instance()->GetFont(U::GetRequiredStringAttribute("font", child, style, shared.mStringConstants, name));
        entry.fontSize = integer("fontsize");
        entry.textColour = KColour::Instance()->GetRequiredColourAttribute("text-color", child, style, shared, name);
        entry.textY = integer("text-y");
        // Read on request only, because the attribute is required: asking for it always would make
        // elements without it fail.
        if (withTextX)
            entry.textX = integer("text-x");
    }
    return styles;
}
} // namespace JuceKelvoraLib
