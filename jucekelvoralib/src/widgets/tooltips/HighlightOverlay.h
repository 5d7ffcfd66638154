#pragma once

// The veil in front of the editor while sound design tips are shown: it fills its area with
// its background colour except over the containers that hold a mark and over the named LEDs,
// so that the marked areas stand out. Containers register themselves while they are built.

#include "jucekelvoralib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class HighlightContainer;

class HighlightOverlay : public OpenGLRenderedSmartComponent
{
public:
    static constexpr const char* kName = "Highlight Overlay";
    static constexpr size_t kReservedContainers = 300;

    static HighlightOverlay* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    HighlightOverlay(const std::string& name, std::vector<std::string> ledNames);
    ~HighlightOverlay() override;

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* rootView) override;
    void PaintBackground(juce::Graphics& graphics) override;
    void OpenComponent(const std::string& effect) override;
    void CloseComponent(const std::string& effect) override;

    // Cuts the marked, showing containers and the showing LEDs out of the list (coordinates
    // of the overlay's parent, as the list starts from the overlay's bounds).
    void SubtractHighlightedAreas(juce::RectangleList<int>& list);

    // A container already listed is not listed again (a rebuilt slot registers anew).
    void Register(HighlightContainer* container);
    void Unregister(HighlightContainer* container);

    const std::vector<std::string>& GetLedNames() const { return mLedNames; }
    size_t GetLedCount() const { return mLeds.size(); }
    size_t GetContainerCount() const { return mContainers.size(); }
    size_t GetContainerCapacity() const { return mContainers.capacity(); }

    // "leds": the names between the commas, empty ones skipped, nothing trimmed.
    static std::vector<std::string> SplitLedNames(const std::string& text);

private:
    // Held safely: a partial rebuild may free a container or an LED before the overlay.
    std::vector<juce::Component::SafePointer<HighlightContainer>> mContainers;
    std::vector<std::string> mLedNames;
    std::vector<juce::Component::SafePointer<juce::Component>> mLeds;
};
} // namespace JuceKelvoraLib
