// An opening editor's first lists: read whole off the message thread, shown in one step, and
// read again when the filters changed while they were read.

#include "BrowserControllerTestSupport.h"

#include "Waits.h"

#include <algorithm>
#include <mutex>

namespace
{
using namespace BrowserTest;

std::mutex& CallsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::string>& MessageThreadCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

void RecordMessageThreadCall(const std::string& what)
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;
    const std::lock_guard<std::mutex> lock(CallsMutex());
    MessageThreadCalls().push_back(what);
}

class FirstListsTest : public BrowserFixture
{
protected:
    void TearDown() override
    {
        Database::SetCallObserver(nullptr);
        BrowserFixture::TearDown();
    }

    // A browser as the preset manager makes it: its connection opened on first use, its
    // lists left for the first reader, its update in the background.
    std::unique_ptr<PresetBrowserController> MakeDeferred()
    {
        SBrowserControllerOptions options = MakeOptions();
        options.mDatabase.mOpenOnFirstUse = true;
        auto controller = std::make_unique<PresetBrowserController>(
            DatabaseFile(), nullptr, std::vector<std::string>{GetInstrumentFullName(kThisInstrumentId)},
            std::move(options));
        controller->DeferInitialLists();
        controller->Initialize(true, true, false);
        return controller;
    }

    static std::vector<std::string> EntryNames(PresetBrowserController& controller)
    {
        std::vector<std::string> names;
        for (const PresetBrowserEntry& entry : controller.GetModel().mEntries)
            names.push_back(entry.id.mName);
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::vector<std::string> Calls()
    {
        const std::lock_guard<std::mutex> lock(CallsMutex());
        return MessageThreadCalls();
    }

    static void StartRecording()
    {
        const std::lock_guard<std::mutex> lock(CallsMutex());
        MessageThreadCalls().clear();
        Database::SetCallObserver(&RecordMessageThreadCall);
    }
};

TEST_F(FirstListsTest, AnOpeningEditorsListsComeFromAnotherThreadForTheFiltersAsTheyAreWhenShown)
{
    WritePreset("Pads", "Warm");
    WritePreset("Keys", "Bright");
    WritePreset("Keys", "Soft");
    StartRecording();
    auto controller = MakeDeferred();
    controller->HoldHandOverForEditorFrame();
    controller->PrepareForReading();
    controller->HoldHandOverForEditorFrame();
    controller->OnEditorFrameShown();
    // After the last state the lists could have been read for.
    controller->SetSelectedPacks({"Keys"});

    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->AreInitialListsPending(); }));
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Bright", "Soft"}));
    const std::vector<std::string>& packs = controller->GetFilterControllers()[0]->GetValueNames();
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Pads"), packs.end());
    EXPECT_NE(std::find(packs.begin(), packs.end(), "Keys"), packs.end());
    const std::vector<std::string> calls = Calls();
    EXPECT_TRUE(calls.empty()) << calls.size() << " calls, the first " << (calls.empty() ? "" : calls[0]);

    // Later lists are the message thread's again, and follow the library.
    Database::SetCallObserver(nullptr);
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->HasUpdateTask(); }));
    controller->SetSelectedPacks({});
    controller->Refilter(true, true);
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Bright", "Soft", "Warm"}));
}

TEST_F(FirstListsTest, AReaderWithoutAnEditorGetsItsListsAtOnce)
{
    WritePreset("Pads", "Warm");
    auto controller = MakeDeferred();
    ASSERT_TRUE(TestWaits::PumpUntil([&] { return !controller->HasUpdateTask() && !controller->IsWaitingForUpdate(); }));
    controller->PrepareForReading();
    EXPECT_FALSE(controller->AreInitialListsPending());
    EXPECT_EQ(EntryNames(*controller), (std::vector<std::string>{"Warm"}));
}
} // namespace
