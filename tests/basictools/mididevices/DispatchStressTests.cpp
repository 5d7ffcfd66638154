// Incoming MIDI handed on while the message thread subscribes, unsubscribes and destroys
// subscribers: no message reaches a callback after its unsubscription has returned. Meant for
// the thread and address sanitizer builds too.
#include "RegistryRig.h"

using namespace MidiDevicesTest;

namespace
{
std::atomic<int> sLateMessages{0};

class Subscriber : public juce::MidiInputCallback
{
public:
    void handleIncomingMidiMessage(juce::MidiInput*, const juce::MidiMessage&) override
    {
        if (mUnsubscribed.load())
            ++sLateMessages;
        mReceived.fetch_add(1);
    }
    std::atomic<bool> mUnsubscribed{false};
    std::atomic<int> mReceived{0};
};

constexpr int kMessages = 100000;
} // namespace

TEST_F(RegistryTest, DispatchRacesSubscriptionsCleanly)
{
    mDirectory->SetPorts({kTastroPort}, {kTastroPort});
    Registry().RegisterDevice(Tastro());
    Listen();
    Arrive(kTastroId);
    ASSERT_TRUE(PumpUntilNotes(2));
    FakeMidiInput* input = mDirectory->FindOpenInput(kTastroPort, &Registry());
    ASSERT_NE(input, nullptr);

    Subscriber steady;
    Registry().SubscribeMidiCallback(&steady, kTastroPort);
    sLateMessages = 0;
    std::atomic<bool> done{false};
    std::thread inputThread([&] {
        const juce::MidiMessage note = juce::MidiMessage::noteOn(1, 60, static_cast<juce::uint8>(100));
        for (int i = 0; i < kMessages; ++i)
            input->Deliver(note);
        done = true;
    });
    int rounds = 0;
    while (!done.load())
    {
        auto passing = std::make_unique<Subscriber>();
        Registry().SubscribeMidiCallback(passing.get(), kTastroPort);
        // Until it has been called at least once, or the input is through.
        while (passing->mReceived.load() == 0 && !done.load())
            std::this_thread::yield();
        Registry().UnsubscribeMidiCallback(passing.get(), kTastroPort);
        passing->mUnsubscribed = true;
        passing.reset();
        ++rounds;
    }
    inputThread.join();
    EXPECT_EQ(sLateMessages.load(), 0);
    EXPECT_EQ(steady.mReceived.load(), kMessages);
    EXPECT_GT(rounds, 0);
    Registry().UnsubscribeMidiCallback(&steady, kTastroPort);
}
