// The VST2 entry over the process factory: the host's version decides, the effect record
// carries the product's identity, and closing it destroys the instance.
#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/Plugin/ControllerCreation.h"
#include "wrapperlib/src/VST3/Plugin/PluginClassInfo.h"
#include "wrapperlib/src/VST3/Plugin/ProcessFactory.h"
#include "wrapperlib/src/VST3/Plugin/Vst2Entry.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <vector>

using namespace ControllerTest;

namespace
{
// Drives Vst2PluginMain with a fake host callback and a counting factory function. Host answers
// the version query from sVersion, CountingFactory counts its calls and returns the process
// factory for CountedController, and that controller counts its own construction and destruction.
// The counters are file-wide because both callbacks are plain functions with no context of their
// own. The fixture zeroes them before each test, whereas sVersion keeps its last value, so a test
// that calls the entry sets it first.
int sConstructed = 0;
int sDestroyed = 0;
int sFactoryCalls = 0;
intptr_t sVersion = 2400;

class CountedController : public WrapperLib::BaseController
{
public:
    // Named as the installed product, so that its start-up finds the installation below.
    CountedController()
    {
        LocateDescriptionFiles("Vexo V.so");
        ++sConstructed;
    }
    ~CountedController() override { ++sDestroyed; }
};

Steinberg::IPluginFactory* CountingFactory()
{
    ++sFactoryCalls;
    // The caller owns a reference to the returned factory, as the release at the end of the class
    // id test shows.
    return WrapperLib::GetProcessFactory(&WrapperLib::CreateControllerInstance<CountedController>);
}

// Every opcode except the version query gets 0, so the entry must cope with a host that supports
// nothing else.
intptr_t Host(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    return opcode == Vst2::kHostVersion ? sVersion : 0;
}

class Vst2EntryTest : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        sConstructed = sDestroyed = sFactoryCalls = 0;
        // The product's description and processor library, installed in the bundle tree.
        std::filesystem::create_directories(mDir.File(mResources));
        // Must be in place before a controller is created, because its start-up reads these files.
        // It follows the base SetUp, which prepares mDir.
        std::filesystem::copy(VEXO_TEST_INSTALLATION_DIR, mDir.File(mResources),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
};
} // namespace

TEST_F(Vst2EntryTest, AHostAnsweringVersionZeroGetsNothingAndNoObjectIsMade)
{
    sVersion = 0;
    EXPECT_EQ(WrapperLib::Vst2PluginMain(&Host, &CountingFactory), nullptr);
    // Zero factory calls show that the version is checked before the factory is even asked for.
    EXPECT_EQ(sFactoryCalls, 0);
    EXPECT_EQ(sConstructed, 0);
}

TEST_F(Vst2EntryTest, TheEffectWrapsOneInstanceUntilTheHostClosesIt)
{
    sVersion = 2400;
    Vst2::Effect* effect = WrapperLib::Vst2PluginMain(&Host, &CountingFactory);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(sFactoryCalls, 1);
    EXPECT_EQ(sConstructed, 1);
    EXPECT_EQ(effect->magic, Vst2::kEffectMagic);
    EXPECT_EQ(effect->uniqueID, WrapperLib::kVst2UniqueId);
    EXPECT_EQ(effect->uniqueID, Vst2::FourCharCode('V', 'e', 'x', 'o'));
    // Compares the whole flag word, so an additional flag fails the test just as a missing one
    // does.
    EXPECT_EQ(effect->flags, Vst2::kFlagIsSynth | Vst2::kFlagCanReplacing | Vst2::kFlagProgramChunks | Vst2::kFlagHasEditor);
    EXPECT_EQ(effect->version, 1110);
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffGetVstVersion, 0, 0, nullptr, 0.0f), 2400);

    // Switching on and off and a block without buses reach the instance harmlessly.
    effect->dispatcher(effect, Vst2::kEffSetSampleRate, 0, 0, nullptr, 48000.0f);
    effect->dispatcher(effect, Vst2::kEffSetBlockSize, 0, 256, nullptr, 0.0f);
    effect->dispatcher(effect, Vst2::kEffMainsChanged, 0, 1, nullptr, 0.0f);
    effect->processReplacing(effect, nullptr, nullptr, 256);
    effect->dispatcher(effect, Vst2::kEffMainsChanged, 0, 0, nullptr, 0.0f);

    // The last use of effect: closing destroys the controller behind it, which sDestroyed
    // confirms.
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffClose, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(sDestroyed, 1);
}

TEST_F(Vst2EntryTest, TheVst2AndVst3EntriesShareTheClassId)
{
    Steinberg::IPluginFactory* factory = CountingFactory();
    Steinberg::PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), Steinberg::kResultOk);
    // The class id is 16 raw bytes without a terminator, so the string is built from a range.
    EXPECT_EQ(std::string(info.cid, info.cid + 16), "KelvAVISVexoProc");
    EXPECT_EQ(std::string(WrapperLib::kProcessorClassId, WrapperLib::kProcessorClassId + 16), "KelvAVISVexoProc");
    factory->release();
}
