/*
 * Sets file paths on the slots of a sample memory and watches what reaches the viewers that listen
 * to them, the popup and the log. A load that succeeds changes the slot and then shows up as
 * viewer signals; a refused one leaves the old sample in place. The signals gather in one recorder
 * that Take() empties, so a test calls it just before the step it wants to see alone.
 */
#include "SampleViewerTestSupport.h"

#include "basictools/Exception.h"

#include <sys/stat.h>

using namespace SampleViewerTest;
using ButtonTest::CallSlot;

namespace
{
class MultiSampleMemoryTest : public SampleViewerFixture
{
};

TEST_F(MultiSampleMemoryTest, AMonoFileReachesTheViewerOfItsSlotWithItsLength)
{
    MultiSampleMemory& memory = Memory();
    Viewer("listen-slot=\"0\"");
    // 66150 frames at 44100 Hz last 1.5 s, which is the length the viewer tells below.
    const std::string path = Wav("mono.wav", 66150, 1, Dc);
    SetPath(memory, 0, path);
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ZoomChanged 1 0", "LengthChanged 1.5", "SampleLength 66150"}));
    EXPECT_EQ(memory.GetSample(0).mChannels, 1);
    EXPECT_EQ(memory.GetSample(0).mLeft.size(), 66150u);
    EXPECT_FLOAT_EQ(memory.GetSample(0).mLeft[100], 0.5f);
    EXPECT_EQ(memory.GetPath(0), path);
}

TEST_F(MultiSampleMemoryTest, MaxDurationKeepsWholeSecondsAndTooShortIsShownInThePopup)
{
    MultiSampleMemory& second = Memory(1, "max-duration=\"1500\"");
    SetPath(second, 0, Wav("long.wav", 66150));
    EXPECT_EQ(second.GetSample(0).mFrames, 44100u) << "1500 ms keeps one whole second";

    // 999 ms holds no whole second, and 20 frames at 44100 Hz last about 0.45 ms, so nothing is
    // left to keep. The slot stays without channels and the viewer hears nothing.
    MultiSampleMemory& none = Memory(1, "max-duration=\"999\"");
    Viewer("listen-slot=\"0\"");
    const std::string path = Wav("short.wav", 20);
    SetPath(none, 0, path);
    EXPECT_EQ(Message(), "Error / " + path + " length is less than 1ms.");
    EXPECT_TRUE(mSignals.Take().empty()) << "no notice";
    EXPECT_EQ(none.GetSample(0).mChannels, 0);
}

TEST_F(MultiSampleMemoryTest, AFileThatDoesNotOpenKeepsThePreviousSampleAndLogsItsPath)
{
    MultiSampleMemory& memory = Memory();
    Viewer("listen-slot=\"0\"");
    // Opening a FIFO for reading normally waits for a writer, and none comes here: a load that
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((mFolder + "fifo.wav").c_str(), 0600), 0);
    for (const std::string& path : {Wav("three.wav", 4410, 3), mFolder + "missing.wav", mFolder + "fifo.wav"})
    {
        // Each round starts from a good sample again, because the round before left the slot with
        // a refused path.
        SetPath(memory, 0, Wav("mono.wav", 4410));
        ASSERT_EQ(memory.GetSample(0).mChannels, 1);
        // Drops the notices of the good load, which would otherwise be taken for notices of the
        // refused one.
        mSignals.Take();
        // A FIFO is refused without opening it: the call returns.
        SetPath(memory, 0, path);
        EXPECT_EQ(memory.GetSample(0).mChannels, 1) << "the previous sample stays for " << path;
        EXPECT_EQ(memory.GetSample(0).mFrames, 4410u) << path;
        // The slot takes the new path even though its frames still come from mono.wav, so path and
        // sample may disagree after a refusal.
        EXPECT_EQ(memory.GetPath(0), path);
        EXPECT_TRUE(mSignals.Take().empty()) << "the viewer keeps showing it: " << path;
        EXPECT_EQ(Message(), "") << "no popup for " << path;
        EXPECT_EQ(WarningsWith("cannot read the sample " + path), 1u);
    }
}

TEST_F(MultiSampleMemoryTest, AClearedPathEmptiesTheSlotAndTheViewerShowsItsText)
{
    MultiSampleMemory& memory = Memory();
    SampleViewer* viewer = Viewer("listen-slot=\"0\" text=\"Drop a sample\"");
    SetPath(memory, 0, Wav("mono.wav", 4410, 1, Dc));
    // Without an outline at this point, the check for an empty one after the clearing would prove
    // nothing.
    ASSERT_FALSE(viewer->GetOutline(0).empty());
    mSignals.Take();
    SetPath(memory, 0, "");
    // Clearing sends no LengthChanged, only the zoom reset and a length of zero frames.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ZoomChanged 1 0", "SampleLength 0"}));
    EXPECT_TRUE(viewer->GetOutline(0).empty());
    SetPath(memory, 0, "");
    EXPECT_TRUE(mSignals.Take().empty()) << "an empty slot cleared again tells nobody";
}

TEST_F(MultiSampleMemoryTest, AViewerOfAllSlotsShowsNothingUntilItChoosesOne)
{
    MultiSampleMemory& memory = Memory(2);
    SampleViewer* viewer = Viewer("listen-slot=\"all\"");
    SetPath(memory, 1, Wav("mono.wav", 4410));
    // The load in slot 1 does reach this viewer, but with no slot chosen it reports zero frames
    // rather than the 4410 loaded.
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ZoomChanged 1 0", "SampleLength 0"}));
    CallSlot<void(int)>(*viewer, "ListenSlot", 1);
    EXPECT_EQ(mSignals.Take(), (std::vector<std::string>{"ZoomChanged 1 0", "LengthChanged 0.1", "SampleLength 4410"}));
    SetPath(memory, 0, Wav("other.wav", 441));
    EXPECT_TRUE(mSignals.Take().empty()) << "slot 0 is not listened to any more";
    CallSlot<void(int)>(*viewer, "ListenSlot", -1);
    EXPECT_EQ(viewer->GetListenIndex(), MultiSampleMemory::kAllSlots);
}

TEST_F(MultiSampleMemoryTest, ConfigurationErrorsFailTheBuild)
{
    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // Until the title is read an error has no widget name to start with; later ones begin with "m:
    // ". The last index is one above the largest 32-bit signed integer.
    const SCase cases[] = {
        {"<multi_sample_memory title=\"m\" param=\"NotData\" memory-index=\"1\"/>",
         "MultiSampleMemory : each sample path param must be a data."},
        {"<multi_sample_memory param=\"Path0\" memory-index=\"1\"/>", "Attribute (title) required not defined"},
        {"<multi_sample_memory title=\"m\" param=\"Path0\"/>", "m: Attribute (memory-index) required not defined"},
        {"<multi_sample_memory title=\"m\" param=\"Path0\" memory-index=\"2147483648\"/>",
         "m: attribute memory-index too big: 2147483648.000000 (max 2147483647)"},
    };
    for (const SCase& c : cases)
    {
        const UITest::Xml xml(c.mXml);
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { MultiSampleMemory::Create(xml.Root(), Shared()); })),
                  c.mMessage)
            << c.mXml;
    }
}

TEST_F(MultiSampleMemoryTest, AViewerBeyondTheSlotsOutlivesItsMemorySafely)
{
    Memory(2);
    // The memory has two slots, so slot 5 does not exist, yet the viewer still holds the memory
    // and has to be told when it goes.
    SampleViewer* beyond = Viewer("listen-slot=\"5\"");
    SampleViewer* all = Viewer("listen-slot=\"all\"");
    EXPECT_EQ(beyond->GetMemory(), mMemory.get());
    mMemory.reset();
    EXPECT_EQ(beyond->GetMemory(), nullptr) << "told although it listens to no slot";
    EXPECT_EQ(all->GetMemory(), nullptr);
    CallSlot<void(int)>(*beyond, "ListenSlot", 0);
    EXPECT_TRUE(mSignals.Take().empty()) << "a viewer without memory ignores ListenSlot";
    // Deleting the viewers now touches no freed memory (AddressSanitizer).
    mRoot.reset();
}

TEST_F(MultiSampleMemoryTest, AnInvalidListenSlotFailsTheBuildOrIsRefusedBySlot)
{
    Memory(2);
    // One value lies below -1, the lowest accepted; one is a fraction, refused rather than rounded
    // to 0; one exceeds a 32-bit integer.
    for (const std::string text : {"-3", "-0.5", "3000000000"})
        EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>(
                      [&] { Viewer("listen-slot=\"" + text + "\""); })),
                  "m: invalid listen-slot '" + text + "'");
    mWidgetName = "sv";
    EXPECT_EQ(UITest::MessageOf(UITest::ThrownText<CException>([&] { Viewer("listen-slot=\"-3\""); })),
              "sv: invalid listen-slot '-3'");
    EXPECT_EQ(Viewer("listen-slot=\"-1\"")->GetListenIndex(), MultiSampleMemory::kAllSlots);
    // The attribute is evaluated as an expression: 0.5 + 1.5 gives 2, and only the result has to
    // be whole.
    EXPECT_EQ(Viewer("listen-slot=\"0.5 + 1.5\"")->GetListenIndex(), 2u);
    SampleViewer* viewer = Viewer("listen-slot=\"1\"");
    mSignals.Take();
    // The same value that throws during a build is only logged when it comes through the slot, as
    // the viewer already has a valid slot to keep.
    CallSlot<void(int)>(*viewer, "ListenSlot", -3);
    EXPECT_EQ(viewer->GetListenIndex(), 1u) << "the old slot stays";
    EXPECT_EQ(WarningsWith("sv: invalid listen-slot '-3'"), 1u);
    EXPECT_TRUE(mSignals.Take().empty());
}
} // namespace
