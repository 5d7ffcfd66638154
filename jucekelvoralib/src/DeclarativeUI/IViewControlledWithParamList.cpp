/*
 * Fills a widget's fixed roles from a list of named parameters and reads the parameters back by
 * role. The constructor looks up each listed name among the expected names and stores the
 * parameter's id and list position in two arrays that share the role as index. Later id changes
 * arrive by list position and go into the id array, which GetRoleValue and ThrowMissingParameter
 * consult. The values stay with the base's controlled parameters and are found there by id.
 */
#include "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList.h"

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/Exception.h"

#include <algorithm>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
// The location the view's exceptions name.
const char* const kUnitPath = "jucekelvoralib/src/DeclarativeUI/IViewControlledWithParamList";
// The place a missing role names, whichever widget asks.
constexpr int kParamListLineMissing = 155;

// A null owner still gives the exceptions a name to start with.
std::string NameOf(const SmartComponent* owner)
{
    return owner != nullptr ? owner->getName().toStdString() : std::string("IViewControlledWithParamList");
}
} // namespace

IViewControlledWithParamList::IViewControlledWithParamList(IParameterControllerGenerator* generator,
                                                           SmartComponent* owner, size_t roleCount,
                                                           const std::vector<std::string>& expectedNames,
                                                           const std::vector<uint32_t>& paramIds,
                                                           const std::vector<std::string>& paramNames)
    : IViewControlled(generator, paramIds, owner)
{
    // A role's place in the expected names is also its index in both arrays, so the sizes must
    // agree.
    if (roleCount != expectedNames.size())
        throw CException(NameOf(owner) + " : param count and param name incompatible", kUnitPath, __LINE__);
    // A role that the list does not name keeps kCurrentParamId, the mark the later methods test
    // for.
    mRoleParamIds.assign(roleCount, kCurrentParamId);
    mRoleParamIndices.assign(roleCount, 0);
    // Names pair with ids by position: a name past the last id has no parameter to give.
    const size_t listed = std::min(paramNames.size(), paramIds.size());
    for (size_t entry = 0; entry < listed; ++entry)
    {
        const auto role = std::find(expectedNames.begin(), expectedNames.end(), paramNames[entry]);
        if (role == expectedNames.end())
            throw CException(NameOf(owner) + " : unsupported parameter " + paramNames[entry], kUnitPath, __LINE__);
        // With expected names A, D, S, ids 10, 11 and names S, A, entry 0 gives row 2 the id 10
        // and entry 1 gives row 0 the id 11, while D stays unfilled. When a name is listed twice,
        // the later entry replaces the earlier one.
        const size_t row = static_cast<size_t>(role - expectedNames.begin());
        mRoleParamIds[row] = paramIds[entry];
        mRoleParamIndices[row] = entry;
    }
}

// Here the role count comes from the names themselves, so the size check cannot fail.
IViewControlledWithParamList::IViewControlledWithParamList(IParameterControllerGenerator* generator,
                                                           SmartComponent* owner,
                                                           const ParamAttributesWithExpectedNames& attributes)
    : IViewControlledWithParamList(generator, owner, attributes.mExpectedNames.size(), attributes.mExpectedNames,
                                   attributes.mParamIds, attributes.mParamNames)
{
}

void IViewControlledWithParamList::OnParamIdForIndexChanged(size_t index, uint32_t paramId)
{
    const auto row = std::find(mRoleParamIndices.begin(), mRoleParamIndices.end(), index);
    if (row != mRoleParamIndices.end())
        mRoleParamIds[static_cast<size_t>(row - mRoleParamIndices.begin())] = paramId;
}

float IViewControlledWithParamList::GetRoleValue(size_t role)
{
    if (role >= mRoleParamIds.size() || mRoleParamIds[role] == kCurrentParamId)
        return 0.0f;
    // An entry without a controller is passed over, so a later entry with the same id can still
    // answer.
    for (const SControlledParam& entry : mControlledParams)
        if (entry.mParamId == mRoleParamIds[role] && entry.mController != nullptr)
            return entry.mController->GetValue();
    return 0.0f;
}

void IViewControlledWithParamList::ThrowMissingParameter(const std::string& name, size_t role) const
{
    if (role < mRoleParamIds.size() && mRoleParamIds[role] == kCurrentParamId)
        throw CException(name + ": Missing required parameter " + ".", kUnitPath, kParamListLineMissing);
}
} // namespace JuceKelvoraLib::DeclarativeUI
