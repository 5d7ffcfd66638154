// The spell checker over dictionaries found in a resource folder: the further dictionary, a
// missing affix file, a missing further dictionary, and the product's own word list.

#include "ValidationTestSupport.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
using namespace ValidationTest;

// Builds a real dictionary checker from small files in a temporary folder and looks at what it
// accepts when some of them are absent. A test first writes its files with WriteDictionaries() and
// then calls Make(), which looks them up by name; files written later would be too late for that
// lookup.
class SpellCheckerTest : public ValidationFixture
{
protected:
    void SetUp() override
    {
        ValidationFixture::SetUp();
        // The slash matters because the dictionary names are appended directly. The subfolder is
        // created here since opening an output file does not create its folders.
        mFolder = mDir.File("resources") + "/";
        std::filesystem::create_directories(mFolder + "dictionary");
    }
    void WriteDictionaries(bool affix, bool extra)
    {
        if (affix)
            WriteBytes(mFolder + kDictionaryAffix, "SET UTF-8\nTRY abcdefghijklmnopqrstuvwxyz\n");
        // A Hunspell word list starts with its number of words, here 6, and must be kept in step
        // with the words below it.
        WriteBytes(mFolder + kDictionaryMain, "6\nalpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\n");
        if (extra)
            WriteBytes(mFolder + kDictionaryExtra, "1\nZorblat\n");
    }
    // The resource search over the temporary folder alone.
    std::unique_ptr<ISpellChecker> Make()
    {
        // An empty path tells the maker that the file was not found. With mFolder as the only
        // search folder, a dictionary installed on the machine cannot stand in for a missing one.
        return MakeDictionarySpellChecker([this](const std::string& name) {
            std::string folder;
            return Resources::FindFile(name, folder, true, mFolder, {mFolder}) ? folder + name : std::string();
        });
    }

    std::string mFolder;
};

TEST_F(SpellCheckerTest, TheFurtherDictionaryAddsItsWords)
{
    WriteDictionaries(true, true);
    const std::unique_ptr<ISpellChecker> checker = Make();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->IsCorrect("alpha"));
    EXPECT_TRUE(checker->IsCorrect("Zorblat"));
    EXPECT_FALSE(checker->IsCorrect("zulu"));
    // The last two letters of "alpha" swapped. The test looks for the word anywhere in the list,
    // as the order of suggestions is Hunspell's own.
    const std::vector<std::string> suggestions = checker->Suggest("alpah");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "alpha"), suggestions.end());
}

TEST_F(SpellCheckerTest, WithoutTheAffixFileThereIsNoChecker)
{
    WriteDictionaries(false, true);
    EXPECT_EQ(Make(), nullptr);
    // The log names the full path that was tried; at least one line is asked for, so repeated
    // lookups do no harm.
    EXPECT_GE(LinesWith("File not found on " + mFolder + kDictionaryAffix), 1u);
}

TEST_F(SpellCheckerTest, WithoutTheFurtherDictionaryTheMainOneAlone)
{
    WriteDictionaries(true, false);
    const std::unique_ptr<ISpellChecker> checker = Make();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->IsCorrect("bravo"));
    // Refused here and accepted with the further dictionary present, so the word can only come
    // from that file.
    EXPECT_FALSE(checker->IsCorrect("Zorblat"));
}

TEST_F(SpellCheckerTest, TheProductsWordListBesideTheSystemsDictionary)
{
    const std::string system = "/usr/share/hunspell/";
    // This test needs the real English dictionary and is skipped, not failed, on a machine without
    // it.
    if (!std::filesystem::exists(system + "en_US.dic"))
        GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::string own = std::string(VEXO_SHIPPED_PRESETS_DIR) + "/../dictionary/en_US_kelvora.dic";
    HunspellSpellChecker checker(system + "en_US.aff", system + "en_US.dic", own);
    for (const char* word : {"Vexo", "Kelvora", "Quorrel", "warm", "pads"})
        EXPECT_TRUE(checker.IsCorrect(word)) << word;
    EXPECT_FALSE(checker.IsCorrect("pds"));
}
} // namespace
