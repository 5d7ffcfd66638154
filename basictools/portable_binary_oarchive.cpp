/*
 * Encodes values into the portable stream. The constructors call init, which writes the signature,
 * the version and the flags byte, in the order the reader expects them, before any value. Integers
 * and floating-point bit patterns go through save_impl, where m_flags sets the byte order.
 */
#include "basictools/portable_binary_oarchive.h"

#include <boost/archive/basic_archive.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

#include <algorithm>
#include <climits>
#include <cstring>
#include <limits>

namespace boost
{
namespace archive
{
// -300 has the magnitude 0x012C and is written as FE 2C 01, or as FE 01 2C with endian_big.
void portable_binary_oarchive::save_impl(std::int64_t value)
{
    // Size byte plus at most eight magnitude bytes, written in one call.
    unsigned char buffer[1 + sizeof(std::int64_t)];
    if (value == 0)
    {
        buffer[0] = 0;
        save_binary(buffer, 1);
        return;
    }
    const bool negative = value < 0;
    // Unsigned arithmetic gives the smallest 64-bit value its magnitude 2^63 too, and the
    // reader's negation brings it back.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    int count = 0;
    for (std::uint64_t rest = magnitude; rest != 0; rest >>= CHAR_BIT)
        buffer[1 + count++] = static_cast<unsigned char>(rest & 0xFF);
    // The size byte stays in front, since the reader needs it to know how many bytes follow.
    if (m_flags & endian_big)
        std::reverse(buffer + 1, buffer + 1 + count);
    buffer[0] = static_cast<unsigned char>(negative ? -count : count);
    save_binary(buffer, static_cast<std::size_t>(1 + count));
}

void portable_binary_oarchive::save(const float& t)
{
    static_assert(std::numeric_limits<float>::is_iec559, "IEEE-754 float expected");
    std::uint32_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    // Widened as an unsigned value, so it takes at most the four bytes that the reader allows:
    // 1.0f is 04 00 00 80 3F with the low byte first.
    save_impl(bits);
}

void portable_binary_oarchive::save(const double& t)
{
    static_assert(std::numeric_limits<double>::is_iec559, "IEEE-754 double expected");
    std::uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    // A set sign bit makes this negative; the reader's conversion back to uint64_t restores the
    // same bits.
    save_impl(static_cast<std::int64_t>(bits));
}

void portable_binary_oarchive::init(unsigned int flags)
{
    if ((m_flags & kPortableEndianMask) == kPortableEndianMask)
        throw portable_binary_oarchive_exception();
    if (0 == (flags & no_header))
    {
        const std::string signature(BOOST_ARCHIVE_SIGNATURE());
        *this << signature;
        const boost::serialization::library_version_type version(kPortableArchiveLibraryVersion);
        *this << version;
    }
    // With neither endian flag the byte is 0, and both sides then put the low byte first.
    const unsigned char flagsByte = static_cast<unsigned char>(m_flags >> CHAR_BIT);
    save_binary(&flagsByte, 1);
}

namespace detail
{
template class archive_serializer_map<portable_binary_oarchive>;
} // namespace detail

template class basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type,
                                       std::ostream::traits_type>;
} // namespace archive
} // namespace boost
