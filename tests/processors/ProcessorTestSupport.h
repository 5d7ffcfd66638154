/*
 * A test class derives from ProcessorFixture and calls Open, which loads a library, creates its
 * processor, initialises it and sets it up. Block then supplies the data for each run: Prepare
 * fills the input lists and marks the outputs, the processor writes, and Record appends the result
 * to growing recordings. StrongestFrequency and Rms measure those recordings. Lifetimes matter
 * throughout: a processor must be released before its library goes, and what Prepare returns is
 * valid until the next Prepare.
 */
#pragma once

// Drives the processor libraries as a host does, without the host: the library loaded at run
// time, its factory and processor, a recording handler, and processor data blocks over owned
// buffers.

#include "basictools/DynamicLibrary.h"
#include "enginelib/src/KelvoraProcessor/Hosting/ProcessorContract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <string>
#include <vector>

namespace ProcessorTest
{
// The processor parameter indices of the reference library.
enum : uint32_t
{
    // These values go straight into parameter calls and packets, so they must match the library's
    // own numbering. The list has gaps, such as 2, 3 and 5 to 8, and kParamCount is one more than
    // the highest index, 17.
    kVolume = 0,
    kWaveform = 1,
    kCutoff = 4,
    kRelease = 9,
    kInputLevel = 10,
    kMeter = 11,
    kHarmonics = 12,
    kAllSoundsOff = 13,
    kAllNotesOff = 14,
    kPitchBend = 15,
    kModWheel = 16,
    kScopeFrequencies = 17,
    kParamCount = 18
};

inline std::string LibraryPath(const std::string& name)
{
    // The directory is a macro supplied by the build. "vexosynth_v2" becomes "/libvexosynth_v2.so"
    // below it.
    return std::string(VEXO_TEST_PROCESSORS_DIR) + "/lib" + name + ".so";
}

struct FactoryDeleter
{
    // The host deletes factories through their deleting destructor.
    void operator()(Processor::IProcessorFactory* factory) const { delete factory; }
};
using FactoryPtr = std::unique_ptr<Processor::IProcessorFactory, FactoryDeleter>;

// Processors are given back through Release rather than deleted. unique_ptr does not call the
// releaser for a null pointer, so no test is needed here.
struct ProcessorReleaser
{
    void operator()(Processor::IProcessor* processor) const { processor->Release(); }
};
using ProcessorPtr = std::unique_ptr<Processor::IProcessor, ProcessorReleaser>;

// One library, opened as the host opens it.
class Library
{
public:
    explicit Library(const std::string& name)
    {
        const std::string path = LibraryPath(name);
        // A constructor cannot use the fatal ASSERT macros, so a failed load is recorded and
        // construction goes on. Open catches the consequence when it asserts that a processor was
        // created.
        EXPECT_TRUE(mLibrary.Load(path.c_str(), false)) << path << ": " << mLibrary.GetLastError();
    }

    // Function cannot be deduced from the arguments, so callers name it, and it must match the
    // export's real signature because the cast checks nothing.
    template <typename Function>
    Function Export(const char* name)
    {
        return reinterpret_cast<Function>(mLibrary.GetFunction(name, true));
    }

    FactoryPtr Factory()
    {
        auto function = Export<Processor::GetProcessorFactoryFunction>(Processor::kProcessorFactoryExport);
        // A missing export gives an empty pointer instead of a call through null.
        return FactoryPtr(function != nullptr ? function() : nullptr);
    }

    FactoryPtr PreFactory()
    {
        auto function = Export<Processor::GetPreProcessorFactoryFunction>(Processor::kPreProcessorFactoryExport);
        return FactoryPtr(function != nullptr ? function() : nullptr);
    }

    ProcessorPtr CreateProcessor()
    {
        // The factory is local and is destroyed on return, so the processor has to work without
        // the factory that made it.
        FactoryPtr factory = Factory();
        if (factory == nullptr)
            return nullptr;
        return ProcessorPtr(factory->CreateProcessor());
    }

private:
    DynamicLibrary mLibrary;
};

// Each log line is stored as the severity, a space and the text, so severity 2 with "x" becomes "2
// x". Dumps are merely counted.
class RecordingHandler : public Processor::IProcessorHandler
{
public:
    void Log(const char* text, int severity) override { mLines.push_back(std::to_string(severity) + " " + text); }
    void DumpData(const void*, uint64_t) override { ++mDumps; }

    std::vector<std::string> mLines;
    int mDumps = 0;
};

// Builds a three-byte message and leaves the remaining fields zero. The offset counts frames from
// the start of the block that will carry the packet.
inline Processor::KelvoraMIDIPacket Midi(uint8_t status, uint8_t data1, uint8_t data2, int32_t offset)
{
    Processor::KelvoraMIDIPacket packet{};
    packet.mStatus = status;
    packet.mData1 = data1;
    packet.mData2 = data2;
    packet.mSampleOffset = offset;
    packet.mLength = 3;
    return packet;
}

// A processor data block of two outputs and one feedback stream over owned buffers, and the
// samples of every block run so far.
class Block
{
public:
    // The buffers are allocated once at this size, so Prepare must not be asked for more frames.
    // It does not check.
    static constexpr uint32_t kMaxFrames = 4096;

    Block()
    {
        for (auto& buffer : mOutputBuffers)
            buffer.assign(kMaxFrames, 0.0f);
        mFeedbackBuffer.assign(kMaxFrames, 0.0f);
        mSecondFeedbackBuffer.assign(kMaxFrames, -7.0f);
        // The pointers are taken after the buffers have their final size. Resizing a buffer later
        // would leave them dangling.
        mOutputPointers = {mOutputBuffers[0].data(), mOutputBuffers[1].data()};
        mFeedbackPointers = {mFeedbackBuffer.data(), mSecondFeedbackBuffer.data()};
        mMidiOut.resize(Processor::kMidiOutCapacity);
    }
    // The block points into itself.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    void ClearRecordings()
    {
        mLeft.clear();
        mRight.clear();
        mFeedback.clear();
        mSecondFeedback.clear();
    }

    // A fresh block of frames samples carrying the given input lists.
    Processor::KelvoraProcessData& Prepare(uint32_t frames, std::vector<Processor::KelvoraMIDIPacket> midi = {},
                                           std::vector<Processor::ParameterPacket> params = {},
                                           std::vector<Processor::MessagePacket> messages = {})
    {
        // The lists are moved into members because mData holds raw pointers to them, and the
        // parameters themselves end with this call.
        mMidiIn = std::move(midi);
        mParams = std::move(params);
        mMessages = std::move(messages);
        for (auto& buffer : mOutputBuffers)
            std::fill(buffer.begin(), buffer.end(), -7.0f); // anything left unwritten shows
        // The reset clears counts and pointers of the previous block, including the inputs and the
        // number of MIDI output packets, so the processor has to report its own count.
        mData = {};
        mData.mTransport = {0, 48000.0f, 120.0f, 0};
        mData.mTransportV3 = mData.mTransport;
        mData.mOutputs = mOutputPointers.data();
        mData.mOutputNumber = 2;
        mData.mSampleNumber = static_cast<int32_t>(frames);
        mData.mMidiPacketNumber = static_cast<uint32_t>(mMidiIn.size());
        mData.mMidiPackets = mMidiIn.data();
        mData.mParamPacketNumber = static_cast<uint32_t>(mParams.size());
        mData.mParamPackets = mParams.data();
        mData.mMessagePacketNumber = static_cast<uint32_t>(mMessages.size());
        mData.mMessagePackets = mMessages.data();
        mData.mMidiOutPackets = mMidiOut.data();
        mData.mFeedbackStreams = mFeedbackPointers.data();
        mData.mFeedbackNumber = 2;
        return mData;
    }

    // Appends the block's samples to the recordings.
    void Record()
    {
        // The length comes from the last Prepare, so call this once after each block: a second
        // call would append the same samples again.
        const auto frames = static_cast<size_t>(mData.mSampleNumber);
        mLeft.insert(mLeft.end(), mOutputBuffers[0].begin(), mOutputBuffers[0].begin() + frames);
        mRight.insert(mRight.end(), mOutputBuffers[1].begin(), mOutputBuffers[1].begin() + frames);
        mFeedback.insert(mFeedback.end(), mFeedbackBuffer.begin(), mFeedbackBuffer.begin() + frames);
        mSecondFeedback.insert(mSecondFeedback.end(), mSecondFeedbackBuffer.begin(),
                               mSecondFeedbackBuffer.begin() + frames);
    }

    Processor::KelvoraProcessData mData{};
    std::vector<float> mLeft, mRight, mFeedback, mSecondFeedback;

private:
    std::vector<float> mOutputBuffers[2];
    std::vector<float> mFeedbackBuffer;
    std::vector<float> mSecondFeedbackBuffer;
    std::vector<float*> mOutputPointers;
    std::vector<float*> mFeedbackPointers;
    std::vector<Processor::KelvoraMIDIPacket> mMidiIn;
    std::vector<Processor::ParameterPacket> mParams;
    std::vector<Processor::MessagePacket> mMessages;
    std::vector<Processor::KelvoraMIDIPacket> mMidiOut;
};

// One processor of a library, initialised with a recording handler and set up at 48 kHz, as
// the host prepares it; the block size of versioned processors is asked first.
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr float kRate = 48000.0f;

    void Open(const char* name)
    {
        // Open may be called several times in one test. The old processor's code lives in the old
        // library, so it is released before mLibrary is replaced.
        mProcessor.reset(); // before its library goes
        mBlock.ClearRecordings();
        mLibrary = std::make_unique<Library>(name);
        mProcessor = mLibrary->CreateProcessor();
        ASSERT_NE(mProcessor, nullptr);
        ASSERT_TRUE(mProcessor->Initialize(&mHandler));
        if (auto* v2 = dynamic_cast<Processor::IProcessor_V2*>(mProcessor.get()))
            mInternalSize = v2->GetBlockSize(kRate);
        ASSERT_TRUE(mProcessor->SetUp(Processor::SProcessSetUp{kRate}));
        // Borrowed from mProcessor and null for a processor without this interface, which tests
        // drive through Process instead.
        mV4 = dynamic_cast<Processor::IProcessor_V4*>(mProcessor.get());
    }

    std::unique_ptr<Library> mLibrary; // outlives the processor
    ProcessorPtr mProcessor;
    Processor::IProcessor_V4* mV4 = nullptr;
    uint32_t mInternalSize = 0;
    RecordingHandler mHandler;
    Block mBlock;
};

// The frequency of the strongest bin of a Hann-windowed power-of-two FFT of the samples
// from start on; the bin width goes to binWidth.
inline double StrongestFrequency(const std::vector<float>& samples, size_t start, size_t size, double sampleRate,
                                 double& binWidth)
{
    // The samples must reach at least start + size, since the range is not checked.
    std::vector<std::complex<double>> bins(size);
    for (size_t i = 0; i < size; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(size));
        bins[i] = samples[start + i] * window;
    }
    // Iterative radix-2 transform.
    for (size_t i = 1, j = 0; i < size; ++i)
    {
        // Here j counts along with i but with its bits reversed: for size 8, i = 1, 2, 3 gives j =
        // 4, 2, 6. Swapping only when i < j exchanges each pair once, otherwise the second swap
        // would undo the first.
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(bins[i], bins[j]);
    }
    for (size_t length = 2; length <= size; length <<= 1)
    {
        const std::complex<double> step = std::polar(1.0, -2.0 * M_PI / static_cast<double>(length));
        for (size_t i = 0; i < size; i += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k, w *= step)
            {
                // Both inputs are saved before either slot is overwritten, because the transform
                // works in place.
                const std::complex<double> even = bins[i + k];
                const std::complex<double> odd = bins[i + k + length / 2] * w;
                bins[i + k] = even + odd;
                bins[i + k + length / 2] = even - odd;
            }
        }
    }
    // Bin 0 is left out so that a constant offset cannot win, and the upper half just mirrors the
    // lower one for real samples.
    size_t best = 1;
    for (size_t i = 1; i < size / 2; ++i)
        if (std::abs(bins[i]) > std::abs(bins[best]))
            best = i;
    // At 48000 Hz and 32768 samples a bin is about 1.46 Hz wide, so 440 Hz falls nearest bin 300,
    // returned as about 439.45. Callers therefore allow one bin of tolerance.
    binWidth = sampleRate / static_cast<double>(size);
    return static_cast<double>(best) * binWidth;
}

inline float Rms(const std::vector<float>& samples, size_t start, size_t count)
{
    // Summed in double so that long windows keep their small terms. The count must not be zero, as
    // the mean divides by it.
    double sum = 0.0;
    for (size_t i = start; i < start + count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}
} // namespace ProcessorTest
