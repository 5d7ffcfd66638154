/*
 * Looks up tutorial conditions and text styles in both directions, between the names used in files
 * and the stored numbers. Conditions report a miss as an empty optional, whereas styles throw.
 */
#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"

#include <stdexcept>
#include <string>

namespace JuceKelvoraLib
{
std::optional<int32_t> TutorialConditionNumber(std::string_view name)
{
    // The empty name is a table entry too, so it yields kTutorialNoCondition rather than nothing.
    for (const auto& [conditionName, number] : kTutorialConditions)
        if (conditionName == name)
            return number;
    return std::nullopt;
}

std::optional<std::string_view> TutorialConditionName(int32_t number)
{
    for (const auto& [conditionName, conditionNumber] : kTutorialConditions)
        if (conditionNumber == number)
            return conditionName;
    return std::nullopt;
}

uint32_t TutorialStyleNumber(std::string_view name)
{
    if (const std::optional<uint32_t> kind = WidgetBatchNames::TutorialKindOf(name))
        return *kind;
    throw std::out_of_range("unordered_map::at: key not found");
}

std::string_view TutorialStyleName(uint32_t number)
{
    if (const std::optional<std::string_view> name = WidgetBatchNames::TutorialKindName(number))
        return *name;
    throw std::out_of_range("no tutorial text style " + std::to_string(number));
}

bool TutorialConditionNeedsListeners(int32_t condition)
{
    // Covers the mouse conditions 0 to 4 and the signal condition 6; 5, 7 and 8 give false.
    return (condition >= 0 && condition <= 4) || condition == 6;
}
} // namespace JuceKelvoraLib
