#include "wrapperlib/src/VST3/Controller/EditorBuildScope.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"

#include "basictools/Log.h"

#include <exception>

namespace WrapperLib
{
EditorBuildScope::EditorBuildScope(bool& slotFlag, ParamMappingMgr& mappings) : mFlag(slotFlag), mMappings(mappings)
{
    // The flag is up before the refresh runs: a failed refresh still leaves the build
    // bracketed, and the destructor lowers it.
    SetBuilding(true);
}

EditorBuildScope::~EditorBuildScope()
{
    SetBuilding(false);
}

void EditorBuildScope::SetBuilding(bool on) noexcept
{
    try
    {
        mMappings.SetBuildingEditor(on);
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Refresh of the mapping selectors around the editor build failed: ",
                              error.what());
    }
}
} // namespace WrapperLib
