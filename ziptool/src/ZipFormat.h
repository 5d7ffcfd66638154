#pragma once

// The fixed parts of the zip layout this container writes and reads, and its one way
// of failing.

#include <cstdint>
#include <string>

namespace ZipTool
{
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndRecordSignature = 0x06054b50;

constexpr std::uint32_t kLocalHeaderSize = 30;

// The widths of the format's length, count and offset fields.
constexpr std::uint64_t kMaxFieldLength = 0xFFFF;
constexpr std::uint64_t kMaxEntryCount = 0xFFFF;
constexpr std::uint64_t kMaxOffset = 0xFFFFFFFF;

// The category every line of the container goes to.
constexpr const char* kLogCategory = "common";

// Logs the text as an error, then throws it as a CException from the container's source.
[[noreturn]] void Fail(const std::string& text, int line);

void AppendU16(std::string& out, std::uint16_t value);
void AppendU32(std::string& out, std::uint32_t value);
} // namespace ZipTool
