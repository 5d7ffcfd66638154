/*
 * Small helpers for actions: null-tolerant XML reading, number conversion with defined results at
 * the limits, and listener bookkeeping. The Required functions build on the plain readers and
 * throw where those return an empty result.
 */
#include "wrapperlib/src/actions/ActionTools.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "wrapperlib/src/actions/IBaseController.h"

#include "enginelib/src/Params/ParamInterface.h"

#include "basictools/Log.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace WrapperLib::ActionTools
{
// Unchecked cast: the pointer must really refer to an XmlTools::Node.
const XmlTools::Node* AsNode(const void* node)
{
    return static_cast<const XmlTools::Node*>(node);
}

std::string NameOf(const XmlTools::Node* node)
{
    // Built from pointer and size, since rapidxml does not guarantee a terminating zero.
    return node != nullptr ? std::string(node->name(), node->name_size()) : std::string();
}

const XmlTools::Attribute* FindAttribute(const XmlTools::Node* node, const char* name)
{
    return node != nullptr ? node->first_attribute(name) : nullptr;
}

std::string ValueOf(const XmlTools::Attribute* attribute)
{
    return attribute != nullptr ? std::string(attribute->value(), attribute->value_size())
                                : std::string();
}

std::string RequiredName(const XmlTools::Node* node, const char* attribute,
                         const JuceKelvoraLib::DeclarativeUI::SShared& shared,
                         const std::string& context, const char* file, int line)
{
    const XmlTools::Attribute* found = FindAttribute(node, attribute);
    XmlTools::RequireAttribute(found, file, line, attribute, context);
    return ResolveConstant(ValueOf(found), shared.mStringConstants);
}

uint32_t RequiredParamId(const XmlTools::Node* node, const char* attribute,
                         const ParamIdFromName& paramIdFromName,
                         const JuceKelvoraLib::DeclarativeUI::SShared& shared,
                         const std::string& context, const char* file, int line)
{
    const std::string name = RequiredName(node, attribute, shared, context, file, line);
    return paramIdFromName(name);
}

int32_t TruncatedIndex(float scale, float value)
{
    const float product = scale * value;
    // The negated test also catches NaN, which fails every comparison. INT32_MAX rounds up to
    // 2147483648 as a float, hence >= to keep that value out of the cast. Scale 4 and value 0.7
    // give 2.8, so 2.
    if (!(product >= 0.0f) || product >= static_cast<float>(INT32_MAX))
        return -1;
    return static_cast<int32_t>(product);
}

int32_t LeadingInt(const std::string& text)
{
    // strtol sets errno on overflow but does not clear it on success. Out-of-range text is
    // clamped: "99999999999" gives INT32_MAX, while "12abc" gives 12.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT32_MAX || value < INT32_MIN)
        return value < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(value);
}

ParamSubscriptions::~ParamSubscriptions()
{
    for (const uint32_t id : mJoined)
    {
        // Caught inside the loop so that one missing parameter does not keep the listener on the
        // others, and because an exception leaving a destructor ends the program.
        try
        {
            mController->GetParamInterface(id)->RemoveListener(mListener);
        }
        catch (const std::exception& error)
        {
            // The parameter went away before the action: nothing left to leave.
            CSingleton<CLog>::Instance()->Log("internal", CLog::kWarning, LOG_SOURCE,
                                              " [ ParamSubscriptions ] ", error.what());
        }
    }
}

void ParamSubscriptions::Join(uint32_t paramId)
{
    if (mController == nullptr)
        return;
    mController->GetParamInterface(paramId)->AddListener(mListener);
    // Recorded only after AddListener succeeds, so the destructor leaves just what was joined.
    // Without a controller the list stays empty and the destructor never uses the null pointer.
    mJoined.push_back(paramId);
}
} // namespace WrapperLib::ActionTools
