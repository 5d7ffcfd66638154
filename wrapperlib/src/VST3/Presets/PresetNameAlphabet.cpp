/*
 * Thin forwarders over the preset library: text is tested against a set of characters, names go
 * through the library's check, and tutorial field names and indices are translated both ways.
 */
#include "wrapperlib/src/VST3/Presets/PresetNameAlphabet.h"

#include "jucekelvoralib/src/Tutorials/TutorialRecords.h"
#include "jucekelvoralib/src/Support/NameCheck.h"

#include <stdexcept>
#include <string>

namespace WrapperLib
{
bool IsTypeableText(std::string_view text, std::string_view allowed)
{
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

std::string CheckEnteredName(const std::string& name, size_t maxLength)
{
    return JuceKelvoraLib::CheckName(name, maxLength);
}

std::string_view GetTutorialFieldName(int index)
{
    // The cast below would turn a negative index into a huge unsigned number, so it is refused
    // first, with its own value in the message.
    if (index < 0)
        throw std::out_of_range("no tutorial field " + std::to_string(index));
    return JuceKelvoraLib::TutorialStyleName(static_cast<uint32_t>(index));
}

int GetTutorialFieldIndex(const std::string& name)
{
    return static_cast<int>(JuceKelvoraLib::TutorialStyleNumber(name));
}
} // namespace WrapperLib
