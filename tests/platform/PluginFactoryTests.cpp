// The plug-in factory: its records in both text forms, instance creation and its life.
#include <gtest/gtest.h>

#include "platform/vst3/PluginFactory.h"

#include "base/source/fobject.h"
#include "base/source/fstring.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <string>

using namespace Steinberg;

namespace
{
const TUID kTestClassId = INLINE_UID(0x54657374, 0x436C6173, 0x73496430, 0x30303031);
const TUID kOtherClassId = INLINE_UID(0x4F746865, 0x72436C61, 0x73734964, 0x30303032);

// Globals, since Counted takes no arguments; SetUp clears them for each test.
int sCreated = 0;
int sDestroyed = 0;
void* sContextSeen = nullptr;

// Answers only FUnknown and IDependent (an FObject).
class Counted : public FObject
{
public:
    Counted() { ++sCreated; }
    ~Counted() override { ++sDestroyed; }
};

// A new FObject holds one reference, which passes to the caller.
FUnknown* CreateCounted(void* context)
{
    sContextSeen = context;
    return static_cast<FObject*>(new Counted);
}

// Stands for a class whose creation function fails.
FUnknown* CreateNothing(void*)
{
    return nullptr;
}

// Counts its own destruction.
class TestFactory : public PluginFactory
{
public:
    // The flag is held by reference, because the test reads it after the factory has deleted
    // itself.
    TestFactory(const PFactoryInfo& info, bool& destroyed) : PluginFactory(info), mDestroyed(destroyed) {}
    ~TestFactory() override { mDestroyed = true; }

private:
    bool& mDestroyed;
};

std::string Utf8(const char16* text)
{
    String converted(text);
    // Converted explicitly to UTF-8, so the text does not depend on another code page.
    converted.toMultiByte(kCP_Utf8);
    return converted.text8();
}

// Owns the factory's first reference. A test that releases it to zero sets mDestroyed, which keeps
// TearDown from touching a deleted object.
struct FactoryTest : ::testing::Test
{
    void SetUp() override
    {
        sCreated = sDestroyed = 0;
        sContextSeen = nullptr;
        mFactory = new TestFactory(PFactoryInfo("Maker", "https://maker.example", "mailto:a@maker.example",
                                                PFactoryInfo::kUnicode),
                                   mDestroyed);
    }
    void TearDown() override
    {
        if (!mDestroyed)
            mFactory->release();
    }

    bool mDestroyed = false;
    TestFactory* mFactory = nullptr;
    // The class's own vendor is left empty, so its records can be told apart from the factory's
    // "Maker".
    PClassInfo2 mClass{kTestClassId,      PClassInfo::kManyInstances, "Audio Module Class", "Test",
                       0,                 "Instrument|Synth",         "",                   "2.0.1.7",
                       "VST 3.6.13"};
    int mContext = 0;
};
} // namespace

TEST_F(FactoryTest, ClassRecordsReadTheSameInBothTextForms)
{
    ASSERT_TRUE(mFactory->RegisterClass(mClass, &CreateCounted, &mContext));
    ASSERT_EQ(mFactory->countClasses(), 1);

    PFactoryInfo info;
    ASSERT_EQ(mFactory->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, "Maker");
    EXPECT_STREQ(info.email, "mailto:a@maker.example");
    // 16 is PFactoryInfo::kUnicode, the flag given in SetUp.
    EXPECT_EQ(info.flags, 16);

    PClassInfo plain;
    ASSERT_EQ(mFactory->getClassInfo(0, &plain), kResultOk);
    // A TUID is 16 raw bytes and may hold zeros, so it is compared with memcmp, not as text.
    EXPECT_EQ(0, memcmp(plain.cid, kTestClassId, sizeof(TUID)));
    EXPECT_STREQ(plain.category, "Audio Module Class");
    EXPECT_STREQ(plain.name, "Test");

    PClassInfo2 second;
    ASSERT_EQ(mFactory->getClassInfo2(0, &second), kResultOk);
    EXPECT_STREQ(second.subCategories, "Instrument|Synth");
    EXPECT_STREQ(second.version, "2.0.1.7");

    PClassInfoW wide;
    ASSERT_EQ(mFactory->getClassInfoUnicode(0, &wide), kResultOk);
    EXPECT_EQ(0, memcmp(wide.cid, kTestClassId, sizeof(TUID)));
    EXPECT_EQ(wide.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(wide.category, "Audio Module Class");
    EXPECT_STREQ(wide.subCategories, "Instrument|Synth");
    EXPECT_EQ(Utf8(wide.version), "2.0.1.7");
    EXPECT_EQ(Utf8(wide.sdkVersion), "VST 3.6.13");
    // An empty vendor in the class stays empty; the factory's own is not put in its place.
    EXPECT_EQ(Utf8(wide.vendor), "");

    // Indexes outside the one class are refused in every form.
    EXPECT_EQ(mFactory->getClassInfo(1, &plain), kInvalidArgument);
    EXPECT_EQ(mFactory->getClassInfo2(-1, &second), kInvalidArgument);
    EXPECT_EQ(mFactory->getClassInfoUnicode(1, &wide), kInvalidArgument);
}

TEST_F(FactoryTest, CreatesThroughTheClassFunctionAndHandsOnOneReference)
{
    mFactory->RegisterClass(mClass, &CreateCounted, &mContext);
    void* object = nullptr;
    ASSERT_EQ(mFactory->createInstance(kTestClassId, FUnknown::iid, &object), kResultOk);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(sContextSeen, &mContext);
    EXPECT_EQ(sCreated, 1);
    // If the factory kept the creation reference besides the one handed out, this release would
    // not destroy the object.
    static_cast<FUnknown*>(object)->release();
    EXPECT_EQ(sDestroyed, 1);
}

TEST_F(FactoryTest, RefusedInterfaceOrClassLeavesNoInstance)
{
    mFactory->RegisterClass(mClass, &CreateCounted, nullptr);
    // Starts non-null, so the null checked below must have been written by the factory.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(mFactory->createInstance(kTestClassId, Vst::IComponent::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
    // Counted has to be created before it can be asked for IComponent, so the refusal must also
    // release it: one made, one destroyed.
    EXPECT_EQ(sCreated, 1);
    EXPECT_EQ(sDestroyed, 1);

    EXPECT_EQ(mFactory->createInstance(kOtherClassId, FUnknown::iid, &object), kInvalidArgument);
    EXPECT_EQ(object, nullptr);
    // Still 1 from the first call: an unknown class id never reaches the creation function.
    EXPECT_EQ(sCreated, 1);
}

TEST_F(FactoryTest, FailedCreationGivesNoObject)
{
    mFactory->RegisterClass(mClass, &CreateNothing, nullptr);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_NE(mFactory->createInstance(kTestClassId, FUnknown::iid, &object), kResultOk);
    EXPECT_EQ(object, nullptr);
}

TEST_F(FactoryTest, LivesUntilTheLastReleaseAndAnswersItsVersions)
{
    void* asked = nullptr;
    // A successful query adds a reference, so this test takes two that it must release itself.
    ASSERT_EQ(mFactory->queryInterface(IPluginFactory3::iid, &asked), kResultOk);
    EXPECT_EQ(asked, static_cast<IPluginFactory3*>(mFactory));
    ASSERT_EQ(mFactory->queryInterface(IPluginFactory2::iid, &asked), kResultOk);
    // The refused query clears the pointer and adds no reference, which the release counts below
    // depend on.
    EXPECT_EQ(mFactory->queryInterface(IPluginBase::iid, &asked), kNoInterface);
    EXPECT_EQ(asked, nullptr);

    // Three references now: the first and the two answers.
    EXPECT_EQ(mFactory->release(), 2u);
    EXPECT_EQ(mFactory->release(), 1u);
    EXPECT_FALSE(mDestroyed);
    EXPECT_EQ(mFactory->release(), 0u);
    EXPECT_TRUE(mDestroyed);
}

TEST_F(FactoryTest, KeepsTheHostContextForItsLife)
{
    FObject* context = new FObject;
    EXPECT_EQ(mFactory->setHostContext(context), kResultOk);
    // One reference is the test's, the other the factory's.
    EXPECT_EQ(context->getRefCount(), 2);
    // This is the factory's last reference; its destruction gives the context back.
    mFactory->release();
    EXPECT_EQ(context->getRefCount(), 1);
    context->release();
}
