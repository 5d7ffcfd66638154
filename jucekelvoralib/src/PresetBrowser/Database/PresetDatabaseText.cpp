// The text helpers of the preset database's statements.

#include "jucekelvoralib/src/PresetBrowser/Database/IPresetDatabase.h"

namespace JuceKelvoraLib
{
int StoreSingleColumn(void* context, int columnCount, char** texts, char** /*names*/)
{
    if (context != nullptr && columnCount == 1 && texts != nullptr)
        *static_cast<std::string*>(context) = texts[0] != nullptr ? texts[0] : "";
    return 0;
}
} // namespace JuceKelvoraLib
