#pragma once

// The marks of a time axis are the terms t = start + k * step (k = 0 .. last) drawn at the
// pixel column (int)(t * pixelsPerUnit). A maximum time of any size must neither loop forever
// (t + step == t) nor draw millions of marks into a few hundred columns: the walk visits each
// occupied column of a range once, with the range of k that falls into it, so its cost follows
// the columns, not the terms. Where marks are a pixel or more apart every term has a column of
// its own and the walk is the plain loop.

#include <climits>
#include <cmath>

namespace JuceKelvoraLib::TimeColumns
{
// (int)value, saturated, and 0 for NaN: a conversion outside int's range is undefined.
inline int SaturatedInt(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(value);
}

struct SProgression
{
    double mStart = 0.0;
    double mStep = 1.0;
    // The largest k; negative for none.
    double mLast = -1.0;
    double mPixelsPerUnit = 1.0;

    double Term(double k) const { return mStart + k * mStep; }
    int Column(double k) const { return SaturatedInt(Term(k) * mPixelsPerUnit); }

    // About the smallest k whose column is at least x (rounding may leave it one term off;
    // a few corrections fix that where terms are exact).
    double FirstAt(int x) const
    {
        double k = std::ceil((static_cast<double>(x) / mPixelsPerUnit - mStart) / mStep);
        if (!(k > 0.0))
            k = 0.0;
        for (int i = 0; i < 4 && k > 0.0 && Column(k - 1.0) >= x; ++i)
            k -= 1.0;
        for (int i = 0; i < 4 && Column(k) < x; ++i)
            k += 1.0;
        return k;
    }
};

// Calls visit(column, firstK, lastK) for every column of [firstColumn, lastColumn] that holds
// a term, in ascending order.
template <class Visit>
void ForEachColumn(const SProgression& terms, int firstColumn, int lastColumn, Visit&& visit)
{
    if (!(terms.mLast >= 0.0) || !(terms.mStep > 0.0) || !(terms.mPixelsPerUnit > 0.0))
        return;
    int x = firstColumn;
    while (x <= lastColumn)
    {
        const double k = terms.FirstAt(x);
        if (k > terms.mLast)
            return;
        const int column = terms.Column(k);
        if (column > lastColumn)
            return;
        // Every pass moves to a later column, whatever the rounding did.
        const int at = column < x ? x : column;
        if (at == INT_MAX)
        {
            visit(at, k, terms.mLast);
            return;
        }
        const double next = terms.FirstAt(at + 1);
        double last = next > k ? next - 1.0 : k;
        if (last > terms.mLast)
            last = terms.mLast;
        visit(at, k, last);
        x = at + 1;
    }
}

// The first multiple of `every` in [first, last], or first when there is none.
inline double PreferMultiple(double first, double last, double every)
{
    if (!(every >= 1.0))
        return first;
    const double multiple = std::ceil(first / every) * every;
    return multiple <= last ? multiple : first;
}
} // namespace JuceKelvoraLib::TimeColumns
