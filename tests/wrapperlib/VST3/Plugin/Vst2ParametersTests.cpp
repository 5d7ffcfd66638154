// A VST2 host is offered the synth's parameters of those a VST3 host sees, in the same order:
// not the read-only meter, nor the program-change and MIDI-controller stand-ins, which a VST2
// host sends as MIDI. Its indices reach them for values and texts, and the plug-in's own edits
// come back to it under the same indices.
#include "Vst2TestSupport.h"

#include "enginelib/src/Params/IParamManager.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace Vst2Test;

namespace
{
class ParametersController : public WrapperLib::BaseController
{
public:
    ParametersController()
    {
        LocateDescriptionFiles("Vexo V.so");
        sLast = this;
    }
    ~ParametersController() override { sLast = nullptr; }
    static ParametersController* sLast;
};
ParametersController* ParametersController::sLast = nullptr;

std::string Narrow(const Steinberg::Vst::TChar* text)
{
    std::string narrow;
    for (; *text != 0; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

// What a VST3 host lists of a parameter.
struct SListed
{
    Steinberg::Vst::ParamID mId;
    std::string mTitle;
    std::string mUnits;
};

class Vst2ParametersTest : public InstalledFixture
{
protected:
    void SetUp() override
    {
        InstalledFixture::SetUp();
        HideOneParameterAmongTheVisibleOnes();
        ASSERT_NE(Open<ParametersController>(), nullptr);
        ParametersController& controller = Controller();
        for (Steinberg::int32 index = 0; index < controller.getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            ASSERT_EQ(controller.getParameterInfo(index, info), Steinberg::kResultOk);
            const SListed listed{info.id, Narrow(info.title), Narrow(info.units)};
            if ((info.flags & Steinberg::Vst::ParameterInfo::kIsHidden) != 0)
                mHidden.push_back(listed);
            else if ((info.flags & kSentAsMidiOrReadOnly) == 0 && !IsMidiControllerStandIn(listed.mTitle))
                mVisible.push_back(listed);
            else
                mNotOffered.push_back(listed);
        }
        Vst2Test::Host().mEdits.clear();
    }

    ParametersController& Controller() { return *ParametersController::sLast; }

    static constexpr Steinberg::int32 kSentAsMidiOrReadOnly =
        Steinberg::Vst::ParameterInfo::kIsReadOnly | Steinberg::Vst::ParameterInfo::kIsProgramChange;
    // The product's parameters that the controller's MIDI mapping assigns to controllers.
    static bool IsMidiControllerStandIn(const std::string& title)
    {
        for (const char* name : {"VST3_CtrlAllSoundsOff", "VST3_CtrlAllNotesOff", "VST3_PitchBend", "VST3_CtrlModWheel"})
            if (title == name)
                return true;
        return false;
    }

    // The product lists its hidden parameters after the visible ones; one goes among those a
    // VST3 host sees (before "Meter": a description lists the parameters that cannot be
    // automated last).
    void HideOneParameterAmongTheVisibleOnes()
    {
        const std::string path = mDir.File(mResources + "Vexo V.xml");
        std::string description = CoreTest::ReadFile(path);
        const size_t meter = description.find("<param name=\"Meter\"");
        ASSERT_NE(meter, std::string::npos);
        description.insert(meter, "<param name=\"Between\" midicc=\"1\" transmittedtoprocessor=\"0\"/>\n");
        CoreTest::WriteFile(path, description);
    }

    std::string Text(int32_t opcode, int32_t index)
    {
        char text[Vst2::kParamTextSize] = "unchanged";
        mEffect->dispatcher(mEffect, opcode, index, 0, text, 0.0f);
        return text;
    }
    int32_t IndexOf(const std::string& title) const
    {
        for (size_t index = 0; index < mVisible.size(); ++index)
            if (mVisible[index].mTitle == title)
                return static_cast<int32_t>(index);
        ADD_FAILURE() << title << " is not visible";
        return -1;
    }
    int32_t ControllerIndexOf(Steinberg::Vst::ParamID id)
    {
        for (Steinberg::int32 index = 0; index < Controller().getParameterCount(); ++index)
        {
            Steinberg::Vst::ParameterInfo info{};
            if (Controller().getParameterInfo(index, info) == Steinberg::kResultOk && info.id == id)
                return index;
        }
        return -1;
    }
    Steinberg::Vst::ParamID HiddenId(const std::string& title) const
    {
        for (const SListed& listed : mHidden)
            if (listed.mTitle == title)
                return listed.mId;
        ADD_FAILURE() << title << " is not hidden";
        return 0;
    }

    // What the VST2 host is offered, and what a VST3 host sees besides.
    std::vector<SListed> mVisible;
    std::vector<SListed> mNotOffered;
    std::vector<SListed> mHidden;
};
} // namespace

TEST_F(Vst2ParametersTest, TheHostCountsAndNamesTheVisibleParametersInTheirOrder)
{
    HiddenId("Between");
    // The meter, the editor's size ("GUI Size", read-only for hosts), the four stand-ins and one
    // program change per MIDI channel.
    EXPECT_EQ(mNotOffered.size(), 1u + 1u + 4u + 16u);
    EXPECT_EQ(mEffect->numParams, static_cast<int32_t>(mVisible.size()));
    for (size_t index = 0; index < mVisible.size(); ++index)
    {
        const auto k = static_cast<int32_t>(index);
        EXPECT_EQ(Text(Vst2::kEffGetParamName, k), mVisible[index].mTitle.substr(0, Vst2::kParamTextSize - 1)) << k;
        EXPECT_EQ(Text(Vst2::kEffGetParamLabel, k), mVisible[index].mUnits) << k;
        Steinberg::Vst::String128 display{};
        ASSERT_EQ(Controller().getParamStringByValue(mVisible[index].mId,
                                                     Controller().getParamNormalized(mVisible[index].mId), display),
                  Steinberg::kResultOk);
        EXPECT_EQ(Text(Vst2::kEffGetParamDisplay, k), Narrow(display)) << k;
    }
    // Past the last index the host's buffer is left empty.
    EXPECT_EQ(Text(Vst2::kEffGetParamName, mEffect->numParams), "");
    EXPECT_EQ(Text(Vst2::kEffGetParamDisplay, -1), "");
}

TEST_F(Vst2ParametersTest, GetAndSetParameterOfIndexKReachTheKthVisibleParameter)
{
    for (size_t index = 0; index < mVisible.size(); ++index)
        EXPECT_FLOAT_EQ(mEffect->getParameter(mEffect, static_cast<int32_t>(index)),
                        static_cast<float>(Controller().getParamNormalized(mVisible[index].mId)))
            << mVisible[index].mTitle;

    const struct
    {
        std::string mTitle;
        float mValue;
    } cases[] = {{"Volume", 0.35f}, {"Cutoff", 0.25f}, {mVisible.back().mTitle, 0.6f}};
    for (const auto& change : cases)
    {
        const int32_t k = IndexOf(change.mTitle);
        ASSERT_GE(k, 0);
        EXPECT_EQ(ControllerIndexOf(mVisible[static_cast<size_t>(k)].mId), k) << change.mTitle;
        mEffect->setParameter(mEffect, k, change.mValue);
        EXPECT_NEAR(Controller().getParamNormalized(mVisible[static_cast<size_t>(k)].mId), change.mValue, 1e-6)
            << change.mTitle;
        EXPECT_NEAR(mEffect->getParameter(mEffect, k), change.mValue, 1e-6) << change.mTitle;
    }
    // An index past the table reaches nothing.
    mEffect->setParameter(mEffect, mEffect->numParams, 0.5f);
    EXPECT_EQ(mEffect->getParameter(mEffect, mEffect->numParams), 0.0f);
}

TEST_F(Vst2ParametersTest, ThePluginsEditsReachTheHostUnderTheVisibleIndexOnly)
{
    const int32_t cutoff = IndexOf("Cutoff");
    ASSERT_GE(cutoff, 0);
    const Steinberg::Vst::ParamID cutoffId = mVisible[static_cast<size_t>(cutoff)].mId;
    ParametersController& manager = Controller();
    manager.BeginParamEdit(WrapperLib::kSourceProgrammatic, cutoffId);
    manager.SetParamValue(WrapperLib::kSourceProgrammatic, cutoffId, WrapperLib::ParamValue(0.3f));
    manager.EndParamEdit(WrapperLib::kSourceProgrammatic, cutoffId);
    EXPECT_THAT(Vst2Test::Host().mEdits, ::testing::Contains(SEdit{Vst2::kHostAutomate, cutoff, 0.3f}));
    for (const SEdit& edit : Vst2Test::Host().mEdits)
        EXPECT_EQ(edit.mIndex, cutoff) << edit.mOpcode;

    // A hidden parameter moved by the plug-in is nothing the host records.
    Vst2Test::Host().mEdits.clear();
    const Steinberg::Vst::ParamID browse = HiddenId("Navigate through presets");
    manager.SetParamValue(WrapperLib::kSourceProgrammatic, browse, WrapperLib::ParamValue(0.25f));
    EXPECT_NEAR(Controller().getParamNormalized(browse), 0.25, 1e-6);
    EXPECT_TRUE(Vst2Test::Host().mEdits.empty());
}
