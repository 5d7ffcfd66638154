// A layout a designer rewrites while the editor is open, read again and again through the
// editor's own build: what the process keeps per read stays within the caches' limits
// however many versions and files it has seen.

#include "EditorTestSupport.h"

#include "wrapperlib/src/VST3/Presets/GuiDatabaseNode.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include <chrono>
#include <filesystem>

#if defined(VEXO_TEST_INSTALLATION_DIR) && defined(VEXO_FONTS_DIR)
using namespace EditorTest;

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::KelvoraImageManager;

constexpr int kReads = 2000;
constexpr int kEarlyRead = 200;

struct SLiveEntries
{
    KelvoraImageManager::SCacheSizes mImages;
    size_t mFonts = 0;
    size_t mDatabaseNodes = 0;
};

SLiveEntries LiveEntries()
{
    return {KelvoraImageManager::Instance()->GetCacheSizes(), JuceKelvoraLib::KFont::Instance()->GetFontCount(),
            WrapperLib::GuiDatabaseNodeCacheSize()};
}

std::string PngBytes()
{
    juce::Image image(juce::Image::ARGB, 4, 4, true);
    image.clear(image.getBounds(), juce::Colours::green);
    juce::MemoryOutputStream bytes;
    juce::PNGImageFormat().writeImageToStream(image, bytes);
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getDataSize());
}

// Version `read` of the layout: its own bitmap, drawable and font names, a size of its own.
std::string Version(int read)
{
    const std::string tag = std::to_string(read);
    return LayoutWith(R"(<smartcomponent title="Picture" x="0" y="0" w="40" h="40" bg-image="images/pic_)" + tag +
                          R"(.png"/>
    <smartcomponent title="Icon" x="50" y="0" w="40" h="40" bg-image="images/icon_)" +
                          tag + R"(.svg"/>
    <label title="Caption" x="0" y="40" w="90" h="10" text="Caption" font="face_)" +
                          tag + R"(.ttf"/>)",
                      R"(<database instruments="Vexo V"/>)" + std::string(static_cast<size_t>(read % 13), ' '));
}

class LayoutReloadMemoryTest : public EditorFixture
{
protected:
    // Written with a write time of its own, as an editor saving the file a second later would.
    void Rewrite(const std::string& path, const std::string& text, int read)
    {
        CoreTest::WriteFile(path, text);
        fs::last_write_time(path, mStart + std::chrono::seconds(read));
    }

    const fs::file_time_type mStart = fs::file_time_type::clock::now() - std::chrono::hours(24);
};

void ExpectWithinLimits(const SLiveEntries& entries, const std::string& when)
{
    EXPECT_LE(entries.mImages.mImages, KelvoraImageManager::kMaxImages) << when;
    EXPECT_LE(entries.mImages.mStrips, KelvoraImageManager::kMaxStrips) << when;
    EXPECT_LE(entries.mImages.mDrawables, KelvoraImageManager::kMaxDrawables) << when;
    EXPECT_LE(entries.mImages.mCheckedPaths, KelvoraImageManager::kMaxCheckedPaths) << when;
    EXPECT_LE(entries.mFonts, JuceKelvoraLib::KFont::kMaxFonts) << when;
    EXPECT_LE(entries.mDatabaseNodes, WrapperLib::kMaxGuiDatabaseNodes) << when;
}

TEST_F(LayoutReloadMemoryTest, ALayoutRewrittenTwoThousandTimesKeepsEachCacheWithinItsLimit)
{
    const std::string png = PngBytes();
    const std::string path = mResourcesFolder + "Vexo V_gui.xml";
    fs::create_directories(mResourcesFolder + "images");
    fs::create_directories(mResourcesFolder + "fonts");
    SLiveEntries early;
    for (int read = 1; read <= kReads; ++read)
    {
        const std::string tag = std::to_string(read);
        CoreTest::WriteFile(mResourcesFolder + "images/pic_" + tag + ".png", png);
        CoreTest::WriteFile(mResourcesFolder + "images/icon_" + tag + ".svg",
                            R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height=")" +
                                std::to_string(1 + read % 8) + R"(" fill="#000000"/></svg>)");
        // A font file of its own, gone after the read: the table keeps what it loaded by name.
        const std::string face = mResourcesFolder + "fonts/face_" + tag + ".ttf";
        fs::copy_file(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf", face);
        Rewrite(path, Version(read), read);
        ASSERT_TRUE(WrapperLib::ReadGuiDatabaseNode(path).mHasDatabase) << "read " << read;
        ASSERT_TRUE(mController->GetEditor().LoadGui(false)) << "read " << read << ": " << mController->GetEditor().GetUIBuilder(0)->GetLastError();
        fs::remove(face);
        // Painted as a shown editor is: the bitmap and the drawable are asked for.
        WrapperLib::JucedViewComp* viewComp = mController->GetEditor().GetViewComp();
        viewComp->setSize(100, 50);
        (void)viewComp->createComponentSnapshot(viewComp->getLocalBounds(), true, 1.0f);
        if (read == kEarlyRead)
            early = LiveEntries();
    }
    const SLiveEntries late = LiveEntries();
    ExpectWithinLimits(early, "after read 200");
    ExpectWithinLimits(late, "after read 2000");
    EXPECT_GT(late.mImages.mImages, 0u) << "the pictures were painted";
    EXPECT_GT(late.mImages.mDrawables, 0u) << "the icons were painted";
    EXPECT_GT(late.mFonts, 0u) << "the captions' fonts were loaded";
    EXPECT_EQ(late.mDatabaseNodes, early.mDatabaseNodes) << "one entry for the one path, its newest version";
}

TEST_F(LayoutReloadMemoryTest, TwoThousandLayoutFilesInOneFolderKeepTheNodeCacheWithinItsLimit)
{
    const std::string folder = mResourcesFolder + "layouts/";
    fs::create_directories(folder);
    size_t early = 0;
    for (int read = 1; read <= kReads; ++read)
    {
        const std::string path = folder + "layout_" + std::to_string(read) + "_gui.xml";
        Rewrite(path, Version(read), read);
        ASSERT_TRUE(WrapperLib::ReadGuiDatabaseNode(path).mHasDatabase) << path;
        if (read == kEarlyRead)
            early = WrapperLib::GuiDatabaseNodeCacheSize();
    }
    EXPECT_LE(early, WrapperLib::kMaxGuiDatabaseNodes);
    EXPECT_LE(WrapperLib::GuiDatabaseNodeCacheSize(), WrapperLib::kMaxGuiDatabaseNodes);
    // The newest file is still remembered: a second read answers the same.
    EXPECT_TRUE(WrapperLib::ReadGuiDatabaseNode(folder + "layout_2000_gui.xml").mHasDatabase);
}
} // namespace
#endif
