/*
 * SetUp copies the bundle and writes its log configuration, but the module is loaded at the first
 * CreateInstance, so a test can change or remove resources in between. Further instances share
 * that module and its factory. TearDown drops the factory, calls the module's exit and unloads it,
 * so instances and queried interfaces must be released by then. Tests follow what the plug-in did
 * mainly through its return values and the log file.
 */
#pragma once

// An installed copy of the built bundle in a temporary folder (with its own user folders),
// loaded as a host loads it, and the host's side of one plug-in instance.

#include "BundleHost.h"
#include "CoreTestSupport.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace BundleTest
{
// The host application a plug-in asks for its name.
class TestHostApplication : public Steinberg::Vst::IHostApplication
{
public:
    explicit TestHostApplication(std::string name) : mName(std::move(name)) {}
    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override
    {
        // 128 is the capacity of a String128 in characters.
        Steinberg::UString(name, 128).fromAscii(mName.c_str());
        return Steinberg::kResultOk;
    }
    // Creates no objects for the plug-in, which has to cope with a host that refuses.
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID, Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Vst::IHostApplication::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // Lives on the test's stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    // The count is fixed, so no release destroys the object; its owner must keep it alive for as
    // long as an instance may use it.
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::string mName;
};

class InstalledBundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        // The copy creates the bundle's own folder but not the folders above it.
        fs::create_directories(fs::path(mBundle).parent_path());
        // Three steps up from the binary, past its platform folder and Contents, is the bundle's
        // root.
        fs::copy(fs::path(VEXO_BUNDLE_BINARY).parent_path().parent_path().parent_path(), mBundle,
                 fs::copy_options::recursive);
        // Written before the module is loaded. Tests search the log for texts, so lowering a level
        // here can make them fail.
        CoreTest::WriteFile(mResources + "/log.conf", "OutputFile " + mLogFile +
                                                          "\nExtendedFilename 0\nLogInRelease 1\ndescription notice\n"
                                                          "init debug\nexit debug\ngui notice\ninternal error\n");
    }

    void TearDown() override
    {
        // Releasing the factory runs code in the module, so it has to come before the exit call
        // and the unloading.
        mFactory = nullptr;
        if (mModule != nullptr)
        {
            // Skipped when a test made no instance, since nothing was entered then.
            EXPECT_TRUE(mModule->Find<ModuleExitProc>("ModuleExit")());
        }
        mModule.reset();
    }

    // Loads the copy once per test and makes one instance; null on failure.
    Steinberg::Vst::IComponent* CreateInstance()
    {
        if (mModule == nullptr)
        {
            mModule = std::make_unique<LoadedModule>(mBundle + "/Contents/x86_64-linux/Vexo V.so");
            if (!mModule->IsLoaded() || !mModule->Find<ModuleEntryProc>("ModuleEntry")(mModule->Handle()))
                return nullptr;
            // Takes over the reference GetFactory returned without adding another.
            mFactory = Steinberg::owned(mModule->GetFactory());
        }
        Steinberg::TUID cid;
        // The class id is these 16 characters, copied without the terminating null; it has to
        // match the id the factory registers.
        std::memcpy(cid, "KelvAVISVexoProc", sizeof(Steinberg::TUID));
        void* object = nullptr;
        if (mFactory == nullptr ||
            mFactory->createInstance(cid, Steinberg::Vst::IComponent::iid, &object) != Steinberg::kResultOk)
            return nullptr;
        // The caller owns this reference and must release it before TearDown.
        return static_cast<Steinberg::Vst::IComponent*>(object);
    }

    template <class Interface>
    static Steinberg::IPtr<Interface> Query(Steinberg::FUnknown* object)
    {
        // The reference queryInterface adds passes to the returned pointer; an unsupported
        // interface gives null.
        void* result = nullptr;
        if (object->queryInterface(Interface::iid, &result) != Steinberg::kResultOk)
            return nullptr;
        return Steinberg::owned(static_cast<Interface*>(result));
    }

    // Reads the whole file each time, so a match may come from an earlier step of the test.
    std::string Log() const { return CoreTest::ReadFile(mLogFile); }
    // The user's folder of the product, where preferences and MIDI configurations live.
    std::string UserFile(const std::string& name) const { return mDir.File("xdg/Kelvora/Vexo V/" + name); }

    // Declared first because the members below build their paths from it. Destruction runs the
    // other way, so the factory goes before the module and the folder last.
    CoreTest::TempDir mDir;
    CoreTest::ScopedEnv mHome{"HOME", mDir.File("home")};
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
    const std::string mBundle = mDir.File("Plug-Ins/Vexo V.vst3");
    const std::string mResources = mBundle + "/Contents/Resources";
    const std::string mLogFile = mDir.File("vexo.log");
    TestHostApplication mHost{"Vexo Test Host"};
    std::unique_ptr<LoadedModule> mModule;
    Steinberg::IPtr<Steinberg::IPluginFactory> mFactory;
};
} // namespace BundleTest
