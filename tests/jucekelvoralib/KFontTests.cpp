/*
 * Loads real and damaged font files through KFont and checks what its table keeps, what it refuses
 * and what it logs. Font files are first put into the test's own resource folder, from where
 * GetFont and LoadFont read them by file name. The fixture deletes the KFont and
 * KelvoraImageManager instances around a test, since both carry state from one call to the next.
 * The last tests turn characters of the shipped faces into outlines to check that the marks the
 * interface draws exist.
 */
#include "UiTestSupport.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/LookAndFeel/KelvoraImageManager.h"
#include "jucekelvoralib/src/LookAndFeel/LazyKerningTypeface.h"

#include "basictools/Exception.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
using JuceKelvoraLib::KelvoraImageManager;
using JuceKelvoraLib::KFont;

class KFontTest : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        UiTest::JuceUiTest::SetUp();
        // A typeface read by an earlier test would otherwise be served from the table, and the
        // file, log and error checks would not see a first read.
        KFont::DeleteInstance();
        // One test gives the image manager its own directory lister, which must not stay for the
        // tests after it.
        KelvoraImageManager::DeleteInstance();
    }
    void TearDown() override
    {
        KFont::DeleteInstance();
        KelvoraImageManager::DeleteInstance();
        UiTest::JuceUiTest::TearDown();
    }

    void InstallShippedFont(const std::string& name)
    {
        std::filesystem::create_directories(ResourceFile("fonts"));
        // Without an overwrite option copy_file throws if the target exists, so a test can install
        // a given font once.
        std::filesystem::copy_file(std::string(VEXO_FONTS_DIR) + "/" + name, ResourceFile("fonts/" + name));
    }

    KFont& Fonts() { return *KFont::Instance(); }
};

TEST_F(KFontTest, AFileFontIsReadOnceAndShared)
{
    InstallShippedFont("Kelvora.ttf");
    juce::Font first = Fonts().GetFont("Kelvora.ttf");
    // With the file gone, the second request can succeed only from the table.
    std::filesystem::remove(ResourceFile("fonts/Kelvora.ttf"));
    const juce::Font second = Fonts().GetFont("Kelvora.ttf");

    EXPECT_EQ(first.getTypefacePtr().get(), second.getTypefacePtr().get());
    EXPECT_EQ(first.getTypefaceName(), "Kelvora");
    EXPECT_EQ(first.getHeight(), 14.0f);
    // The returned font is a copy as far as its height goes: setting 30 here leaves the next one
    // handed out at 14.
    first.setHeight(30.0f);
    EXPECT_EQ(Fonts().GetFont("Kelvora.ttf").getHeight(), 14.0f);
    // Maps a typeface name back to the file name it was asked by. A name that was never loaded
    // comes back unchanged.
    EXPECT_EQ(Fonts().GetFontName("Kelvora"), "Kelvora.ttf");
    EXPECT_EQ(Fonts().GetFontName("Never Asked"), "Never Asked");
    // Three requests, one log line, because the line belongs to the first read.
    EXPECT_EQ(CountLogged("gui", "info", "Font Kelvora.ttf not available on the system"), 1);
}

TEST_F(KFontTest, AFontInUseKeepsItsNameAndTypefaceInAFullTableAndTheBoundHoldsOnceItIsFree)
{
    InstallShippedFont("Kelvora.ttf");
    // A separate table with room for two fonts, so the bound is reached with a few requests and
    // the shared instance is not involved.
    KFont table(2);
    // Held in an optional so that the test can let go of the font at a chosen moment.
    std::optional<juce::Font> held = table.GetFont("Kelvora.ttf");
    // A raw pointer on purpose: a counted one would keep the typeface in use after held is reset.
    const juce::Typeface* typeface = held->getTypefacePtr().get();
    // Three more fonts in a table for two. The file font must not be the one to go, since held
    // still uses it.
    for (const char* other : {"<Sans-Serif>", "<Serif>", "<Monospaced>"})
        table.GetFont(other);
    EXPECT_EQ(table.GetFontName("Kelvora"), "Kelvora.ttf");
    EXPECT_EQ(table.GetFont("Kelvora.ttf").getTypefacePtr().get(), typeface);
    EXPECT_EQ(CountLogged("gui", "info", "Font Kelvora.ttf not available on the system"), 1) << "read once";

    held.reset();
    for (const char* other : {"<Sans-Serif>", "<Serif>", "<Monospaced>"})
        table.GetFont(other);
    // With nobody holding the file font, the same three requests now push it out and bring the
    // table down to its bound of 2.
    EXPECT_EQ(table.GetFontCount(), 2u);
    EXPECT_EQ(table.GetFontName("Kelvora"), "Kelvora") << "the unused font went with its name";
}

TEST_F(KFontTest, AnInstalledTypefaceIsUsedByNameWithoutFilesOrLogs)
{
    const size_t before = Logged().size();
    // Needs DejaVu Sans installed on the machine that runs the test.
    const juce::Font font = Fonts().GetFont("DejaVu Sans");
    EXPECT_EQ(font.getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ(font.getHeight(), 14.0f);
    // An installed typeface must not take the file route, which would log that the font is not
    // available on the system.
    EXPECT_EQ(Logged().size(), before);
}

TEST_F(KFontTest, AMissingFileRaisesAtEveryCallAndCachesNothing)
{
    // The second attempt shows that a failure is not remembered: it looks for the file, logs and
    // raises again.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        try
        {
            Fonts().GetFont("x.ttf");
            FAIL() << "no exception";
        }
        catch (const CException& error)
        {
            EXPECT_STREQ(error.what(), "Font x.ttf not existing on folder fonts/(LoadFont:122)");
        }
    }
    EXPECT_EQ(CountLogged("gui", "info", "Font x.ttf not available on the system"), 2);
}

TEST_F(KFontTest, AnOversizedFileIsRefusedUnread)
{
    std::filesystem::create_directories(ResourceFile("fonts"));
    const std::string path = ResourceFile("fonts/big.ttf");
    CoreTest::WriteFile(path, "");
    // Stretches the empty file to one byte over the limit without writing the content, so the
    // smallest refused size is tested at little cost.
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(KFont::kMaxFontFileSize + 1)), 0);
    try
    {
        Fonts().LoadFont("big.ttf");
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(std::string(error.what()), "Failed to open file " + path + "(LoadFont:128)");
    }
}

// A damaged font file (met by the font files' fuzzer): the toolkit's reader took FreeType's
// missing face for a face and crashed; the file is refused and the fallback font drawn.
TEST_F(KFontTest, AnUnreadableFileIsRefusedAndTheFallbackServes)
{
    std::filesystem::create_directories(ResourceFile("fonts"));
    const std::string path = ResourceFile("fonts/damaged.ttf");
    // The second text starts with a null character, so its length of 8 is given; without it the
    // string would be empty.
    for (const std::string& bytes : {std::string("not a font at all"), std::string("\0\1\0\0\0\0\0\0", 8)})
    {
        SCOPED_TRACE(bytes.size());
        CoreTest::WriteFile(path, bytes);
        // Both rounds use the same file name, so each starts with a new table.
        KFont::DeleteInstance();
        try
        {
            Fonts().LoadFont("damaged.ttf");
            ADD_FAILURE() << "no exception";
        }
        catch (const CException& error)
        {
            EXPECT_EQ(std::string(error.what()), "Font file " + path + " cannot be read(LoadFont:140)");
        }
        const juce::Font fallback(juce::Font::getDefaultSansSerifFontName(), 12.0f, juce::Font::plain);
        // GetFontOr turns the same failure into the caller's font instead of passing the exception
        // on.
        EXPECT_EQ(Fonts().GetFontOr("damaged.ttf", fallback).getTypefaceName(), fallback.getTypefaceName());
    }
}

// The shipped face with every height FreeType reads (the horizontal header's, then the OS/2
// table's typographic and Windows ones) set to zero, as the font files' fuzzer made one: its
// widths were infinite. It is refused like an unreadable file.
TEST_F(KFontTest, AFaceWithoutHeightIsRefused)
{
    std::string bytes = CoreTest::ReadFile(std::string(VEXO_FONTS_DIR) + "/Kelvora.ttf");
    // The header is 12 bytes long and is read below without further checks.
    ASSERT_GT(bytes.size(), 12u);
    // Reads four bytes with the highest first, as font files store them: 00 01 00 00 gives
    // 0x00010000. The step through unsigned char keeps bytes from 0x80 up from turning negative
    // and filling the upper bits.
    const auto word = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    // The table count is the two-byte number at byte 4, so it is the upper half of the word read
    // there.
    const size_t tables = static_cast<size_t>(word(4) >> 16);
    int zeroed = 0;
    for (size_t table = 0; table < tables; ++table)
    {
        // Directory entries of 16 bytes follow the 12-byte header, so entry 2 starts at byte 44.
        // An entry begins with its four-letter tag and has the table's offset at its byte 8.
        const size_t entry = 12 + 16 * table;
        const std::string tag = bytes.substr(entry, 4);
        const size_t offset = word(entry + 8);
        // hhea: ascender at 4, descender at 6; OS/2: typographic at 68 and 70, Windows at 74 and 76.
        const std::vector<size_t> fields = tag == "hhea" ? std::vector<size_t>{4, 6}
                                           : tag == "OS/2" ? std::vector<size_t>{68, 70, 74, 76}
                                                           : std::vector<size_t>{};
        for (size_t field : fields)
        {
            bytes[offset + field] = 0;
            bytes[offset + field + 1] = 0;
            ++zeroed;
        }
    }
    // Two fields in hhea and four in OS/2. Any other number means that a table was not found, and
    // the refusal below would prove nothing about heights.
    ASSERT_EQ(zeroed, 6);
    EXPECT_EQ(JuceKelvoraLib::LazyKerningTypeface::FromData(bytes.data(), bytes.size()), nullptr);
    std::filesystem::create_directories(ResourceFile("fonts"));
    CoreTest::WriteFile(ResourceFile("fonts/flat.ttf"), bytes);
    EXPECT_THROW(Fonts().LoadFont("flat.ttf"), CException);
}

TEST_F(KFontTest, TheLetterCaseOfAFontIsCheckedEvenWithTheImageCheckOff)
{
    InstallShippedFont("Kelvora.ttf");
    // Drops the last character, the closing separator, because the lister is asked for the folder
    // without it.
    const std::string folder = mResources.substr(0, mResources.size() - 1);
    // The lister reports "Fonts" where the path says "fonts", which imitates a folder whose letter
    // case is wrong on any file system. The folder is captured by value because the manager keeps
    // the lister until TearDown, after this local has gone.
    KelvoraImageManager::Instance()->SetDirectoryLister([folder](const std::string& listed, std::vector<std::string>& names) {
        if (listed != folder)
            return false;
        names = {"Fonts"};
        return true;
    });
    // Makes sure that the exception below does not come from the general image check being on.
    ASSERT_FALSE(KelvoraImageManager::Instance()->IsCaseCheckEnabled());
    EXPECT_THROW(Fonts().GetFont("Kelvora.ttf"), CException);
}

TEST_F(KFontTest, TheShippedFaceDrawsTheCloseMarkAsACross)
{
    InstallShippedFont("Kelvora.ttf");
    const juce::Font font = Fonts().GetFont("Kelvora.ttf").withHeight(60.0f);
    // Lays the character out at the origin and returns its shape, so equal characters can be
    // compared by their bounds.
    auto outline = [&](juce::juce_wchar character) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, juce::String::charToString(character), 0, 0);
        juce::Path path;
        glyphs.createPath(path);
        return path;
    };
    const juce::Path closeMark = outline(0xE905);
    const juce::Path cross = outline(0x00D7);
    ASSERT_FALSE(closeMark.isEmpty());
    EXPECT_EQ(closeMark.getBounds(), cross.getBounds());
    // Guards against a face that gives the same shape for everything, which would pass the
    // comparison above.
    EXPECT_NE(closeMark.getBounds(), outline('A').getBounds());
}

TEST_F(KFontTest, TheShippedFaceHasTheBankMenuMarks)
{
    InstallShippedFont("Kelvora.ttf");
    const juce::Font font = Fonts().GetFont("Kelvora.ttf").withHeight(60.0f);
    // The pointer is not counted; font keeps the typeface alive and has to outlive it.
    juce::Typeface* typeface = font.getTypefacePtr().get();
    ASSERT_NE(typeface, nullptr);
    auto outline = [&](juce::juce_wchar character) {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText(font, juce::String::charToString(character), 0, 0);
        juce::Path path;
        glyphs.createPath(path);
        return path.getBounds();
    };
    // The close mark, the bin of "Delete bank", the tray of "Export bank" and the popup's
    // circled "i".
    for (const juce::juce_wchar mark : {0xE905, 0xEA0A, 0xEA1A, 0xE90E})
    {
        SCOPED_TRACE(mark);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface->getGlyphPositions(juce::String::charToString(mark), glyphs, offsets);
        ASSERT_EQ(glyphs.size(), 1);
        // Glyph 0 is what a font uses for a character it lacks, and it may well have a visible
        // outline, so the index is checked besides the outline.
        EXPECT_NE(glyphs[0], 0) << "no glyph";
        EXPECT_FALSE(outline(mark).isEmpty());
    }
    EXPECT_NE(outline(0xEA0A), outline(0xEA1A));
}

TEST_F(KFontTest, TheOtherShippedFontsLoad)
{
    for (const char* name : {"fontawesome-webfont.ttf", "Inter-Regular.ttf"})
    {
        SCOPED_TRACE(name);
        InstallShippedFont(name);
        // LoadFont is called directly, so a typeface of the same name installed on the system
        // cannot stand in for the file.
        juce::Typeface::Ptr typeface = Fonts().LoadFont(name);
        ASSERT_NE(typeface, nullptr);
        EXPECT_FALSE(typeface->getName().isEmpty());
    }
}
} // namespace
