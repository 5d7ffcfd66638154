/*
 * Turns the parameter names on an action's element into ids, leaving the lookup and its errors to
 * ParametersAttributes so that actions resolve names alike.
 */
#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"

namespace JuceKelvoraLib::ActionParameters
{
uint32_t ReadParamId(const XmlTools::Node* element, const std::string& nodeName, const XmlTools::Attribute* attribute,
                     DeclarativeUI::SShared& shared)
{
    return DeclarativeUI::ParametersAttributes::ReadParamAttribute(element, nodeName, attribute, shared).mParamId;
}

uint32_t ReadOptionalParamId(const XmlTools::Node* element, const std::string& nodeName, const char* attribute,
                             DeclarativeUI::SShared& shared)
{
    // Absence is settled here, before ReadParamId, which treats a missing attribute as an error.
    const XmlTools::Attribute* found = DeclarativeUI::LayoutXml::Own(element, attribute);
    return found == nullptr ? kNoParam : ReadParamId(element, nodeName, found, shared);
}

std::vector<uint32_t> ReadParamList(const XmlTools::Node* element, const std::string& nodeName,
                                    DeclarativeUI::SShared& shared)
{
    const SParameterAttribute record = DeclarativeUI::ParametersAttributes::ReadMultiParam(element, nodeName, shared);
    std::vector<uint32_t> ids;
    // The single id counts only when the element itself has "param"; otherwise a list-only element
    // would gain an entry it never named. With "param" giving 5 and a list of 7 and 8 the result
    // is 5, 7, 8, and duplicates stay.
    if (DeclarativeUI::LayoutXml::Own(element, "param") != nullptr)
        ids.push_back(record.mParamId);
    ids.insert(ids.end(), record.mParamIds.begin(), record.mParamIds.end());
    return ids;
}
} // namespace JuceKelvoraLib::ActionParameters
