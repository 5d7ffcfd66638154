/*
 * Merges presets one at a time into shared text fields, reaching them by number through one table
 * and remembering in a bitset which have already clashed.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/PresetInfoFields.h"

namespace JuceKelvoraLib
{
std::string* SPresetInfoFields::Field(int n)
{
    // The position in this array is the field number, and also the bit in differs.
    std::string* const fields[kFieldCount] = {&name,    &typeKey,  &typeName,      &subtypeKey,
                                              &subtypeName, &packKey, &packName, &designer,
                                              &instrumentKey, &favorite, &filePath, &comment};
    return n >= 0 && n < kFieldCount ? fields[n] : nullptr;
}

void SPresetInfoFields::Clear()
{
    for (int n = 0; n < kFieldCount; ++n)
        Field(n)->clear();
    presetKeys.clear();
    characteristics.clear();
    viewerFlagA = false;
    viewerFlagB = false;
    differs.reset();
}

void SPresetInfoFields::MergeField(int n, const std::string& value)
{
    std::string* field = Field(n);
    if (field == nullptr || differs.test(static_cast<size_t>(n)) || *field == value)
        return;
    if (!field->empty())
    {
        field->clear();
        // After "Bass" then "Lead" the field is empty; without this mark a third "Lead" would fill
        // it again.
        differs.set(static_cast<size_t>(n));
        return;
    }
    *field = value;
}
} // namespace JuceKelvoraLib
