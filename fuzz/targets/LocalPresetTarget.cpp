// An editor's local preset file, read from the user's folder: any bytes give a refusal with a
// code, or the values of its "param" elements, never a crash.

#include "FuzzTargets.h"
#include "FuzzSupport.h"

#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace VexoFuzz
{
int LocalPreset(const uint8_t* data, size_t size)
{
    QuietEnvironment();
    namespace Files = JuceKelvoraLib::LocalPresets;
    std::string text(reinterpret_cast<const char*>(data), size);
    XmlTools::Document document;
    const XmlTools::Node* root = Files::ParsePresetText("fuzz.env", document, text);
    if (root == nullptr)
        return 0;
    Files::IsFactory(root);
    std::vector<Files::SStoredValue> values;
    int code = 0;
    if (!Files::ReadPresetValues(root, "fuzz.env", values, code))
    {
        if (code != Files::kCorrupted && code != Files::kCannotRead)
            std::abort();
        return 0;
    }
    std::vector<uint8_t> bytes;
    for (const Files::SStoredValue& value : values)
    {
        const float number = Files::ParseNumber(value.mText, 0.5f);
        if (!(number >= 0.0f && number <= 1.0f))
            std::abort();
        Files::DecodeData(value.mText, 8, bytes);
        if (bytes.size() != 8)
            std::abort();
    }
    return 0;
}
} // namespace VexoFuzz
