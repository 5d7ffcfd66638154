#pragma once

// Controller tests: a plug-in installed as a bundle in a temporary folder (the resource
// folders derived from its binary), the logger writing to a sink, and a controller that
// counts its destructions.

#include "CoreTestSupport.h"

#include "VST3/BaseController.h"

#include "Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ControllerTest
{
class ProbeController : public WrapperLib::BaseController
{
public:
    explicit ProbeController(int* destroyed = nullptr) : mDestroyed(destroyed) {}
    ~ProbeController() override
    {
        if (mDestroyed != nullptr)
            ++*mDestroyed;
    }

    using BaseController::mPlugView;

private:
    int* mDestroyed;
};

class ControllerFixture : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\ndescription debug\ninit debug\nexit debug\ninternal debug\n"
                  "parameters debug\n");
        CSingleton<Resources>::DeleteInstance();
        CSingleton<Resources>::Instance()->InitPaths(mBinary);
    }

    void TearDown() override
    {
        CSingleton<Resources>::DeleteInstance();
        LogTest::TearDown();
    }

    // Writes a file below the temporary folder.
    void Place(const std::string& relative, const std::string& text = "<rootnode/>")
    {
        const std::string path = mDir.File(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CoreTest::WriteFile(path, text);
    }

    // The sink's lines that contain text.
    std::vector<std::string> Logged(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }

    CoreTest::ScopedEnv mDataHome{"XDG_DATA_HOME", mDir.File("xdg")};
    const std::string mBundle = "Plug-Ins/Vexo V.vst3";
    const std::string mBinary = mDir.File(mBundle + "/Contents/x86_64-linux/Vexo V.so");
    // Relative to the temporary folder, with the trailing "/".
    const std::string mResources = mBundle + "/Contents/Resources/";
};
} // namespace ControllerTest
