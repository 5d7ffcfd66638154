/*
 * Answers a host's reads, descriptions and writes of a small fixed table of properties, and sends
 * properties the other way through the host callback. An incoming call is split into selector and
 * property id, then passed to Get, Describe or Set, which check the buffer before they touch it.
 * Outgoing sends all pass through SendToHost, which needs an attached effect with an editor and a
 * host that declares the capability.
 */
#include "platform/vst2/NksHostNotifier.h"

#include "platform/vst2/HostCanDo.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

namespace Vst2
{
namespace
{
// One row per property: mSize is the byte count Get writes and Describe announces, and mValue is
// the constant Get answers, narrowed to that size.
struct SNksProperty
{
    uint32_t mId;
    intptr_t mSize;
    bool mSettable;
    bool mAnswersGet;
    int64_t mValue;
};

// The host describes 22 but never reads it: the get answers 0 for it.
constexpr SNksProperty kNksProperties[] = {
    {12, 4, false, true, 3}, {13, 4, true, true, 0}, {22, 1, false, false, 0},
    {28, 1, false, true, 1}, {32, 8, true, true, 1},
};

const SNksProperty* FindNksProperty(uint32_t id)
{
    for (const SNksProperty& property : kNksProperties)
        if (property.mId == id)
            return &property;
    return nullptr;
}

// The value argument carries the host's buffer size. 0 means the host gave none: it then
// relies on the size the describe answer announced, which is the protocol's contract, and
// that size is written. A size too small (or negative) is refused with nothing written.
bool NksBufferHolds(intptr_t given, intptr_t needed)
{
    // With 9 bytes needed, 9 and 0 pass while 8 and -1 are refused.
    return given == 0 || given >= needed;
}

// Mode 0 and unknown numbers share the default text, so the result is never null.
const char* NksViewModeName(int32_t mode)
{
    switch (mode)
    {
    case 1:
        return "big";
    case 2:
        return "compact";
    default:
        return "not embedded";
    }
}

// Flushed at once, since stdout may be buffered when it is not a terminal. The line must bring its
// own newline.
void NksPrintLine(const std::string& line)
{
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}
} // namespace

NKSHostNotifier::NKSHostNotifier(Effect* effect, HostCallback hostCallback)
    : mEffect(effect), mHostCallback(hostCallback)
{
}

// Both pointers are only stored, so they must stay valid until the next Attach or the end of this
// object.
void NKSHostNotifier::Attach(Effect* effect, HostCallback hostCallback)
{
    mEffect = effect;
    mHostCallback = hostCallback;
}

bool NKSHostNotifier::SendProperty20(uint8_t a, uint8_t b)
{
    const uint8_t data[] = {a, b};
    return SendToHost(20, data, sizeof(data));
}

bool NKSHostNotifier::SendProperty19(uint8_t a, uint8_t b)
{
    const uint8_t data[] = {a, b};
    return SendToHost(19, data, sizeof(data));
}

bool NKSHostNotifier::SendProperty22(uint8_t a)
{
    const uint8_t data[] = {a};
    return SendToHost(22, data, sizeof(data));
}

bool NKSHostNotifier::SendToHost(uint16_t id, const void* data, intptr_t size)
{
    if (mHostCallback == nullptr || mEffect == nullptr || (mEffect->flags & kFlagHasEditor) == 0)
        return false;
    // Asked on every send: a host may change its answer while it runs.
    if (!HostCanDo(mHostCallback, mEffect, kHostCapability))
        return false;
    // The selector fills the upper 16 bits and the id the lower: property 20 gives 0x4B490014.
    // HandleVendorSpecific takes incoming indices apart the same way.
    const auto index = static_cast<int32_t>((kSelectorSend << 16) | id);
    return mHostCallback(mEffect, kHostVendorSpecific, index, size, const_cast<void*>(data), 0.0f) == 1;
}

intptr_t NKSHostNotifier::HandleVendorSpecific(int32_t index, intptr_t value, void* buffer)
{
    // Made unsigned before the shift, so that a negative index brings in no sign bits. 0x4E49000D
    // splits into selector 0x4E49 and id 13.
    const uint32_t selector = static_cast<uint32_t>(index) >> 16;
    const uint32_t id = static_cast<uint32_t>(index) & 0xFFFFu;
    switch (selector)
    {
    case kSelectorGet:
        return Get(id, value, buffer);
    case kSelectorDescribe:
        return Describe(id, value, buffer);
    case kSelectorSet:
        return Set(id, value, buffer);
    default:
        return 0;
    }
}

bool NKSHostNotifier::HandlesCanDo(const char* text)
{
    return text != nullptr && std::strcmp(text, kCanDo) == 0;
}

intptr_t NKSHostNotifier::Get(uint32_t id, intptr_t size, void* buffer) const
{
    const SNksProperty* property = FindNksProperty(id);
    if (property == nullptr || !property->mAnswersGet || buffer == nullptr || !NksBufferHolds(size, property->mSize))
        return 0;
    // Written byte by byte: the host's buffer need not be aligned.
    if (property->mSize == 1)
    {
        // Narrowed to the property's width first, so that the copy takes the value's low bytes
        // whatever the byte order.
        const auto byte = static_cast<uint8_t>(property->mValue);
        std::memcpy(buffer, &byte, 1);
    }
    else if (property->mSize == 4)
    {
        const auto word = static_cast<int32_t>(property->mValue);
        std::memcpy(buffer, &word, 4);
    }
    else
        std::memcpy(buffer, &property->mValue, 8);
    return 1;
}

intptr_t NKSHostNotifier::Describe(uint32_t id, intptr_t size, void* buffer)
{
    const SNksProperty* property = FindNksProperty(id);
    if (property == nullptr)
        return 0;
    // Without a buffer the answer only tells that the property exists.
    if (buffer == nullptr)
        return 1;
    if (!NksBufferHolds(size, kDescribeSize))
        return 0;
    const auto announced = static_cast<int64_t>(property->mSize);
    const uint8_t settable = property->mSettable ? 1 : 0;
    // Nine bytes without padding, which is why no struct is copied. Property 13 gives 4 as a
    // 64-bit number, then 1 for settable.
    std::memcpy(buffer, &announced, 8);
    std::memcpy(static_cast<uint8_t*>(buffer) + 8, &settable, 1);
    return 1;
}

intptr_t NKSHostNotifier::Set(uint32_t id, intptr_t size, const void* buffer)
{
    if (buffer == nullptr)
        return 0;
    // The size must match exactly here: the 0 that Get and Describe accept is refused.
    if (id == 13 && size == 4)
    {
        int32_t mode = 0;
        std::memcpy(&mode, buffer, 4);
        NksPrintLine(std::string("Set the plugin to ") + NksViewModeName(mode) + " view\n");
        mViewModeChanged = true;
        return 1;
    }
    if (id == 32 && size == 8)
    {
        uint64_t version = 0;
        std::memcpy(&version, buffer, 8);
        // Room enough: 25 characters of text, at most 20 digits, the newline and the terminator
        // make 47.
        char line[64];
        std::snprintf(line, sizeof(line), "Current host version is: %" PRIu64 "\n", version);
        NksPrintLine(line);
        return 1;
    }
    return 0;
}
} // namespace Vst2
