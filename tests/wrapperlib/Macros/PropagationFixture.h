#pragma once

// Slot 0 with two macros, a hardware control, plain targets and a switch, for the tests of
// how targets follow their mappings on both threads.

#include "MappingTestSupport.h"
#include "PlayedTotals.h"

#include "wrapperlib/src/Macros/MappingProcessPath.h"

#include <limits>

namespace MappingTest
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class PropagationTest : public MappingFixture
{
protected:
    // Slot 0: two macros of two mappings each (amount, base, total, min, max and a 3-point
    // envelope per mapping), a hardware control, plain targets and two switches.
    void SetUp() override
    {
        MappingFixture::SetUp();
        Instrument main = Main();
        main.Host(Mappable("Macro1", "Macro1_Mapped1", 2))
            .Host(Mappable("Macro2", "Macro2_Mapped1", 2))
            .Host(Mappable("Hw1", "Hw1_Mapped1"))
            .Host(Plain("Cutoff"))
            .Host(Plain("Reso"))
            .Host(Plain("Switch"), {"off", "on"})
            .Host(Plain("Switch2"), {"off", "on"});
        main.Internal(MappingParam("Hw1_Mapped1"));
        for (const std::string macro : {"Macro1", "Macro2"})
            for (int32_t k = 0; k < 2; ++k)
            {
                const std::string tag = macro + "_" + std::to_string(k);
                main.Internal(MappingParam(macro + "_Mapped" + std::to_string(k + 1)))
                    .Internal(Role(tag + "Amount", kAmount, macro, k))
                    .Internal(Role(tag + "Base", kBase, macro, k))
                    .Internal(Role(tag + "Total", kTotal, macro, k))
                    .Internal(Role(tag + "Min", kMin, macro, k))
                    .Internal(Role(tag + "Max", kMax, macro, k));
            }
        for (const std::string macro : {"Macro1", "Macro2"})
            for (int32_t k = 0; k < 2; ++k)
                for (int32_t i = 0; i < 7; ++i)
                    main.Internal(Role(macro + "_" + std::to_string(k) + "Env" + std::to_string(i), kEnvelope, macro, k),
                                  {"p1", "p2", "p3"});
        main.Reserved(2);
        Start();
        LoadAndInitialize("<param name=\"Macro1_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
                          "<param name=\"Macro2_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>"
                          "<param name=\"Hw1_Mapped\" dest_slot=\"current\"><dest name=\"Cutoff\"/></param>");
    }

    float Value(const std::string& name) { return mController.Param(Id(name)).GetValue().GetFloat(); }
    // Stores a target directly, as a preset would.
    void Target(const std::string& mapping, const std::string& target)
    {
        SetValue(mapping, Stored(target.empty() ? -1 : static_cast<int32_t>(Id(target))));
    }
    // Envelope of mapping k of a macro: points (x, y) and the active step count.
    void Envelope(const std::string& macro, int32_t k, std::vector<std::pair<float, float>> points, float steps)
    {
        const std::string tag = macro + "_" + std::to_string(k) + "Env";
        SetValue(tag + "0", steps / 3.0f);
        for (size_t i = 0; i < points.size(); ++i)
        {
            SetValue(tag + std::to_string(1 + i), points[i].first);
            SetValue(tag + std::to_string(4 + i), points[i].second);
        }
    }
    // PlayedTotals of the named mappable.
    std::map<uint32_t, float> ProcessTotals(const std::string& mappable, float value)
    {
        return PlayedTotals(*mManager, Id(mappable), value);
    }
    float BaseOf(const std::string& name)
    {
        float base = kNaN;
        EXPECT_TRUE(mManager->GetBaseValue(Id(name), base)) << name;
        return base;
    }
};

} // namespace MappingTest
