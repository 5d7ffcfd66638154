// The installed bundle as VST2 DAWs find it and keep it: through a link in a VST2 folder, and
// by its chunk, which a session saves, loads and saves again unchanged.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"
#include "ScopedWorkingFolder.h"

#include <gmock/gmock.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace
{
using BundleTest::ChunkDifference;
using BundleTest::Vst2TestHost;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
namespace fs = std::filesystem;

class BundleVst2InstallTest : public BundleTest::InstalledBundle
{
protected:
    std::string BundleBinary() const { return mBundle + "/Contents/x86_64-linux/Vexo V.so"; }

    // The bundle's binary loaded from elsewhere, as a VST2 host loads what its folder holds.
    std::unique_ptr<BundleTest::LoadedModule> LoadFrom(const std::string& path)
    {
        auto module = std::make_unique<BundleTest::LoadedModule>(path);
        EXPECT_TRUE(module->IsLoaded()) << module->Error();
        return module;
    }
};

TEST_F(BundleVst2InstallTest, TheEntryLoadsThroughALinkInAVst2Folder)
{
    const std::string folder = mDir.File("vst");
    fs::create_directories(folder);
    fs::create_symlink(BundleBinary(), folder + "/Vexo V.so");
    auto module = LoadFrom(folder + "/Vexo V.so");
    ASSERT_TRUE(module->IsLoaded());
    {
        Vst2TestHost host(module->Find<BundleTest::Vst2MainProc>("VSTPluginMain"));
        ASSERT_NE(host.Effect(), nullptr) << Log();
        EXPECT_EQ(host.Effect()->numParams, 15);
        char name[Vst2::kEffectNameSize] = {};
        host.Dispatch(Vst2::kEffGetEffectName, 0, 0, name);
        EXPECT_STREQ(name, "Vexo V");
    }
    // What the instance logged went to the bundle's log: it found the installation.
    EXPECT_THAT(Log(), HasSubstr(mResources));
}

// Started in a folder that holds a description of the same name, the copy still finds no
// installation: where the host was started does not pick it, and it looks only in folders its
// own path names.
TEST_F(BundleVst2InstallTest, ALoneCopySaysWhereItLookedForItsInstallation)
{
    const std::string folder = mDir.File("lonely");
    fs::create_directories(folder);
    fs::copy_file(BundleBinary(), folder + "/Vexo V.so");
    const std::string started = mDir.File("started");
    fs::create_directories(started);
    fs::copy_file(mResources + "/Vexo V.xml", started + "/Vexo V.xml");
    const TestSupport::ScopedWorkingFolder working(started);
    auto module = LoadFrom(folder + "/Vexo V.so");
    ASSERT_TRUE(module->IsLoaded());
    testing::internal::CaptureStderr();
    Vst2::Effect* effect = module->Find<BundleTest::Vst2MainProc>("VSTPluginMain")(&Vst2TestHost::Callback);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(effect, nullptr);
    if (effect != nullptr)
        effect->dispatcher(effect, Vst2::kEffClose, 0, 0, nullptr, 0.0f);
    EXPECT_THAT(said, HasSubstr("no installation found for " + folder + "/Vexo V.so"));
    const std::string looked = "looked for \"Vexo V.xml\" in: ";
    ASSERT_THAT(said, HasSubstr(looked + folder + "/"));
    // Neither the working folder (an empty entry) nor the root is among the folders.
    std::string folders = said.substr(said.find(looked) + looked.size());
    folders = folders.substr(0, folders.find('\n'));
    std::vector<std::string> entries;
    for (size_t from = 0;;)
    {
        const size_t comma = folders.find(", ", from);
        entries.push_back(folders.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 2;
    }
    EXPECT_THAT(entries, Not(Contains(std::string()))) << folders;
    EXPECT_THAT(entries, Not(Contains(std::string("/")))) << folders;
    EXPECT_THAT(entries, Not(Contains(started + "/"))) << folders;
}

// A session's state comes back as it was saved: saved, loaded and saved again, the chunk is
// the same bytes, whether or not the audio thread plays meanwhile.
TEST_F(BundleVst2InstallTest, AChunkSavedLoadedAndSavedAgainIsTheSameBytes)
{
    // Loads the module; its VST3 instance is not needed.
    Steinberg::Vst::IComponent* unused = CreateInstance();
    ASSERT_NE(unused, nullptr) << Log();
    unused->release();
    auto main = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    std::mt19937 random(217);
    for (const bool busy : {false, true})
        for (int state = 0; state < 3; ++state)
        {
            SCOPED_TRACE(testing::Message() << "state " << state << (busy ? " while the audio thread plays" : ""));
            Vst2TestHost editing(main);
            Vst2TestHost loading(main);
            ASSERT_NE(editing.Effect(), nullptr) << Log();
            ASSERT_NE(loading.Effect(), nullptr) << Log();
            Vst2::Effect* effect = editing.Effect();
            std::uniform_int_distribution<int32_t> index(0, effect->numParams - 1);
            std::uniform_real_distribution<float> value(0.0f, 1.0f);
            // The session plays while the user edits and saves.
            editing.Start();
            loading.Start();
            std::atomic<bool> playing{busy};
            std::thread audio([&] {
                while (playing.load())
                {
                    editing.Play();
                    loading.Play();
                }
            });
            for (int edit = 0; edit < 20; ++edit)
                effect->setParameter(effect, index(random), value(random));
            const std::string saved = editing.Chunk();
            EXPECT_FALSE(saved.empty());

            EXPECT_EQ(loading.Load(saved), 1);
            const std::string once = loading.Chunk();
            EXPECT_EQ(loading.Load(once), 1);
            const std::string twice = loading.Chunk();
            playing = false;
            audio.join();
            EXPECT_EQ(ChunkDifference(saved, once), "") << "the first load changed the state";
            EXPECT_EQ(ChunkDifference(once, twice), "") << "the second load changed the state";
            EXPECT_EQ(ChunkDifference(once, loading.Chunk()), "") << "the audio thread changed the state";
        }
}
} // namespace
