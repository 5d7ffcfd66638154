/*
 * Reads a colour through the shared KColour instance and refuses the one value reserved for "not
 * set", so a caller can later compare with that value and know that the layout gave no colour.
 */
#include "jucekelvoralib/src/DeclarativeUI/Drawing/SetColourAttribute.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"

namespace JuceKelvoraLib
{
juce::Colour ReadSetColour(const XmlTools::Attribute* attribute, const std::string& name, const std::string& element,
                           DeclarativeUI::SShared& shared, const char* place)
{
    const juce::Colour colour = KColour::Instance()->GetColourFromAttribute(attribute, shared);
    // The whole ARGB value is compared, alpha included, so transparent black (0x00000000) is
    // accepted although it is just as invisible.
    if (colour.getARGB() == DeclarativeUI::kUnsetColour)
        throw CException("Cannot use transparentwhite colour for attribute " + name + " on component " + element +
                             " as it is the default value",
                         place, __LINE__);
    return colour;
}
} // namespace JuceKelvoraLib
