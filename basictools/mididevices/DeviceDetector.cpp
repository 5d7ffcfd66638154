/*
 * Runs a detection in two stages: a probe opens the inputs with one shared callback, then the
 * ports are searched by name and, failing that, by their reply to an identity request. The
 * searches yield only listing places and identifiers. The probe closes its inputs before the
 * chosen pair is opened again with the registry as callback. A pair known by its exact listed name
 * skips the probe altogether.
 */
#include "basictools/mididevices/DeviceDetector.h"

#include "basictools/Log.h"

#include <optional>
#include <utility>

namespace
{
constexpr const char* kCategory = "midi";

template <class... Args>
void Notice(const Args&... values)
{
    CLog::Instance()->Log(kCategory, CLog::kNotice, values...);
}
} // namespace

// The working set of one detection: the port listings and the inputs opened with the probe's
// callback, closed when the probe goes.
class DeviceDetector::DetectionProbe
{
public:
    DetectionProbe(IMidiPortDirectory& directory, const MidiDevices::DeviceDescription& description)
        : mDirectory(directory), mCallback(description)
    {
    }
    ~DetectionProbe() { CloseInputs(); }

    // Replaces both listings. The indexes kept for open inputs refer to the previous listing, so
    // the inputs must be closed and opened again before FindOpened is used.
    void ReadListings()
    {
        mOutputs = mDirectory.GetOutputs();
        mInputs = mDirectory.GetInputs();
    }

    // Opens the inputs in order; with a name, stops at the first whose name holds it.
    std::optional<SFound> OpenInputs(const std::string& name)
    {
        for (size_t index = 0; index < mInputs.size(); ++index)
        {
            std::unique_ptr<IMidiInputDevice> input = mDirectory.OpenInput(mInputs[index].mIdentifier, &mCallback);
            if (input == nullptr)
            {
                Notice("[Detection] Unable to open ", index, " : ", mInputs[index].mName);
                continue;
            }
            const std::string opened = input->GetName();
            // The callback learns the name before the input starts, so that even an immediate
            // reply can be logged with it.
            mCallback.AddInput(input->GetSource(), opened);
            input->Start();
            Notice("[Detection] Open device ", index, " : ", opened);
            // Keeps the place in the listing, not in mOpened: if input 1 fails to open, the
            // entries hold 0, 2 and so on.
            mOpened.push_back({index, std::move(input)});
            // An empty name would be found in any string, hence the separate test; with it the
            // loop tries every input and returns nothing.
            if (!name.empty() && opened.find(name) != std::string::npos)
                return SFound{index, mInputs[index].mIdentifier};
        }
        return std::nullopt;
    }

    // Stops each input before destroying it. The callback's name list is cleared too, as its
    // source pointers no longer lead to live inputs.
    void CloseInputs()
    {
        for (SOpened& opened : mOpened)
        {
            Notice("[Detection] Close device : ", opened.mInput->GetName());
            opened.mInput->Stop();
            opened.mInput.reset();
        }
        mOpened.clear();
        mCallback.ClearInputs();
    }

    // The listing's place of the opened input that delivered a reply.
    std::optional<SFound> FindOpened(juce::MidiInput* source) const
    {
        for (const SOpened& opened : mOpened)
            if (opened.mInput->GetSource() == source)
                return SFound{opened.mIndex, mInputs[opened.mIndex].mIdentifier};
        return std::nullopt;
    }

    const std::vector<SMidiPortInfo>& Outputs() const { return mOutputs; }
    MidiDevices::MidiCallback& Callback() { return mCallback; }

private:
    struct SOpened
    {
        size_t mIndex;
        std::unique_ptr<IMidiInputDevice> mInput;
    };

    IMidiPortDirectory& mDirectory;
    std::vector<SMidiPortInfo> mOutputs;
    std::vector<SMidiPortInfo> mInputs;
    // Declared before the inputs, so that it outlives them.
    MidiDevices::MidiCallback mCallback;
    std::vector<SOpened> mOpened;
};

// The directory, sleeper and stop flag are held by reference and must outlive the detector. The
// registry is only passed on when a chosen input is opened.
DeviceDetector::DeviceDetector(IMidiPortDirectory& directory, ISleeper& sleeper, const std::atomic<bool>& stop,
                               juce::MidiInputCallback* registry)
    : mDirectory(directory), mSleeper(sleeper), mStop(stop), mRegistry(registry)
{
}

SDetectionResult DeviceDetector::Run(const MidiDevices::DeviceDescription& description)
{
    SFound input;
    SFound output;
    bool found = false;
    {
        // The inner block ends the probe, and so closes its inputs, before Open takes the chosen
        // input again.
        DetectionProbe probe(mDirectory, description);
        probe.ReadListings();
        probe.OpenInputs({});
        if (!description.mName.empty())
            found = SearchByName(probe, description.mName, input, output);
        if (!found && !Stopped())
            found = SearchByIdentity(probe, description.mDeviceId, input, output);
    }
    // A stop request discards even a pair that was already found.
    if (!found || Stopped())
        return {};
    return Open(input, output);
}

// Every round reads fresh listings, so a port that appears late can still be found. The two finds
// survive from round to round: an output seen in round 1 and an input in round 3 make a pair. Each
// unsuccessful round ends with a 100 ms wait, half a second over all five.
bool DeviceDetector::SearchByName(DetectionProbe& probe, const std::string& name, SFound& input, SFound& output)
{
    bool inputFound = false;
    bool outputFound = false;
    for (int round = 0; round < kNameRounds; ++round)
    {
        if (Stopped())
            return false;
        probe.ReadListings();
        const std::vector<SMidiPortInfo>& outputs = probe.Outputs();
        for (size_t index = 0; index < outputs.size(); ++index)
        {
            std::unique_ptr<IMidiOutputDevice> opened = mDirectory.OpenOutput(outputs[index].mIdentifier);
            if (opened == nullptr)
                continue;
            const std::string outputName = opened->GetName();
            // The output was opened just to read its name, and is closed before the comparison.
            opened.reset();
            if (outputName.find(name) != std::string::npos)
            {
                output = {index, outputs[index].mIdentifier};
                outputFound = true;
                break;
            }
        }
        probe.CloseInputs();
        if (std::optional<SFound> opened = probe.OpenInputs(name))
        {
            input = *opened;
            inputFound = true;
        }
        if (inputFound && outputFound)
            return true;
        mSleeper.Sleep(kWait);
    }
    return false;
}

// Asks one output at a time and listens on the inputs the probe has open. A silent output costs 5
// attempts of 10 waits of 100 ms, about five seconds, before the next one is tried.
bool DeviceDetector::SearchByIdentity(DetectionProbe& probe, uint8_t deviceId, SFound& input, SFound& output)
{
    const juce::MidiMessage request(MidiDevices::kIdentityRequest.data(),
                                    static_cast<int>(MidiDevices::kIdentityRequest.size()));
    MidiDevices::MidiCallback& callback = probe.Callback();
    const std::vector<SMidiPortInfo> outputs = probe.Outputs();
    for (size_t index = 0; index < outputs.size(); ++index)
    {
        std::unique_ptr<IMidiOutputDevice> opened = mDirectory.OpenOutput(outputs[index].mIdentifier);
        if (opened == nullptr)
            continue;
        for (int attempt = 0; attempt < kAttempts; ++attempt)
        {
            // The callback ignores messages once it holds a reply, so it is reset before each
            // request; resetting after the send could wipe out a quick answer.
            callback.Reset();
            opened->SendNow(request);
            bool replied = false;
            for (int check = 0; check < kChecks && !replied; ++check)
            {
                mSleeper.Sleep(kWait);
                // Checked after every wait, so a stop takes effect within about 100 ms even while
                // an output stays silent.
                if (Stopped())
                    return false;
                replied = callback.HasReplied();
            }
            if (!replied)
            {
                Notice("No product responded !");
                continue;
            }
            const uint8_t replyId = callback.GetReplyDeviceId();
            // Another product's reply ends the attempts on this output, whereas silence or a wrong
            // device id leads to another request.
            if (replyId == MidiDevices::MidiCallback::kBadProduct)
            {
                Notice("Bad product responded !");
                break;
            }
            // A reply id of 0x7F is accepted whatever id was asked for.
            if (replyId == 0x7F || replyId == deviceId)
            {
                const std::optional<SFound> from = probe.FindOpened(callback.GetSource());
                if (!from)
                    break;
                input = *from;
                output = {index, outputs[index].mIdentifier};
                return true;
            }
            Notice("Good Product - Bad id !");
        }
    }
    return false;
}

SDetectionResult DeviceDetector::OpenPair(const std::string& name)
{
    // Compares whole names, unlike SearchByName, which accepts a part, and takes the first match
    // in each listing.
    const auto find = [&](const std::vector<SMidiPortInfo>& ports, SFound& found) {
        for (size_t index = 0; index < ports.size(); ++index)
            if (ports[index].mName == name)
            {
                found = {index, ports[index].mIdentifier};
                return true;
            }
        return false;
    };
    SFound input;
    SFound output;
    if (!find(mDirectory.GetInputs(), input) || !find(mDirectory.GetOutputs(), output) || Stopped())
        return {};
    return Open(input, output);
}

// mFound says that a pair was chosen, not that it opened: it stays true when a port fails, so
// callers must test both pointers.
SDetectionResult DeviceDetector::Open(const SFound& input, const SFound& output)
{
    SDetectionResult result;
    result.mFound = true;
    result.mInput = mDirectory.OpenInput(input.mIdentifier, mRegistry);
    if (result.mInput != nullptr)
        Notice("[HWDetector] Open device ", input.mIndex, " : ", result.mInput->GetName());
    else
        Notice("[HWDetector] Unable to open ", input.mIndex);
    result.mOutput = mDirectory.OpenOutput(output.mIdentifier);
    return result;
}
