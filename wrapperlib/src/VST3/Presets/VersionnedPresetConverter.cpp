/*
 * Supplies the default converter, which reports each preset as unchanged, and the one instance the
 * process shares.
 */
#include "wrapperlib/src/VST3/Presets/VersionnedPresetConverter.h"

namespace WrapperLib
{
bool VersionnedPresetConverter::Convert(const SContext& /*context*/)
{
    return false;
}

VersionnedPresetConverter& VersionnedPresetConverter::Instance()
{
    static VersionnedPresetConverter converter;
    return converter;
}
} // namespace WrapperLib
