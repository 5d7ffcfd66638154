#pragma once

// "param-selector": the text of the target one mapping of a mappable parameter (a macro, a
// hardware control) drives; a click offers the family's targets in a menu, "-" to clear and
// "Assign" to pick the target by touching a control. A macro's selector without a mapping
// index opens the macro instead. The mapping manager keeps the text and the signals.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "wrapperlib/src/Macros/MappingViews.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class IMenuPresenter;
struct SMenuItem;
namespace DeclarativeUI
{
struct SShared;
}
} // namespace JuceKelvoraLib

namespace WrapperLib
{
class ParamMappingMgr;

// One target offered: its group (0 "Main", 1 "Part 1", 2 "Part 2"), its name in the family
// and the text shown.
struct SelectorMenuItem
{
    int32_t mGroup = 0;
    std::string mName;
    std::string mLabel;
};

class ParamSelector : public JuceKelvoraLib::DeclarativeUI::SmartComponent, public IMappableComponent
{
public:
    struct SAttributes
    {
        bool mShowPopup = true;
        int32_t mMappingIndex = -1;
        int32_t mIndirection = 0;
        bool mShowPrefix = false;
        juce::Colour mArrowColour = juce::Colour(0x00FFFFFFu);
    };

    // Candidate lists longer than this are cut: the menu's ids stay far from -1 and -2.
    static constexpr size_t kMaxCandidates = 100000;
    static constexpr int kClearId = -1;
    static constexpr int kAssignId = -2;

    static ParamSelector* Create(const XmlTools::Node* element, const std::string& name,
                                 ParamMappingMgr* mappingManager, JuceKelvoraLib::DeclarativeUI::SShared& shared);

    ParamSelector(const std::string& name, ParamMappingMgr& mappingManager, std::string paramName,
                  const SAttributes& attributes);
    ~ParamSelector() override;

    ParamMappingMgr& GetMappingManager() const { return mMappingMgr; }
    const SAttributes& GetAttributes() const { return mAttributes; }
    const juce::Path& GetArrowPath() const { return mArrowPath; }
    // Tests put a recording presenter here.
    void SetMenuPresenter(std::shared_ptr<JuceKelvoraLib::IMenuPresenter> presenter);

    // The targets the selector's family offers now (empty: no menu).
    std::vector<SelectorMenuItem> BuildCandidates() const;
    // The menu of the candidates for the current part, ticking the shown text.
    static std::vector<JuceKelvoraLib::SMenuItem> BuildMenu(const std::vector<SelectorMenuItem>& candidates,
                                                            uint32_t currentPart, const std::string& shownText);
    // "-" shown and the mapping at the selector's index removed.
    void Reset();

    // IMappableComponent.
    void SetTextWithoutNotification(const std::string& text) override;
    using SmartComponent::SetText;
    void SetText(const std::string& text) override;
    void Repaint() override { repaint(); }
    int GetMappingIndex() const override { return mAttributes.mMappingIndex; }
    bool GetShowPrefix() const override { return mAttributes.mShowPrefix; }
    void SetParamDefined(bool defined) override { mParamDefined = defined; }
    bool IsParamDefined() const override { return mParamDefined; }
    bool IsClickable() const override { return mClickable; }
    void SetInterceptsClicks(bool intercepts) override { setInterceptsMouseClicks(intercepts, intercepts); }
    void EmitSignal(const std::string& name, int value) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void PaintOverlay(juce::Graphics& graphics) override;

private:
    void Press(const juce::MouseEvent& event);
    // True when the press opened the macro instead.
    bool OpenMacro(const juce::MouseEvent& event);
    void OnChosen(int id, const std::vector<SelectorMenuItem>& candidates, const std::string& capturedText);
    void Assign(const std::string& capturedText);
    bool FindOwnId(uint32_t& outId) const;
    // The mapping a choice writes: the one this selector shows (a macro shows its targets
    // without gaps), not always the one of its "mapping-index".
    uint32_t WrittenMappingIndex();
    void EmitPanel(const std::string& name, int value);

    static constexpr size_t kSignalCount = 5;
    JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int> mSignals[kSignalCount];
    ParamMappingMgr& mMappingMgr;
    const std::string mParamName;
    const SAttributes mAttributes;
    bool mParamDefined = true;
    bool mClickable = true;
    juce::Path mArrowPath;
    std::shared_ptr<JuceKelvoraLib::IMenuPresenter> mMenuPresenter;
};
} // namespace WrapperLib
