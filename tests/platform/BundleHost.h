#pragma once

// A small test host: loads a plug-in binary as a host does (dlopen, the module entry, the
// factory) and turns the factory's texts into std::string.

#include "pluginterfaces/base/ipluginbase.h"
#include "base/source/fstring.h"

#include "platform/vst2/Vst2Interface.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace BundleTest
{
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();
using Vst2MainProc = Vst2::Effect* (*)(Vst2::HostCallback);

inline std::string Utf8(const Steinberg::char16* text)
{
    Steinberg::String converted(text);
    converted.toMultiByte(Steinberg::kCP_Utf8);
    return converted.text8();
}

class LoadedModule
{
public:
    explicit LoadedModule(const std::string& path) : mHandle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (mHandle == nullptr)
            mError = dlerror();
    }
    ~LoadedModule()
    {
        if (mHandle != nullptr)
            dlclose(mHandle);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool IsLoaded() const { return mHandle != nullptr; }
    const std::string& Error() const { return mError; }
    void* Handle() const { return mHandle; }

    template <class Function>
    Function Find(const char* name) const
    {
        return reinterpret_cast<Function>(dlsym(mHandle, name));
    }

    Steinberg::IPluginFactory* GetFactory() const
    {
        auto get = Find<::GetFactoryProc>("GetPluginFactory");
        return get != nullptr ? get() : nullptr;
    }

private:
    void* mHandle;
    std::string mError;
};

// Loaded and entered for the test, left and unloaded afterwards. An instance the test starts
// keeps its user files in the test's folder, never in the user's.
class BundleFixture : public ::testing::Test
{
protected:
    explicit BundleFixture(const std::string& binary = VEXO_BUNDLE_BINARY) : mModule(binary) {}

    void SetUp() override
    {
        ASSERT_TRUE(mModule.IsLoaded()) << mModule.Error();
        auto entry = mModule.Find<ModuleEntryProc>("ModuleEntry");
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry(mModule.Handle()));
        mEntered = true;
    }

    void TearDown() override
    {
        if (mEntered)
        {
            EXPECT_TRUE(mModule.Find<ModuleExitProc>("ModuleExit")());
        }
    }

    CoreTest::TempDir mUserDir;
    CoreTest::ScopedEnv mHome{"HOME", mUserDir.File("home")};
    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mUserDir.File("xdg")};
    LoadedModule mModule;
    bool mEntered = false;
};
} // namespace BundleTest
