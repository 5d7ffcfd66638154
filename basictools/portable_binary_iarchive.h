#pragma once

// The reader of portable_binary_oarchive streams. The byte order comes from the stream's
// flags byte, never from the reader's own flags.

#include "basictools/ArchiveVectorLoad.h"
#include "basictools/portable_binary_archive.h"

#include <boost/archive/basic_binary_iprimitive.hpp>
#include <boost/archive/detail/common_iarchive.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/string.hpp>

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace boost
{
namespace archive
{
class portable_binary_iarchive
    : public basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type,
                                     std::istream::traits_type>,
      public detail::common_iarchive<portable_binary_iarchive>
{
    using primitive_base_t =
        basic_binary_iprimitive<portable_binary_iarchive, std::istream::char_type, std::istream::traits_type>;
    using archive_base_t = detail::common_iarchive<portable_binary_iarchive>;

    friend class detail::interface_iarchive<portable_binary_iarchive>;
    friend archive_base_t;
    friend primitive_base_t;
    friend class load_access;

public:
    portable_binary_iarchive(std::istream& is, unsigned int flags = 0)
        : primitive_base_t(*is.rdbuf(), 0 != (flags & no_codecvt)), archive_base_t(flags), m_flags(0)
    {
        init(flags);
    }

    portable_binary_iarchive(std::basic_streambuf<std::istream::char_type, std::istream::traits_type>& sb,
                             unsigned int flags = 0)
        : primitive_base_t(sb, 0 != (flags & no_codecvt)), archive_base_t(flags), m_flags(0)
    {
        init(flags);
    }

    // Reads one portable integer; throws portable_binary_iarchive_exception when it has
    // more magnitude bytes than maxSize.
    void load_impl(std::int64_t& value, unsigned int maxSize);

protected:
    unsigned int m_flags;

    template <class T>
    void load(T& t)
    {
        static_assert(sizeof(T) <= sizeof(std::int64_t), "no portable form for this width");
        std::int64_t value;
        load_impl(value, sizeof(T));
        t = T(value);
    }
    // Two constructors (int and size_t) would make T(value) ambiguous.
    void load(class_id_type& t)
    {
        std::int64_t value;
        load_impl(value, sizeof(t));
        t = class_id_type(static_cast<int>(value));
    }
    void load(std::string& t);
    void load(char& t) { primitive_base_t::load(t); }
    void load(unsigned char& t) { primitive_base_t::load(t); }
    void load(float& t);
    void load(double& t);
    void load(long double& t) = delete;
    void load(std::wstring& t) = delete;

    template <class T>
    void load_override(T& t)
    {
        archive_base_t::load_override(t);
    }
    void load_override(class_name_type& t);
    // Not stored, so nothing to read.
    void load_override(class_id_optional_type&) {}

private:
    void init(unsigned int flags);
};

// Found by argument lookup before Boost's own vector loading, which sizes the vector to the
// claimed count first.
template <class Element, class Allocator>
void load(portable_binary_iarchive& archive, std::vector<Element, Allocator>& items, unsigned int)
{
    ArchiveVectorLoad::LoadGrowing(archive, items);
}
} // namespace archive
} // namespace boost

BOOST_SERIALIZATION_REGISTER_ARCHIVE(boost::archive::portable_binary_iarchive)
