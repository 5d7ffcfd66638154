#include "jucekelvoralib/src/actions/ActionParameters.h"

#include "jucekelvoralib/src/DeclarativeUI/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SShared.h"

#include "basictools/Exception.h"

#include <cerrno>
#include <cstdlib>

namespace JuceKelvoraLib::ActionParameters
{
uint32_t ReadParamId(const XmlTools::Node* element, const std::string& nodeName, const XmlTools::Attribute* attribute,
                     DeclarativeUI::SShared& shared)
{
    if (attribute == nullptr)
        throw CException("No parameter attribute for node " + nodeName, __FILE__, __LINE__);
    const std::string name = ResolveConstant(DeclarativeUI::LayoutXml::ValueOf(attribute), shared.mStringConstants);
    bool internal = false;
    if (const XmlTools::Attribute* flag = DeclarativeUI::LayoutXml::Own(element, "internal"))
        internal = std::atoi(flag->value()) > 0;
    const uint32_t id = shared.mGetParamId ? shared.mGetParamId(nodeName, name, internal) : kNoParam;
    if (id != kNoParam)
        return id;
    if (shared.mStrictParamIds)
        throw CException("Param id not found " + name, __FILE__, __LINE__);
    char* end = nullptr;
    errno = 0;
    const long long decimal = std::strtoll(name.c_str(), &end, 10);
    if (end == name.c_str() || errno == ERANGE)
        return kNoParam;
    return static_cast<uint32_t>(decimal);
}

uint32_t ReadOptionalParamId(const XmlTools::Node* element, const std::string& nodeName, const char* attribute,
                             DeclarativeUI::SShared& shared)
{
    const XmlTools::Attribute* found = DeclarativeUI::LayoutXml::Own(element, attribute);
    return found == nullptr ? kNoParam : ReadParamId(element, nodeName, found, shared);
}
} // namespace JuceKelvoraLib::ActionParameters
