#pragma once

#include "basictools/math/mapping/IPotardMapping.h"

namespace Kelvora::MappingTools
{
// Envelope times: a fixed table of 21 points at every twentieth of the travel.
class EnveloppeTimeMapping : public IScalarPotardMapping
{
public:
    float Map(float x) const override;
    float InverseMap(float y) const override;
};

// Mixer times: a fixed table of 10 points at every ninth of the travel.
class MixerTimeMapping : public IScalarPotardMapping
{
public:
    float Map(float x) const override;
    float InverseMap(float y) const override;
};
} // namespace Kelvora::MappingTools
