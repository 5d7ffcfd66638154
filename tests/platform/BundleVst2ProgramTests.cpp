// The installed bundle's VST2 answers that a host's automation and programs rely on: which
// parameters it may automate, asked on its audio thread as controls move; the program list's
// names; and a program the host selects, on any thread, loading the playlist's preset on the
// controller's thread as a MIDI program change does, the current one selected again keeping
// a loaded chunk's sound. The plug-in's messages and timers (the playlist's import among them)
// run on that thread: through the open editor's idle calls, and on the plug-in's own thread
// while the host turns no loop.
#include "BundleInstance.h"
#include "BundleVst2TestHost.h"
#include "ConditionWaits.h"
#include "FirstStartSeed.h"

#include <gmock/gmock.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would break the headers above.
#include "HostWindowFakes.h"

namespace
{
using BundleTest::ChunkDifference;
using BundleTest::Vst2TestHost;

// The seeded playlist's presets (vexo_playlist_seed): program 0 "Loud", program 1 "Soft".
constexpr float kLoudVolume = 0.8f;
constexpr float kSoftVolume = 0.2f;

class BundleVst2ProgramTest : public BundleTest::InstalledBundle
{
protected:
    void SetUp() override
    {
        BundleTest::InstalledBundle::SetUp();
        // The user's playlist, in place before the plug-in starts.
        juce::ChildProcess seed;
        ASSERT_TRUE(seed.start(juce::StringArray{VEXO_PLAYLIST_SEED, mDir.File("xdg/Kelvora/User/Playlist")}));
        const juce::String output = seed.readAllProcessOutput();
        ASSERT_TRUE(seed.waitForProcessToFinish(30000) && seed.getExitCode() == 0) << output;
        DemoHost::SeedNoFirstStartTour(DemoHost::ProductDataFolderIn(mDir.File("xdg")));
        mInstance = CreateInstance();
        ASSERT_NE(mInstance, nullptr) << Log();
        ASSERT_EQ(mInstance->initialize(&mHost), Steinberg::kResultOk) << Log();
        mMain = mModule->Find<BundleTest::Vst2MainProc>("VSTPluginMain");
    }

    void TearDown() override
    {
        if (mInstance != nullptr)
        {
            mInstance->terminate();
            mInstance->release();
        }
        BundleTest::InstalledBundle::TearDown();
    }

    std::unique_ptr<Vst2TestHost> Open(Vst2::HostCallback callback = &Vst2TestHost::Callback)
    {
        auto host = std::make_unique<Vst2TestHost>(mMain, callback);
        EXPECT_NE(host->Effect(), nullptr) << Log();
        if (host->Effect() == nullptr)
            return nullptr;
        host->Start();
        return host;
    }

    static int32_t IndexOf(Vst2TestHost& host, const std::string& name)
    {
        for (int32_t i = 0; i < host.Effect()->numParams; ++i)
            if (host.ParamText(Vst2::kEffGetParamName, i) == name)
                return i;
        return -1;
    }

    static float Value(Vst2TestHost& host, int32_t index)
    {
        return host.Effect()->getParameter(host.Effect(), index);
    }

    // Plays blocks on a thread of its own, the host's audio thread, until it goes; work given
    // to it runs between two blocks.
    class AudioThread
    {
    public:
        explicit AudioThread(Vst2TestHost& host)
            : mThread([this, &host] {
                  while (!mStop.load())
                  {
                      host.Play();
                      if (mWork.load())
                      {
                          mWork.load()->operator()();
                          mWork.store(nullptr);
                      }
                  }
              })
        {
        }
        ~AudioThread()
        {
            mStop = true;
            mThread.join();
        }
        // Waits until the work has run there.
        void Run(const std::function<void()>& work)
        {
            mWork.store(&work);
            EXPECT_TRUE(TestWaits::PollUntil([this] { return mWork.load() == nullptr; }));
        }

    private:
        std::atomic<bool> mStop{false};
        std::atomic<const std::function<void()>*> mWork{nullptr};
        std::thread mThread;
    };

    // The editor open in a window of the host's, as MusE shows it.
    class OpenEditor
    {
    public:
        explicit OpenEditor(Vst2TestHost& host) : mHost(host)
        {
            EXPECT_TRUE(mWindow.IsOpen()) << "needs an X server (scripts/xvfb-run-with-atoms)";
            mOpen = mWindow.IsOpen() && mHost.Dispatch(Vst2::kEffEditOpen, 0, 0, mWindow.Handle()) == 1;
            EXPECT_TRUE(mOpen);
        }
        ~OpenEditor()
        {
            if (mOpen)
                mHost.Dispatch(Vst2::kEffEditClose);
        }
        OpenEditor(const OpenEditor&) = delete;
        OpenEditor& operator=(const OpenEditor&) = delete;

    private:
        Vst2TestHost& mHost;
        HostFakes::ParentWindow mWindow{640, 400};
        bool mOpen = false;
    };

    // The host's GUI thread, the controller's, makes its idle calls every 20 ms until the
    // volume reads wanted.
    static bool VolumeBecomes(Vst2TestHost& host, int32_t volume, float wanted)
    {
        return TestWaits::WaitUntil([&] { return std::fabs(Value(host, volume) - wanted) < 1e-6f; },
                                    [&] {
                                        host.Dispatch(Vst2::kEffEditIdle);
                                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    },
                                    TestWaits::kDeadline);
    }

    // The playlist is imported from the user's file once the editor shows: until then no
    // program has a preset. The host's user picks program 1 until its preset sounds.
    static bool WaitForThePlaylist(Vst2TestHost& host, int32_t volume)
    {
        return TestWaits::WaitUntil([&] { return std::fabs(Value(host, volume) - kSoftVolume) < 1e-6f; },
                                    [&] {
                                        host.Dispatch(Vst2::kEffSetProgram, 0, 0);
                                        host.Dispatch(Vst2::kEffSetProgram, 0, 1);
                                        host.Dispatch(Vst2::kEffEditIdle);
                                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                    },
                                    TestWaits::kDeadline);
    }

    Steinberg::Vst::IComponent* mInstance = nullptr;
    BundleTest::Vst2MainProc mMain = nullptr;
};

struct SCall
{
    std::string mName;
    int32_t mOpcode;
    int32_t mIndex;
    intptr_t mAnswer;
    const char* mText; // the name the call writes; null for none
};

// Asked on the audio thread while it plays, as MusE asks as its controls move.
TEST_F(BundleVst2ProgramTest, TheHostsAutomationAndProgramQueriesAreAnsweredOnItsAudioThread)
{
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    ASSERT_EQ(host->Effect()->numPrograms, 128);
    // What the VST3 parameters say of themselves, by title.
    Steinberg::IPtr<Steinberg::Vst::IEditController> controller =
        Query<Steinberg::Vst::IEditController>(mInstance);
    ASSERT_TRUE(controller);
    std::map<std::string, bool> automatable;
    for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(controller->getParameterInfo(i, info), Steinberg::kResultOk);
        automatable[BundleTest::Utf8(info.title)] = (info.flags & Steinberg::Vst::ParameterInfo::kCanAutomate) != 0;
    }
    ASSERT_TRUE(automatable["Volume"]) << "a host must be able to automate the volume";

    std::vector<SCall> calls;
    const int32_t count = host->Effect()->numParams;
    for (int32_t index = 0; index < count; ++index)
    {
        const std::string name = host->ParamText(Vst2::kEffGetParamName, index);
        ASSERT_EQ(automatable.count(name), 1u) << name;
        calls.push_back({"can " + name + " be automated", Vst2::kEffCanBeAutomated, index, automatable[name] ? 1 : 0,
                         nullptr});
    }
    calls.push_back({"can index -1 be automated", Vst2::kEffCanBeAutomated, -1, 0, nullptr});
    calls.push_back({"can the index past the last be automated", Vst2::kEffCanBeAutomated, count, 0, nullptr});
    std::vector<std::string> names;
    for (int32_t program = 0; program < 128; ++program)
        names.push_back("ProgramChange" + std::to_string(program + 1));
    for (int32_t program = 0; program < 128; ++program)
        calls.push_back({"program " + std::to_string(program) + "'s name", Vst2::kEffGetProgramNameIndexed, program, 1,
                         names[static_cast<size_t>(program)].c_str()});
    calls.push_back({"program 128's name", Vst2::kEffGetProgramNameIndexed, 128, 0, ""});
    calls.push_back({"program -1's name", Vst2::kEffGetProgramNameIndexed, -1, 0, ""});
    calls.push_back({"the current program", Vst2::kEffGetProgram, 0, 0, nullptr});
    calls.push_back({"the current program's name", Vst2::kEffGetProgramName, 0, 1, "ProgramChange1"});

    std::vector<intptr_t> answers;
    std::vector<std::string> texts;
    {
        AudioThread audio(*host);
        audio.Run([&] {
            for (const SCall& call : calls)
            {
                char text[Vst2::kProgramNameSize] = "unchanged";
                answers.push_back(host->Dispatch(call.mOpcode, call.mIndex, -1, text));
                texts.push_back(text);
            }
        });
    }
    ASSERT_EQ(answers.size(), calls.size());
    for (size_t i = 0; i < calls.size(); ++i)
    {
        SCOPED_TRACE(calls[i].mName);
        EXPECT_EQ(answers[i], calls[i].mAnswer);
        if (calls[i].mText != nullptr)
            EXPECT_EQ(texts[i], calls[i].mText);
    }
}

// What the effect tells the host, and whether inside the host's own effSetProgram call.
std::atomic<bool> gInsideSetProgram{false};
std::atomic<int> gToldInsideSetProgram{0};
std::atomic<int> gRereadRequests{0};

intptr_t ListeningHost(Vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    const bool tells = opcode == Vst2::kHostAutomate || opcode == Vst2::kHostBeginEdit ||
                       opcode == Vst2::kHostEndEdit || opcode == Vst2::kHostUpdateDisplay;
    if (tells && gInsideSetProgram.load())
        ++gToldInsideSetProgram;
    if (opcode == Vst2::kHostUpdateDisplay)
        ++gRereadRequests;
    return Vst2TestHost::Callback(effect, opcode, index, value, ptr, opt);
}

// MusE turns a program change of its MIDI part into effSetProgram on its audio thread: the
// preset loads on the controller's thread, at its next call, not on the audio thread (which
// goes on playing meanwhile); selected on the host's own thread, it loads at once. The host
// is told nothing inside its call; asked to read its values again after it.
TEST_F(BundleVst2ProgramTest, AProgramSelectedOnAnyThreadLoadsThePlaylistsPresetOnTheControllersThreadNeedsDisplay)
{
    std::unique_ptr<Vst2TestHost> host = Open(&ListeningHost);
    ASSERT_TRUE(host);
    const int32_t volume = IndexOf(*host, "Volume");
    ASSERT_GE(volume, 0);
    {
        const OpenEditor editor(*host);
        AudioThread audio(*host);
        ASSERT_TRUE(WaitForThePlaylist(*host, volume));
        host->Dispatch(Vst2::kEffSetProgram, 0, 0);
        ASSERT_TRUE(VolumeBecomes(*host, volume, kLoudVolume)) << "volume " << Value(*host, volume);
        intptr_t selected = -1;
        audio.Run([&] {
            host->Dispatch(Vst2::kEffSetProgram, 0, 1);
            selected = host->Dispatch(Vst2::kEffGetProgram);
        });
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(VolumeBecomes(*host, volume, kSoftVolume)) << "volume " << Value(*host, volume);
        char name[Vst2::kProgramNameSize] = {};
        host->Dispatch(Vst2::kEffGetProgramName, 0, 0, name);
        EXPECT_STREQ(name, "ProgramChange2");

        // From another thread of the host's, then from its own.
        std::thread([&] { host->Dispatch(Vst2::kEffSetProgram, 0, 0); }).join();
        EXPECT_EQ(host->Dispatch(Vst2::kEffGetProgram), 0);
        EXPECT_TRUE(VolumeBecomes(*host, volume, kLoudVolume)) << "volume " << Value(*host, volume);
        const int rereads = gRereadRequests.load();
        gInsideSetProgram = true;
        host->Dispatch(Vst2::kEffSetProgram, 0, 1);
        gInsideSetProgram = false;
        EXPECT_TRUE(VolumeBecomes(*host, volume, kSoftVolume)) << "volume " << Value(*host, volume);
        EXPECT_EQ(gToldInsideSetProgram.load(), 0) << "told inside the host's effSetProgram";
        EXPECT_TRUE(TestWaits::WaitUntil([&] { return gRereadRequests.load() > rereads; },
                                         [&] {
                                             host->Dispatch(Vst2::kEffEditIdle);
                                             std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                         },
                                         TestWaits::kDeadline))
            << "no re-read asked for after the load";
        // A program outside the list changes nothing.
        host->Dispatch(Vst2::kEffSetProgram, 0, 128);
        EXPECT_EQ(host->Dispatch(Vst2::kEffGetProgram), 1);
    }
    EXPECT_EQ(host->Effect()->numPrograms, 128);
}

// MusE with the editor closed makes no call on its GUI thread after a program change of its MIDI
// part: the plug-in's own thread serves its messages and timers (the playlist's import among
// them) and loads the program the audio thread selected. The host turns no loop and reads only
// on its audio thread until the preset sounds; its save then holds the preset, and it closes the
// effect as the plug-in's thread serves.
TEST_F(BundleVst2ProgramTest, AProgramSelectedOnTheAudioThreadLoadsWhileTheHostTurnsNoLoop)
{
    // A VST2 host only: a VST3 host's instance would give the controller its GUI thread.
    mInstance->terminate();
    mInstance->release();
    mInstance = nullptr;
    std::unique_ptr<Vst2TestHost> host = Open();
    ASSERT_TRUE(host);
    const int32_t volume = IndexOf(*host, "Volume");
    ASSERT_GE(volume, 0);
    std::string saved;
    {
        AudioThread audio(*host);
        float played = -1.0f;
        const auto playedVolumeBecomes = [&](float wanted, const std::function<void()>& select) {
            return TestWaits::WaitUntil([&] { return std::fabs(played - wanted) < 1e-6f; },
                                        [&] {
                                            audio.Run([&] {
                                                select();
                                                played = Value(*host, volume);
                                            });
                                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                        },
                                        TestWaits::kDeadline);
        };
        // Until the playlist is in no program has a preset: the host's user picks program 0, then
        // 1 again, each waiting for the next tick (two picked at once are one, the later).
        intptr_t picked = 0;
        ASSERT_TRUE(playedVolumeBecomes(kSoftVolume, [&] {
            picked = 1 - picked;
            host->Dispatch(Vst2::kEffSetProgram, 0, picked);
        })) << "volume " << played;
        ASSERT_TRUE(playedVolumeBecomes(kLoudVolume, [&] { host->Dispatch(Vst2::kEffSetProgram, 0, 0); }))
            << "volume " << played;
        // One program change, as the MIDI part gives it.
        intptr_t selected = -1;
        audio.Run([&] {
            host->Dispatch(Vst2::kEffSetProgram, 0, 1);
            selected = host->Dispatch(Vst2::kEffGetProgram);
        });
        EXPECT_EQ(selected, 1);
        EXPECT_TRUE(playedVolumeBecomes(kSoftVolume, [] {})) << "volume " << played;
        saved = host->Chunk();
    }
    EXPECT_FLOAT_EQ(Value(*host, volume), kSoftVolume);
    char name[Vst2::kProgramNameSize] = {};
    host->Dispatch(Vst2::kEffGetProgramName, 0, 0, name);
    EXPECT_STREQ(name, "ProgramChange2");
    host.reset();

    std::unique_ptr<Vst2TestHost> reopened = Open();
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->Load(saved), 1);
    EXPECT_FLOAT_EQ(Value(*reopened, volume), kSoftVolume) << "the save holds the second preset";
    EXPECT_EQ(reopened->Dispatch(Vst2::kEffGetProgram), 1);
}

// A session saved at a program, edited after it: reopened, the chunk, then the program the host
// kept selected again (as MusE restores it), saves the same chunk.
TEST_F(BundleVst2ProgramTest, AChunkThenItsProgramSelectedAgainKeepsItsSoundNeedsDisplay)
{
    std::unique_ptr<Vst2TestHost> editing = Open();
    ASSERT_TRUE(editing);
    const int32_t volume = IndexOf(*editing, "Volume");
    ASSERT_GE(volume, 0);
    std::string saved;
    intptr_t program = -1;
    {
        const OpenEditor editor(*editing);
        AudioThread audio(*editing);
        ASSERT_TRUE(WaitForThePlaylist(*editing, volume));
        editing->Effect()->setParameter(editing->Effect(), volume, 0.45f);
        program = editing->Dispatch(Vst2::kEffGetProgram);
        saved = editing->Chunk();
    }
    ASSERT_EQ(program, 1);
    ASSERT_FALSE(saved.empty());

    std::unique_ptr<Vst2TestHost> reopened = Open();
    ASSERT_TRUE(reopened);
    {
        const OpenEditor editor(*reopened);
        AudioThread audio(*reopened);
        // Its programs have their presets, and it plays another one than the session's.
        ASSERT_TRUE(WaitForThePlaylist(*reopened, volume));
        reopened->Dispatch(Vst2::kEffSetProgram, 0, 0);
        ASSERT_TRUE(VolumeBecomes(*reopened, volume, kLoudVolume));
        ASSERT_EQ(reopened->Load(saved), 1);
        EXPECT_EQ(reopened->Dispatch(Vst2::kEffGetProgram), program);
        reopened->Dispatch(Vst2::kEffSetProgram, 0, program);
        audio.Run([&] { reopened->Dispatch(Vst2::kEffSetProgram, 0, reopened->Dispatch(Vst2::kEffGetProgram)); });
        // Were a preset loading, these idle calls would let it end.
        for (int idle = 0; idle < 10; ++idle)
        {
            reopened->Dispatch(Vst2::kEffEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_FLOAT_EQ(Value(*reopened, volume), 0.45f);
        EXPECT_EQ(ChunkDifference(saved, reopened->Chunk()), "");
    }
    EXPECT_EQ(ChunkDifference(saved, reopened->Chunk()), "") << "after the blocks played";
}
} // namespace
