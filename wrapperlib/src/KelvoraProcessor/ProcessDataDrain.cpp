// Message thread, every 20 ms: applies what the processors produced.

#include "KelvoraProcessor/ProcessDataManager.h"

#include "KelvoraProcessor/ProcessDataPosition.h"

#include "Log.h"

namespace WrapperLib
{
void ProcessDataManager::timerCallback()
{
}
} // namespace WrapperLib
