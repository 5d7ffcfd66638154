#pragma once

// Sorts elements (one parameter with the components that show it) into four groups or none:
// the element's group is its parameter's item index. In edit mode a click on a component
// moves its element into the current group, or back out of it; every element's components
// are bordered in the colour of its group, and the groups' emptiness is reported.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
class IParameterControllerGenerator;
struct SShared;

class GroupDispatcher : public ISmartComponentListener, public IViewControlled, public Signals, public Slots
{
public:
    static constexpr int kGroupCount = 5;
    // The border colours by group; an element of group 0 is white in edit mode.
    static constexpr std::array<uint32_t, kGroupCount> kGroupColours = {0xff5e5e62u, 0xff28c897u, 0xffec9cf9u,
                                                                       0xff46c6f5u, 0xffff9187u};
    static constexpr uint32_t kEditModeUngroupedColour = 0xffffffffu;

    struct SElement
    {
        uint32_t mParamId = 0xFFFFFFFFu;
        // Not owned and not watched for their lifetime: one destroyed first is skipped.
        std::vector<juce::Component::SafePointer<SmartComponent>> mComponents;
        // The node's "name", for messages.
        std::string mName;
    };

    // Reads the whole element before anything is made; raises CException on a malformed
    // element. The caller owns the result.
    static GroupDispatcher* Create(const XmlTools::Node* element, const std::string& name, SShared& shared);

    GroupDispatcher(const std::string& name, IParameterControllerGenerator* generator,
                    const std::vector<uint32_t>& paramIds, std::vector<SElement> elements);
    ~GroupDispatcher() override;

    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void OnParamValueChanged(uint32_t paramId) override;

    void RefreshEmptyness();
    void UpdateComponentsState();

    const std::vector<SElement>& GetElements() const { return mElements; }
    int32_t GetCurrentGroup() const { return mCurrentGroup; }
    bool IsEditMode() const { return mEditMode; }

private:
    int32_t GroupOf(const SElement& element);
    void ClearGroup(int32_t group);
    // The look of an element of group 0.
    void DrawUngrouped(SmartComponent& component);
    void LogError(const std::string& text) const;

    std::vector<SElement> mElements;
    std::array<int32_t, kGroupCount> mGroupCounts{};
    int32_t mCurrentGroup = 0;
    bool mEditMode = false;
    SignalOf<e_void_int_int> mGroupChanged;
    SignalOf<e_void_int> mSelectGroup;
    SignalOf<e_void_int> mGroupIsEmpty;
    SignalOf<e_void_int> mGroupIsNonEmpty;
    // A negative dash length draws a solid border.
    float mGroupedDashLength = -1.0f;
    float mUngroupedDashLength = 2.0f;
};
} // namespace JuceKelvoraLib::DeclarativeUI
