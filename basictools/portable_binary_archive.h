#pragma once

// What the two portable binary archives share: the endian flags and the two exceptions.

#include <boost/archive/archive_exception.hpp>

#include <cstdint>

namespace boost
{
namespace archive
{
// Combinable with boost's archive flags (no_header, no_codecvt).
enum portable_binary_archive_flags : unsigned int
{
    endian_big = 0x4000,
    endian_little = 0x8000,
};

// The flags byte carries these two bits, shifted right by 8.
constexpr unsigned int kPortableEndianMask = endian_big | endian_little;

// The library version written into, and the newest accepted from, the stream header.
constexpr unsigned int kPortableArchiveLibraryVersion = 10;

// A stored integer needs more bytes than its destination has.
class portable_binary_iarchive_exception : public archive_exception
{
public:
    enum exception_code
    {
        incompatible_integer_size
    };

    portable_binary_iarchive_exception()
        : archive_exception(static_cast<archive_exception::exception_code>(incompatible_integer_size))
    {
    }

    const char* what() const noexcept override { return "integer cannot be represented"; }
};

// The writer was asked for both byte orders at once.
class portable_binary_oarchive_exception : public archive_exception
{
public:
    enum exception_code
    {
        invalid_flags
    };

    portable_binary_oarchive_exception()
        : archive_exception(static_cast<archive_exception::exception_code>(invalid_flags))
    {
    }

    const char* what() const noexcept override { return "cannot be both big and little endian"; }
};
} // namespace archive
} // namespace boost
