// The detection's reply evaluation: an identity reply names its maker, family and member, and the
// replying device's id. Replies come from outside, so nothing beyond a message's end is read.
#include "basictools/mididevices/MidiDevices.h"

#include "basictools/Log.h"
#include "basictools/mididevices/SysExIds.h"

#include <algorithm>

namespace
{
// Up to the last byte of the software revision.
constexpr int kReplySize = 16;
} // namespace

// Keeps the first identity reply after a Reset and ignores later ones until the next Reset. The
// lock covers the whole evaluation, so the getters never see a half-written result.
void MidiDevices::MidiCallback::handleIncomingMidiMessage(juce::MidiInput* source, const juce::MidiMessage& message)
{
    const uint8_t* bytes = message.getRawData();
    const int size = message.getRawDataSize();
    std::lock_guard<std::mutex> lock(mMutex);
    // The size is tested before any byte is read: the highest index used below is 15, so 16 bytes
    // are enough.
    if (mReplied.load(std::memory_order_relaxed) || bytes == nullptr || size < kReplySize || bytes[0] != 0xF0 ||
        bytes[4] != 0x02)
        return;
    CLog::Instance()->Log("midi", CLog::kNotice, "Device info : ", int{bytes[8]}, ' ', int{bytes[9]}, ' ',
                          int{bytes[10]}, ' ', int{bytes[11]});
    const bool maker = std::equal(kSysExManufacturerId.begin(), kSysExManufacturerId.end(), bytes + 5);
    const bool family = bytes[8] == mDescription.mFamilyCode[0] && bytes[9] == mDescription.mFamilyCode[1];
    const bool member = bytes[10] == mDescription.mMemberCode[0] && bytes[11] == mDescription.mMemberCode[1];
    if (maker && family && member)
    {
        mReplyDeviceId = bytes[2];
        mSource = source;
        std::string name;
        for (const auto& input : mInputNames)
            if (input.first == source)
                name = input.second;
        CLog::Instance()->Log("midi", CLog::kNotice, "Good detection for device ", name);
        // Bytes 12 to 15 go into the stored description, which GetDescription then returns with
        // the device's own revision.
        std::copy(bytes + 12, bytes + 16, mDescription.mSoftwareRevision.begin());
    }
    else
    {
        // A foreign product also counts as a reply, so the detection can move on without waiting
        // further.
        mReplyDeviceId = kBadProduct;
    }
    // Raised last, once the id and source are in place.
    mReplied.store(true, std::memory_order_release);
}

// Readies the callback for the next request. The input names and any revision already read are
// kept.
void MidiDevices::MidiCallback::Reset()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mReplyDeviceId = kBadProduct;
    mSource = nullptr;
    mReplied.store(false, std::memory_order_release);
}

uint8_t MidiDevices::MidiCallback::GetReplyDeviceId() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReplyDeviceId;
}

juce::MidiInput* MidiDevices::MidiCallback::GetSource() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSource;
}

MidiDevices::DeviceDescription MidiDevices::MidiCallback::GetDescription() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDescription;
}

// The pointer serves only as a key for finding the name. If a source is added twice, the later
// name is the one logged.
void MidiDevices::MidiCallback::AddInput(juce::MidiInput* source, const std::string& name)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mInputNames.emplace_back(source, name);
}

void MidiDevices::MidiCallback::ClearInputs()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mInputNames.clear();
}
