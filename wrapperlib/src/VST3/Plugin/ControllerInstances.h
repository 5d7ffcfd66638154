#pragma once

// The process's live plug-in instances: initialize adds one, terminate removes it. Message
// thread only.

namespace WrapperLib
{
class BaseController;

namespace ControllerInstances
{
void Add(BaseController* controller);
// Removes the first occurrence; false when the controller was not listed.
bool Remove(BaseController* controller);
int Count();
} // namespace ControllerInstances
} // namespace WrapperLib
