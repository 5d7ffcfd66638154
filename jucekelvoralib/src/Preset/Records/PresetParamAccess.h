#pragma once

#include <map>
#include <string>

namespace JuceKelvoraLib
{
// The parameter values of one part of a preset, as the conversion rules see them: every
// name is taken behind the part's prefix. Reading a missing value adds it at 0, as the
// rules have always done; Has and Find add nothing.
class PresetParamAccess
{
public:
    PresetParamAccess(std::map<std::string, float>& values, std::string prefix)
        : mValues(values), mPrefix(std::move(prefix))
    {
    }

    float Read(const std::string& name) { return mValues[mPrefix + name]; }
    bool Has(const std::string& name) const { return mValues.count(mPrefix + name) > 0; }
    const float* Find(const std::string& name) const
    {
        const auto it = mValues.find(mPrefix + name);
        return it == mValues.end() ? nullptr : &it->second;
    }
    void Set(const std::string& name, float value) { mValues[mPrefix + name] = value; }
    // Exact single-precision comparison with the rule's constant.
    bool ReadIs(const std::string& name, float constant) { return Read(name) == constant; }

private:
    std::map<std::string, float>& mValues;
    std::string mPrefix;
};
} // namespace JuceKelvoraLib
