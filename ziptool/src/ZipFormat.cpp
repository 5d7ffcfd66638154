#include "ziptool/src/ZipFormat.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

namespace ZipTool
{
void Fail(const std::string& text, int line)
{
    CSingleton<CLog>::Instance()->Log(kLogCategory, CLog::kError, text);
    throw CException(text, "ziptool/src/ZipFile.cpp", line);
}

void AppendU16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void AppendU32(std::string& out, std::uint32_t value)
{
    AppendU16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    AppendU16(out, static_cast<std::uint16_t>(value >> 16));
}
} // namespace ZipTool
