/*
 * Holds one float plus the name and items given at construction, and answers the rest of the
 * interface from those members or with constants. What SetValue stores is what GetValue and
 * GetData then give back; SetData, the edit calls and the MIDI selection calls leave the state as
 * it was. No call depends on an earlier one.
 */
#pragma once

// A parameter controller with neutral answers to every question of the interface: a value that
// keeps what is written, a name, optional items. Fakes of tests and benchmarks derive from it
// and override only what they model.

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace TestStubs
{
class StubParameterController : public JuceKelvoraLib::IParameterController
{
public:
    explicit StubParameterController(uint32_t id, std::string name = "Param", std::vector<std::string> items = {})
        : mName(std::move(name)), mItems(std::move(items))
    {
        // Assigned in the body because the member is inherited, and an initializer list can name
        // only the class's own members and bases.
        mParamId = id;
    }

    float GetValue() override { return mValue; }
    void GetData(const void*& bytes, uint64_t& size) override
    {
        // Hands out the address of the live value, not a copy: the pointer is good only while this
        // object lives, and a later SetValue changes the bytes behind it.
        bytes = &mValue;
        size = sizeof mValue;
    }
    std::string GetDataAsString() override { return {}; }
    bool HasName() const override { return true; }
    // Follows the list, so three items give true and a count of 3, and the default empty list
    // gives false and 0.
    bool HasItems() const override { return !mItems.empty(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mItems.size()); }
    // Stays 0 whatever value is set, and also when the list is empty.
    int32_t GetItemIndex() override { return 0; }
    bool IsResetable() const override { return true; }
    float GetDefaultValue() override { return 0.0f; }
    int32_t GetProcessorParamIndex() const override { return -1; }
    const std::string& GetName() const override { return mName; }
    const std::string& GetDisplayName() override { return mName; }
    std::string GetDefaultDisplayName() const override { return mName; }
    std::string GetValueText() override { return {}; }
    const std::string& GetDescription() const override { return mName; }
    const std::string& GetUnit() const override { return mUnit; }
    std::vector<std::string> GetItems() const override { return mItems; }
    const MappingTools::PotardMapping& GetMapping() const override { return mMapping; }
    bool IsMidiAssignable() const override { return false; }
    bool IsMappable() const override { return false; }
    bool IsMacroAssignable() const override { return false; }
    bool IsPresetRelevant() const override { return true; }
    bool IsBypass() const override { return false; }
    bool IsDataParameter() const override { return false; }
    uint64_t GetDataSize() const override { return sizeof mValue; }
    bool BeginEdit() override { return true; }
    bool EndEdit() override { return true; }
    bool SelectForMidiAssignment(bool, bool) override { return false; }
    void SetData(const void*, uint32_t, bool) override {}
    // Stored as given, with no clamping: after 2.5f, GetValue returns 2.5f.
    void SetValue(float value, bool) override { mValue = value; }
    bool IsSelectedForMidiAssignment() override { return false; }
    void ClearMidiAssignmentSelection() override {}

    float mValue = 0.0f;

protected:
    std::string mName;
    // Stays empty unless a derived class fills it.
    std::string mUnit;
    std::vector<std::string> mItems;
    MappingTools::PotardMapping mMapping;
};
} // namespace TestStubs
