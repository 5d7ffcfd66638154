/*
 * Checks typed text and names, and translates between tutorial field names and their indices. The
 * order of the field array defines the indices; the reverse map is built from it once, so the two
 * directions cannot disagree.
 */
#include "wrapperlib/src/VST3/PresetNameAlphabet.h"

#include "jucekelvoralib/src/Support/NameCheck.h"

#include <array>
#include <map>
#include <stdexcept>

namespace WrapperLib
{
namespace
{
const std::array<std::string, 9>& TutorialFields()
{
    static const std::array<std::string, 9> fields = {
        "title", "header", "body", "header2", "body2", "header3", "body3", "tips", "image"};
    return fields;
}

const std::map<std::string, int>& TutorialFieldIndices()
{
    static const std::map<std::string, int> indices = [] {
        std::map<std::string, int> byName;
        // The position becomes the index: "title" gives 0, "header2" 3 and "image" 8.
        for (size_t i = 0; i < TutorialFields().size(); ++i)
            byName.emplace(TutorialFields()[i], static_cast<int>(i));
        return byName;
    }();
    return indices;
}
} // namespace

bool IsTypeableText(std::string_view text, std::string_view allowed)
{
    // Empty text passes whatever is allowed.
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

std::string CheckEnteredName(const std::string& name, size_t maxLength)
{
    return JuceKelvoraLib::CheckName(name, maxLength);
}

const std::string& GetTutorialFieldName(int index)
{
    // The negative test comes first, since the cast would turn -1 into a huge size.
    if (index < 0 || static_cast<size_t>(index) >= TutorialFields().size())
        throw std::out_of_range("no tutorial field " + std::to_string(index));
    return TutorialFields()[static_cast<size_t>(index)];
}

int GetTutorialFieldIndex(const std::string& name)
{
    // An unknown name throws std::out_of_range, as a bad index does above.
    return TutorialFieldIndices().at(name);
}
} // namespace WrapperLib
