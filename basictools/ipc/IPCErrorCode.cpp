#include "basictools/ipc/IPCErrorCode.h"

namespace Kelvora::IPC
{
const IPCErrorCode& IPCErrorCode::Success()
{
    static const IPCErrorCode success;
    return success;
}
} // namespace Kelvora::IPC
