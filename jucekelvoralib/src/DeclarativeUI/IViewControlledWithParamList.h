#pragma once

// A parameter-bound view whose parameters each fill a fixed role of the widget (the segments
// of an envelope, the bands of an equaliser): the layout titles each listed parameter with
// its role, and the view keeps, per expected role, the parameter and the entry that fill it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
// What a widget constructor receives: the class's role names and the layout's parameters.
struct ParamAttributesWithExpectedNames
{
    std::vector<std::string> mExpectedNames;
    std::vector<std::string> mParamNames;
    std::vector<uint32_t> mParamIds;
};

namespace DeclarativeUI
{
class IViewControlledWithParamList : public IViewControlled
{
public:
    // Binds every id, then fills the roles from the names paired with the ids by position.
    IViewControlledWithParamList(IParameterControllerGenerator* generator, SmartComponent* owner, size_t roleCount,
                                 const std::vector<std::string>& expectedNames, const std::vector<uint32_t>& paramIds,
                                 const std::vector<std::string>& paramNames);
    IViewControlledWithParamList(IParameterControllerGenerator* generator, SmartComponent* owner,
                                 const ParamAttributesWithExpectedNames& attributes);

    // The first role filled from that entry takes the new id.
    void OnParamIdForIndexChanged(size_t index, uint32_t paramId) override;
    // Throws when the role has no parameter.
    void ThrowMissingParameter(const std::string& name, size_t role) const;

    // The value of the role's parameter; 0 while no parameter fills the role.
    float GetRoleValue(size_t role);

    const std::vector<uint32_t>& GetRoleParamIds() const { return mRoleParamIds; }
    const std::vector<size_t>& GetRoleParamIndices() const { return mRoleParamIndices; }

protected:
    // Per expected role: the id that fills it (-1 while none does) and its entry (0 then).
    std::vector<uint32_t> mRoleParamIds;
    std::vector<size_t> mRoleParamIndices;
};
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
