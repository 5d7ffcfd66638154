#pragma once

#include "wrapperlib/src/actions/IParamAction.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class ISamplesManager;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class IBaseController;

// Reading of the action description ("_actions.xml"), the part the controller's
// CreateAndAddAllParamActions and BuildActionsNode delegate to.
namespace ActionDescription
{
constexpr uint32_t kSlotCount = 3;

// What the actions of one processing slot are built into: the slot record's owned action
// list (null entries kept as Create returned them) and its samples manager.
struct SSlotActions
{
    std::vector<std::unique_ptr<IParamAction>> mActions;
    std::unique_ptr<JuceKelvoraLib::ISamplesManager> mSamplesManager;
    int32_t mInstrumentIndex = 0;
};

// The action class of an element name of the framework's table, or null ("samplesmanager"
// and "xmlfile_actions" are handled by BuildActionsNode itself).
ParamActionCreator FindActionCreator(const std::string& elementName);
// Adds a row to the table (the product's actions, at start-up); a name already in the table
// keeps its first class. Safe from any thread.
void RegisterActionCreator(const std::string& elementName, ParamActionCreator create);

// Builds the actions declared by the node's children into the slot, in document order.
// Included files ("xmlfile_actions") go through the controller's BuildActionsNode again.
// Errors throw; the actions built before the error stay in the list, except after a refused
// include (ActionIncludes.h), which leaves none of the actions this call built.
void BuildActionsNode(IBaseController& controller, uint32_t slot, SSlotActions& target,
                      const XmlTools::Node* node, JuceKelvoraLib::DeclarativeUI::SShared& shared);

// The slot's description file: slot 0's, and that of a slot without instrument name, is the
// one found at construction (slotZeroFile); another slot's is instrumentName +
// "_actions.xml" in the resource folders. Empty when none; throws IncludeRefused when the
// name leads outside the installation.
std::string FindDescriptionFile(uint32_t slot, const std::string& instrumentName,
                                const std::string& slotZeroFile);

// Reads the slot's description and builds its actions through the controller's
// BuildActionsNode, with a fresh build context for the slot. A slot of 3 or more logs "Bad
// slot id " and does nothing; no file, no actions. Errors are logged with the file path and
// thrown on.
void CreateAndAddAllParamActions(IBaseController& controller, uint32_t slot,
                                 const std::string& instrumentName,
                                 const std::string& slotZeroFile);
} // namespace ActionDescription
} // namespace WrapperLib
