#include "wrapperlib/src/VST3/Plugin/DefaultLookAndFeel.h"

#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace WrapperLib
{
namespace DefaultLookAndFeel
{
namespace
{
bool& Installed()
{
    static bool installed = false;
    return installed;
}
} // namespace

void Install()
{
    if (Installed())
        return;
    juce::LookAndFeel::setDefaultLookAndFeel(JuceKelvoraLib::KLookAndFeel::Instance());
    Installed() = true;
}

void Remove()
{
    if (!Installed())
        return;
    // The toolkit must not keep the ended look and feel as its default.
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    Installed() = false;
}

bool IsInstalled()
{
    return Installed();
}
} // namespace DefaultLookAndFeel
} // namespace WrapperLib
