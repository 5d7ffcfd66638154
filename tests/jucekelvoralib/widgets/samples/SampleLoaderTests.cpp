/*
 * Drives a sample loader against a fake samples manager that records every set call and gives the
 * answer a test chooses. A checked load measures the file first and reports a refusal in the popup
 * or the log; an accepted path goes on to the manager, after which the loader tells three signals
 * and writes the short name. Changes also come back from the manager to the loader as a listener.
 * The manager has to be in the shared data before a loader is built, since the build throws
 * without it.
 */
#include "SampleWidgetTestSupport.h"
#include "../../UiTestSupport.h"

#include "jucekelvoralib/src/widgets/samples/SampleLoader.h"

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

using namespace SampleWidgetTest;
using JuceKelvoraLib::SampleLoader;
using ButtonTest::CallSlot;
using ButtonTest::Recorder;

namespace
{
namespace fs = std::filesystem;
constexpr uint32_t kSample = 1;
constexpr uint32_t kShortName = 2;
constexpr uint32_t kOtherSample = 3;

class SampleLoaderTest : public SampleWidgetFixture
{
protected:
    void SetUp() override
    {
        SampleWidgetFixture::SetUp();
        mBuilder->Add(kSample, "Sample");
        UITest::SFakeParam& shortName = mBuilder->Add(kShortName, "ShortName");
        shortName.mIsData = true;
        // The 16 bytes fix the length of every short name written later. They start as 'x', so
        // bytes that a write leaves alone differ from its zero padding.
        shortName.mData.assign(16, 'x');
        Shared().mSamplesManager = &mSamples;
        mFolder = mDir.Path() + "/samples/";
        fs::create_directories(mFolder + "folder");
        // At 44100 Hz the frame counts make one.wav last exactly 1 s and twenty.wav 20 s, the
        // lengths that the duration limits below are set around.
        WriteWav(mFolder + "one.wav", 44100);
        WriteWav(mFolder + "twenty.wav", 20 * 44100);
        // This one is a WAV file without frames, while nothing.wav has no bytes at all, not even a
        // header. Both have to be refused as files that do not open.
        WriteWav(mFolder + "empty.wav", 0);
        std::ofstream(mFolder + "nothing.wav").close();
        ASSERT_EQ(mkfifo((mFolder + "fifo.wav").c_str(), 0600), 0);
    }

    // The loader joins the root's tree, and removing it from there destroys it. Tests that build
    // several in a loop remove each one, or the earlier loaders would go on listening to the
    // manager.
    SampleLoader* Loader(const std::string& attributes = "", bool shortName = true)
    {
        const std::string children =
            shortName ? "<multiple_params param=\"ShortName\" title=\"sample-short-name\"/>" : "";
        SampleLoader* loader = Adopt(Make<SampleLoader>("<sampleloader param=\"Sample\" " + attributes + ">" +
                                                            children + "</sampleloader>",
                                                        &SampleLoader::Create, 80, 20));
        // One recorder watches all three signals, so Take() also shows their order among each
        // other. Watching starts after the build, so signals sent during it are not recorded.
        for (const char* signal : {"SampleNameLoaded", "SampleNameLoadedNoExt", "SampleLoaded"})
            mSignals.Watch(*loader, signal);
        return loader;
    }

    std::vector<unsigned char> ShortName() { return mBuilder->mParams[kShortName].mData; }
    // The bytes a short name should have: cut at 16 or filled up with zeros, so "kick" becomes
    // four letters and twelve zeros.
    static std::vector<unsigned char> Padded(const std::string& text)
    {
        std::vector<unsigned char> bytes(text.begin(), text.end());
        bytes.resize(16, 0);
        return bytes;
    }

    FakeSamples mSamples;
    Recorder mSignals;
    std::string mFolder;
};

TEST_F(SampleLoaderTest, ACheckedLoadTakesOnlyFilesInItsRangeAndTellsWhy)
{
    struct SCase
    {
        std::string mFile;
        std::string mAttributes;
        bool mLoaded;
        std::string mMessage;
    };
    // Only the start of this message is compared, since the reason that follows it depends on why
    // the open failed.
    const std::string open = "Error / An error happened while opening the sample. ";
    // Both limits include their own value: a file of 1 s passes with minimum and maximum at 1000
    // ms. The minimum is told with its fraction (1500 gives 1.5), the maximum in whole seconds
    // (10500 gives 10). A maximum that is no number counts as 0, so even one second is too long.
    const SCase cases[] = {
        {"one.wav", "min-duration=\"1500\"", false, "Error / Sample is shorter than 1.5 seconds "},
        {"one.wav", "min-duration=\"2000\"", false, "Error / Sample is shorter than 2 seconds "},
        {"one.wav", "min-duration=\"500\"", true, ""},
        {"twenty.wav", "max-duration=\"10500\"", false, "Error / Sample is longer than 10 seconds "},
        {"one.wav", "min-duration=\"1000\" max-duration=\"1000\"", true, ""},
        {"one.wav", "max-duration=\"abc\"", false, "Error / Sample is longer than 0 seconds "},
        {"nothing.wav", "", false, open},
        {"empty.wav", "", false, open},
        {"fifo.wav", "", false, open},
        {"folder", "", false, open},
        {"missing.wav", "", false, open},
    };
    for (const SCase& test : cases)
    {
        // Popup and set calls are reset so that a case cannot pass on what the one before it left
        // behind.
        mPopup->setVisible(false);
        mSamples.mSetCalls.clear();
        SampleLoader* loader = Loader(test.mAttributes);
        EXPECT_EQ(loader->LoadSampleChecked(mFolder + test.mFile), test.mLoaded) << test.mFile << test.mAttributes;
        // A refused file never gets to the manager, so the sample loaded before would stay.
        EXPECT_EQ(mSamples.mSetCalls.size(), test.mLoaded ? 1u : 0u) << test.mFile << test.mAttributes;
        if (test.mMessage == open)
            EXPECT_EQ(Message().rfind(open, 0), 0u) << test.mFile << ": " << Message();
        else
            EXPECT_EQ(Message(), test.mMessage) << test.mFile << test.mAttributes;
        if (!test.mLoaded && mPopup->isVisible())
            EXPECT_EQ(ButtonText(0), "Ok");
        mRoot->RemoveChildWithRelativeBounds(loader);
    }
}

// A host may switch to a decimal-comma locale: the seconds in the message keep their point.
TEST_F(SampleLoaderTest, TheDurationInTheMessageIsWrittenWithAPointUnderACommaLocale)
{
    // The locale holds while this object lives, and number formatting that follows it would write
    // 1,5 instead of 1.5. A machine without such a locale cannot show the difference, so the test
    // is skipped there.
    const UiTest::ScopedCommaLocale comma(mDir.Path());
    if (!comma.Active())
        GTEST_SKIP() << "no comma locale on this machine";
    for (const auto& [attributes, message] :
         {std::pair<std::string, std::string>{"min-duration=\"1500\"", "Error / Sample is shorter than 1.5 seconds "},
          {"min-duration=\"2000\"", "Error / Sample is shorter than 2 seconds "}})
    {
        SampleLoader* loader = Loader(attributes);
        EXPECT_FALSE(loader->LoadSampleChecked(mFolder + "one.wav")) << attributes;
        EXPECT_EQ(Message(), message) << attributes;
        mRoot->RemoveChildWithRelativeBounds(loader);
    }
}

TEST_F(SampleLoaderTest, AnEmptyPathIsRefusedWithoutTouchingAnything)
{
    SampleLoader* loader = Loader();
    // A good load first gives the loader a last file and a short name, so that a reaction to the
    // empty path would have something to change.
    ASSERT_TRUE(loader->LoadSampleChecked(mFolder + "one.wav"));
    mSamples.mSetCalls.clear();
    mBuilder->mParams[kShortName].mDataWrites.clear();
    mSignals.Take();

    EXPECT_FALSE(loader->LoadSampleChecked(""));
    EXPECT_TRUE(mSamples.mSetCalls.empty()) << "the last file is not measured again, nor the sample cleared";
    EXPECT_TRUE(mSignals.Take().empty());
    EXPECT_TRUE(mBuilder->mParams[kShortName].mDataWrites.empty());
    EXPECT_EQ(Message(), "");
}

TEST_F(SampleLoaderTest, AMissingSoundLibraryIsAnOpenErrorWithItsReason)
{
    SampleLoader* loader = Loader();
    // Replaces the step that reads the file's header with one that throws. As one.wav is a good
    // file, the error can only come from here, and the loader has to catch it and add its text to
    // the message.
    loader->SetHeaderReader([](const std::string&, SF_INFO&) -> bool {
        throw std::runtime_error("libsndfile.so.1: cannot open shared object file");
    });
    CallSlot<void(const std::string&)>(*loader, "FileSelectedChecked", mFolder + "one.wav");
    EXPECT_EQ(Message(), "Error / An error happened while opening the sample. "
                         "libsndfile.so.1: cannot open shared object file");
    EXPECT_TRUE(mSamples.mSetCalls.empty());
}

TEST_F(SampleLoaderTest, WithoutThePopupARefusalIsLogged)
{
    SampleLoader* loader = Loader("show-message-popup=\"0\" max-duration=\"10000\"");
    // 20 s against a limit of 10 s: the popup setting changes where the reason goes, not whether
    // the file is refused.
    EXPECT_FALSE(loader->LoadSampleChecked(mFolder + "twenty.wav"));
    EXPECT_TRUE(mSamples.mSetCalls.empty());
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(LogHas("Sample is longer than 10 seconds ")) << "the user's reason reaches the log";
}

TEST_F(SampleLoaderTest, ALoadTellsTheNamesInOrderAndWritesTheShortNameAtItsLength)
{
    SampleLoader* loader = Loader();
    // This slot does not check the file, so a path that is not on the disk goes straight to the
    // manager, whose answer decides.
    CallSlot<void(const std::string&)>(*loader, "FileSelected", std::string("/s/Long Sample Name.wav"));
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SampleNameLoaded Long Sample Name.wav",
                                                         "SampleNameLoadedNoExt Long Sample Name", "SampleLoaded"}));
    ASSERT_EQ(mSamples.mSetCalls.size(), 1u);
    EXPECT_EQ(mSamples.mSetCalls[0].mParamId, kSample);
    EXPECT_TRUE(mSamples.mSetCalls[0].mNotify);
    const UITest::SFakeParam& shortName = mBuilder->mParams[kShortName];
    // The name without its extension has exactly 16 characters, so it fills the parameter with no
    // zero behind it.
    EXPECT_EQ(shortName.mData, Padded("Long Sample Name"));
    // One write, without notification, whereas the sample itself was set with it.
    EXPECT_EQ(shortName.mDataNotified, std::vector<bool>{false});

    // The name starts after the last slash or backslash, a missing extension is no error, and the
    // long name is cut after 16 characters.
    for (const auto& [path, expected] : {std::pair<std::string, std::string>{"/s/kick.aif", "kick"},
                                         {"C:\\x\\snare", "snare"},
                                         {"/s/A very long sample name indeed.wav", "A very long samp"}})
    {
        CallSlot<void(const std::string&)>(*loader, "FileSelected", path);
        EXPECT_EQ(ShortName(), Padded(expected)) << path;
    }
    EXPECT_EQ(loader->GetStatusText(), "");
}

TEST_F(SampleLoaderTest, ClearingTellsEmptyNamesAndAFailedLoadIsLogged)
{
    SampleLoader* loader = Loader();
    mBuilder->mParams[kShortName].mDataWrites.clear();
    // Deleting takes the same way as a load, with an empty path: the manager is called and all
    // three signals are told. Only the short name is not written.
    CallSlot<void()>(*loader, "FileDeleted");
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"SampleNameLoaded ", "SampleNameLoadedNoExt ", "SampleLoaded"}));
    EXPECT_EQ(mSamples.mSetCalls.back().mPath, "");
    EXPECT_EQ(loader->GetStatusText(), "");
    EXPECT_TRUE(mBuilder->mParams[kShortName].mDataWrites.empty());

    // From here on the fake answers each set call with this error.
    mSamples.mSetAnswer = ISamplesManager::kSamplePathNotOnDisk;
    CallSlot<void(const std::string&)>(*loader, "FileSelected", std::string("/gone/kick.wav"));
    EXPECT_EQ(loader->GetStatusText(), "Error");
    EXPECT_EQ(CountLogged("internal", "error", "[SAMPLE LOADER] Error loading sample: Path doesn't exist on filesystem"), 1);
    EXPECT_EQ(mSignals.Take().size(), 3u) << "the names are told whatever the answer";
    // After a load that failed, the short name stays that of the sample before.
    EXPECT_TRUE(mBuilder->mParams[kShortName].mDataWrites.empty());
}

TEST_F(SampleLoaderTest, AChangeFromTheManagerUpdatesStatusAndShortNameSilently)
{
    SampleLoader* loader = Loader();
    // Unlike a failed load started by the loader, a change told by the manager writes the short
    // name even when it carries an error.
    mSamples.Changed(kSample, ISamplesManager::kSampleFileNotFound, "/p/pad.wav");
    EXPECT_EQ(loader->GetStatusText(), "Error");
    EXPECT_EQ(ShortName(), Padded("pad"));
    mSamples.Changed(kSample, ISamplesManager::kSampleOk, "/p/bass.wav");
    EXPECT_EQ(loader->GetStatusText(), "");
    EXPECT_EQ(ShortName(), Padded("bass"));
    EXPECT_TRUE(mSignals.Take().empty());

    // This loader is bound to kSample, so an error on another parameter must change neither its
    // status nor its short name.
    mSamples.Changed(kOtherSample, ISamplesManager::kSampleInternalError, "/p/other.wav");
    EXPECT_EQ(loader->GetStatusText(), "");
    EXPECT_EQ(ShortName(), Padded("bass"));

    mRoot->RemoveChildWithRelativeBounds(loader);
    EXPECT_TRUE(mSamples.GetListeners().empty()) << "a destroyed loader leaves the manager";
}

TEST_F(SampleLoaderTest, ABuildNeedsTheManagerAndThePopup)
{
    Shared().mSamplesManager = nullptr;
    EXPECT_EQ(UITest::ThrownText([&] { Make<SampleLoader>("<sampleloader param=\"Sample\"/>", &SampleLoader::Create, 8, 8); }),
              "[SAMPLE LOADER] Unable to find samples manager(ISampleLoader:24)");
    // The manager is put back, as the builds below are to get past that check and fail, if at all,
    // for their own reasons.
    Shared().mSamplesManager = &mSamples;

    auto loader = Make<SampleLoader>("<sampleloader param=\"Sample\"/>", &SampleLoader::Create, 8, 8);
    // The popup is looked up in the tree given to InitAfterAllGUILoaded, not during the build, so
    // a loader is built first and then given a root without one.
    UI::SmartComponent bare("bare");
    EXPECT_EQ(UITest::ThrownText([&] { loader->InitAfterAllGUILoaded(&bare); }),
              "Mandatory component MessagePopup not found");
    EXPECT_EQ(UITest::ThrownText([&] {
                  Make<SampleLoader>("<sampleloader param=\"Sample\" max-duration=\"99999999999999999999999\"/>",
                                     &SampleLoader::Create, 8, 8);
              }).rfind("<sampleloader>: max-duration out of range", 0),
              0u);
}

TEST_F(SampleLoaderTest, ADeletedFileOrFolderClearsOnlyTheSamplesItTakes)
{
    const std::string kick = "/s/drums/kick.wav";
    struct SCase
    {
        const char* mSlot;
        std::string mDeleted;
        std::string mStored;
        bool mCleared;
    };
    // A file has to match by its whole path: neither a longer name nor the bare file name will do.
    // A folder matches at any depth, with or without a slash at its end, but only up to a
    // separator, so "/s/dr" does not take "/s/drums". Empty paths on either side, and a stored
    // name without a folder, match nothing.
    const SCase cases[] = {
        {"ClearIfMatchCurrent", kick, kick, true},
        {"ClearIfMatchCurrent", "/s/drums/kick.wav.bak", kick, false},
        {"ClearIfMatchCurrent", "/t/kick.wav", kick, false},
        {"ClearIfMatchCurrent", "kick.wav", kick, false},
        {"ClearIfMatchCurrentFolder", "/s/drums", kick, true},
        {"ClearIfMatchCurrentFolder", "/s/drums/", kick, true},
        {"ClearIfMatchCurrentFolder", "/s", kick, true},
        {"ClearIfMatchCurrentFolder", "/s/dr", kick, false},
        {"ClearIfMatchCurrentFolder", "/s/drums/kick.wav", kick, false},
        {"ClearIfMatchCurrent", "/anything", "", false},
        {"ClearIfMatchCurrentFolder", "/anything", "", false},
        {"ClearIfMatchCurrentFolder", "/anything", "kick.wav", false},
        {"ClearIfMatchCurrent", "", kick, false},
    };
    SampleLoader* loader = Loader();
    for (const SCase& test : cases)
    {
        // The stored name is put directly into the fake, without a load, so the only set call that
        // can be seen is the clearing.
        mSamples.mSamples[kSample].mName = test.mStored;
        mSamples.mSetCalls.clear();
        CallSlot<void(const std::string&)>(*loader, test.mSlot, test.mDeleted);
        EXPECT_EQ(!mSamples.mSetCalls.empty(), test.mCleared) << test.mSlot << " " << test.mDeleted << " on " << test.mStored;
    }
}

TEST_F(SampleLoaderTest, ClearingAnyGoesOverEverySampleParameter)
{
    SampleLoader* loader = Loader();
    // The loader is bound to the first parameter only, but this slot asks the manager for all of
    // them. Parameter 7 lies in another folder and has to survive the first clearing.
    mSamples.mParameters = {kSample, kOtherSample, 7};
    mSamples.mSamples[kSample].mName = "/s/drums/kick.wav";
    mSamples.mSamples[kOtherSample].mName = "/s/drums/snare.wav";
    mSamples.mSamples[7].mName = "/t/pad.wav";
    mSignals.Take();
    CallSlot<void(const std::string&)>(*loader, "ClearIfMatchAnyFolder", std::string("/s/drums"));
    ASSERT_EQ(mSamples.mSetCalls.size(), 2u);
    EXPECT_EQ(mSamples.mSetCalls[0].mParamId, kSample);
    EXPECT_EQ(mSamples.mSetCalls[1].mParamId, kOtherSample);
    EXPECT_EQ(mSignals.Take().size(), 6u) << "the three signals for each clear";
    EXPECT_EQ(mSamples.mSamples[7].mName, "/t/pad.wav");

    mSamples.mSetCalls.clear();
    // The single-file variant also reaches beyond the loader's own parameter: the path matches
    // just parameter 7, so one call is made.
    CallSlot<void(const std::string&)>(*loader, "ClearIfMatchAny", std::string("/t/pad.wav"));
    ASSERT_EQ(mSamples.mSetCalls.size(), 1u);
    EXPECT_EQ(mSamples.mSetCalls[0].mParamId, 7u);
}
} // namespace
