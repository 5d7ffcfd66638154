#pragma once

// The registry's surroundings: scripted MIDI ports whose "device" answers identity requests on a
// chosen input, a sleeper that counts, the USB manager on a scripted bus, a recording log, and a
// connection listener that notes what it reads.

#include "UsbRig.h"
#include "Waits.h"

#include "basictools/mididevices/LinuxUsbDeviceManager.h"
#include "basictools/mididevices/MidiDevices.h"
#include "basictools/mididevices/SysExIds.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <set>

namespace MidiDevicesTest
{
class FakePortDirectory;

// Delivers what the test hands it to its callback once started, on the calling thread.
class FakeMidiInput : public IMidiInputDevice
{
public:
    FakeMidiInput(FakePortDirectory& directory, std::string name, juce::MidiInputCallback* callback)
        : mDirectory(directory), mName(std::move(name)), mCallback(callback)
    {
    }
    ~FakeMidiInput() override;
    std::string GetName() const override { return mName; }
    void Start() override { mStarted.store(true); }
    void Stop() override { mStarted.store(false); }
    // A token only: the callbacks of these tests never read the source.
    juce::MidiInput* GetSource() const override
    {
        return reinterpret_cast<juce::MidiInput*>(const_cast<FakeMidiInput*>(this));
    }
    void Deliver(const juce::MidiMessage& message)
    {
        if (mStarted.load())
            mCallback->handleIncomingMidiMessage(GetSource(), message);
    }
    juce::MidiInputCallback* Callback() const { return mCallback; }
    bool Started() const { return mStarted.load(); }

private:
    FakePortDirectory& mDirectory;
    std::string mName;
    juce::MidiInputCallback* mCallback;
    std::atomic<bool> mStarted{false};
};

class FakeMidiOutput : public IMidiOutputDevice
{
public:
    FakeMidiOutput(FakePortDirectory& directory, std::string name) : mDirectory(directory), mName(std::move(name)) {}
    std::string GetName() const override { return mName; }
    void SendNow(const juce::MidiMessage& message) override;
    void SendBlockNow(const juce::MidiBuffer& buffer) override
    {
        for (const juce::MidiMessageMetadata metadata : buffer)
            SendNow(metadata.getMessage());
    }

private:
    FakePortDirectory& mDirectory;
    std::string mName;
};

using Bytes = std::vector<uint8_t>;

class FakePortDirectory : public IMidiPortDirectory
{
public:
    // Which output answers, on which input, with what; empty bytes: no answer.
    using Script = std::function<Bytes(const std::string& output, int request)>;

    std::vector<SMidiPortInfo> GetInputs() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mInputs;
    }
    std::vector<SMidiPortInfo> GetOutputs() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOutputs;
    }
    std::unique_ptr<IMidiInputDevice> OpenInput(const std::string& identifier,
                                                juce::MidiInputCallback* callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::string name = NameOf(mInputs, identifier);
        if (name.empty() || mUnopenable.count(identifier) != 0)
            return nullptr;
        auto input = std::make_unique<FakeMidiInput>(*this, name, callback);
        mOpenInputs.push_back(input.get());
        mOpened.push_back("in " + name);
        return input;
    }
    std::unique_ptr<IMidiOutputDevice> OpenOutput(const std::string& identifier) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::string name = NameOf(mOutputs, identifier);
        if (name.empty() || mUnopenable.count(identifier) != 0)
            return nullptr;
        mOpened.push_back("out " + name);
        return std::make_unique<FakeMidiOutput>(*this, name);
    }

    void SetPorts(std::vector<std::string> inputs, std::vector<std::string> outputs)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mInputs.clear();
        mOutputs.clear();
        for (size_t i = 0; i < inputs.size(); ++i)
            mInputs.push_back({inputs[i], "in-" + std::to_string(i)});
        for (size_t i = 0; i < outputs.size(); ++i)
            mOutputs.push_back({outputs[i], "out-" + std::to_string(i)});
    }
    // The device behind `input` answers requests to outputs as the script says.
    void SetDevice(std::string input, Script script)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mReplyInput = std::move(input);
        mScript = std::move(script);
    }

    void OnSent(const std::string& output, const juce::MidiMessage& message)
    {
        FakeMidiInput* replyOn = nullptr;
        Bytes reply;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            const uint8_t* data = message.getRawData();
            mSent.push_back({output, Bytes(data, data + message.getRawDataSize())});
            const int request = ++mRequests[output];
            if (mScript)
                reply = mScript(output, request);
            for (FakeMidiInput* input : mOpenInputs)
                if (input->GetName() == mReplyInput && input->Started())
                    replyOn = input;
        }
        if (replyOn != nullptr && !reply.empty())
            replyOn->Deliver(juce::MidiMessage(reply.data(), static_cast<int>(reply.size())));
    }
    void OnClosed(FakeMidiInput* input)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mOpenInputs.erase(std::remove(mOpenInputs.begin(), mOpenInputs.end(), input), mOpenInputs.end());
    }

    std::vector<std::pair<std::string, Bytes>> Sent()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSent;
    }
    // Every port opened so far, "in " or "out " and its name, in order.
    std::vector<std::string> Opened()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOpened;
    }
    size_t OpenInputCount()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mOpenInputs.size();
    }
    // The open input of that name whose callback is `callback`.
    FakeMidiInput* FindOpenInput(const std::string& name, juce::MidiInputCallback* callback)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (FakeMidiInput* input : mOpenInputs)
            if (input->GetName() == name && input->Callback() == callback)
                return input;
        return nullptr;
    }
    void SetUnopenable(const std::string& identifier)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mUnopenable.insert(identifier);
    }

private:
    static std::string NameOf(const std::vector<SMidiPortInfo>& ports, const std::string& identifier)
    {
        for (const SMidiPortInfo& port : ports)
            if (port.mIdentifier == identifier)
                return port.mName;
        return {};
    }

    std::mutex mMutex;
    std::vector<SMidiPortInfo> mInputs;
    std::vector<SMidiPortInfo> mOutputs;
    std::set<std::string> mUnopenable;
    std::vector<FakeMidiInput*> mOpenInputs;
    std::vector<std::pair<std::string, Bytes>> mSent;
    std::vector<std::string> mOpened;
    std::map<std::string, int> mRequests;
    std::string mReplyInput;
    Script mScript;
};

inline FakeMidiInput::~FakeMidiInput()
{
    mDirectory.OnClosed(this);
}

inline void FakeMidiOutput::SendNow(const juce::MidiMessage& message)
{
    mDirectory.OnSent(mName, message);
}

// Counts the waits and returns at once; a test may hold it inside a wait.
class CountingSleeper : public ISleeper
{
public:
    void Sleep(std::chrono::milliseconds duration) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mDurations.push_back(duration);
        mCondition.notify_all();
        mCondition.wait(lock, [this] { return !mHold; });
    }
    std::vector<std::chrono::milliseconds> Durations()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mDurations;
    }
    void Hold(bool hold)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mHold = hold;
        }
        mCondition.notify_all();
    }
    bool WaitForSleeps(size_t count)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mCondition.wait_for(lock, std::chrono::seconds(30), [&] { return mDurations.size() >= count; });
    }

private:
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::vector<std::chrono::milliseconds> mDurations;
    bool mHold = false;
};

// Notes the last changed name, the entry's state and the thread at each announcement.
class RecordingConnectionListener : public juce::ChangeListener
{
public:
    struct SNote
    {
        std::string mName;
        bool mConnected = false;
        bool mHasOutput = false;
        bool mHasInput = false;
        bool mOnMessageThread = false;
        int mListener = 0;
    };

    RecordingConnectionListener(MidiDevices& registry, std::vector<SNote>& notes, int id)
        : mRegistry(registry), mNotes(notes), mId(id)
    {
    }
    void changeListenerCallback(juce::ChangeBroadcaster*) override
    {
        SNote note;
        note.mName = mRegistry.GetLastChangedDeviceName();
        if (const MidiDevices::DeviceEntry* entry = mRegistry.FindDevice(note.mName))
        {
            note.mConnected = entry->mConnected;
            note.mHasOutput = entry->mOutput != nullptr;
            note.mHasInput = entry->mInput != nullptr;
        }
        note.mOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        note.mListener = mId;
        mNotes.push_back(note);
    }

private:
    MidiDevices& mRegistry;
    std::vector<SNote>& mNotes;
    int mId;
};

// An identity reply of the project's maker, for a family, member and device id.
inline Bytes IdentityReply(uint8_t deviceId, std::array<uint8_t, 2> family, std::array<uint8_t, 2> member,
                           std::array<uint8_t, 3> maker = kSysExManufacturerId)
{
    return {0xF0, 0x7E, deviceId, 0x06, 0x02, maker[0], maker[1], maker[2], family[0], family[1], member[0],
            member[1], 1, 2, 3, 4, 0xF7};
}

// The port name of the Tastro in the scripts.
inline const std::string kTastroPort = "Kelvora Tastro MIDI 1";

constexpr uint16_t kVendor = 0x1c75;
constexpr uint16_t kTastroId = 0x0288;
constexpr uint16_t kTastroUpdaterId = 0x0289;
constexpr uint16_t kCorvalenId = 0x0300;

inline MidiDevices::DeviceDescription Tastro(const std::string& name = "Tastro")
{
    MidiDevices::DeviceDescription description;
    description.mName = name;
    description.mVendorId = kVendor;
    description.mProductIds = {kTastroId};
    description.mUpdaterProductIds = {kTastroUpdaterId};
    description.mFamilyCode = {0x10, 0x20};
    description.mMemberCode = {0x30, 0x40};
    description.mDeviceId = 0x05;
    return description;
}

inline MidiDevices::DeviceDescription Corvalen()
{
    MidiDevices::DeviceDescription description = Tastro("Corvalen");
    description.mProductIds = {kCorvalenId};
    description.mUpdaterProductIds = {};
    return description;
}

// The registry as the product makes it, through its reference, on scripted surroundings; the
// test thread is the message thread.
class RegistryTest : public CoreTest::LogTest
{
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        Configure("LogInRelease 1\nmidi debug\n");
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        UsbMidiDeviceManager::SetInstance(new LinuxUsbDeviceManager(std::make_unique<FakeUsbBackend>(mBus), nullptr));
        MidiDevices::SetEnvironment({mDirectory, mSleeper});
    }
    void TearDown() override
    {
        if (mListenerA != nullptr)
        {
            mRegistry->RemoveConnectionListener(mListenerA.get());
            mRegistry->RemoveConnectionListener(mListenerB.get());
        }
        mRef.reset();
        TestWaits::PumpQueued();
        EXPECT_FALSE(CRefCountedSingleton<MidiDevices>::HasInstance());
        MidiDevices::SetEnvironment({});
        UsbMidiDeviceManager::DeleteInstance();
        LogTest::TearDown();
    }

    MidiDevices& Registry()
    {
        if (mRef == nullptr)
        {
            mRef = std::make_unique<CRefCountedSingleton<MidiDevices>::Ref>();
            mRegistry = &**mRef;
        }
        return *mRegistry;
    }
    // Two listeners, A added before B.
    void Listen()
    {
        mListenerA = std::make_unique<RecordingConnectionListener>(Registry(), mNotes, 1);
        mListenerB = std::make_unique<RecordingConnectionListener>(Registry(), mNotes, 2);
        Registry().AddConnectionListener(mListenerA.get());
        Registry().AddConnectionListener(mListenerB.get());
    }
    UsbMidiDeviceManager& Usb() { return *UsbMidiDeviceManager::GetInstance(); }
    // An arrival as the event thread reports it.
    void Arrive(uint16_t productId) { Registry().DeviceArrived(kVendor, productId, false); }
    void Leave(uint16_t productId) { Registry().DeviceLeft(kVendor, productId); }

    std::vector<std::string> LinesWith(const std::string& text) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : SinkLines())
            if (line.find(text) != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    // The message text of each "midi" line, in order.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const std::string& line : SinkLines())
        {
            const size_t bar = line.find("| midi");
            if (bar == std::string::npos)
                continue;
            const size_t start = line.find("| ", line.find("| ", bar + 2) + 2);
            std::string message = line.substr(start + 2);
            while (!message.empty() && message.back() == '\n')
                message.pop_back();
            messages.push_back(message);
        }
        return messages;
    }
    bool PumpUntilNotes(size_t count)
    {
        return TestWaits::PumpUntil([&] { return mNotes.size() >= count; });
    }
    bool PumpUntilLogged(const std::string& text, size_t count = 1)
    {
        return TestWaits::PumpUntil([&] { return LinesWith(text).size() >= count; });
    }

    std::shared_ptr<SBusState> mBus = std::make_shared<SBusState>();
    std::shared_ptr<FakePortDirectory> mDirectory = std::make_shared<FakePortDirectory>();
    std::shared_ptr<CountingSleeper> mSleeper = std::make_shared<CountingSleeper>();
    std::unique_ptr<CRefCountedSingleton<MidiDevices>::Ref> mRef;
    MidiDevices* mRegistry = nullptr;
    std::vector<RecordingConnectionListener::SNote> mNotes;
    std::unique_ptr<RecordingConnectionListener> mListenerA;
    std::unique_ptr<RecordingConnectionListener> mListenerB;
};
} // namespace MidiDevicesTest
