// A layout developer's recording build of the product's editor, asked for with
// "VEXO_RECORD_GUI=1" in the host's environment as the editor is created: the element names
// the layout used are written beside it, the letter case of every image path it resolves is
// checked, and every tutorial is loaded; a plain build does none of it.

#include "ProductLayoutFixture.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"

#include "basictools/PathTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
using JuceKelvoraLib::KelvoraImageManager;

class ProductRecordingBuildTest : public ProductLayoutSupport::ProductLayoutFixture
{
protected:
    void SetUp() override
    {
        PluginFixture::SetUp();
        // The folders the letter-case check lists, as the disk holds them, but for those a
        // test renames (as a disk that ignores letter case would show them).
        KelvoraImageManager::Instance()->SetDirectoryLister(
            [this](const std::string& folder, std::vector<std::string>& names) {
                mListed.insert(folder);
                std::error_code error;
                for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                {
                    const std::string name = entry.path().filename().string();
                    const auto renamed = mRenamed.find(folder + "/" + name);
                    names.push_back(renamed != mRenamed.end() ? renamed->second : name);
                }
                return !error;
            });
    }

    void TearDown() override
    {
        if (mView != nullptr)
            mView->release();
        mView = nullptr;
        unsetenv("VEXO_RECORD_GUI");
        ProductLayoutFixture::TearDown();
        // A fresh manager, with the disk's own listing, for the next test.
        KelvoraImageManager::DeleteInstance();
    }

    // The editor as a host opens it, in a recording build or not; its base view.
    WrapperLib::JucedBaseView* Open(bool record)
    {
        if (record)
            setenv("VEXO_RECORD_GUI", "1", 1);
        else
            unsetenv("VEXO_RECORD_GUI");
        mView = mController->createView("editor");
        return dynamic_cast<WrapperLib::JucedBaseView*>(mView);
    }

    // The editor closed and its interface built anew, plainly (as a rebuild does); whether it built.
    bool RebuildPlainly()
    {
        if (mView != nullptr)
            mView->release();
        mView = nullptr;
        return mController->GetEditor().LoadGui(false);
    }

    std::string Resources() const { return mDir.File(mResources); }
    std::string UsedComponentsFile() const { return Resources() + "usedcomponents_Vexo V_gui.csv"; }
    std::string Error() { return mController->GetEditor().GetUIBuilder(0)->GetLastError(); }
    // The editor tells the build's error: in the layout's message popup once it stands, else in
    // the base view's overlay.
    bool ShowsTheError(WrapperLib::JucedBaseView& view)
    {
        auto* popup = dynamic_cast<JuceKelvoraLib::MessagePopup*>(mController->GetEditor().GetViewComp()->FindChild("MessagePopup", true));
        if (popup != nullptr && popup->isVisible())
            return popup->GetTitleText() == "Error on GUI loading" && popup->GetMessageText() == Error();
        return !view.IsErrorOverlayHidden();
    }
    bool ListedBelow(const std::string& folder) const
    {
        return std::any_of(mListed.begin(), mListed.end(),
                           [&](const std::string& listed) { return listed.rfind(folder, 0) == 0; });
    }

    Steinberg::IPlugView* mView = nullptr;
    std::set<std::string> mListed;
    std::map<std::string, std::string> mRenamed;
};

TEST_F(ProductRecordingBuildTest, ARecordingBuildListsTheUsedElementsAndChecksEveryImagesPath)
{
    WrapperLib::JucedBaseView* view = Open(true);
    ASSERT_NE(view, nullptr) << LoggedText();
    EXPECT_FALSE(ShowsTheError(*view)) << Error();

    const std::string used = CoreTest::ReadFile(UsedComponentsFile());
    ASSERT_FALSE(used.empty()) << "no " << UsedComponentsFile();
    // Sorted by bytes, each name followed by a comma, on one line.
    std::vector<std::string> names;
    for (size_t start = 0, comma; (comma = used.find(',', start)) != std::string::npos; start = comma + 1)
        names.push_back(used.substr(start, comma - start));
    EXPECT_EQ(used.back(), ',');
    EXPECT_EQ(used.find('\n'), std::string::npos);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_THAT(names, testing::IsSupersetOf({"button", "label", "messagemanager"})) << used;

    EXPECT_TRUE(ListedBelow(Resources() + "images")) << "no image's path was checked";
    EXPECT_FALSE(KelvoraImageManager::Instance()->IsCaseCheckEnabled()) << "the check outlived the build";

    // A plain build neither writes the list nor checks a path.
    std::filesystem::remove(UsedComponentsFile());
    mListed.clear();
    EXPECT_TRUE(RebuildPlainly()) << Error();
    EXPECT_FALSE(std::filesystem::exists(UsedComponentsFile()));
    EXPECT_TRUE(mListed.empty());
}

TEST_F(ProductRecordingBuildTest, ARecordingBuildFailsOnAnImageNamedInAnotherLetterCase)
{
    // The disk holds "images" as "Images": the layout's paths only find it where case is ignored.
    mRenamed[PathTools::RemoveTrailingSeparators(Resources()) + "/images"] = "Images";
    WrapperLib::JucedBaseView* view = Open(true);
    ASSERT_NE(view, nullptr);
    EXPECT_THAT(Error(), testing::HasSubstr("doesn't have the right case: expected Images"));
    EXPECT_TRUE(ShowsTheError(*view));

    EXPECT_TRUE(RebuildPlainly()) << Error();
}

TEST_F(ProductRecordingBuildTest, ARecordingBuildLoadsEveryTutorialAndFailsOnOneThatDoesNotLoad)
{
    CoreTest::WriteFile(Resources() + "gui_xml/tutorials/02_Broken.xml", "<rootnode><screen></rootnode>");
    WrapperLib::JucedBaseView* view = Open(true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Error(), "[XML] Fail to load tutorial 02_Broken");
    EXPECT_TRUE(ShowsTheError(*view));

    // The player itself skips the file it cannot read: a plain build stands.
    EXPECT_TRUE(RebuildPlainly()) << Error();
}
} // namespace
#endif
