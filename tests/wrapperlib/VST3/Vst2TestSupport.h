#pragma once

// A VST2 host for the entry's tests: a callback answering the version, the capability
// queries and window resizes, recording the plug-in's edits, and the product's installation
// the instance starts from.

#include "ControllerTestSupport.h"

#include "wrapperlib/src/VST3/Plugin/ControllerCreation.h"
#include "wrapperlib/src/VST3/Plugin/ProcessFactory.h"
#include "wrapperlib/src/VST3/Plugin/Vst2Entry.h"
#include "platform/vst2/Vst2Wrapper.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/PluginMessageThread.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vst2Test
{
// One edit the plug-in told the host: begin, automate or end, with the index and value.
struct SEdit
{
    int32_t mOpcode;
    int32_t mIndex;
    float mValue;
    bool operator==(const SEdit& other) const
    {
        return mOpcode == other.mOpcode && mIndex == other.mIndex && mValue == other.mValue;
    }
};

struct SHost
{
    intptr_t mVersion = 2400;
    // The answer to the key-light hosts' capability query.
    intptr_t mVendorCallbacks = 0;
    std::vector<std::pair<int32_t, intptr_t>> mSizeWindows;
    std::vector<SEdit> mEdits;
};

inline SHost& Host()
{
    static SHost host;
    return host;
}

inline intptr_t HostCallback(Vst2::Effect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (opcode)
    {
    case Vst2::kHostAutomate:
    case Vst2::kHostBeginEdit:
    case Vst2::kHostEndEdit:
        Host().mEdits.push_back({opcode, index, opt});
        return 0;
    case Vst2::kHostVersion:
        return Host().mVersion;
    case Vst2::kHostCanDo:
        return ptr != nullptr &&
                       std::strcmp(static_cast<const char*>(ptr), Steinberg::Vst::Vst2Wrapper::kVendorCallbacks) == 0
                   ? Host().mVendorCallbacks
                   : 0;
    case Vst2::kHostSizeWindow:
        Host().mSizeWindows.emplace_back(index, value);
        return 1;
    default:
        return 0;
    }
}

template <class Controller>
Steinberg::IPluginFactory* FactoryOf()
{
    return WrapperLib::GetProcessFactory(&WrapperLib::CreateControllerInstance<Controller>);
}

// The product's description and processor library installed in the bundle tree the
// controllers below find.
class InstalledFixture : public ControllerTest::ControllerFixture
{
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        Host() = SHost();
        std::filesystem::create_directories(mDir.File(mResources));
        std::filesystem::copy(VEXO_TEST_INSTALLATION_DIR, mDir.File(mResources),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        if (mEffect != nullptr)
            mEffect->dispatcher(mEffect, Vst2::kEffClose, 0, 0, nullptr, 0.0f);
        mEffect = nullptr;
        mHostCall.reset();
        ControllerFixture::TearDown();
    }

    // The test reaches into the controller between its host calls: its thread keeps the
    // controller's turn from the start, and the plug-in's own message thread serves nothing.
    template <class Controller>
    Vst2::Effect* Open()
    {
        if (!mHostCall)
            mHostCall.emplace();
        mEffect = WrapperLib::Vst2PluginMain(&HostCallback, &FactoryOf<Controller>);
        return mEffect;
    }
    intptr_t Dispatch(int32_t opcode, intptr_t value = 0, void* ptr = nullptr)
    {
        return mEffect->dispatcher(mEffect, opcode, 0, value, ptr, 0.0f);
    }
    Steinberg::Vst::Vst2Wrapper& Wrapper() { return *Steinberg::Vst::Vst2Wrapper::FromEffect(mEffect); }

    Vst2::Effect* mEffect = nullptr;
    std::optional<WrapperLib::PluginMessageThread::HostCall> mHostCall;
};
} // namespace Vst2Test
