/*
 * Prints one period's statistics from the double buffers that the measuring threads fill. Report
 * clears the idle buffer of each client, flips the shared index so that new measures go there,
 * pauses, then reads the buffer that was just left. Each client writes a line per column that has
 * measures, as percentages of a reference or as durations, and may add a histogram drawn with text
 * glyphs. The logger's mutex is held around the walks over the clients but not during the pause,
 * and a client's own mutex is taken inside it.
 */
#include "basictools/PerfLogger.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

namespace
{
// Lets measures that read the buffer index just before the flip finish their writes.
const std::chrono::milliseconds kFlipGrace(1);

// Indexed by the client's unit, which is also the number of divisions by 1000 that turn
// nanoseconds into it.
const char* const kUnitNames[] = {"ns", "us", "ms"};

// In each glyph table the first entry stands for an empty cell and the last for a full one, with
// the steps between in rising order; the cell code in WriteHistogram relies on this.
const char* const kFillBlockGlyphs[] = {" ",
                                        "\xE2\x96\x81",
                                        "\xE2\x96\x82",
                                        "\xE2\x96\x83",
                                        "\xE2\x96\x84",
                                        "\xE2\x96\x85",
                                        "\xE2\x96\x86",
                                        "\xE2\x96\x87",
                                        "\xE2\x96\x88"};
const char* const kShadedGlyphs[] = {" ", "\xE2\x96\x91", "\xE2\x96\x92", "\xE2\x96\x93", "\xE2\x96\x88"};
const char* const kAsciiGlyphs[] = {" ", "_", ".", ":", "!", "|"};

struct SGlyphs
{
    const char* const* mGlyphs;
    int32_t mCount;
};

SGlyphs GlyphsOf(int32_t charset)
{
    switch (charset)
    {
    case PerfLoggerConf::kShaded:
        return {kShadedGlyphs, static_cast<int32_t>(std::size(kShadedGlyphs))};
    case PerfLoggerConf::kAscii:
        return {kAsciiGlyphs, static_cast<int32_t>(std::size(kAsciiGlyphs))};
    default:
        return {kFillBlockGlyphs, static_cast<int32_t>(std::size(kFillBlockGlyphs))};
    }
}

// The first match wins, so the thresholds must go from high to low: a peak of 45 passes the first
// test and stops at the second. Below 10 the name stays uncoloured.
const char* PeakColour(double percent)
{
    if (percent >= 100.0)
        return "\x1b[1;31m";
    if (percent >= 40.0)
        return "\x1b[1;33m";
    if (percent >= 10.0)
        return "\x1b[1;32m";
    return "";
}

std::string RatioLabel(float ratio)
{
    // Rounds instead of cutting, so that a float product such as 28.9999 is labelled 29.
    return std::to_string(std::lround(ratio * 100.0f));
}

// The label centred in width columns, the odd space on the left; a longer label whole.
std::string Centred(const std::string& label, size_t width)
{
    if (label.size() >= width)
        return label;
    const size_t space = width - label.size();
    // A label of 2 in a width of 5 leaves 3 spaces: 2 on the left, 1 on the right.
    const size_t left = (space + 1) / 2;
    return std::string(left, ' ') + label + std::string(space - left, ' ');
}

// Cells are built by repetition because setw counts bytes, and some glyphs take several bytes for
// one column on screen.
std::string Repeated(const char* glyph, size_t times)
{
    std::string cell;
    for (size_t i = 0; i < times; ++i)
        cell += glyph;
    return cell;
}
} // namespace

void PerfLogger::Report(std::ostream& out)
{
    std::unique_lock<std::mutex> lock(mMutex);
    const int32_t next = 1 - mBufferIndex.load();
    // The clearing has to come before the flip: once the index is stored, measuring threads may
    // already be writing to this buffer.
    for (Client* client : mClients)
        client->ResetBuffer(next);
    mBufferIndex.store(next);
    // Released so that the pause does not block others who need the client list. The list may
    // change meanwhile, which is why it is walked afresh below.
    lock.unlock();
    std::this_thread::sleep_for(kFlipGrace);
    lock.lock();

    const int32_t reported = 1 - mBufferIndex.load();
    size_t nameWidth = 0;
    for (const Client* client : mClients)
        nameWidth = std::max(nameWidth, client->LongestName());

    // Built apart, so that the format flags others leave on std::cout do not matter.
    std::ostringstream text;
    bool wroteAny = false;
    // The call stands on the left of the "or" so that every client writes its lines, even after
    // one has already written.
    for (const Client* client : mClients)
        wroteAny = client->WriteReport(text, reported, nameWidth, mColor) || wroteAny;
    if (wroteAny)
    {
        text << '\n';
        out << text.str();
        out.flush();
    }
}

void PerfLogger::Client::ResetBuffer(int32_t buffer)
{
    // The mode chosen here stays with the buffer, so the report reads the values as they were set
    // up, whatever the reference has become since.
    for (size_t column = 0; column < mColumns.size(); ++column)
        mStats[buffer][column].Reset(mColumns[column].mReferenceNs.Get() >= 1);
    for (RelaxedCell<int32_t>& counter : mHisto[buffer])
        counter.Set(0);
}

size_t PerfLogger::Client::LongestName() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    size_t longest = 0;
    for (const Column& column : mColumns)
        longest = std::max(longest, column.mName.size());
    return longest;
}

std::string PerfLogger::Client::FormatNs(int64_t ns) const
{
    // Whole units only: 1234567 ns shows as 1234us or 1ms.
    for (int32_t i = 0; i < mUnit; ++i)
        ns /= 1000;
    return std::to_string(ns) + kUnitNames[mUnit];
}

bool PerfLogger::Client::WriteReport(std::ostream& out, int32_t buffer, size_t nameWidth, bool color) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    bool wrote = false;
    for (size_t column = 0; column < mColumns.size(); ++column)
    {
        const Stats& stats = mStats[buffer][column];
        const std::string& name = mColumns[column].mName;
        if (stats.mRatioMode.Get())
        {
            // In ratio mode mRatioCount holds the number of measures, and mCount those longer than
            // the reference, printed after ">100%". Skipping a column without measures also avoids
            // dividing by zero.
            const int32_t measures = stats.mRatioCount.Get();
            if (measures <= 0)
                continue;
            const double peak = stats.mMax.Ratio() * 100.0;
            const char* colour = color ? PeakColour(peak) : "";
            const char* reset = color ? "\x1b[0m" : "";
            std::ostringstream line;
            line << std::fixed << std::setprecision(1) << std::setfill(' ');
            // setw applies only to the next item written, so the colour sequences stay outside the
            // padding and the columns line up with or without colour. It never cuts, so a name
            // longer than nameWidth still prints whole.
            line << colour << std::left << std::setw(static_cast<int>(nameWidth)) << name << reset
                 << "| Avg: " << std::right << std::setw(4) << stats.mTotal.Ratio() / measures * 100.0
                 << "%, Min: " << std::setw(4) << stats.mMin.Ratio() * 100.0 << "%, Max: " << colour
                 << std::setw(4) << peak << reset << "%. >100%: " << stats.mCount.Get()
                 << ", N: " << measures << ".\n";
            out << line.str();
        }
        else
        {
            const int32_t measures = stats.mCount.Get();
            if (measures <= 0)
                continue;
            std::ostringstream line;
            line << std::left << std::setw(static_cast<int>(nameWidth)) << name
                 << "| Avg: " << FormatNs(stats.mTotal.Ns() / measures) << ", Min: " << FormatNs(stats.mMin.Ns())
                 << ", Max: " << FormatNs(stats.mMax.Ns()) << ", N: " << measures << ".\n";
            out << line.str();
        }
        wrote = true;
    }

    if (mHistoEnabled)
    {
        // The counters below and above the range count too. Requiring a positive maximum also
        // gives WriteHistogram the nonzero count its divisions need.
        int32_t largest = 0;
        for (const RelaxedCell<int32_t>& counter : mHisto[buffer])
            largest = std::max(largest, counter.Get());
        if (largest > 0)
        {
            WriteHistogram(out, buffer);
            wrote = true;
        }
    }
    return wrote;
}

void PerfLogger::Client::WriteHistogram(std::ostream& out, int32_t buffer) const
{
    // Copied once, so that the scale and all the rows are drawn from the same numbers even if a
    // late measure still arrives.
    std::array<int32_t, kHistoCounters> counts;
    for (size_t i = 0; i < kHistoCounters; ++i)
        counts[i] = mHisto[buffer][i].Get();
    const int32_t largest = *std::max_element(counts.begin(), counts.end());

    const std::string& name = mColumns[mHistoColumnIndex].mName;
    if (!name.empty())
        out << name << ":\n";

    // No more rows than the largest count, so step is at least 1. With a maximum of 8 and a height
    // of 4, step is 2 and the rows start at 6, 4, 2 and 0.
    const int32_t rows = std::min(mHistoHeight, largest);
    const int32_t step = largest / rows;
    const SGlyphs glyphs = GlyphsOf(mHistoCharset);

    const bool ratioMode = mStats[buffer][mHistoColumnIndex].mRatioMode.Get();
    const std::string unitText = ratioMode ? "%" : kUnitNames[mUnit];
    auto labelNs = [this](int64_t ns) {
        for (int32_t i = 0; i < mUnit; ++i)
            ns /= 1000;
        return std::to_string(ns);
    };
    const std::string lowerLabel = ratioMode ? RatioLabel(mHistoMinRatio) : labelNs(mHistoMinNs);
    const std::string upperLabel = ratioMode ? RatioLabel(mHistoMaxRatio) : labelNs(mHistoMaxNs);
    const size_t cellWidth = std::max(lowerLabel.size(), upperLabel.size());
    // Room for the wider of the two axis texts: the largest count with "|", or the unit with " |".
    const int axisWidth =
        static_cast<int>(std::max(std::to_string(largest).size() + 1, unitText.size() + 2));

    for (int32_t row = rows - 1; row >= 0; --row)
    {
        const int32_t base = row * step;
        auto cell = [&](int32_t count) {
            const int64_t over = static_cast<int64_t>(count) - base;
            int64_t glyph = 0;
            // A count that reaches the top of the row fills the cell; a smaller one picks a glyph
            // in proportion. With 9 glyphs and a step of 100, 50 over the base gives 50 * 9 / 100
            // = 4. In the bottom row a nonzero count gets at least glyph 1, so that a single
            // measure remains visible.
            if (over >= step)
                glyph = glyphs.mCount - 1;
            else if (over >= 1)
                glyph = std::max<int64_t>(over * glyphs.mCount / step, row == 0 ? 1 : 0);
            return Repeated(glyphs.mGlyphs[glyph], cellWidth);
        };
        const std::string axis = row == rows - 1 ? std::to_string(largest) + "|" : std::string("|");
        // The measures below the range are drawn left of the bars, and those above it on the
        // right.
        out << std::right << std::setw(axisWidth) << axis << cell(counts[kBelowCounter]) << ' ';
        for (int32_t bar = 0; bar < mHistoNbBars; ++bar)
            out << cell(counts[bar]) << ' ';
        out << cell(counts[kAboveCounter]) << "|\n";
    }

    // The indent is about half a cell shorter than the column of low measures, so each label sits
    // under the left edge of its bar, the value where the bar begins. The padding after the last
    // label makes up the difference and lines up the closing "|".
    out << std::right << std::setw(axisWidth) << unitText + " |" << std::string(cellWidth / 2 + 1, ' ');
    for (int32_t bar = 0; bar < mHistoNbBars; ++bar)
    {
        // With bounds of 0 and 1000000 ns and 10 bars, bar 3 starts at 300000 ns, labelled 300 in
        // microseconds.
        const std::string label =
            ratioMode ? RatioLabel((mHistoMaxRatio - mHistoMinRatio) * static_cast<float>(bar) /
                                       static_cast<float>(mHistoNbBars) +
                                   mHistoMinRatio)
                      : labelNs(PerfLoggerScale(mHistoMinNs, mHistoMaxNs, bar, mHistoNbBars));
        out << Centred(label, cellWidth) << ' ';
    }
    out << Centred(upperLabel, cellWidth) << std::string((cellWidth + 1) / 2, ' ') << "|\n";
}
