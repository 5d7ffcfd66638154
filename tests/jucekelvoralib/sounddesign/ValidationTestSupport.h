#pragma once

// The validation run and the fixes over the mode controller on a real browser: a spell checker
// that knows a fixed word list, presets that meet every convention and rule unless a case says
// otherwise, and the run driven to its end by the test.

#include "ModeControllerTestSupport.h"

#include "jucekelvoralib/src/sounddesign/PackValidation.h"
#include "jucekelvoralib/src/sounddesign/SpellChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ValidationTest
{
using namespace ModeControllerTest;

// Accepts the words of its list; suggests what its table holds. `mOnWord` runs on the
// checking (worker) thread before each word's test.
class FakeSpellChecker : public ISpellChecker
{
public:
    FakeSpellChecker(std::set<std::string> words, std::map<std::string, std::vector<std::string>> suggestions = {})
        : mWords(std::move(words)), mSuggestions(std::move(suggestions))
    {
    }
    bool IsCorrect(const std::string& word) override
    {
        if (mOnWord)
            mOnWord(word);
        return mWords.count(word) != 0;
    }
    std::vector<std::string> Suggest(const std::string& word) override
    {
        const auto found = mSuggestions.find(word);
        return found == mSuggestions.end() ? std::vector<std::string>{} : found->second;
    }

    std::function<void(const std::string&)> mOnWord;

private:
    std::set<std::string> mWords;
    std::map<std::string, std::vector<std::string>> mSuggestions;
};

// The words of the conforming comment.
inline const std::set<std::string> kKnownWords = {"A", "warm", "pad", "for", "late", "songs", "evening"};
constexpr const char* kConformingComment = "A warm pad for late songs.";

// A factory preset of this instrument that meets the conventions and the rules.
inline SPresetFields Conforming()
{
    SPresetFields fields;
    fields.mFactory = true;
    fields.mSoundDesigner = "Vexo Factory";
    fields.mComment = kConformingComment;
    fields.mValues = {{"ModMatrixAmount_Src8_Dest5", 0.8f}, {"ModMatrixDest5", 0.3f}, {"FX1_ModuleType", 0.5f},
                      {"FX1_Bypass", 1.0f},  {"FX2_ModuleType", 0.5f}, {"FX2_Bypass", 1.0f},
                      {"Polyphony", 0.85f},  {"UnisonNb", 1.0f}};
    return fields;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// kind, message of every result in container order.
inline std::vector<std::pair<int32_t, std::string>> FindingsOf(const PresetCheckResultContainer& container)
{
    std::vector<std::pair<int32_t, std::string>> findings;
    for (const auto& [kind, results] : container.mResults)
        for (const PresetCheckResult& result : results)
            findings.emplace_back(kind, result.mMessage);
    return findings;
}

class ValidationFixture : public ModeControllerFixture
{
protected:
    // A checker of the conforming words, handed to the controller; it stays reachable.
    FakeSpellChecker& GiveSpellChecker(std::map<std::string, std::vector<std::string>> suggestions = {})
    {
        auto checker = std::make_unique<FakeSpellChecker>(kKnownWords, std::move(suggestions));
        FakeSpellChecker& kept = *checker;
        mMode->SetSpellChecker(std::move(checker));
        return kept;
    }
    // The run over the selection as a click would take it, drained to its commit.
    void Validate()
    {
        mMode->RunJob(ValidatePack(*mMode, mMode->MakePackSnapshot()));
        ASSERT_TRUE(TestWaits::PollUntil([&] { return mMode->GetTaskState() == Controller::kTaskFinished; }));
        ASSERT_TRUE(mQueue.DeliverAfterJoin());
        ASSERT_EQ(mMode->GetTaskState(), Controller::kTaskIdle);
    }
    std::string PathIn(const std::string& bank, const std::string& pack, const std::string& name) const
    {
        return OwnFolder() + "/" + bank + "/" + pack + "/" + name;
    }
};
} // namespace ValidationTest
