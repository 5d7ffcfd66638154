#pragma once

// Controller parameter and preference tests: descriptor tables read from small descriptions
// and a controller whose slots were built from them.

#include "ControllerTestSupport.h"

#include "../../enginelib/KelvoraProcessor/LoaderTestSupport.h"

#include "enginelib/src/KelvoraProcessor/Hosting/PlugInsManager.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "enginelib/src/Params/IParamListener.h"
#include "enginelib/src/Params/ParamId.h"

#include <memory>
#include <string>
#include <vector>

namespace ControllerTest
{
// Opens up the state the tests set before and read after an operation.
class ParamsController : public ProbeController
{
public:
    using BaseController::mInitialized;
    using BaseController::mProcessDataManager;
    using BaseController::mPlugInsManager;
    using BaseController::mRestoringState;
    using ParametersModifierData::mControllerInternalParamIds;
    using ParametersModifierData::mMandatoryParamIds;
    using ParametersModifierData::mMidiAndBrowseParamIds;
    using BaseController::SubscribeReservedParameters;

    // Every change that enters the road, with its source (a load's changes notify nobody).
    struct SWrite
    {
        uint32_t mId;
        int32_t mSource;
    };
    int32_t SetParamValue(int32_t source, uint32_t paramId, const WrapperLib::ParamValue& value) override
    {
        mWrites.push_back({paramId, source});
        return BaseController::SetParamValue(source, paramId, value);
    }
    std::vector<SWrite> mWrites;
};

// Every notification a parameter gives its listeners.
class ParamValueRecorder : public WrapperLib::IParamListener
{
public:
    struct SNotification
    {
        uint32_t mId;
        WrapperLib::ParamValue mValue;
        int32_t mSource;
    };

    void ParamChangedNotification(uint32_t id, const WrapperLib::ParamValue& value, int32_t source) override
    {
        mNotifications.push_back({id, value, source});
    }

    std::vector<SNotification> mNotifications;
};

class ParametersFixture : public ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Configure("LogInRelease 1\ndescription info\ninit debug\nexit debug\ninternal debug\n"
                  "parameters debug\naudio_engine debug\nprocess debug\ngui debug\n");
        ResetRegistries();
    }

    void TearDown() override
    {
        if (mController != nullptr)
        {
            mController->setComponentHandler(nullptr);
            mController->release();
        }
        ResetRegistries();
        ControllerFixture::TearDown();
    }

    static void ResetRegistries()
    {
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
    }

    // Reads a description into an instrument's table; the file name must be new to the
    // process, which parses each path once.
    void Read(const LoaderTest::SDescription& description, const std::string& name, uint32_t instrument = 0)
    {
        const std::string path = mDir.File(name);
        CoreTest::WriteFile(path, description.Text());
        WrapperLib::ContentLoader loader(instrument, {});
        ASSERT_EQ(loader.Load(path, "test host"), 1) << name;
    }

    // Reads the main description and builds slot 0's parameters.
    void Build(const LoaderTest::SDescription& description, const std::string& name)
    {
        ASSERT_NO_FATAL_FAILURE(Read(description, name));
        mController = new ParamsController;
        ASSERT_TRUE(mController->CreateAndAddAllParameters(0, 0));
    }

    // The slot-local name lookup as a full id of the slot.
    uint32_t IdOf(const std::string& name, uint32_t slot = 0) const
    {
        uint32_t id = 0;
        EXPECT_TRUE(mController->GetDescProxy().FindSlotParamIdByName(slot, name, id)) << name;
        return id;
    }

    float ValueOf(const std::string& name, uint32_t slot = 0) const
    {
        return mController->GetParamValue(IdOf(name, slot));
    }

    // Gives the controller's mapping manager a mapping file (the children of its root) from
    // the test's folder and builds slot 0's mapping tables, as the start-up does once the
    // controller has a preset manager.
    void LoadMappings(WrapperLib::ParamMappingMgr& manager, const std::string& families)
    {
        CoreTest::WriteFile(mDir.File("mapping.pref.xml"),
                            "<?xml version=\"1.0\"?>\n<rootnode>" + families + "</rootnode>\n");
        CSingleton<Resources>::Instance()->SetResourcesFolder(mDir.Path());
        ASSERT_TRUE(manager.LoadConfig(&mMappingPresets, 51));
        ASSERT_TRUE(manager.InitializeSlot(0, 51));
    }

    ParamsController* mController = nullptr;
    JuceKelvoraLib::IPresetManager mMappingPresets;
};

#if defined(VEXO_TEST_INSTALLATION_DIR)
// The controller with the processor library of the test installation in its main slot, its
// parameters bound to the processor's and every value sent, as the processing set-up leaves it.
class ProcessorFixture : public ParametersFixture
{
protected:
    // A description whose parameters the library knows; the file name must be new.
    void BuildWithProcessor(LoaderTest::SDescription description, const std::string& name)
    {
        description.mProcessors = "<processor instance=\"synth\" libname=\"vexosynth\" libpath=\"processors\"/>";
        ASSERT_NO_FATAL_FAILURE(Build(description, name));
        CSingleton<Resources>::Instance()->SetResourcesFolder(VEXO_TEST_INSTALLATION_DIR);
        mController->mPlugInsManager = std::make_unique<WrapperLib::PlugInsManager>();
        ASSERT_TRUE(mController->mPlugInsManager->Init(mController));
        ASSERT_TRUE(mController->mPlugInsManager->LoadPlugInsFactories());
        ASSERT_TRUE(mController->mPlugInsManager->CheckBinding(0, 1));
    }

    WrapperLib::PlugInHandler& Handler() { return *mController->mPlugInsManager->GetHandler(0); }

    float ProcessorValue(const std::string& name)
    {
        uint32_t index = 0;
        EXPECT_TRUE(Handler().GetProcessorParamIndex(name, index)) << name;
        float value = -1.0f;
        EXPECT_TRUE(Handler().GetParameterValue(index, &value)) << name;
        return value;
    }
};
#endif
} // namespace ControllerTest
