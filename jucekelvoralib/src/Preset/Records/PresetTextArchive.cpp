#include "jucekelvoralib/src/Preset/Records/PresetTextArchive.h"

#include "jucekelvoralib/src/Preset/Records/PresetNumberRead.h"
#include "jucekelvoralib/src/Preset/Records/PresetNumberText.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_text_iarchive.ipp>
#include <boost/archive/impl/basic_text_oarchive.ipp>
#include <boost/archive/impl/text_iarchive_impl.ipp>
#include <boost/archive/impl/text_oarchive_impl.ipp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>

#include <algorithm>
#include <charconv>
#include <iomanip>
#include <stdexcept>

namespace boost::archive
{
template class detail::archive_serializer_map<JuceKelvoraLib::PresetTextOArchive>;
template class basic_text_oarchive<JuceKelvoraLib::PresetTextOArchive>;
template class text_oarchive_impl<JuceKelvoraLib::PresetTextOArchive>;
template class detail::archive_serializer_map<JuceKelvoraLib::PresetTextIArchive>;
template class basic_text_iarchive<JuceKelvoraLib::PresetTextIArchive>;
template class text_iarchive_impl<JuceKelvoraLib::PresetTextIArchive>;
} // namespace boost::archive

namespace JuceKelvoraLib
{
namespace
{
const char* const kSignature = "serialization::archive";
constexpr int kFloatDigits = 8;
constexpr int kDoubleDigits = 17;
// Streams that cannot tell their length (none of the system's own: files and memory streams
// seek): counts above this fail, since a vector is sized before its elements are read, and
// long strings are read piecewise, growing only with the data actually there.
constexpr uint64_t kUnknownLengthCountLimit = uint64_t(1) << 16;
constexpr size_t kStringChunk = size_t(1) << 16;

template <class Map>
void SaveMapEntries(PresetTextOArchive& archive, const Map& items)
{
    const boost::serialization::collection_size_type count(items.size());
    const boost::serialization::item_version_type itemVersion(
        boost::serialization::version<typename Map::value_type>::value);
    archive << count << itemVersion;
    auto entry = items.begin();
    if (entry == items.end())
        return;
    archive << *entry;
    for (++entry; entry != items.end(); ++entry)
        archive << entry->first << entry->second;
}

// As Boost's map loading does it, entry by entry: an entry whose key is there already is
// dropped, and the archive is told where each entry's value now lives. The entries the map
// held are dropped too, but their nodes hold the entries read after the first: a record read
// over an earlier one allocates little.
template <class Value>
void LoadMapEntries(PresetTextIArchive& archive, std::map<std::string, Value>& items)
{
    std::map<std::string, Value> spare;
    spare.swap(items);
    boost::serialization::collection_size_type count;
    archive >> count;
    if (boost::archive::library_version_type(3) < archive.get_library_version())
    {
        boost::serialization::item_version_type itemVersion(0);
        archive >> itemVersion;
    }
    auto hint = items.begin();
    for (std::size_t left = count; left > 0; --left)
    {
        typename std::map<std::string, Value>::iterator result;
        if (left == count)
        {
            std::pair<const std::string, Value> entry;
            archive >> entry;
            result = items.insert(hint, std::move(entry));
            archive.reset_object_address(&result->second, &entry.second);
        }
        else if (!spare.empty())
        {
            auto node = spare.extract(spare.begin());
            archive >> node.key() >> node.mapped();
            const Value* read = &node.mapped();
            result = items.insert(hint, std::move(node));
            archive.reset_object_address(&result->second, read);
        }
        else
        {
            std::pair<std::string, Value> entry;
            archive >> entry.first >> entry.second;
            result = items.insert(hint, std::move(entry));
            archive.reset_object_address(&result->second, &entry.second);
        }
        hint = std::next(result);
    }
}

[[noreturn]] void ThrowInputError()
{
    boost::serialization::throw_exception(
        boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error));
}
} // namespace

namespace ArchiveDetail
{
ClassicLocaleScope::ClassicLocaleScope(std::ios& stream)
    : mStream(stream), mSavedLocale(stream.imbue(std::locale::classic()))
{
}

ClassicLocaleScope::~ClassicLocaleScope()
{
    try
    {
        mStream.imbue(mSavedLocale);
    }
    catch (const std::exception&)
    {
        // A file buffer whose last write failed refuses a new locale; the failure itself
        // is already in the stream's state for the caller.
    }
}
} // namespace ArchiveDetail

PresetTextOArchive::PresetTextOArchive(std::ostream& stream)
    : ClassicLocaleScope(stream),
      boost::archive::text_oarchive_impl<PresetTextOArchive>(stream, boost::archive::no_header)
{
    const std::locale used = stream.getloc();
    const std::locale& classic = std::locale::classic();
    mClassicNumbers = &std::use_facet<std::num_put<char>>(used) == &std::use_facet<std::num_put<char>>(classic) &&
                      &std::use_facet<std::numpunct<char>>(used) == &std::use_facet<std::numpunct<char>>(classic);
    *this << std::string(kSignature);
    *this << boost::serialization::library_version_type(kArchiveLibraryVersion);
}

PresetTextOArchive::~PresetTextOArchive() = default;

template <class Floating>
void PresetTextOArchive::SaveFloating(Floating value, int digits)
{
    newtoken();
    if (os.fail())
        boost::serialization::throw_exception(boost::archive::archive_exception(
            boost::archive::archive_exception::output_stream_error));
    // General notation: the shorter of fixed and exponent forms, trailing zeros dropped.
    os.unsetf(std::ios::floatfield);
    os << std::setprecision(digits);
    // The stream's own conversion goes through the locale and printf (a few thousand
    // instructions a value, and a state holds hundreds): with the classic number facets,
    // without width or sign, point and case flags, to_chars writes the same "%.*g" text.
    if (PlainNumbers(std::ios::showpos | std::ios::showpoint | std::ios::uppercase))
    {
        char text[64];
        // Most values of a state are short exact decimals (0, 1, 0.5): written without the
        // general conversion's rounding, which costs several times more.
        if (const size_t exact = WriteExactGeneral(static_cast<double>(value), digits, text))
        {
            WriteText(text, exact);
            return;
        }
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::general, digits);
        if (written.ec == std::errc())
        {
            WriteText(text, static_cast<size_t>(written.ptr - text));
            return;
        }
    }
    os << value;
}

bool PresetTextOArchive::PlainNumbers(std::ios::fmtflags shaping) const
{
    return mClassicNumbers && os.width() == 0 && (os.flags() & shaping) == 0;
}

template <class Integer>
void PresetTextOArchive::SaveInteger(Integer value)
{
    newtoken();
    if (os.fail())
        boost::serialization::throw_exception(boost::archive::archive_exception(
            boost::archive::archive_exception::output_stream_error));
    // Decimal only: a base other than ten, or a sign on positive numbers, is the stream's.
    const std::ios::fmtflags base = os.flags() & std::ios::basefield;
    if ((base == std::ios::dec || base == std::ios::fmtflags{}) && PlainNumbers(std::ios::showpos))
    {
        char text[24];
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
        WriteText(text, static_cast<size_t>(written.ptr - text));
        return;
    }
    os << value;
}

// The header's inline writers call these from other files: each is emitted here.
template void PresetTextOArchive::SaveInteger<short>(short);
template void PresetTextOArchive::SaveInteger<unsigned short>(unsigned short);
template void PresetTextOArchive::SaveInteger<int>(int);
template void PresetTextOArchive::SaveInteger<unsigned int>(unsigned int);
template void PresetTextOArchive::SaveInteger<long>(long);
template void PresetTextOArchive::SaveInteger<unsigned long>(unsigned long);
template void PresetTextOArchive::SaveInteger<long long>(long long);
template void PresetTextOArchive::SaveInteger<unsigned long long>(unsigned long long);

void PresetTextOArchive::WriteText(const char* text, size_t size)
{
    const auto count = static_cast<std::streamsize>(size);
    if (os.tie() != nullptr || !os.good())
        os.write(text, count);
    else if (os.rdbuf()->sputn(text, count) != count)
        os.setstate(std::ios::badbit);
}

void PresetTextOArchive::save(const std::string& text)
{
    // As the archive's own string writing: the length, a separator, the characters. The
    // length goes to the integer writer the archive's operator would reach in the end.
    SaveInteger(static_cast<std::size_t>(text.size()));
    newtoken();
    if (os.width() != 0)
        os << text;
    else
        WriteText(text.data(), text.size());
}

void save(PresetTextOArchive& archive, const std::map<std::string, float>& items, unsigned int)
{
    SaveMapEntries(archive, items);
}

void save(PresetTextOArchive& archive, const std::map<std::string, std::string>& items, unsigned int)
{
    SaveMapEntries(archive, items);
}

void load(PresetTextIArchive& archive, std::map<std::string, float>& items, unsigned int)
{
    LoadMapEntries(archive, items);
}

void load(PresetTextIArchive& archive, std::map<std::string, std::string>& items, unsigned int)
{
    LoadMapEntries(archive, items);
}

void PresetTextOArchive::save(float value)
{
    SaveFloating(value, kFloatDigits);
}

void PresetTextOArchive::save(double value)
{
    SaveFloating(value, kDoubleDigits);
}

PresetTextIArchive::PresetTextIArchive(std::istream& stream)
    : ClassicLocaleScope(stream),
      boost::archive::text_iarchive_impl<PresetTextIArchive>(stream, boost::archive::no_header)
{
    const std::locale used = stream.getloc();
    const std::locale& classic = std::locale::classic();
    mClassicNumbers = &std::use_facet<std::num_get<char>>(used) == &std::use_facet<std::num_get<char>>(classic) &&
                      &std::use_facet<std::numpunct<char>>(used) == &std::use_facet<std::numpunct<char>>(classic);
    // The stream's length bounds every length and count read later.
    const std::ios::iostate state = is.rdstate();
    const std::streampos start = is.tellg();
    if (start != std::streampos(-1))
    {
        is.seekg(0, std::ios::end);
        const std::streampos end = is.tellg();
        is.clear(state);
        is.seekg(start);
        if (end != std::streampos(-1) && is.good())
            mEnd = std::streamoff(end);
        is.clear(state);
    }

    std::string signature;
    *this >> signature;
    if (signature != kSignature)
        boost::serialization::throw_exception(
            boost::archive::archive_exception(boost::archive::archive_exception::invalid_signature));
    boost::serialization::library_version_type version;
    *this >> version;
    if (version > boost::serialization::library_version_type(kArchiveLibraryVersion))
        boost::serialization::throw_exception(boost::archive::archive_exception(
            boost::archive::archive_exception::unsupported_version));
    set_library_version(version);
}

PresetTextIArchive::~PresetTextIArchive() = default;

uint64_t PresetTextIArchive::BytesLeft()
{
    const std::streampos position = is.tellg();
    if (position == std::streampos(-1) || std::streamoff(position) > mEnd)
        return 0;
    return static_cast<uint64_t>(mEnd - std::streamoff(position));
}

void PresetTextIArchive::CheckSize(uint64_t size, const char* what)
{
    // The buffered bytes answer most checks without asking the stream for its position.
    const std::streamsize buffered = is.rdbuf()->in_avail();
    if (buffered > 0 && size <= static_cast<uint64_t>(buffered))
        return;
    if (mEnd == -1)
    {
        if (size <= kUnknownLengthCountLimit)
            return;
        throw std::runtime_error(std::string("Invalid archive: ") + what + " " +
                                 std::to_string(size) + " is too large");
    }
    const uint64_t left = BytesLeft();
    if (size > left)
        throw std::runtime_error(std::string("Invalid archive: ") + what + " " +
                                 std::to_string(size) + " is more than the " +
                                 std::to_string(left) + " bytes left");
}

void PresetTextIArchive::load(std::string& text)
{
    std::size_t size = 0;
    *this >> size;
    is.get(); // the separating space
    if (mEnd == -1 && size > kStringChunk)
    {
        // Unknown length: grow with the data actually there.
        text.clear();
        while (text.size() < size)
        {
            const size_t done = text.size();
            const size_t piece = std::min(kStringChunk, size - done);
            text.resize(done + piece);
            is.read(&text[done], static_cast<std::streamsize>(piece));
            if (static_cast<size_t>(is.gcount()) != piece)
                ThrowInputError();
        }
        return;
    }
    CheckSize(size, "text length");
    text.resize(size);
    if (size > 0)
    {
        is.read(&text[0], static_cast<std::streamsize>(size));
        if (static_cast<size_t>(is.gcount()) != size)
            ThrowInputError();
    }
}

template <class Number>
void PresetTextIArchive::LoadNumber(Number& value, bool fast)
{
    if (fast ? ReadClassicNumber(is, value) : static_cast<bool>(is >> value))
        return;
    ThrowInputError();
}

void PresetTextIArchive::load(float& value)
{
    LoadNumber(value, mClassicNumbers);
}

void PresetTextIArchive::load(double& value)
{
    LoadNumber(value, mClassicNumbers);
}

void PresetTextIArchive::load(unsigned long& value)
{
    LoadNumber(value, mClassicNumbers && (is.flags() & std::ios::basefield) == std::ios::dec);
}

void PresetTextIArchive::load(unsigned long long& value)
{
    LoadNumber(value, mClassicNumbers && (is.flags() & std::ios::basefield) == std::ios::dec);
}

void PresetTextIArchive::load(boost::serialization::collection_size_type& count)
{
    std::size_t value = 0;
    *this >> value;
    CheckSize(value, "element count");
    count = boost::serialization::collection_size_type(value);
}
} // namespace JuceKelvoraLib
