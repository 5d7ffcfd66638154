#pragma once

namespace WrapperLib
{
// Raised while an interface of a slot is built (the change road asks it), restored after.
class BuildingFlag
{
public:
    explicit BuildingFlag(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~BuildingFlag() { mFlag = mWas; }
    BuildingFlag(const BuildingFlag&) = delete;
    BuildingFlag& operator=(const BuildingFlag&) = delete;

private:
    bool& mFlag;
    bool mWas;
};
} // namespace WrapperLib
