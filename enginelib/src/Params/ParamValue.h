#pragma once

#include <cstddef>
#include <cstdint>

namespace WrapperLib
{
// The value of a parameter: one float, or a block of bytes for data parameters.
// Floats and data of up to 16 bytes live inline and never allocate; longer data lives in
// a heap block that copies reuse while the new size stays between half the block's
// capacity and its capacity.
class ParamValue
{
public:
    enum Kind : uint8_t
    {
        kInlineData = 0, // data of at most 16 bytes, stored inline
        kHeapData = 1,   // data of more than 16 bytes, in an owned heap block
        kFloat = 2,      // one float
    };

    static constexpr uint64_t kInlineCapacity = 16;

    // The float 0.
    ParamValue() noexcept;
    // Implicit on purpose: a float is the common value and reads as one at call sites.
    ParamValue(float value) noexcept;
    // Data: size bytes copied from bytes, or zero bytes when bytes is null.
    ParamValue(const void* bytes, uint64_t size);

    ParamValue(const ParamValue& other);
    ParamValue& operator=(const ParamValue& other);
    // The other is left holding the float 0.
    ParamValue(ParamValue&& other) noexcept;
    ParamValue& operator=(ParamValue&& other) noexcept;
    ~ParamValue();

    // Becomes data, even for size 4; null bytes give size zero bytes.
    void SetData(const void* bytes, uint64_t size);
    // Becomes the float.
    void SetFloat(float value);

    // Data: copies min(size, maxSize) bytes. A float: writes its 4 bytes whatever maxSize
    // is, so callers always provide room for at least 4 bytes.
    void GetData(void* out, uint64_t maxSize) const;
    // The address and size of the value bytes (a float gives its own 4 bytes).
    void GetDataPointer(const void*& out, uint64_t& size) const;
    // The float; data logs "GetFloat called on a ParamValue containing data." in category
    // "internal" at level error and gives 0.
    float GetFloat() const;

    bool IsFloat() const { return mKind == kFloat; }
    bool IsData() const { return mKind != kFloat; }
    Kind GetKind() const { return static_cast<Kind>(mKind); }
    // The number of value bytes (4 for a float).
    uint64_t GetSize() const { return mSize; }
    // The capacity of the heap block, 0 when the value holds none.
    uint64_t GetHeapCapacity() const { return mKind == kHeapData ? mStorage.mHeap.mCapacity : 0; }

    // Exactly one float: unequal. Two floats: the floats. Two data: sizes and bytes.
    bool operator==(const ParamValue& other) const;
    bool operator!=(const ParamValue& other) const { return !(*this == other); }
    // A float equal to value.
    bool operator==(float value) const { return mKind == kFloat && mStorage.mFloat == value; }
    bool operator!=(float value) const { return !(*this == value); }

private:
    const uint8_t* Bytes() const;
    void CopyBytes(const void* bytes, uint64_t size);
    void FreeHeap() noexcept;
    void TakeFrom(ParamValue& other) noexcept;

    union Storage
    {
        float mFloat;
        uint8_t mBytes[kInlineCapacity];
        struct
        {
            uint8_t* mBlock;
            uint64_t mCapacity;
        } mHeap;
    };

    Storage mStorage;
    uint64_t mSize;
    uint8_t mKind;
};
} // namespace WrapperLib
