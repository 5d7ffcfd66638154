#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>

// The performance logger's settings: the "PERF_" keys of "log.conf", each of which an
// environment variable of the same name overrides (a set but empty variable included).
class PerfLoggerConf
{
public:
    enum Charset : uint8_t
    {
        kFillBlock = 0,
        kShaded = 1,
        kAscii = 2
    };

    // The histogram has this many bar counters; more bars would write past them.
    static constexpr int32_t kMaxHistoBars = 20;

    // Reads the keys of the file at confPath (none when it is empty or unreadable), lets
    // the environment override them and applies them. Errors are written to messages and
    // fall back to defaults; nothing throws.
    void Load(const std::string& confPath, std::ostream& messages);

    // The "PERF_" keys of a configuration text with their values; a later line replaces
    // an earlier one.
    static std::map<std::string, std::string> ReadKeys(std::istream& in);

    // "log.conf" through the resource folders, else beside the running binary, else two
    // folders above that; empty when none can be read.
    static std::string FindConfFile();

    bool mEnabled = false;
    bool mColor = true;
    std::string mHistoColumn;
    int32_t mHistoNbBars = 10;
    int32_t mHistoHeight = 4;
    int64_t mHistoMinNs = 0;
    int64_t mHistoMaxNs = 1000000;
    float mHistoMinRatio = 0.0f;
    float mHistoMaxRatio = 100.0f;
    uint8_t mHistoCharset = kFillBlock;

private:
    void ApplyHistogram(const std::map<std::string, std::string>& keys, std::ostream& messages);
    void ApplyHistogramBounds(const std::string& lower, const std::string& upper,
                              std::ostream& messages);
};
