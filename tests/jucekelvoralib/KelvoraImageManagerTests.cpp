/*
 * Tests the image manager on real files: reading a picture's size from its header, finding and
 * caching strips, pictures and drawables, changing the skin, and checking the letter case of
 * paths. The header tests write crafted bytes to a file and call a static function, without a
 * manager. The other tests share a fixture that deletes the single manager before and after each
 * of them, so they start with nothing loaded and no skin chosen. They tell a fresh load from a
 * cached one by pixel colour and by counting log lines. The clock and the directory lister can be
 * replaced, which makes timing and letter case repeatable.
 */
#include "UiTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace
{
using JuceKelvoraLib::KelvoraImageManager;

// Takes ints because values such as 0x89 would be a narrowing error in a braced list of signed
// chars. The padding only lengthens: a list already longer than padTo is left as it is.
std::string Bytes(std::initializer_list<int> values, size_t padTo = 0)
{
    std::string bytes;
    for (int value : values)
        bytes.push_back(static_cast<char>(value));
    if (bytes.size() < padTo)
        bytes.resize(padTo, '\0');
    return bytes;
}

class KelvoraImageManagerTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // A manager left over from an earlier test would bring its cache and skin along.
        KelvoraImageManager::DeleteInstance();
    }
    void TearDown() override
    {
        // The manager goes first and drops its references to images. The toolkit's cache can then
        // release what nobody else holds.
        KelvoraImageManager::DeleteInstance();
        juce::ImageCache::releaseUnusedImages();
        UiTest::JuceUiTest::TearDown();
    }

    // Looks the manager up at each call, so no test keeps a pointer to a deleted one.
    KelvoraImageManager& Images() { return *KelvoraImageManager::Instance(); }

    // A real PNG of one colour under the resource folder.
    void WritePng(const std::string& relative, juce::Colour colour, int size = 4)
    {
        const std::filesystem::path path(ResourceFile(relative));
        std::filesystem::create_directories(path.parent_path());
        juce::Image image(juce::Image::ARGB, size, size, true);
        image.clear(image.getBounds(), colour);
        juce::File file(path.string());
        // juce::FileOutputStream continues at the end of an existing file. Without the deletion,
        // writing a picture a second time would append to the old one, and the old colour would
        // still be read.
        file.deleteFile();
        juce::FileOutputStream stream(file);
        // A failed ASSERT leaves this helper only; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(stream.openedOk());
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, stream));
    }

    static uint32_t CentreArgb(const juce::Image& image)
    {
        return image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2).getARGB();
    }

    // Counts how often the file was really read. A request answered from the cache adds no such
    // line, so an unchanged count proves a cache hit.
    int LoadLines(const std::string& name) const
    {
        return CountLogged("gui", "info", "[KelvoraImageManager] Load image from file " + name);
    }

    // Error lines of an operation, whatever the source line in their prefix.
    int ErrorLines(const std::string& operation, const std::string& text) const
    {
        int count = 0;
        // The line is matched by its start and its end, leaving the part between them open. The
        // size check before compare keeps the subtraction from running below zero on short lines.
        const std::string tail = " [ " + operation + " ] " + text;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == "error" && line.mText.rfind("KelvoraImageManager:", 0) == 0 &&
                line.mText.size() > tail.size() && line.mText.compare(line.mText.size() - tail.size(), tail.size(), tail) == 0)
                ++count;
        return count;
    }
};

// One file and the expected answer. The width and height count only when mFound is true; otherwise
// the test expects its own start values back.
struct SHeaderCase
{
    const char* mName;
    std::string mBytes;
    bool mFound;
    int mWidth;
    int mHeight;
};

class ImageHeaderTest : public ::testing::TestWithParam<SHeaderCase>
{
};

TEST_P(ImageHeaderTest, ReadsTheSizeFromTheHeader)
{
    const SHeaderCase& c = GetParam();
    CoreTest::TempDir dir;
    CoreTest::WriteFile(dir.File("image"), c.mBytes);
    // A start value no picture can have. A failed reading must leave both outputs alone, so -7 has
    // to survive it.
    int width = -7;
    int height = -7;
    EXPECT_EQ(KelvoraImageManager::GetImageFileSize(dir.File("image"), width, height), c.mFound);
    EXPECT_EQ(width, c.mFound ? c.mWidth : -7);
    EXPECT_EQ(height, c.mFound ? c.mHeight : -7);
}

// After the 8 byte signature and the IHDR length and type come the sizes, high byte first: bytes
// 16 to 19 are 00 00 01 00, which is 256, and bytes 20 to 23 are 00 00 00 80, which is 128. The
// header is 24 bytes long, so cutting it to 23 loses part of the height.
const std::string kPngHeader = Bytes({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 0x49, 0x48, 0x44,
                                      0x52, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x80});

// GIF stores its sizes low byte first: 40 01 is 0x0140, or 320, and F0 00 is 240. JPEG stores them
// high byte first with the height before the width. Setting byte 16 of the PNG to 0x80 makes the
// width 0x80000100, above the largest int. The APP0 length of 16 counts from offset 4, so the next
// marker is at 20.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageHeaderTest,
    ::testing::Values(
        SHeaderCase{"Png", kPngHeader, true, 256, 128},
        SHeaderCase{"ShortPng", kPngHeader.substr(0, 23), false, 0, 0},
        // A PNG's sizes stop at 2^31 - 1: a larger one is damage, not a negative size.
        SHeaderCase{"PngWiderThanAnInt", std::string(kPngHeader).replace(16, 1, 1, '\x80'), false, 0, 0},
        SHeaderCase{"PngTallerThanAnInt", std::string(kPngHeader).replace(20, 1, 1, '\xff'), false, 0, 0},
        SHeaderCase{"Gif", Bytes({'G', 'I', 'F', '8', '9', 'a', 0x40, 0x01, 0xF0, 0x00}, 24), true, 320, 240},
        // SOF0 right after the start of image: height 0x00F0, width 0x0140.
        SHeaderCase{"JpegSof0", Bytes({0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0xF0, 0x01, 0x40}, 24), true, 320,
                    240},
        // An APP0 segment of 16 bytes, then SOF2 at offset 20: height 100, width 200.
        SHeaderCase{"JpegSof2AfterApp0",
                    Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                           0xFF, 0xC2, 0x00, 0x11, 0x08, 0x00, 0x64, 0x00, 0xC8},
                          40),
                    true, 200, 100},
        // A differential frame header is skipped; nothing follows it.
        SHeaderCase{"JpegSof5Only", Bytes({0xFF, 0xD8, 0xFF, 0xC5, 0x00, 0x11, 0x08, 0x00, 0x64, 0x00, 0xC8}, 30), false,
                    0, 0},
        SHeaderCase{"Other", std::string(32, 'x'), false, 0, 0}),
    [](const auto& info) { return std::string(info.param.mName); });

TEST(ImageHeader, AMissingFileIsNoImage)
{
    int width = -7;
    int height = -7;
    // A file that cannot be opened gives false like an unknown format, without an exception.
    EXPECT_FALSE(KelvoraImageManager::GetImageFileSize("/nonexistent/x.png", width, height));
    EXPECT_EQ(width, -7);
}

TEST_F(KelvoraImageManagerTest, AStripIsFoundThroughItsFirstFrame)
{
    // Only frame 1 exists; there is no images/knob.png. The third argument of FindImagePath
    // decides whether that frame may vouch for the strip.
    WritePng("images/knob1.png", juce::Colours::red);
    std::string path;
    ASSERT_TRUE(Images().FindImagePath("images/knob.png", path, true, false));
    // The path returned is that of the strip, not of the frame that was found, so the frame number
    // can still be added to it.
    EXPECT_EQ(path, ResourceFile("images/knob.png"));
    EXPECT_FALSE(Images().FindImagePath("images/knob.png", path, false, false));
}

TEST_F(KelvoraImageManagerTest, AStripWithoutExtensionNumbersItsFramesAtTheEnd)
{
    // The dot belongs to the folder and must not be taken for the start of an extension. Frame 1
    // of a.b/knob is a.b/knob1, not a1.b/knob. The file has no extension either, so it is
    // recognised by its content.
    WritePng("a.b/knob1", juce::Colours::blue);
    const juce::Image& frame = Images().GetImageFromStrip("a.b/knob", 1);
    ASSERT_TRUE(frame.isValid());
    EXPECT_EQ(CentreArgb(frame), juce::Colours::blue.getARGB());
}

TEST_F(KelvoraImageManagerTest, AMissingFrameIsLoggedAtEveryRequestAndNeverCached)
{
    // Names the frame's file first and then the strip it was asked from.
    const std::string error = "image was not found : images/knob3.png(images/knob.png)";
    EXPECT_FALSE(Images().GetImageFromStrip("images/knob.png", 3).isValid());
    EXPECT_FALSE(Images().GetImageFromStrip("images/knob.png", 3).isValid());
    EXPECT_EQ(ErrorLines("GetImageFromStrip", error), 2);

    // The two misses left nothing behind, so the next request looks at the disk again and finds
    // the file.
    WritePng("images/knob3.png", juce::Colours::green);
    EXPECT_TRUE(Images().GetImageFromStrip("images/knob.png", 3).isValid());
}

TEST_F(KelvoraImageManagerTest, ALoadedFrameIsServedAfterItsFileIsDeleted)
{
    WritePng("images/knob2.png", juce::Colours::green);
    ASSERT_TRUE(Images().GetImageFromStrip("images/knob.png", 2).isValid());
    // With the file gone, the second request can be answered only from memory. The load count of 1
    // below confirms it.
    std::filesystem::remove(ResourceFile("images/knob2.png"));
    const juce::Image& again = Images().GetImageFromStrip("images/knob.png", 2);
    ASSERT_TRUE(again.isValid());
    EXPECT_EQ(CentreArgb(again), juce::Colours::green.getARGB());
    EXPECT_EQ(LoadLines("images/knob2.png"), 1);
}

TEST_F(KelvoraImageManagerTest, AMissingDrawableStaysNullAfterItsFileAppears)
{
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
    // This miss is remembered, unlike that of a strip frame: the name stays null even though the
    // file exists by the second call.
    EXPECT_EQ(Images().GetDrawable("images/icon.svg"), nullptr);
    WriteResource("images/icon.svg", svg);
    EXPECT_EQ(Images().GetDrawable("images/icon.svg"), nullptr);

    WriteResource("images/other.svg", svg);
    // The same content under a name not asked for before loads, so the null above came from the
    // remembered miss and not from the SVG. The pointer is not freed here, as the cache keeps the
    // drawable.
    juce::Drawable* drawable = Images().GetDrawable("images/other.svg");
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->getDrawableBounds().getWidth(), 10.0f);
    EXPECT_TRUE(KelvoraImageManager::IsDrawablePath("images/other.svg"));
    // The extension is compared with its letter case, so SVG in capitals is not a drawable path.
    EXPECT_FALSE(KelvoraImageManager::IsDrawablePath("images/other.SVG"));
}

TEST_F(KelvoraImageManagerTest, APlaceholderNotSetYetIsSearchedLiterally)
{
    // No skin is set on the new manager, so __SKIN__ is not replaced and the file is looked for in
    // a folder of exactly that name.
    WritePng("images/__SKIN__/bg.png", juce::Colours::yellow);
    Images().ReloadImage("images/__SKIN__/bg.png");
    EXPECT_EQ(CentreArgb(Images().GetImage("images/__SKIN__/bg.png")), juce::Colours::yellow.getARGB());
}

TEST_F(KelvoraImageManagerTest, ASkinChangeReloadsOnlyNamesWithAPlaceholder)
{
    WritePng("images/dark/bg.png", juce::Colours::black);
    WritePng("images/light/bg.png", juce::Colours::white);
    WritePng("images/plain.png", juce::Colours::red);
    // The skin is set before the first load, so the placeholder becomes dark. The image stays
    // filed under the name with the placeholder, which is what GetImage is asked for later.
    Images().SetSkin("dark");
    Images().ReloadImage("images/__SKIN__/bg.png");
    Images().ReloadImage("images/plain.png");
    ASSERT_EQ(LoadLines("images/dark/bg.png"), 1);

    // Setting the skin already in use reads nothing again; the count stays at 1.
    Images().SetSkin("dark");
    EXPECT_EQ(LoadLines("images/dark/bg.png"), 1);

    // A different skin reloads at once, without a call of ReloadImage. The name with the
    // placeholder now leads to the light folder, while plain.png stays at its single load.
    Images().SetSkin("light");
    EXPECT_EQ(LoadLines("images/light/bg.png"), 1);
    EXPECT_EQ(LoadLines("images/plain.png"), 1);
    EXPECT_EQ(CentreArgb(Images().GetImage("images/__SKIN__/bg.png")), juce::Colours::white.getARGB());
    EXPECT_EQ(Images().GetSkin(), "light");
}

// The manager keeps what it loads itself: nothing goes into the toolkit's image cache (whose
// timer would wake the process every two seconds while it held any), and a reload reads the
// file again while the image it loaded before is still in use.
TEST_F(KelvoraImageManagerTest, AReloadReadsTheFileAgainAndTheToolkitsCacheHoldsNothing)
{
    WritePng("images/plain.png", juce::Colours::red);
    Images().ReloadImage("images/plain.png");
    // A juce::Image shares its pixels by reference count. This copy keeps the red pixels alive
    // through the reload and shows that they are not overwritten.
    const juce::Image inUse = Images().GetImage("images/plain.png");
    ASSERT_EQ(CentreArgb(inUse), juce::Colours::red.getARGB());
    // The toolkit's cache files pictures by this hash of the path when it loads them from a file,
    // so a null result means the picture did not go through it.
    const juce::File file(juce::String::fromUTF8(Images().GetFullPath("images/plain.png").c_str()));
    EXPECT_TRUE(juce::ImageCache::getFromHashCode(file.hashCode64()).isNull()) << "the toolkit's cache holds it";

    WritePng("images/plain.png", juce::Colours::blue);
    Images().ReloadImage("images/plain.png");
    EXPECT_EQ(CentreArgb(Images().GetImage("images/plain.png")), juce::Colours::blue.getARGB());
    EXPECT_EQ(CentreArgb(inUse), juce::Colours::red.getARGB());
}

TEST_F(KelvoraImageManagerTest, ClearCacheEmptiesBitmapsAndDrawablesWhichLoadAgainOnTheirNextLookUp)
{
    WritePng("images/plain.png", juce::Colours::red);
    WriteResource("images/icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    Images().ReloadImage("images/plain.png");
    ASSERT_TRUE(Images().GetImage("images/plain.png").isValid());
    ASSERT_NE(Images().GetDrawable("images/icon.svg"), nullptr);

    Images().ClearCache();
    // After the clearing GetImage gives an invalid image although the file is still on disk,
    // whereas GetDrawable below reads its file again by itself.
    EXPECT_FALSE(Images().GetImage("images/plain.png").isValid());
    // Checked before the next GetDrawable, which puts an entry back and raises the count to 1.
    EXPECT_EQ(Images().GetCacheSizes().mDrawables, 0u);
    // The drawable the cache handed out before is gone (a caller uses it at once); the name
    // loads again.
    const juce::Drawable* again = Images().GetDrawable("images/icon.svg");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Images().GetCacheSizes().mDrawables, 1u);
}

TEST_F(KelvoraImageManagerTest, LoadingTimeIsSummedInMicrosecondsAndReportedInMilliseconds)
{
    WritePng("images/plain.png", juce::Colours::red);
    // One load reads the clock at its start and end: 3500 - 1000 is 2500 microseconds, reported as
    // 2 whole milliseconds because the rest is cut off. The modulo keeps the index in range should
    // the clock be read more often.
    std::vector<int64_t> ticks = {1000, 3500};
    size_t next = 0;
    Images().SetClock([&] { return ticks[next++ % ticks.size()]; });
    Images().ReloadImage("images/plain.png");
    EXPECT_EQ(Images().GetTotalLoadingTime(), 2);
}

TEST_F(KelvoraImageManagerTest, AStrayCopyInTheWorkingFolderDoesNotStandInForTheProductsPicture)
{
    WritePng("images/plain.png", juce::Colours::red);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(mDir.Path());
    // The blue picture goes into an images folder one level above the resource folder. It has the
    // same relative name as the red one and must not be chosen when that name is looked up.
    WritePng("../images/plain.png", juce::Colours::blue);
    Images().ReloadImage("images/plain.png");
    // The working folder belongs to the whole process, so it is put back before the check and
    // before later tests run.
    std::filesystem::current_path(previous);
    EXPECT_EQ(CentreArgb(Images().GetImage("images/plain.png")), juce::Colours::red.getARGB());
}

// Replaces the directory listing with a prepared one, so a difference in letter case can be tested
// on a file system that does tell cases apart. The file itself is real, so the search for it
// succeeds and the listing alone decides about the case.
class CaseCheckTest : public KelvoraImageManagerTest
{
protected:
    void SetUp() override
    {
        KelvoraImageManagerTest::SetUp();
        // As a file system that ignores letter case lists it: the folder is stored as "Images".
        WritePng("images/knob.png", juce::Colours::red);
        mListing[Folder()] = {"Images"};
        mListing[ResourceFile("images")] = {"knob.png"};
        Images().SetDirectoryLister([this](const std::string& folder, std::vector<std::string>& names) {
            // Counted before the look-up, so a folder that cannot be listed counts as well.
            // Returning false stands for such a folder.
            ++mListings;
            const auto found = mListing.find(folder);
            if (found == mListing.end())
                return false;
            names = found->second;
            return true;
        });
    }

    // The resource path ends in a slash, while the lister is asked for folders without one. The
    // keys of mListing have to match that form.
    std::string Folder() const { return mResources.substr(0, mResources.size() - 1); }

    std::map<std::string, std::vector<std::string>> mListing;
    int mListings = 0;
};

TEST_F(CaseCheckTest, AWrongCaseIsLoggedAndRaisedWhileTheCheckIsOn)
{
    Images().SetCaseCheck(true);
    std::string path;
    // Gives the whole path asked for, then the stored name of the component that differs, here
    // Images instead of images.
    const std::string message =
        "Path " + ResourceFile("images/knob.png") + " doesn't have the right case: expected Images";
    try
    {
        Images().FindImagePath("images/knob.png", path, false, false);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // The message must be followed by a bracket, where the place of the error begins. The text
        // inside it is not compared.
        EXPECT_EQ(std::string(error.what()).rfind(message + "(", 0), 0u) << error.what();
    }
    EXPECT_EQ(CountLogged("gui", "error", message), 1);

    // With the check off the same path is accepted and comes back spelt as it was asked for, not
    // as the folder is stored.
    Images().SetCaseCheck(false);
    EXPECT_TRUE(Images().FindImagePath("images/knob.png", path, false, false));
    EXPECT_EQ(path, ResourceFile("images/knob.png"));
}

TEST_F(CaseCheckTest, APassedPathIsExaminedAgainAfterTheCheckWasOff)
{
    // Puts the right spelling into the listing, so the path passes and can be remembered.
    mListing[Folder()] = {"images"};
    Images().SetCaseCheck(true);
    std::string path;
    ASSERT_TRUE(Images().FindImagePath("images/knob.png", path, false, false));
    // The number of listings one full examination takes. The second search adds none, because a
    // path that passed is not examined again.
    const int first = mListings;
    ASSERT_TRUE(Images().FindImagePath("images/knob.png", path, false, false));
    EXPECT_EQ(mListings, first);

    Images().SetCaseCheck(false);
    Images().SetCaseCheck(true);
    ASSERT_TRUE(Images().FindImagePath("images/knob.png", path, false, false));
    // Switching the check off and on forgets the passed paths. The third search lists the folders
    // afresh, which doubles the count.
    EXPECT_EQ(mListings, 2 * first);
}

TEST_F(CaseCheckTest, AFolderThatCannotBeListedCountsAsMatching)
{
    // The lister now returns false for the resource folder as well. Without a listing there is
    // nothing to compare with, and the path is let through.
    mListing.clear();
    EXPECT_NO_THROW(Images().CheckCase(mResources, "images/knob.png"));
}

TEST_F(KelvoraImageManagerTest, OnDiskAnExactNameWinsOverAnotherCase)
{
    // Needs a file system that keeps both spellings as separate files. Each exact name has to be
    // accepted whichever of the two is listed first; KNOB.png equals neither and is refused.
    WritePng("images/Knob.png", juce::Colours::red);
    WritePng("images/knob.png", juce::Colours::blue);
    EXPECT_NO_THROW(Images().CheckCase(mResources, "images/knob.png"));
    EXPECT_NO_THROW(Images().CheckCase(mResources, "images/Knob.png"));
    EXPECT_THROW(Images().CheckCase(mResources, "images/KNOB.png"), CException);
}

TEST_F(KelvoraImageManagerTest, AMissingComponentRaisesThatThePathDoesNotExist)
{
    // The first component has to exist so that the examination gets as far as none, the one that
    // is missing.
    std::filesystem::create_directories(ResourceFile("images"));
    const std::string path = ResourceFile("images/none/knob.png");
    try
    {
        Images().CheckCase(mResources, "images/none/knob.png");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        // The message gives the full path that was asked for, not just the part up to the missing
        // folder.
        EXPECT_EQ(std::string(error.what()).rfind("Internal error: path doesn't exist: " + path + "(", 0), 0u)
            << error.what();
    }
}

TEST_F(KelvoraImageManagerTest, TheSharedFolderIsADirectoryOrTheFallback)
{
    const std::string root = Kelvora::Resources::Instance()->GetProgramDataRoot();
    // A file of that name is not the shared folder.
    std::filesystem::create_directories(root + "/Kelvora");
    // Something of the right name exists, but it is a file, so asking merely whether the path
    // exists would choose it.
    CoreTest::WriteFile(root + "/Kelvora/Shared", "not a folder");
    Images().InitResourceFolders();
    EXPECT_EQ(Images().GetSharedFolder(), mDir.Path() + "/Shared");

    // The file has to go first, since a directory cannot be created in its place. The folder is
    // chosen inside InitResourceFolders, so that has to be called again to see the change.
    std::filesystem::remove(root + "/Kelvora/Shared");
    std::filesystem::create_directories(root + "/Kelvora/Shared");
    Images().InitResourceFolders();
    EXPECT_EQ(Images().GetSharedFolder(), root + "/Kelvora/Shared");
}

TEST_F(KelvoraImageManagerTest, TransparencyScan)
{
    juce::Image clear(juce::Image::ARGB, 3, 3, true);
    EXPECT_TRUE(KelvoraImageManager::IsFullyTransparent(clear));
    // An image without pixels has nothing opaque in it and counts as transparent.
    EXPECT_TRUE(KelvoraImageManager::IsFullyTransparent(juce::Image()));
    // Alpha 1 of 255 in a single pixel away from the centre and the corners is enough, so the scan
    // neither samples a few points nor allows a tolerance.
    clear.setPixelAt(2, 1, juce::Colour(0x01000000u));
    EXPECT_FALSE(KelvoraImageManager::IsFullyTransparent(clear));
}
} // namespace
