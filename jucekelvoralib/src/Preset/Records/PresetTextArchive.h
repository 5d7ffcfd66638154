#pragma once

// The text archives of preset files, side files, bundle entries and the host state. They are
// Boost text archives with this format's own header (library version 10) and float form
// (8 significant digits, general notation), in the classic locale whatever the host's global
// locale. The reader refuses a library version above 10 and caps every length and element
// count by the bytes left in the stream, so that a damaged file fails fast; vectors grow
// with the elements actually read.

#include "basictools/ArchiveVectorLoad.h"

#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>

#include <cstdint>
#include <ios>
#include <istream>
#include <locale>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
constexpr unsigned int kArchiveLibraryVersion = 10;

namespace ArchiveDetail
{
// Holds the classic locale on the stream while an archive uses it and gives the stream its
// own locale back afterwards. A base of the archives, so that it acts before Boost copies the
// stream's locale.
class ClassicLocaleScope
{
protected:
    explicit ClassicLocaleScope(std::ios& stream);
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    std::ios& mStream;
    std::locale mSavedLocale;
};
} // namespace ArchiveDetail

class PresetTextOArchive : private ArchiveDetail::ClassicLocaleScope,
                           public boost::archive::text_oarchive_impl<PresetTextOArchive>
{
    friend class boost::archive::detail::interface_oarchive<PresetTextOArchive>;
    friend class boost::archive::basic_text_oarchive<PresetTextOArchive>;
    friend class boost::archive::save_access;

public:
    // Writes the header at once; the final newline is written when the archive is destroyed.
    explicit PresetTextOArchive(std::ostream& stream);
    ~PresetTextOArchive() override;

protected:
    using boost::archive::text_oarchive_impl<PresetTextOArchive>::save;
    void save(float value);
    void save(double value);
    // Lengths, counts, versions and integer members: the stream's own conversion goes
    // through the locale's facets; to_chars writes the same decimal text.
    void save(short value) { SaveInteger(value); }
    void save(unsigned short value) { SaveInteger(value); }
    void save(int value) { SaveInteger(value); }
    void save(unsigned int value) { SaveInteger(value); }
    void save(long value) { SaveInteger(value); }
    void save(unsigned long value) { SaveInteger(value); }
    void save(long long value) { SaveInteger(value); }
    void save(unsigned long long value) { SaveInteger(value); }
    void save(const std::string& text);

private:
    template <class Floating>
    void SaveFloating(Floating value, int digits);
    template <class Integer>
    void SaveInteger(Integer value);
    // The stream is in the state in which to_chars writes what the stream would.
    bool PlainNumbers(std::ios::fmtflags shaping) const;
    // Appends the characters as the stream's unformatted write does, straight to its buffer
    // when nothing is tied to the stream.
    void WriteText(const char* text, size_t size);

    // The stream formats numbers as the classic locale does (the archive's own locale keeps
    // the classic number facets): to_chars then writes the same text.
    bool mClassicNumbers = false;
};

class PresetTextIArchive : private ArchiveDetail::ClassicLocaleScope,
                           public boost::archive::text_iarchive_impl<PresetTextIArchive>
{
    friend class boost::archive::detail::interface_iarchive<PresetTextIArchive>;
    friend class boost::archive::basic_text_iarchive<PresetTextIArchive>;
    friend class boost::archive::load_access;

public:
    // Reads and checks the header at once.
    explicit PresetTextIArchive(std::istream& stream);
    ~PresetTextIArchive() override;

protected:
    using boost::archive::text_iarchive_impl<PresetTextIArchive>::load;
    void load(std::string& text);
    void load(boost::serialization::collection_size_type& count);
    // The stream's own conversion, without its facets' cost where the number facets are the
    // classic locale's (see PresetNumberRead.h).
    void load(float& value);
    void load(double& value);
    // Lengths and counts (std::size_t), the same way.
    void load(unsigned long& value);
    void load(unsigned long long& value);

private:
    template <class Number>
    void LoadNumber(Number& value, bool fast);
    // Throws when `size` is more than the bytes left in the stream.
    void CheckSize(uint64_t size, const char* what);
    uint64_t BytesLeft();

    std::streamoff mEnd = -1; // -1: the stream cannot tell its length
    // The stream reads numbers as the classic locale does.
    bool mClassicNumbers = false;
};

// Found by argument lookup before Boost's own map saving, for the maps of the preset records.
// Boost passes every entry through its object machinery; after the first entry, which writes
// the entry type's class header, an entry adds nothing to its two members (the pairs are not
// tracked), so those are written directly: the same text at a fraction of the cost.
void save(PresetTextOArchive& archive, const std::map<std::string, float>& items, unsigned int);
void save(PresetTextOArchive& archive, const std::map<std::string, std::string>& items, unsigned int);
// Their reading, the same way round: the first entry through Boost (which reads the entry
// type's class header the first time the archive meets it), the others' members directly.
void load(PresetTextIArchive& archive, std::map<std::string, float>& items, unsigned int);
void load(PresetTextIArchive& archive, std::map<std::string, std::string>& items, unsigned int);

// Found by argument lookup before Boost's own vector loading: a count within the bytes left
// can still claim far more memory than those bytes (an element is larger than its text).
template <class Element, class Allocator>
void load(PresetTextIArchive& archive, std::vector<Element, Allocator>& items, unsigned int)
{
    ArchiveVectorLoad::LoadGrowing(archive, items);
}
} // namespace JuceKelvoraLib
