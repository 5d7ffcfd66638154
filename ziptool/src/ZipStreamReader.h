#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace ZipTool
{
// Little-endian fields from a seekable stream, bounded by the stream's length measured
// once: a read that would pass the end fails before anything is allocated or read, so a
// damaged archive can claim any size without effect.
class ZipStreamReader
{
public:
    explicit ZipStreamReader(std::istream& in);

    std::uint64_t Length() const { return mLength; }
    std::uint64_t Position() const { return mPosition; }

    // Each returns false, and reads nothing, when the bytes are not all there.
    bool Seek(std::uint64_t position);
    bool Skip(std::uint64_t count);
    bool ReadU16(std::uint16_t& value);
    bool ReadU32(std::uint32_t& value);
    bool ReadBytes(std::uint64_t count, std::string& bytes);

private:
    bool Fits(std::uint64_t count) const { return count <= mLength - mPosition; }
    bool ReadRaw(char* data, std::uint64_t count);

    std::istream& mIn;
    std::uint64_t mLength = 0;
    std::uint64_t mPosition = 0;
};
} // namespace ZipTool
