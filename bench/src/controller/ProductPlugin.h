#pragma once

// The product's controller on a bundle of its own, with its actions and layout, for the
// benchmarks of this folder; it counts the parameter writes it is asked for.

#include "src/controller/VexoController.h"

#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorDescriptors.h"
#include "enginelib/src/Params/IParamManager.h"
#include "enginelib/src/Params/InstrumentParamDesc.h"

#include "basictools/Resources.h"

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace VexoControllerBench
{
namespace fs = std::filesystem;

class CountingController : public Vexo::VexoController
{
public:
    int32_t SetParamValue(int32_t source, uint32_t id, const WrapperLib::ParamValue& value) override
    {
        ++mCalls;
        if (id >= mCountedFirst && id < mCountedFirst + mCountedCount)
            ++mCountedCalls;
        if (source == WrapperLib::kSourceMappingTarget || source == WrapperLib::kSourceMacro)
            ++mMappingCalls;
        return VexoController::SetParamValue(source, id, value);
    }

    uint32_t IdOf(const std::string& name)
    {
        uint32_t id = 0;
        GetDescProxy().FindSlotParamIdByName(0, name, id);
        return id;
    }

    // The first action of the slot of that class, null when there is none.
    template <class Action>
    Action* FindAction(uint32_t slot = 0)
    {
        for (const auto& action : mSlots[slot].mActions.mActions)
            if (auto* found = dynamic_cast<Action*>(action.get()))
                return found;
        return nullptr;
    }

    void ResetCounts() { mCalls = mCountedCalls = mMappingCalls = 0; }

    // Writes to the ids [mCountedFirst, mCountedFirst + mCountedCount) are counted apart.
    uint32_t mCountedFirst = 0;
    uint32_t mCountedCount = 0;
    long mCalls = 0;
    long mCountedCalls = 0;
    // The mapping manager's own writes: targets and macros it moves.
    long mMappingCalls = 0;
};

enum class Macros
{
    kNone,
    // The product's default macros, as its bundle installs them.
    kDefault
};

class ProductPlugin
{
public:
    // factoryPresets: the bundle ships the product's presets, which the start installs.
    explicit ProductPlugin(Macros macros = Macros::kNone, bool factoryPresets = false)
        : mRoot(fs::temp_directory_path() /
                ("vexo-controller-bench-" + std::to_string(getpid()) + "-" + std::to_string(++sRuns)))
    {
        const fs::path resources = mRoot / "Vexo V.vst3" / "Contents" / "Resources";
        fs::create_directories(resources);
        fs::copy(VEXO_TEST_INSTALLATION_DIR, resources, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* file : {"Vexo V_gui.xml", "Vexo V_actions.xml"})
            fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / file, resources / file, fs::copy_options::overwrite_existing);
        if (macros == Macros::kDefault)
            fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml", resources / "mapping.pref.xml",
                          fs::copy_options::overwrite_existing);
        if (factoryPresets)
            fs::copy(fs::path(VEXO_RESOURCES_DIR) / "presets", resources / "presets", fs::copy_options::recursive);
        setenv("XDG_DATA_HOME", (mRoot / "xdg").c_str(), 1);
        CSingleton<Kelvora::Resources>::DeleteInstance();
        CSingleton<Kelvora::Resources>::Instance()->InitPaths(
            (mRoot / "Vexo V.vst3/Contents/x86_64-linux/Vexo V.so").string());
        mController = new CountingController;
        mController->LocateDescriptionFiles("Vexo V.so");
        mStarted = mController->initialize(mContext.get()) == Steinberg::kResultOk;
        // The default macros are mapped and named by work the start leaves to the message thread.
        if (mStarted && macros == Macros::kDefault)
            mStarted = PumpUntilHostTitle("Brightness");
    }
    ~ProductPlugin()
    {
        mController->terminate();
        mController->release();
        WrapperLib::ProcessorDescriptors::DeleteInstance();
        WrapperLib::InstrumentParamDescArray::DeleteInstance();
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    bool mStarted = false;
    CountingController* mController = nullptr;

private:
    bool HasHostTitle(const std::string& title)
    {
        for (Steinberg::int32 i = 0; i < mController->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            mController->getParameterInfo(i, info);
            std::string text;
            for (const Steinberg::Vst::TChar* c = info.title; *c != 0; ++c)
                text += static_cast<char>(*c);
            if (text == title)
                return true;
        }
        return false;
    }

    // The message loop is run for at most ten seconds.
    bool PumpUntilHostTitle(const std::string& title)
    {
        for (int round = 0; round < 1000 && !HasHostTitle(title); ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
        return HasHostTitle(title);
    }

    // A description is parsed once per path and process: each run installs a bundle of its own.
    static inline int sRuns = 0;
    fs::path mRoot;
    Steinberg::IPtr<Steinberg::FObject> mContext = Steinberg::owned(new Steinberg::FObject);
};
} // namespace VexoControllerBench
#endif
