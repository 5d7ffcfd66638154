#pragma once

// The VST3 plug-in factory: the factory information and the registered classes, answered in
// the ASCII and the wide-character forms. Reference counted; the module keeps at most one.

#include "pluginterfaces/base/ipluginbase.h"

#include <vector>

namespace Steinberg
{
class PluginFactory : public IPluginFactory3
{
public:
    // Makes the new class's instance; null when it cannot. The result carries one reference
    // that the factory hands on.
    using CreateFunction = FUnknown* (*)(void* context);

    // Reference count 1.
    explicit PluginFactory(const PFactoryInfo& info);
    virtual ~PluginFactory();
    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    // False when the class array cannot grow; the factory then stays as it was.
    bool RegisterClass(const PClassInfo2& info, CreateFunction create, void* context);

    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override;
    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override;
    int32 PLUGIN_API countClasses() override;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override;
    // The instance is created with the class's function, then asked for iid.
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override;
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override;
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override;
    // The context is kept for the factory's life; nothing else uses it.
    tresult PLUGIN_API setHostContext(FUnknown* context) override;

private:
    struct SClass
    {
        PClassInfo2 mInfo;
        CreateFunction mCreate = nullptr;
        void* mContext = nullptr;
    };

    const SClass* FindClass(int32 index) const;

    // Grown ten entries at a time.
    static constexpr size_t kClassGrowth = 10;

    int32 mRefCount = 1;
    PFactoryInfo mInfo;
    std::vector<SClass> mClasses;
    FUnknown* mHostContext = nullptr;
};
} // namespace Steinberg
