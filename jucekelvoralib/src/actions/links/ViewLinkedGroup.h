#pragma once

// Parameters the user gangs at run time: each parameter of the list may join a numbered group
// (0: none), and a change of one member reaches the others of its group, which take the same
// value ("copy") or move by the same amount ("offset"). A slot or a held modifier key
// suspends the links.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

class ViewLinkedGroup : public DeclarativeUI::ISmartComponentListener,
                        public DeclarativeUI::IViewControlled,
                        public DeclarativeUI::Slots
{
public:
    enum class LinkMode
    {
        kCopy = 0,
        kOffset = 1
    };
    enum class SuspendKey
    {
        kNone = 0,
        kAlt = 1,
        kCtrlCmd = 2,
        kShift = 3
    };

    static ViewLinkedGroup* Create(const XmlTools::Node* element, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    ViewLinkedGroup(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                    std::vector<uint32_t> paramIds);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void OnParamValueChanged(uint32_t paramId) override;

    // Offset mode starts from the parameters' current values.
    void SetLinkMode(LinkMode mode);
    // Positions outside the list change nothing.
    void ChangeGroupValue(int position, int group);
    void SuspendLinks(int value) { mLinksSuspended = value > 0; }

    LinkMode GetLinkMode() const { return mLinkMode; }
    SuspendKey GetSuspendKey() const { return mSuspendKey; }
    // (parameter id, group number) in list order.
    const std::vector<std::pair<uint32_t, uint32_t>>& GetGroupTable() const { return mGroupTable; }
    // Offset mode: (parameter id, position as the group last saw it, may lie outside 0..1).
    const std::vector<std::pair<uint32_t, float>>& GetOffsetTable() const { return mOffsetTable; }

private:
    void Propagate(uint32_t paramId);
    bool IsSuspendKeyHeld() const;
    bool IsPresetLoading();

    LinkMode mLinkMode = LinkMode::kCopy;
    SuspendKey mSuspendKey = SuspendKey::kNone;
    bool mLinksSuspended = false;
    bool mUpdating = false;
    std::vector<std::pair<uint32_t, uint32_t>> mGroupTable;
    std::vector<std::pair<uint32_t, float>> mOffsetTable;
};
} // namespace JuceKelvoraLib
