/*
 * Turns the rows of a running SQL statement into C++ values, one call per row, keeping state only
 * in the caller's output. The name/key and preset details readers cast the untyped parameter
 * straight to their target, while the others unwrap a box first, so the pointer passed must match
 * the reader. Answering 0 lets the statement go on, even past a row of the wrong width.
 */
#include "jucekelvoralib/src/PresetBrowser/Database/RowReaders.h"

#include "jucekelvoralib/src/PresetBrowser/Database/PresetInfoFields.h"

#include <cstring>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace
{
template <class T>
T* Output(void* param)
{
    // A null parameter and a box holding null both come out as null, so callers test once.
    return param != nullptr ? static_cast<SBoxedOutput<T>*>(param)->mOutput : nullptr;
}

std::string TextOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}
} // namespace

int ReadFirstColumnText(void* param, int columnCount, char** texts, char** /*names*/)
{
    if (auto* out = Output<std::string>(param); out != nullptr && columnCount == 1)
        *out = TextOf(texts[0]);
    return 0;
}

int ReadAllColumnsToList(void* param, int columnCount, char** texts, char** /*names*/)
{
    // Skipped NULLs leave no gap: a row "a", NULL, "c" adds two entries, so positions don't
    // identify columns.
    if (auto* out = Output<std::vector<std::string>>(param))
        for (int i = 0; i < columnCount; ++i)
            if (texts[i] != nullptr)
                out->emplace_back(texts[i]);
    return 0;
}

int ReadFirstColumnUnsigned(void* param, int columnCount, char** texts, char** /*names*/)
{
    auto* out = Output<uint64_t>(param);
    if (out != nullptr && columnCount == 1 && texts[0] != nullptr)
        *out = std::stoull(texts[0]);
    return 0;
}

int ReadNameKeyPairs(void* param, int columnCount, char** texts, char** names)
{
    auto* out = static_cast<std::map<std::string, std::string>*>(param);
    if (out == nullptr || columnCount != 2)
        return 0;
    std::string name;
    std::string key;
    for (int i = 0; i < 2; ++i)
    {
        if (texts[i] == nullptr || names[i] == nullptr)
            continue;
        if (std::strcmp(names[i], "name") == 0)
            name = texts[i];
        else if (std::strcmp(names[i], "key_id") == 0)
            key = texts[i];
    }
    // A pair missing either half is dropped; a repeated name keeps the key of its last row.
    if (!name.empty() && !key.empty())
        (*out)[name] = key;
    return 0;
}

int ReadPresetDetailsRow(void* param, int columnCount, char** texts, char** /*names*/)
{
    auto* fields = static_cast<SPresetInfoFields*>(param);
    if (fields == nullptr || columnCount != 13)
        return 0;
    // Column -> field number, for columns 1 to 11.
    static constexpr int kFieldOfColumn[] = {-1, 11, 0, 5, 8, 7, 1, 2, 6, 9, 10, 3};
    // Keys pile up row by row, while the other columns are merged into shared fields.
    fields->presetKeys.push_back(TextOf(texts[0]));
    for (int column = 1; column <= 11; ++column)
        fields->MergeField(kFieldOfColumn[column], TextOf(texts[column]));
    std::string subtype = TextOf(texts[12]);
    // Column 7 also feeds field 2: with "Bass" there and no subtype, field 4 gets "Other Bass".
    if (subtype.empty())
        subtype = "Other " + TextOf(texts[7]);
    fields->MergeField(4, subtype);
    return 0;
}

int ReadSingleColumnOrAbort(void* param, int columnCount, char** texts, char** /*names*/)
{
    // Checked before the output, so a wrong width stops the statement even when there is nowhere
    // to write.
    if (columnCount != 1)
        return 1;
    if (auto* out = Output<std::vector<std::string>>(param))
        out->push_back(TextOf(texts[0]));
    return 0;
}
} // namespace JuceKelvoraLib
