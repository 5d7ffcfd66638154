/*
 * Holds one float or a block of bytes, and switches between the three storage forms that mKind
 * names. Data is written through CopyBytes, which picks inline or heap storage by size; SetFloat
 * and TakeFrom replace the whole content. mKind tells which union member is live, so a heap block
 * has to be freed before the storage is overwritten, or its address would be lost.
 */
#include "enginelib/src/Params/ParamValue.h"

#include "basictools/Log.h"

#include <algorithm>
#include <cstring>

namespace WrapperLib
{
ParamValue::ParamValue() noexcept : ParamValue(0.0f) {}

ParamValue::ParamValue(float value) noexcept : mStorage{}, mSize(4), mKind(kFloat)
{
    mStorage.mFloat = value;
}

ParamValue::ParamValue(const void* bytes, uint64_t size) : ParamValue()
{
    SetData(bytes, size);
}

// Delegating first gives the object a valid kind, which the assignment reads to decide whether
// there is a block to free.
ParamValue::ParamValue(const ParamValue& other) : ParamValue()
{
    *this = other;
}

ParamValue& ParamValue::operator=(const ParamValue& other)
{
    if (this == &other)
        return *this;
    if (other.mKind == kFloat)
        SetFloat(other.mStorage.mFloat);
    else
        CopyBytes(other.Bytes(), other.mSize);
    return *this;
}

ParamValue::ParamValue(ParamValue&& other) noexcept : ParamValue()
{
    TakeFrom(other);
}

ParamValue& ParamValue::operator=(ParamValue&& other) noexcept
{
    if (this != &other)
    {
        FreeHeap();
        TakeFrom(other);
    }
    return *this;
}

ParamValue::~ParamValue()
{
    FreeHeap();
}

void ParamValue::SetData(const void* bytes, uint64_t size)
{
    if (bytes == nullptr)
    {
        // Zero bytes of the asked size: fill a local or reused block in place.
        CopyBytes(nullptr, size);
        return;
    }
    // The bytes may live inside this value's own block: copy them out first.
    if (mKind == kHeapData && bytes >= mStorage.mHeap.mBlock &&
        bytes < mStorage.mHeap.mBlock + mStorage.mHeap.mCapacity)
    {
        // The copy keeps the source bytes alive while CopyBytes frees or refills the block; the
        // offset finds the same bytes inside the copy.
        const ParamValue copy(*this);
        const uint64_t offset = static_cast<const uint8_t*>(bytes) - mStorage.mHeap.mBlock;
        CopyBytes(copy.Bytes() + offset, size);
        return;
    }
    CopyBytes(bytes, size);
}

void ParamValue::SetFloat(float value)
{
    FreeHeap();
    mStorage.mFloat = value;
    mSize = 4;
    mKind = kFloat;
}

void ParamValue::GetData(void* out, uint64_t maxSize) const
{
    if (mKind == kFloat)
    {
        std::memcpy(out, &mStorage.mFloat, sizeof(float));
        return;
    }
    const uint64_t count = std::min(mSize, maxSize);
    if (count > 0)
        std::memcpy(out, Bytes(), count);
}

void ParamValue::GetDataPointer(const void*& out, uint64_t& size) const
{
    out = Bytes();
    size = mSize;
}

float ParamValue::GetFloat() const
{
    if (mKind == kFloat)
        return mStorage.mFloat;
    CSingleton<CLog>::Instance()->Log("internal", CLog::kError,
                                      "GetFloat called on a ParamValue containing data.");
    return 0.0f;
}

bool ParamValue::operator==(const ParamValue& other) const
{
    if ((mKind == kFloat) != (other.mKind == kFloat))
        return false;
    // Floats compare as floats: 0.0 equals -0.0, and a NaN is unequal even to itself.
    if (mKind == kFloat)
        return mStorage.mFloat == other.mStorage.mFloat;
    return mSize == other.mSize && (mSize == 0 || std::memcmp(Bytes(), other.Bytes(), mSize) == 0);
}

const uint8_t* ParamValue::Bytes() const
{
    return mKind == kHeapData ? mStorage.mHeap.mBlock : mStorage.mBytes;
}

void ParamValue::CopyBytes(const void* bytes, uint64_t size)
{
    uint8_t* target = nullptr;
    if (size > kInlineCapacity)
    {
        // A block of capacity 100 is reused for 50 to 100 bytes; for 40 bytes, 2 * 40 is below
        // 100, so a new block of 40 replaces it.
        const bool reuse = mKind == kHeapData && mStorage.mHeap.mCapacity >= size &&
                           2 * size >= mStorage.mHeap.mCapacity;
        if (!reuse)
        {
            // Allocated before the old block is freed: if new throws, the value still holds its
            // former bytes.
            uint8_t* block = new uint8_t[size];
            FreeHeap();
            mStorage.mHeap.mBlock = block;
            mStorage.mHeap.mCapacity = size;
        }
        mKind = kHeapData;
        target = mStorage.mHeap.mBlock;
    }
    else
    {
        FreeHeap();
        mKind = kInlineData;
        target = mStorage.mBytes;
    }
    if (size > 0)
    {
        if (bytes != nullptr)
            std::memmove(target, bytes, size);
        else
            std::memset(target, 0, size);
    }
    mSize = size;
}

void ParamValue::FreeHeap() noexcept
{
    if (mKind == kHeapData)
    {
        delete[] mStorage.mHeap.mBlock;
        mStorage.mHeap.mBlock = nullptr;
        mStorage.mHeap.mCapacity = 0;
        // Left as empty inline data, so that a second call finds no block to delete.
        mKind = kInlineData;
        mSize = 0;
    }
}

// This value must hold no heap block when called, since its storage is overwritten. The source
// then drops its pointer, which leaves the block with one owner.
void ParamValue::TakeFrom(ParamValue& other) noexcept
{
    mStorage = other.mStorage;
    mSize = other.mSize;
    mKind = other.mKind;
    other.mStorage = Storage{};
    other.mStorage.mFloat = 0.0f;
    other.mSize = 4;
    other.mKind = kFloat;
}
} // namespace WrapperLib
