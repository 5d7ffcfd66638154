#pragma once

// A piece of an SQL text with the values of its "?" in text order, so that a condition built
// once can be spliced into several statements and still carry its values along.

#include "jucekelvoralib/src/PresetBrowser/Database/Database.h"

#include <string>

namespace JuceKelvoraLib
{
struct SSqlFragment
{
    std::string mText;
    SqlValues mValues;

    SSqlFragment() = default;
    SSqlFragment(std::string text) : mText(std::move(text)) {}
    SSqlFragment(std::string text, SqlValues values) : mText(std::move(text)), mValues(std::move(values)) {}

    bool empty() const { return mText.empty(); }
    void clear()
    {
        mText.clear();
        mValues.clear();
    }
    SSqlFragment& operator+=(const SSqlFragment& other)
    {
        mText += other.mText;
        mValues.insert(mValues.end(), other.mValues.begin(), other.mValues.end());
        return *this;
    }
    SSqlFragment& operator+=(const std::string& text)
    {
        mText += text;
        return *this;
    }
};

inline SSqlFragment operator+(SSqlFragment left, const SSqlFragment& right)
{
    left += right;
    return left;
}
inline SSqlFragment operator+(SSqlFragment left, const std::string& right)
{
    left += right;
    return left;
}
inline SSqlFragment operator+(const std::string& left, const SSqlFragment& right)
{
    SSqlFragment result(left);
    result += right;
    return result;
}

// Appends the condition to a WHERE list: " WHERE " before the first, " AND " before each
// later one; an empty condition adds nothing.
void AppendSqlCondition(SSqlFragment& where, const SSqlFragment& condition);

// Runs the fragment as one statement with its values bound.
int ExecuteFragment(Database& database, const SSqlFragment& query, IPresetDatabase::RowCallback callback, void* param);
} // namespace JuceKelvoraLib
