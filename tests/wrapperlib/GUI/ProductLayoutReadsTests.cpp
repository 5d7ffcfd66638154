// The product's layout built twice in one process (two editors' builds): every layout file is
// read once, counted through the layout reader, and a file changed on disk is read again; two
// openings of the editor build it once.

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutFileCache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace LayoutFileCache = JuceKelvoraLib::DeclarativeUI::LayoutFileCache;

class ProductLayoutReadsTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        ProductLayoutFixture::SetUp();
        LayoutFileCache::SetReader([this](const std::string& path, std::string& text) {
            ++mReads[path];
            return XmlTools::ReadWholeFile(path, text);
        });
    }
    void TearDown() override
    {
        LayoutFileCache::SetReader(nullptr);
        ProductLayoutFixture::TearDown();
    }
    std::string LayoutPath() { return mDir.File(mResources + "Vexo V_gui.xml"); }

    std::map<std::string, int> mReads;
};

TEST_F(ProductLayoutReadsTest, TwoBuildsReadEachLayoutFileOnce)
{
    BuildProductLayout(true);
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    ASSERT_EQ(mReads[LayoutPath()], 1);
    const std::map<std::string, int> first = mReads;

    BuildProductLayout(true);
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    EXPECT_EQ(mReads, first) << "a file was read again by the second build";
    EXPECT_NE(mBuilder->FindComponent("OutputMeter"), nullptr) << "the second build built the same tree";
}

TEST_F(ProductLayoutReadsTest, ALayoutChangedOnDiskIsReadAgain)
{
    BuildProductLayout(true);
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    std::string text;
    ASSERT_TRUE(XmlTools::ReadWholeFile(LayoutPath(), text));
    // One byte more, as an edit of the layout would make it.
    std::ofstream(LayoutPath(), std::ios::binary) << text << "\n";

    BuildProductLayout(true);
    ASSERT_TRUE(mBuilt) << mBuilder->GetLastError();
    EXPECT_EQ(mReads[LayoutPath()], 2);
}
// The editor opened, closed and opened again through the controller, as a host does: the
// second view shows the tree the first opening built, and no layout file is read again.
TEST_F(ProductLayoutReadsTest, TwoOpeningsOfTheEditorReadTheLayoutOnce)
{
    ConnectHost();
    Steinberg::IPlugView* first = mController->createView("editor");
    ASSERT_NE(first, nullptr) << LoggedText();
    const auto* root = mController->GetEditor().GetRootView();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(mReads[LayoutPath()], 1);
    const std::map<std::string, int> once = mReads;
    first->release();

    Steinberg::IPlugView* second = mController->createView("editor");
    ASSERT_NE(second, nullptr) << LoggedText();
    EXPECT_EQ(mController->GetEditor().GetRootView(), root) << "the second opening built the tree again";
    EXPECT_EQ(mReads, once) << "a file was read again by the second opening";
    second->release();
}
} // namespace
#endif
