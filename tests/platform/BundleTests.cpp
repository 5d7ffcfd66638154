// The built plug-in bundle as a host sees it: its exports, its factory, the instance the
// factory makes, and its VST2 entry.
#include "BundleHost.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include "base/source/fobject.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using BundleTest::BundleFixture;
using BundleTest::Utf8;

namespace
{
// Loads the built bundle through the fixture and checks it from outside: the symbols it exports,
// the factory's records and reference counts, the interfaces of an instance, the counting of
// module entries and the VST2 effect. The VST3 tests go from the module's factory to a component
// and query further interfaces from it, while the VST2 tests look up the entry function and pass
// it a host callback. FakeHost shares two variables with its tests, the version it answers and the
// list of opcodes it was asked, so each of those tests sets both before calling the entry.
const char kClassIdBytes[] = "KelvAVISVexoProc";

std::string ClassIdText(const TUID cid)
{
    // A TUID is 16 chars with no terminator, so both ends are given; building the string from the
    // pointer alone would read past the array.
    return std::string(cid, cid + sizeof(TUID));
}

// Gives null for a null object and for an interface it does not have, so callers can test the
// result directly. queryInterface has already added a reference, and owned() takes that one over;
// a plain IPtr would add a second that nobody releases.
template <class Interface>
IPtr<Interface> Query(FUnknown* object)
{
    void* answer = nullptr;
    if (object == nullptr || object->queryInterface(Interface::iid, &answer) != kResultOk)
        return nullptr;
    return owned(static_cast<Interface*>(answer));
}

// The names nm lists as defined in the binary's dynamic symbol table.
std::set<std::string> DynamicSymbols(const std::string& binary)
{
    // --defined-only leaves out the symbols the binary merely imports, and the quotes keep a path
    // with spaces in one piece.
    const std::string command = "nm -D --defined-only '" + binary + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::set<std::string> names;
    // An empty set can never equal the expected names, so a failed start of nm shows up as a
    // failed test.
    if (pipe == nullptr)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        std::istringstream fields(line);
        std::string address, type, name;
        // A line such as "0000000000001139 T ModuleExit" splits into three fields, of which the
        // last is kept. Lines with fewer fields are skipped.
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    pclose(pipe);
    return names;
}

// A VST2 host callback answering the version query with sVersion.
intptr_t sVersion = 2400;
// The opcodes in the order they came in. It outlives a single test, so it is cleared before each
// use.
std::vector<int32_t> sHostOpcodes;
intptr_t FakeHost(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void*, float)
{
    sHostOpcodes.push_back(opcode);
    return opcode == Vst2::kHostVersion ? sVersion : 0;
}

using VexoBundleTest = BundleFixture;
} // namespace

TEST(VexoBundleExports, OnlyTheEntryPointsAreExported)
{
    const std::set<std::string> expected = {"GetPluginFactory", "ModuleEntry", "ModuleExit",
                                            "bundleEntry",      "bundleExit",  "VSTPluginMain"};
    // Compares whole sets, so an additional export, for example from a library linked in, fails as
    // much as a missing one.
    EXPECT_EQ(DynamicSymbols(VEXO_BUNDLE_BINARY), expected);
}

TEST_F(VexoBundleTest, FactoryRegistersTheOneClassWithItsExactRecords)
{
    IPtr<IPluginFactory> factory = owned(mModule.GetFactory());
    ASSERT_TRUE(factory);
    PFactoryInfo factoryInfo;
    ASSERT_EQ(factory->getFactoryInfo(&factoryInfo), kResultOk);
    EXPECT_STREQ(factoryInfo.vendor, "Kelvora");
    EXPECT_STREQ(factoryInfo.url, "https://www.kelvora.example");
    EXPECT_STREQ(factoryInfo.email, "mailto:support@kelvora.example");
    EXPECT_EQ(factoryInfo.flags, 16);

    ASSERT_EQ(factory->countClasses(), 1);
    IPtr<IPluginFactory2> factory2 = Query<IPluginFactory2>(factory);
    ASSERT_TRUE(factory2);
    PClassInfo2 info;
    ASSERT_EQ(factory2->getClassInfo2(0, &info), kResultOk);
    EXPECT_EQ(ClassIdText(info.cid), kClassIdBytes);
    EXPECT_EQ(info.cardinality, 2147483647);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Vexo V");
    EXPECT_EQ(info.classFlags, 0u);
    EXPECT_STREQ(info.subCategories, "Instrument|Synth");
    EXPECT_STREQ(info.vendor, "");
    EXPECT_STREQ(info.version, "1.1.1.1263");
    EXPECT_STREQ(info.sdkVersion, "VST 3.6.13");

    IPtr<IPluginFactory3> factory3 = Query<IPluginFactory3>(factory);
    ASSERT_TRUE(factory3);
    // The Unicode record must repeat the first one. Only name, vendor and the two versions are
    // wide here and need converting; the id, category and subcategories stay 8-bit and are
    // compared directly.
    PClassInfoW wide;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(ClassIdText(wide.cid), kClassIdBytes);
    EXPECT_EQ(wide.cardinality, 2147483647);
    EXPECT_STREQ(wide.category, "Audio Module Class");
    EXPECT_EQ(Utf8(wide.name), "Vexo V");
    EXPECT_STREQ(wide.subCategories, "Instrument|Synth");
    EXPECT_EQ(Utf8(wide.vendor), "");
    EXPECT_EQ(Utf8(wide.version), "1.1.1.1263");
    EXPECT_EQ(Utf8(wide.sdkVersion), "VST 3.6.13");
}

TEST_F(VexoBundleTest, TwoCallsGiveOneFactoryAndAReleasedOneIsMadeAgain)
{
    // Plain pointers, because the test releases by hand and looks at the counts. The 1 and then 0
    // below also require that nobody else, the fixture included, holds a reference to the factory.
    IPluginFactory* first = mModule.GetFactory();
    IPluginFactory* second = mModule.GetFactory();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Two references: releasing one leaves the factory alive.
    EXPECT_EQ(second->release(), 1u);
    EXPECT_EQ(first->countClasses(), 1);
    EXPECT_EQ(first->release(), 0u);

    // The new factory is tested by using it and not by comparing addresses, since a new object may
    // well get the address of the one just freed.
    IPtr<IPluginFactory> again = owned(mModule.GetFactory());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->countClasses(), 1);
}

TEST_F(VexoBundleTest, InstanceIsComponentProcessorControllerAndMidiMapping)
{
    IPtr<IPluginFactory> factory = owned(mModule.GetFactory());
    ASSERT_TRUE(factory);
    TUID cid;
    // Copies 16 of the array's 17 bytes; the terminator is not part of the id.
    std::memcpy(cid, kClassIdBytes, sizeof(TUID));
    void* object = nullptr;
    ASSERT_EQ(factory->createInstance(cid, IComponent::iid, &object), kResultOk);
    auto* component = static_cast<IComponent*>(object);
    ASSERT_NE(component, nullptr);

    {
        // The smart pointers live in a block of their own, so that their references are gone
        // before the final release(), which could not return 0 otherwise.
        IPtr<IAudioProcessor> processor = Query<IAudioProcessor>(component);
        IPtr<IEditController> controller = Query<IEditController>(component);
        IPtr<IMidiMapping> mapping = Query<IMidiMapping>(component);
        IPtr<IProcessContextRequirements> requirements = Query<IProcessContextRequirements>(component);
        EXPECT_TRUE(processor);
        EXPECT_TRUE(controller);
        EXPECT_TRUE(mapping);
        ASSERT_TRUE(requirements);
        // Compares the whole mask, so asking the host for more than tempo, transport state and
        // musical position would fail too.
        EXPECT_EQ(requirements->getProcessContextRequirements(),
                  IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTransportState |
                      IProcessContextRequirements::kNeedProjectTimeMusic);
        // Hosts use connection points to join a separate component and controller; here both
        // interfaces come from one object.
        EXPECT_FALSE(Query<IConnectionPoint>(component));

        // A bare FObject offers no host application interface, so this also shows that the
        // component initializes without one.
        IPtr<FObject> context = owned(new FObject);
        EXPECT_EQ(component->initialize(context.get()), kResultOk);
        // The controller is the same object and the component has just initialized it, so a second
        // call is refused.
        EXPECT_EQ(controller->initialize(context.get()), kResultFalse);
        EXPECT_EQ(component->terminate(), kResultOk);
    }
    // The last reference goes: the instance is destroyed.
    EXPECT_EQ(component->release(), 0u);
}

TEST_F(VexoBundleTest, ModuleEntriesNestAndAnExitWithoutEntryIsRefused)
{
    auto entry = mModule.Find<BundleTest::ModuleEntryProc>("bundleEntry");
    auto exit = mModule.Find<BundleTest::ModuleExitProc>("bundleExit");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(exit, nullptr);
    // The fixture has entered the module once already, so the count goes 1, 2 here, then 1 and 0
    // with the two exits, and the third exit finds nothing left to undo.
    EXPECT_TRUE(entry(mModule.Handle()));
    EXPECT_TRUE(exit());
    EXPECT_TRUE(exit());
    EXPECT_FALSE(exit());
    // The fixture's own exit is then refused as well; enter once more for it.
    EXPECT_TRUE(entry(mModule.Handle()));
}

TEST_F(VexoBundleTest, Vst2EntryGivesAnInstrumentEffectRecord)
{
    auto main = mModule.Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    ASSERT_NE(main, nullptr);
    // Set again because another test leaves it at 0, and the order of tests is not fixed.
    sVersion = 2400;
    sHostOpcodes.clear();
    Vst2::Effect* effect = main(&FakeHost);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(sHostOpcodes.front(), Vst2::kHostVersion);
    EXPECT_EQ(effect->magic, 0x56737450); // "VstP"
    EXPECT_EQ(effect->uniqueID, 0x5665786F); // "Vexo"
    EXPECT_EQ(effect->flags, Vst2::kFlagIsSynth | Vst2::kFlagCanReplacing | Vst2::kFlagProgramChunks | Vst2::kFlagHasEditor);
    EXPECT_NE(effect->processReplacing, nullptr);

    char name[Vst2::kEffectNameSize] = {};
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffGetEffectName, 0, 0, name, 0.0f), 1);
    EXPECT_STREQ(name, "Vexo V");
    char vendor[Vst2::kVendorStringSize] = {};
    effect->dispatcher(effect, Vst2::kEffGetVendorString, 0, 0, vendor, 0.0f);
    EXPECT_STREQ(vendor, "Kelvora");
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffGetPlugCategory, 0, 0, nullptr, 0.0f), Vst2::kCategorySynth);
    // Arrays and not literals, because the dispatcher takes a pointer to non-const data. The
    // second spelling shows that the comparison is case-sensitive.
    char nks[] = "NKSCallbacks";
    char otherCase[] = "nkscallbacks";
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffCanDo, 0, 0, nks, 0.0f), 1);
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffCanDo, 0, 0, otherCase, 0.0f), 0);
    EXPECT_EQ(effect->dispatcher(effect, Vst2::kEffClose, 0, 0, nullptr, 0.0f), 1);
}

TEST_F(VexoBundleTest, Vst2EntryRefusesAHostThatAnswersVersionZero)
{
    auto main = mModule.Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    ASSERT_NE(main, nullptr);
    sVersion = 0;
    sHostOpcodes.clear();
    EXPECT_EQ(main(&FakeHost), nullptr);
    // The version must be the one and only question: after an answer of 0 the entry gives up
    // without calling the host again.
    EXPECT_EQ(sHostOpcodes, std::vector<int32_t>{Vst2::kHostVersion});
    EXPECT_EQ(main(nullptr), nullptr);
}

namespace
{
// An NKS-capable host: it declares the vendor callbacks.
intptr_t NksCapableHost(Vst2::Effect*, int32_t opcode, int32_t, intptr_t, void* ptr, float)
{
    if (opcode == Vst2::kHostVersion)
        return 2400;
    // Says yes to this one string only. The null check has to come before strcmp, which must not
    // be given a null pointer.
    return opcode == Vst2::kHostCanDo && ptr != nullptr &&
                   std::strcmp(static_cast<const char*>(ptr), "NIMKPIVendorSpecificCallbacks") == 0
               ? 1
               : 0;
}
} // namespace

TEST_F(VexoBundleTest, Vst2EntryAnswersAnNksHostsPropertyCalls)
{
    auto main = mModule.Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    ASSERT_NE(main, nullptr);
    Vst2::Effect* effect = main(&NksCapableHost);
    ASSERT_NE(effect, nullptr);
    const auto call = [effect](int32_t opcode, int32_t index, intptr_t value, void* ptr) {
        return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
    };
    char nks[] = "NKSCallbacks";
    char lower[] = "nkscallbacks";
    EXPECT_EQ(call(Vst2::kEffCanDo, 0, 0, nks), 1);
    EXPECT_EQ(call(Vst2::kEffCanDo, 0, 0, lower), 0);

    int32_t value = 0;
    // The shift binds tighter than the "or", so the index is 0x4E49000C: a tag in the upper 16
    // bits, the property's number in the lower. The value argument is the size of the buffer in
    // bytes, 4 for an int32_t here and 9 for the description below.
    EXPECT_EQ(call(Vst2::kEffVendorSpecific, 0x4E49 << 16 | 12, 4, &value), 1);
    EXPECT_EQ(value, 3);
    unsigned char described[9] = {};
    EXPECT_EQ(call(Vst2::kEffVendorSpecific, 0x4E69 << 16 | 13, 9, described), 1);
    int64_t size = 0;
    // The 9 bytes are a 64-bit size followed by one flag. memcpy reads the size without any demand
    // on the buffer's alignment, and its 4 matches the size passed when the property is set below.
    std::memcpy(&size, described, sizeof(size));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(described[8], 1) << "settable";
    int32_t compact = 2;
    // The effect of this call is seen only in what it prints, so the capture encloses just this
    // call, and the text must match to the last character.
    testing::internal::CaptureStdout();
    EXPECT_EQ(call(Vst2::kEffVendorSpecific, 0x6E69 << 16 | 13, 4, &compact), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Set the plugin to compact view\n");
    EXPECT_EQ(call(Vst2::kEffClose, 0, 0, nullptr), 1);
}
