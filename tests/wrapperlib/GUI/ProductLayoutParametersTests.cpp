// The product's layout ("Vexo V_gui.xml") built against the real controller: every parameter
// one of its elements is bound to does something a user can hear or see elsewhere than in the
// element itself: the processor reads it (or streams it out), or the controller does (its
// reserved parameters, the macros' mappings, the layout's actions). No step pattern is built:
// nothing plays one.
#include "ProductMacroFixture.h"

#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/VST3/Controller/ReservedParamNames.h"

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/sequencers/PianoRoll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace DUI = JuceKelvoraLib::DeclarativeUI;
namespace Reserved = WrapperLib::ReservedParamNames;

// With the macros' families the bundle installs.
class ProductLayoutParametersTest : public ProductLayoutSupport::ProductMacroFixture
{
protected:
    // Each bound parameter's name with the elements bound to it.
    std::map<std::string, std::set<std::string>> BoundParameters()
    {
        std::map<std::string, std::set<std::string>> bound;
        for (const auto& [name, component] : mBuilder->GetShared().mComponents)
            if (auto* view = dynamic_cast<DUI::IViewControlled*>(component))
                for (const DUI::SControlledParam& entry : view->GetControlledParams())
                    if (entry.mController != nullptr)
                        bound[entry.mController->GetName()].insert(name);
        return bound;
    }

    // The parameters the layout's actions read, by id.
    std::set<uint32_t> ReadByActions()
    {
        std::set<uint32_t> ids;
        for (const auto& [name, action] : mBuilder->GetShared().mActions)
            if (auto* view = dynamic_cast<DUI::IViewControlled*>(action))
                for (const DUI::SControlledParam& entry : view->GetControlledParams())
                    ids.insert(entry.mParamId);
        return ids;
    }

    // The ids the macros' mappings read in the instrument's slot.
    std::set<uint32_t> ReadByMappings()
    {
        const WrapperLib::SlotMappings& slot = mController->GetParamMappingMgr().GetSlot(0);
        std::set<uint32_t> ids(slot.mMacroParamIds.begin(), slot.mMacroParamIds.end());
        ids.insert(slot.mMacroNameParamIds.begin(), slot.mMacroNameParamIds.end());
        for (const auto& [family, mappings] : slot.mFamilyMappings)
        {
            for (const auto* list : {&mappings.mMappingParamIds, &mappings.mAmountParamIds, &mappings.mMinValueParamIds,
                                     &mappings.mMaxValueParamIds, &mappings.mBaseValueParamIds})
                ids.insert(list->begin(), list->end());
            for (const WrapperLib::MappingEnvelope& envelope : mappings.mEnvelopes)
            {
                ids.insert(envelope.mPointXParamIds.begin(), envelope.mPointXParamIds.end());
                ids.insert(envelope.mPointYParamIds.begin(), envelope.mPointYParamIds.end());
                if (envelope.mStepsParamId != -1)
                    ids.insert(static_cast<uint32_t>(envelope.mStepsParamId));
            }
        }
        return ids;
    }

    static bool IsReserved(const std::string& name)
    {
        const auto in = [](const std::string& wanted, const auto& table) {
            return std::any_of(std::begin(table), std::end(table),
                               [&wanted](const char* entry) { return entry != nullptr && wanted == entry; });
        };
        // The first keyboard note stands for its block of 128.
        const bool note = name.rfind("KeyboardNote", 0) == 0 && in("KeyboardNote1", Reserved::kMandatory);
        return note || in(name, Reserved::kMandatory) || in(name, Reserved::kHost) || in(name, Reserved::kInternal);
    }
};

TEST_F(ProductLayoutParametersTest, EveryBoundParameterIsReadByTheProcessorOrTheController)
{
    const std::map<std::string, std::set<std::string>> bound = BoundParameters();
    ASSERT_GT(bound.size(), 20u);
    const std::set<uint32_t> actions = ReadByActions();
    const std::set<uint32_t> mappings = ReadByMappings();
    const WrapperLib::InstrumentParamDescProxy& descriptors = mController->GetDescProxy();

    std::map<std::string, std::string> readers;
    std::vector<std::string> unread;
    for (const auto& [name, elements] : bound)
    {
        const uint32_t id = IdOf(name);
        const WrapperLib::ParamDescriptor& descriptor = descriptors.GetDescriptorFromParamId(id);
        const char* reader = descriptor.mProcessorParamIndex >= 0 ? "processor"
                             : descriptor.mIsStream                ? "processor's stream"
                             : IsReserved(name)                    ? "controller"
                             : mappings.count(id) != 0             ? "macro mappings"
                             : actions.count(id) != 0              ? "layout's actions"
                                                                   : nullptr;
        if (reader == nullptr)
            unread.push_back(name + " (bound by " + *elements.begin() + ")");
        else
            readers[name] = reader;
    }
    EXPECT_EQ(unread, std::vector<std::string>{});
    // A few of each kind, so that the check is seen to look at each.
    EXPECT_EQ(readers["Cutoff"], "processor");
    EXPECT_EQ(readers["VST3_PitchBend"], "processor");
    EXPECT_EQ(readers["Scope"], "processor's stream");
    EXPECT_EQ(readers["KeyboardNote1"], "controller");
    EXPECT_EQ(readers["MIDI Assign"], "controller");
    EXPECT_EQ(readers["Macro1_Env1_Steps"], "macro mappings");
    EXPECT_EQ(readers["Output View"], "layout's actions");
}

TEST_F(ProductLayoutParametersTest, NoStepPatternIsBuiltAndTheDescriptionHasNoStateForOne)
{
    EXPECT_EQ(mBuilder->FindComponent("Pattern"), nullptr);
    for (const auto& [name, component] : mBuilder->GetShared().mComponents)
        EXPECT_EQ(dynamic_cast<JuceKelvoraLib::PianoRoll*>(component), nullptr) << name;
    for (const char* name : {"SequencerState", "SequencerIsRunning", "SequencerCurrentStep", "SequencerInStep"})
    {
        uint32_t id = 0;
        EXPECT_FALSE(mController->GetDescProxy().FindSlotParamIdByName(0, name, id)) << name;
    }
}
} // namespace
#endif
