#pragma once

// The stored target of a mapping parameter and the writer of a mapping's envelope: the one
// reading and the one writing form that every mapping operation goes through.

#include "wrapperlib/src/Macros/MappingTables.h"
#include "enginelib/src/Params/ParamValue.h"

#include <cstdint>

namespace WrapperLib
{
class IParamManager;

// The stored index of a mapping parameter's value: exactly 4 data bytes, else -1 (no target).
int32_t ReadStoredTarget(const ParamValue& value);
// The 4 data bytes that store an index.
ParamValue StoredTargetValue(int32_t index);
// The target id of a stored index: -1 stays -1; "any" keeps the index as the id; otherwise
// the destination slot (or, for "current", listsSlot) times 60000 is added.
uint32_t DecodeStoredTarget(int32_t stored, int32_t destSlot, uint32_t listsSlot);

// Writes the points and the active steps of one envelope; points beyond its parameter lists
// are skipped, so an envelope of fewer points than asked keeps what it has.
class EnvelopeWriter
{
public:
    EnvelopeWriter(IParamManager& paramManager, int32_t source, const MappingEnvelope& envelope)
        : mParamManager(paramManager), mSource(source), mEnvelope(envelope)
    {
    }
    void Point(size_t index, float x, float y);
    // activeSteps / the number of X points; 0 when there is no X point.
    void Steps(float activeSteps);

private:
    IParamManager& mParamManager;
    int32_t mSource;
    const MappingEnvelope& mEnvelope;
};
} // namespace WrapperLib
