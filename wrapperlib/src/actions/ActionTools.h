#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/Exception.h"
#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

// Errors of an action's description carry the throwing function's name as their source, so
// that the text points at the reading step (a lambda reports "operator()").
#define THROW_ACTION_ERROR(message) throw Kelvora::CException((message), __func__, __LINE__)

namespace WrapperLib
{
class IBaseController;

namespace ActionTools
{
const XmlTools::Node* AsNode(const void* node);
std::string NameOf(const XmlTools::Node* node);
const XmlTools::Attribute* FindAttribute(const XmlTools::Node* node, const char* name);
std::string ValueOf(const XmlTools::Attribute* attribute);

// The attribute's value with the string constants substituted; a missing attribute throws
// the missing-attribute error, prefixed with the context.
std::string RequiredName(const XmlTools::Node* node, const char* attribute,
                         const JuceKelvoraLib::DeclarativeUI::SShared& shared,
                         const std::string& context, const char* file, int line);
// The same, mapped to a parameter id.
uint32_t RequiredParamId(const XmlTools::Node* node, const char* attribute,
                         const ParamIdFromName& paramIdFromName,
                         const JuceKelvoraLib::DeclarativeUI::SShared& shared,
                         const std::string& context, const char* file, int line);

// The integer part of scale * value in single precision, or -1 when the product is
// negative, not a number or beyond the int range; callers check the upper bound.
int32_t TruncatedIndex(float scale, float value);

// Leading decimal digits (after blanks and a sign); 0 when there are none.
int32_t LeadingInt(const std::string& text);

// The parameters one listener has joined; leaving happens in the destructor, so an action
// whose subscription fails half-way is left by the ones it already joined.
class ParamSubscriptions
{
public:
    ParamSubscriptions(IBaseController* controller, IParamListener* listener)
        : mController(controller), mListener(listener)
    {
    }
    ParamSubscriptions(const ParamSubscriptions&) = delete;
    ParamSubscriptions& operator=(const ParamSubscriptions&) = delete;
    ~ParamSubscriptions();

    // Nothing without a controller; GetParamInterface's error passes through.
    void Join(uint32_t paramId);

private:
    IBaseController* mController;
    IParamListener* mListener;
    std::vector<uint32_t> mJoined;
};
} // namespace ActionTools
} // namespace WrapperLib
