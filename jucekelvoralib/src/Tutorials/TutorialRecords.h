#pragma once

// What a tutorial file holds once read: its screens with their texts, zones, targets and the
// condition that ends each, and the values, slot calls and presets applied around them. Plain
// values, copied whole. The condition and text-style tables are the one definition the reader,
// the player, the text display, the list and the tutorial editor share.

#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
struct TutorialParamValue
{
    uint32_t paramId = 0xFFFFFFFFu;
    float value = 0.0f;
    // The value text began "SetToMapped:": the player applies it through the mapping.
    bool setToMapped = false;
};

struct TutorialSlotCall
{
    std::string dest;
    std::string slot;
    std::string value;
};

struct TutorialTextItem
{
    uint32_t style = 0;
    // For the image style, the picture's file name.
    std::string text;
};

struct TutorialZone
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// "none": the step has no ending event of its own.
inline constexpr int32_t kTutorialNoCondition = 8;
inline constexpr int32_t kTutorialSignalCondition = 6;
inline constexpr uint32_t kTutorialNoParam = 0xFFFFFFFFu;

struct TutorialScreen
{
    struct Content
    {
        // A screen read from a "screen" element starts with the tutorial's name here.
        std::string title;
        std::vector<TutorialTextItem> texts;
        std::string focus;
        int32_t condition = kTutorialNoCondition;
        std::string listeners;
        std::string components;
        std::string highlight;
        uint32_t paramId = kTutorialNoParam;
        int32_t x = -1;
        int32_t y = -1;
        bool forceFocusCompVisible = false;
        bool forceToNext = false;
        bool splitZones = false;
        int32_t waitingTime = 0;
        std::string signalSource;
        std::string signalName;
        int32_t extendTop = 0;
        int32_t extendBottom = 0;
        int32_t extendLeft = 0;
        int32_t extendRight = 0;
        bool alignTextToTop = false;
        bool appendText = false;
        std::vector<TutorialZone> zones;
    };

    std::string preset;
    std::vector<TutorialParamValue> paramValues;
    std::vector<TutorialSlotCall> slotCalls;
    Content content;
};

// The "cond" values (case-sensitive) and the numbers stored for them.
inline constexpr std::array<std::pair<std::string_view, int32_t>, 9> kTutorialConditions = {{
    {"mouseClick", 0},
    {"mouseDown", 1},
    {"mouseUp", 2},
    {"mouseDragged", 3},
    {"mouseDrag", 4},
    {"paramChangedOnly", 5},
    {"signal", 6},
    {"next", 7},
    {"", kTutorialNoCondition},
}};

// The text styles by number: the widget batch's tutorial kinds.
inline constexpr const std::array<std::string_view, 9>& kTutorialTextStyles = WidgetBatchNames::kTutorialKinds;

inline constexpr uint32_t kTutorialTitleStyle = 0;
inline constexpr uint32_t kTutorialBodyStyle = 2;
inline constexpr uint32_t kTutorialImageStyle = 8;

// Nothing for a value outside the table.
std::optional<int32_t> TutorialConditionNumber(std::string_view name);
std::optional<std::string_view> TutorialConditionName(int32_t number);

// std::out_of_range("unordered_map::at: key not found") for a name outside the table, the text
// authors know from the reader; std::out_of_range for a number outside it.
uint32_t TutorialStyleNumber(std::string_view name);
std::string_view TutorialStyleName(uint32_t number);

// The conditions that end a step on an event of a listener component.
bool TutorialConditionNeedsListeners(int32_t condition);
} // namespace JuceKelvoraLib
