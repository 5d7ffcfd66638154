#pragma once

// An output archive whose integers do not depend on the width or byte order of the
// machine: each is a signed size byte followed by the magnitude's significant bytes.

#include "basictools/portable_binary_archive.h"

#include <boost/archive/basic_binary_oprimitive.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <ostream>
#include <string>

namespace boost
{
namespace archive
{
class portable_binary_oarchive
    : public basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type,
                                     std::ostream::traits_type>,
      public detail::common_oarchive<portable_binary_oarchive>
{
    using primitive_base_t =
        basic_binary_oprimitive<portable_binary_oarchive, std::ostream::char_type, std::ostream::traits_type>;
    using archive_base_t = detail::common_oarchive<portable_binary_oarchive>;

    friend class detail::interface_oarchive<portable_binary_oarchive>;
    friend archive_base_t;
    friend primitive_base_t;
    friend class save_access;

public:
    portable_binary_oarchive(std::ostream& os, unsigned int flags = 0)
        : primitive_base_t(*os.rdbuf(), 0 != (flags & no_codecvt)),
          archive_base_t(flags),
          m_flags(flags & kPortableEndianMask)
    {
        init(flags);
    }

    portable_binary_oarchive(std::basic_streambuf<std::ostream::char_type, std::ostream::traits_type>& sb,
                             unsigned int flags = 0)
        : primitive_base_t(sb, 0 != (flags & no_codecvt)),
          archive_base_t(flags),
          m_flags(flags & kPortableEndianMask)
    {
        init(flags);
    }

    // Writes one portable integer: 0 as the byte 00, any other value as its size byte
    // (negative for a negative value) and the magnitude's bytes.
    void save_impl(std::int64_t value);

protected:
    unsigned int m_flags;

    // Every integral type, and boost's bookkeeping values, as portable integers.
    template <class T>
    void save(const T& t)
    {
        static_assert(sizeof(T) <= sizeof(std::int64_t), "no portable form for this width");
        save_impl(static_cast<std::int64_t>(t));
    }
    void save(const std::string& t) { primitive_base_t::save(t); }
    void save(const char& t) { primitive_base_t::save(t); }
    void save(const unsigned char& t) { primitive_base_t::save(t); }
    // The IEEE-754 bit pattern as a portable integer, so the byte order stays free.
    void save(const float& t);
    void save(const double& t);
    // Neither has a form that every machine reads alike.
    void save(const long double& t) = delete;
    void save(const std::wstring& t) = delete;

    template <class T>
    void save_override(T& t)
    {
        archive_base_t::save_override(t);
    }
    // A class name is stored as a plain string.
    void save_override(const class_name_type& t)
    {
        const std::string name(t);
        *this << name;
    }
    // The optional class identifier is not stored at all.
    void save_override(const class_id_optional_type&) {}

private:
    void init(unsigned int flags);
};
} // namespace archive
} // namespace boost

BOOST_SERIALIZATION_REGISTER_ARCHIVE(boost::archive::portable_binary_oarchive)
