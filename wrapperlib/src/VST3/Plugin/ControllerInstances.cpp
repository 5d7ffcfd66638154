/*
 * Keeps the live controllers in one function-local array of raw pointers, which Add appends to,
 * Remove searches by address and Count measures. It owns none of them and takes no lock.
 */
#include "wrapperlib/src/VST3/Plugin/ControllerInstances.h"

#include <juce_core/juce_core.h>

namespace WrapperLib
{
namespace ControllerInstances
{
namespace
{
juce::Array<BaseController*>& List()
{
    static juce::Array<BaseController*> instances;
    return instances;
}
} // namespace

void Add(BaseController* controller)
{
    // No check for duplicates: a controller added twice counts twice and needs two removals.
    List().add(controller);
}

bool Remove(BaseController* controller)
{
    const int index = List().indexOf(controller);
    if (index < 0)
        return false;
    List().remove(index);
    return true;
}

int Count()
{
    return List().size();
}
} // namespace ControllerInstances
} // namespace WrapperLib
