// The VST2 chunk: two little-endian 64-bit lengths, then the component's state and the
// controller's state, then "Prog" and the host's current program as a little-endian 32-bit
// number. A part whose getState fails is stored empty. A chunk without the program (an older
// one) loads as program 0, the only one older versions answered.

#include "platform/vst2/Vst2Wrapper.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>
#include <iterator>
#include <string>

namespace Steinberg
{
namespace Vst
{
namespace
{
constexpr size_t kLengthSize = 8;
constexpr size_t kHeaderSize = 2 * kLengthSize;
constexpr char kProgramTag[] = {'P', 'r', 'o', 'g'};
constexpr size_t kProgramSize = sizeof(kProgramTag) + 4;

void PutLength(char* out, int64 value)
{
    const auto bits = static_cast<uint64>(value);
    for (size_t i = 0; i < kLengthSize; ++i)
        out[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

int64 GetLength(const char* in)
{
    uint64 bits = 0;
    for (size_t i = 0; i < kLengthSize; ++i)
        bits |= static_cast<uint64>(static_cast<uint8>(in[i])) << (8 * i);
    return static_cast<int64>(bits);
}

template <class Part>
std::string SaveState(Part* part)
{
    if (part == nullptr)
        return {};
    MemoryStream stream;
    if (part->getState(&stream) != kResultOk)
        return {};
    return std::string(stream.getData(), static_cast<size_t>(stream.getSize()));
}
} // namespace

bool Vst2Wrapper::ControllerIsComponent() const
{
    if (!mComponent || !mController)
        return false;
    FUnknownPtr<FUnknown> component(mComponent);
    FUnknownPtr<FUnknown> controller(mController);
    return component && component.get() == controller.get();
}

intptr_t Vst2Wrapper::GetChunk(void** data)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    const std::string component = SaveState(mComponent.get());
    // A single-component effect answers both with one state: captured once, both parts hold the
    // same moment, while values the audio thread played may arrive between two captures.
    const std::string controller = ControllerIsComponent() ? component : SaveState(mController.get());
    if (component.empty() && controller.empty())
        return 0;
    // Kept until the next request: the host reads the chunk after this call returns.
    mChunk.assign(kHeaderSize, '\0');
    PutLength(mChunk.data(), static_cast<int64>(component.size()));
    PutLength(mChunk.data() + kLengthSize, static_cast<int64>(controller.size()));
    mChunk.insert(mChunk.end(), component.begin(), component.end());
    mChunk.insert(mChunk.end(), controller.begin(), controller.end());
    mChunk.insert(mChunk.end(), std::begin(kProgramTag), std::end(kProgramTag));
    const auto program = static_cast<uint32>(mProgram.load());
    for (size_t i = 0; i < 4; ++i)
        mChunk.push_back(static_cast<char>((program >> (8 * i)) & 0xFF));
    *data = mChunk.data();
    return static_cast<intptr_t>(mChunk.size());
}

intptr_t Vst2Wrapper::SetChunk(const void* data, intptr_t size)
{
    // The lengths come from a project file: both must lie within the chunk.
    if (data == nullptr || size < static_cast<intptr_t>(kHeaderSize))
        return 0;
    auto* bytes = static_cast<char*>(const_cast<void*>(data));
    const int64 available = static_cast<int64>(size) - static_cast<int64>(kHeaderSize);
    const int64 componentSize = GetLength(bytes);
    const int64 controllerSize = GetLength(bytes + kLengthSize);
    if (componentSize < 0 || controllerSize < 0 || componentSize > available ||
        controllerSize > available - componentSize)
        return 0;
    char* component = bytes + kHeaderSize;
    char* controller = component + componentSize;
    // The program the chunk was saved at: selected again, it keeps the chunk's sound.
    int32 program = 0;
    const char* tail = controller + controllerSize;
    if (available - componentSize - controllerSize == static_cast<int64>(kProgramSize) &&
        std::memcmp(tail, kProgramTag, sizeof(kProgramTag)) == 0)
    {
        uint32 bits = 0;
        for (size_t i = 0; i < 4; ++i)
            bits |= static_cast<uint32>(static_cast<uint8>(tail[sizeof(kProgramTag) + i])) << (8 * i);
        if (bits < static_cast<uint32>(mEffect.numPrograms))
            program = static_cast<int32>(bits);
    }
    mProgram.store(program);
    bool ok = true;
    if (mComponent)
    {
        MemoryStream stream(component, componentSize);
        ok &= mComponent->setState(&stream) == kResultOk;
    }
    if (mController)
    {
        MemoryStream forComponent(component, componentSize);
        ok &= mController->setComponentState(&forComponent) == kResultOk;
        MemoryStream stream(controller, controllerSize);
        ok &= mController->setState(&stream) == kResultOk;
    }
    return ok ? 1 : 0;
}
} // namespace Vst
} // namespace Steinberg
