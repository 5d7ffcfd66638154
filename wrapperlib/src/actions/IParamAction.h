#pragma once

#include "enginelib/src/Params/IParamListener.h"

#include <functional>
#include <memory>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace WrapperLib
{
class IBaseController;

// Maps a parameter name to its full id in the slot being built (0xFFFFFFFF for a name the
// slot does not hold).
using ParamIdFromName = std::function<unsigned(const std::string&)>;

// The base of every parameter action. An action subscribes to the parameters it watches
// when it is created and unsubscribes when it is destroyed; it reacts through
// ParamChangedNotification.
//
// Every action class offers the creation convention of the action factory:
//   static std::unique_ptr<IParamAction> Create(const void* node, const std::string& name,
//       ParamIdFromName paramIdFromName, IBaseController* controller,
//       JuceKelvoraLib::DeclarativeUI::SShared& shared);
// node is the action's rapidxml element, name the element's name; a null controller gives an
// action that neither subscribes nor acts. Errors of the description throw CException.
class IParamAction : public IParamListener
{
public:
    ~IParamAction() override = default;
};

using ParamActionCreator = std::unique_ptr<IParamAction> (*)(
    const void* node, const std::string& name, ParamIdFromName paramIdFromName,
    IBaseController* controller, JuceKelvoraLib::DeclarativeUI::SShared& shared);
} // namespace WrapperLib
