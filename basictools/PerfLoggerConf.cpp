/*
 * Turns the text of a configuration file and of environment variables into the logger's typed
 * settings. Load starts from defaults, fills one map of strings from the file, overlays the
 * environment on that map, and only then converts values, so both sources go through the same
 * parsing. The histogram settings are read only when a histogram column is named. A value that
 * cannot be used is reported to the messages stream and replaced by a default. FindConfFile only
 * locates a file; its result has to be passed to Load.
 */
#include "basictools/PerfLoggerConf.h"

#include "basictools/PathTools.h"
#include "basictools/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>

namespace
{
const char* const kConfFileName = "log.conf";
// ReadKeys compares exactly five characters with this prefix, so a prefix of another length needs
// that number changed as well.
const char* const kKeyPrefix = "PERF_";
// Load asks the environment for these names and no others. A setting missing from this list could
// still be set from the file, but no variable would override it.
const char* const kKeys[] = {"PERF_LOGGER",       "PERF_LOGGER_COLOR",  "PERF_HISTO",
                             "PERF_HISTO_HEIGHT", "PERF_HISTO_NB_BARS", "PERF_HISTO_CHARSET",
                             "PERF_HISTO_MIN",    "PERF_HISTO_MAX"};
const int64_t kDefaultHistoMaxNs = 1000000;

using KeyMap = std::map<std::string, std::string>;

// A missing key and an empty value look the same to the callers, which is how an empty environment
// variable brings back a default.
std::string ValueOf(const KeyMap& keys, const char* key)
{
    const auto found = keys.find(key);
    return found != keys.end() ? found->second : std::string();
}

// The value held by the rest of a key's line.
std::string ParseValue(std::string rest)
{
    // getline removes only the '\n', so a file with Windows line ends leaves a '\r' here.
    if (!rest.empty() && rest.back() == '\r')
        rest.pop_back();
    const size_t start = rest.find_first_not_of(" \t");
    if (start == std::string::npos)
        return std::string();
    if (rest[start] == '"')
    {
        // Quotes keep blanks, '#' and '/' in the value: "Mix #1" stays whole. Without a closing
        // quote the value runs to the end of the line.
        const size_t close = rest.find('"', start + 1);
        return rest.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    // An unquoted value ends at a blank, '#' or '/', so "20 # bars" gives "20" and "a/b" gives
    // "a".
    const size_t end = rest.find_first_of(" \t#/", start);
    return rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool CanRead(const std::string& path)
{
    return std::ifstream(path).is_open();
}

// A bound such as "1.5ms" in whole nanoseconds (the fraction of the number is dropped).
bool ParseDuration(const std::string& text, int64_t& ns, std::ostream& messages)
{
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    // The unit is whatever strtod left unread and must match exactly: "5ms" is accepted, while "5
    // ms" (with a blank) and a bare "5" are refused.
    const std::string unit(end);
    int64_t factor = 0;
    if (unit == "ns")
        factor = 1;
    else if (unit == "us")
        factor = 1000;
    else if (unit == "ms")
        factor = 1000000;
    else if (unit == "s")
        factor = 1000000000;
    else
    {
        messages << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have one of these units: "
                    "%, ns, us, ms, s."
                 << std::endl;
        return false;
    }
    // Checked on the magnitude, so that neither sign overflows the conversion.
    const int64_t limit = std::numeric_limits<int64_t>::max() / factor;
    // The range test comes before the cast because converting a double that does not fit is
    // undefined; in its negated form it also catches NaN. For "s" the limit is 9223372036, so
    // "10000000000s" is refused.
    if (!(std::fabs(number) < 0x1p63) || std::llabs(static_cast<int64_t>(number)) > limit)
    {
        messages << "PerfLogger error: " << text << " is too big for a measure duration." << std::endl;
        return false;
    }
    ns = static_cast<int64_t>(number) * factor;
    return true;
}
} // namespace

std::map<std::string, std::string> PerfLoggerConf::ReadKeys(std::istream& in)
{
    KeyMap keys;
    std::string word;
    while (in >> word)
    {
        if (word.size() > 4 && word.compare(0, 5, kKeyPrefix) == 0)
        {
            std::string rest;
            std::getline(in, rest);
            keys[word] = ParseValue(rest);
        }
        else
        {
            // Only the first word of a line can be a key; skipping the rest keeps a "PERF_" word
            // inside a comment from being read as one.
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        }
    }
    return keys;
}

std::string PerfLoggerConf::FindConfFile()
{
    std::string path;
    if (Resources::Instance()->FindFilePath(kConfFileName, path, false))
        return path;
    // An unknown image location must not turn into the file-system root.
    const std::string binaryFolder = PathTools::GetParentPath(PathTools::GetCurrentBinaryPath());
    if (binaryFolder.empty())
        return std::string();
    if (CanRead(binaryFolder + "/" + kConfFileName))
        return binaryFolder + "/" + kConfFileName;
    const std::string above = PathTools::GetParentPath(PathTools::GetParentPath(binaryFolder));
    if (!above.empty() && CanRead(above + "/" + kConfFileName))
        return above + "/" + kConfFileName;
    // Load takes an empty path as no file, and the environment still applies.
    return std::string();
}

void PerfLoggerConf::Load(const std::string& confPath, std::ostream& messages)
{
    *this = PerfLoggerConf();
    KeyMap keys;
    if (!confPath.empty())
    {
        std::ifstream file(confPath);
        if (file)
            keys = ReadKeys(file);
    }
    for (const char* key : kKeys)
        if (const char* value = std::getenv(key))
            keys[key] = value;

    // Only the exact text "1" enables the logger, whereas colour stays on for anything but "0".
    mEnabled = ValueOf(keys, "PERF_LOGGER") == "1";
    mColor = ValueOf(keys, "PERF_LOGGER_COLOR") != "0";
    mHistoColumn = ValueOf(keys, "PERF_HISTO");
    if (!mHistoColumn.empty())
        ApplyHistogram(keys, messages);
}

void PerfLoggerConf::ApplyHistogram(const KeyMap& keys, std::ostream& messages)
{
    const std::string height = ValueOf(keys, "PERF_HISTO_HEIGHT");
    const std::string bars = ValueOf(keys, "PERF_HISTO_NB_BARS");
    if (!height.empty())
        mHistoHeight = std::atoi(height.c_str());
    if (!bars.empty())
        mHistoNbBars = std::atoi(bars.c_str());
    // The measuring side indexes the bar counters with these: keep them in range here.
    mHistoHeight = std::max(mHistoHeight, 1);
    // Text without a number gives 0 from atoi and ends up as 1; 50 bars become 20.
    mHistoNbBars = std::clamp(mHistoNbBars, 1, kMaxHistoBars);

    const std::string charset = ValueOf(keys, "PERF_HISTO_CHARSET");
    if (charset.empty() || charset == "FillBlock")
        mHistoCharset = kFillBlock;
    else if (charset == "Shaded")
        mHistoCharset = kShaded;
    else if (charset == "Ascii")
        mHistoCharset = kAscii;
    else
    {
        messages << "PerfLogger error: unknown PERF_HISTO_CHARSET : " << charset << std::endl;
        mHistoCharset = kFillBlock;
    }

    const std::string lower = ValueOf(keys, "PERF_HISTO_MIN");
    const std::string upper = ValueOf(keys, "PERF_HISTO_MAX");
    if (lower.empty() || upper.empty())
    {
        messages << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX are required if PERF_HISTO is "
                    "not empty."
                 << std::endl;
        // Both ranges are set, as there is no bound whose unit could tell a ratio from a duration.
        mHistoMinRatio = 0.0f;
        mHistoMaxRatio = 1.0f;
        mHistoMinNs = 0;
        mHistoMaxNs = kDefaultHistoMaxNs;
        return;
    }
    ApplyHistogramBounds(lower, upper, messages);
}

void PerfLoggerConf::ApplyHistogramBounds(const std::string& lower, const std::string& upper,
                                          std::ostream& messages)
{
    char* lowerEnd = nullptr;
    const double lowerNumber = std::strtod(lower.c_str(), &lowerEnd);
    // The lower bound's unit decides the kind of range: "10%" and "150%" are stored as 0.1 and
    // 1.5, and the nanosecond range keeps its defaults.
    if (std::string(lowerEnd) == "%")
    {
        char* upperEnd = nullptr;
        double upperNumber = std::strtod(upper.c_str(), &upperEnd);
        if (std::string(upperEnd) != "%")
        {
            messages << "PerfLogger error: PERF_HISTO_MIN and PERF_HISTO_MAX must have the same unit."
                     << std::endl;
            upperNumber = 100.0;
        }
        mHistoMinRatio = static_cast<float>(lowerNumber * 0.01);
        mHistoMaxRatio = static_cast<float>(upperNumber * 0.01);
        return;
    }
    int64_t ns = 0;
    // Each bound falls back on its own. An upper bound in "%" after a lower one in time also lands
    // here and is refused, since ParseDuration has no such unit.
    mHistoMinNs = ParseDuration(lower, ns, messages) ? ns : 0;
    mHistoMaxNs = ParseDuration(upper, ns, messages) ? ns : kDefaultHistoMaxNs;
}
