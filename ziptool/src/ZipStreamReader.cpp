#include "ziptool/src/ZipStreamReader.h"

namespace ZipTool
{
ZipStreamReader::ZipStreamReader(std::istream& in) : mIn(in)
{
    mIn.clear();
    mIn.seekg(0, std::ios::end);
    const std::streamoff end = mIn.tellg();
    // An unseekable or failed stream reads as empty.
    mLength = end > 0 ? static_cast<std::uint64_t>(end) : 0;
    mIn.clear();
    mIn.seekg(0, std::ios::beg);
}

bool ZipStreamReader::Seek(std::uint64_t position)
{
    if (position > mLength)
        return false;
    mIn.clear();
    mIn.seekg(static_cast<std::streamoff>(position), std::ios::beg);
    if (!mIn)
        return false;
    mPosition = position;
    return true;
}

bool ZipStreamReader::Skip(std::uint64_t count)
{
    return Fits(count) && Seek(mPosition + count);
}

bool ZipStreamReader::ReadU16(std::uint16_t& value)
{
    unsigned char bytes[2];
    if (!ReadRaw(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    value = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool ZipStreamReader::ReadU32(std::uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadRaw(reinterpret_cast<char*>(bytes), sizeof bytes))
        return false;
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

bool ZipStreamReader::ReadBytes(std::uint64_t count, std::string& bytes)
{
    if (!Fits(count))
        return false;
    bytes.resize(static_cast<std::size_t>(count));
    return count == 0 || ReadRaw(bytes.data(), count);
}

bool ZipStreamReader::ReadRaw(char* data, std::uint64_t count)
{
    if (!Fits(count))
        return false;
    mIn.read(data, static_cast<std::streamsize>(count));
    // The stream may hold less than it said, for instance when it changed meanwhile.
    if (static_cast<std::uint64_t>(mIn.gcount()) != count)
        return false;
    mPosition += count;
    return true;
}
} // namespace ZipTool
