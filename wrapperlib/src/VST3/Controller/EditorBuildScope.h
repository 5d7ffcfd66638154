#pragma once

#include "wrapperlib/src/VST3/Controller/BuildingFlag.h"

namespace WrapperLib
{
class ParamMappingMgr;

// Brackets a build of the editor: slot 0's building flag and the mapping manager's editor
// building, which holds back the changes a build makes and, at the end, brings the selectors
// and macro names of the new widgets up to date. Both end on every way out of the build.
class EditorBuildScope
{
public:
    EditorBuildScope(bool& slotFlag, ParamMappingMgr& mappings);
    ~EditorBuildScope();
    EditorBuildScope(const EditorBuildScope&) = delete;
    EditorBuildScope& operator=(const EditorBuildScope&) = delete;

private:
    void SetBuilding(bool on) noexcept;

    BuildingFlag mFlag;
    ParamMappingMgr& mMappings;
};
} // namespace WrapperLib
