#pragma once

// The product's editor opened from the shipped layout as a host opens it: the view attached to
// a host window of the test's own (under an X server, scripts/xvfb-run-with-atoms), served
// until it shows, closed as a host closes it.

#include "VexoPluginTestSupport.h"

#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "HostWindowFakes.h"

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace VexoTest
{
class VexoEditorFixture : public VexoPluginFixture
{
protected:
    // The layout's images, which the test installation does not hold.
    void PrepareResources(const std::string& resources) override
    {
        std::filesystem::copy(std::filesystem::path(VEXO_RESOURCES_DIR) / "images",
                              std::filesystem::path(resources) / "images",
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
    }

    // Opens the editor; the test failed when it returns with no builder.
    void OpenEditor()
    {
        ASSERT_TRUE(mParent.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
        mView = mController->createView("editor");
        ASSERT_NE(mView, nullptr);
        ASSERT_EQ(mView->setFrame(&mFrame), Steinberg::kResultOk);
        ASSERT_EQ(mView->attached(mParent.Handle(), Steinberg::kPlatformTypeX11EmbedWindowID), Steinberg::kResultOk);
        const uint32_t visible = IdOf("GUI Visible");
        ASSERT_TRUE(mFrame.ServeUntil([&] { return mController->GetParamValue(visible) == 1.0f; }));
        mBuilder = mController->GetEditor().GetUIBuilder(0);
        ASSERT_NE(mBuilder, nullptr);
    }

    void TearDown() override
    {
        if (mView != nullptr)
        {
            mView->removed();
            mView->setFrame(nullptr);
            mView->release();
            mView = nullptr;
        }
        VexoPluginFixture::TearDown();
    }

    HostFakes::ParentWindow mParent{1200, 800};
    HostFakes::FakeFrame mFrame;
    Steinberg::IPlugView* mView = nullptr;
    WrapperLib::JucedUIBuilder* mBuilder = nullptr;
};
} // namespace VexoTest
#endif
