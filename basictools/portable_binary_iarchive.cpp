/*
 * Decodes the portable stream back into values. The constructors call init, which checks the
 * header and takes the byte order from the flags byte; the multi-byte integers after it rely on
 * m_flags. Those integers go through load_impl, and string lengths and floating-point bit patterns
 * are read as such integers too. Raw bytes come from load_binary, which throws when the stream
 * ends early.
 */
#include "basictools/portable_binary_iarchive.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>
#include <boost/serialization/library_version_type.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace boost
{
namespace archive
{
namespace
{
// A string grows by at most this much per read, so a damaged length runs into the end
// of the stream instead of allocating what it claims.
constexpr std::size_t kStringChunk = 64 * 1024;
} // namespace

// With endian_big, the bytes FE 01 2C give size -2, the reversed bytes 2C 01, magnitude 300 and so
// -300.
void portable_binary_iarchive::load_impl(std::int64_t& value, unsigned int maxSize)
{
    value = 0;
    signed char size;
    load_binary(&size, 1);
    if (size == 0)
        return;
    const unsigned int count = size < 0 ? static_cast<unsigned int>(-size) : static_cast<unsigned int>(size);
    // Keeps count within the bytes array; a size byte of -128 becomes 128 and is refused here.
    if (count > maxSize || count > sizeof(std::int64_t))
        throw portable_binary_iarchive_exception();
    unsigned char bytes[sizeof(std::int64_t)];
    load_binary(bytes, count);
    if (m_flags & endian_big)
        std::reverse(bytes, bytes + count);
    std::uint64_t magnitude = 0;
    for (unsigned int i = 0; i < count; ++i)
        magnitude |= static_cast<std::uint64_t>(bytes[i]) << (CHAR_BIT * i);
    value = static_cast<std::int64_t>(size < 0 ? 0 - magnitude : magnitude);
}

void portable_binary_iarchive::load(std::string& t)
{
    std::size_t length;
    load(length);
    t.clear();
    while (t.size() < length)
    {
        // A length of 100000 is read as 65536 and then 34464 bytes.
        const std::size_t done = t.size();
        const std::size_t part = std::min(kStringChunk, length - done);
        t.resize(done + part);
        load_binary(&t[done], part);
    }
}

void portable_binary_iarchive::load(float& t)
{
    std::uint32_t bits;
    load(bits);
    std::memcpy(&t, &bits, sizeof bits);
}

void portable_binary_iarchive::load(double& t)
{
    std::uint64_t bits;
    load(bits);
    std::memcpy(&t, &bits, sizeof bits);
}

void portable_binary_iarchive::load_override(class_name_type& t)
{
    std::string name;
    name.reserve(BOOST_SERIALIZATION_MAX_KEY_SIZE);
    load(name);
    // One place is kept for the terminator, and the check comes before the copy into the fixed
    // array.
    if (name.size() > BOOST_SERIALIZATION_MAX_KEY_SIZE - 1)
        throw archive_exception(archive_exception::invalid_class_name);
    std::memcpy(t, name.data(), name.size());
    t.t[name.size()] = '\0';
}

void portable_binary_iarchive::init(unsigned int flags)
{
    if (0 == (flags & no_header))
    {
        // m_flags is still 0 here, yet either byte order reads: the signature's length and the
        // version take one magnitude byte each, which reversal leaves as it is.
        std::string signature;
        load(signature);
        if (signature != BOOST_ARCHIVE_SIGNATURE())
            throw archive_exception(archive_exception::invalid_signature);
        boost::serialization::library_version_type version;
        load(version);
        if (boost::serialization::library_version_type(kPortableArchiveLibraryVersion) < version)
            throw archive_exception(archive_exception::unsupported_version);
        set_library_version(version);
    }
    unsigned char flagsByte;
    load_binary(&flagsByte, 1);
    // A flags byte of 0x40 becomes 0x4000, endian_big.
    m_flags = static_cast<unsigned int>(flagsByte) << CHAR_BIT;
}

namespace detail
{
// The member definitions come from the .ipp files included above, so these instantiations supply
// them to the linker.
template class archive_serializer_map<portable_binary_iarchive>;
} // namespace detail

template class basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type,
                                       std::istream::traits_type>;
} // namespace archive
} // namespace boost
