#pragma once

// A discrete parameter shown as the text of its current item; a press offers the other items
// in a popup menu. The layout can reorder, hide, disable, rename and group the items
// (ComboboxOrder); other widgets drive it through named slots and hear its choices through
// named signals.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/ComboboxOrder.h"
#include "jucekelvoralib/src/widgets/controls/IComboboxItems.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"
#include "jucekelvoralib/src/widgets/tooltips/Tooltip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
struct SParameterAttribute;

// One row of an icon popup: the item's text over its background, the hover colour while the
// row is highlighted.
class ComboboxIconItem : public DeclarativeUI::SmartComponent
{
public:
    using SmartComponent::SmartComponent;
    void PaintBackground(juce::Graphics& graphics) override;
    bool mSelected = false;
};

// Its press opens a list over the tooltip: the tooltip managers hide the display then.
// It is the combo box the parameter actions (exclusive items, voice groups) work with.
class Combobox : public DeclarativeUI::SmartComponent,
                 public DeclarativeUI::IViewControlled,
                 public IHidesTooltipOnClick,
                 public IComboboxItems
{
public:
    // CException when the parameter has no item list.
    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~Combobox() override;

    static Combobox* Create(const XmlTools::Node* node, const std::string& name,
                            IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);
    void SetComboboxAttributes(const XmlTools::Node* node, DeclarativeUI::SShared& shared,
                               const SParameterAttribute& params, IMidiAssignmentManager* midiAssignments);

    void mouseDown(const juce::MouseEvent& event) override;
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void PaintBackground(juce::Graphics& graphics) override;
    const AttributesMap& GetAttributesMap() const override;
    void OnParamValueChanged(uint32_t paramId) override { UpdateViewFromModel(paramId); }

    // Follows the parameter; a change from the parameter never writes back.
    virtual void UpdateViewFromModel(uint32_t paramId);
    virtual void UpdateTextValue();
    // Writes the item at the current display position, as one gesture.
    virtual void UpdateModelFromView();

    void SetDisplayOrder(const std::vector<int>& order);
    // The item at the current display position; -1 when none is shown.
    int GetParamIdxDisplayed() const;
    int32_t GetParamIdxDisplayed() override { return static_cast<const Combobox&>(*this).GetParamIdxDisplayed(); }
    int32_t GetItemCount() const override { return static_cast<int32_t>(mOrder.ItemCount()); }
    // Builds the menu and hands it to the presenter; the choice arrives later.
    void OpenDropDown();
    // Writes the item without a gesture; an index outside the items is ignored.
    void SwitchToIdx(int itemIndex);
    void SetItemDisabled(int itemIndex, bool disabled) override;

    uint32_t GetDisplayValue() const { return mDisplayValue; }
    const ComboboxOrder& GetOrder() const { return mOrder; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    float GetItemHeightRatio() const { return mItemHeightRatio; }

protected:
    // The bound parameter's controller; null when it cannot be had.
    IParameterController* Controller();
    std::vector<std::string> ItemTexts();
    size_t ItemCount();
    // Logs what left a toolkit callback or a slot, under the component's name.
    void LogCallbackFailure(const char* function, const char* what) const;
    // The choice of the menu, behind the component's guard.
    void ApplyMenuChoice(int result);
    // Writes the normalised value of the item with notification, then tells the signal.
    void WriteItem(int itemIndex);
    void NoteItemHeightRatio();
    float ValueOfItem(int itemIndex);

    // The id the box was made for, named when its controller is gone.
    uint32_t mBoundParamId;
    uint32_t mDisplayValue = 0;
    int mNbCharMax = -1;
    bool mHeader = true;
    bool mUsesIcon = false;
    juce::Colour mBgActiveColour{DeclarativeUI::kUnsetColour};
    int mItemHeight = -1;
    std::string mDefaultText;
    bool mUpdateSelectedText = true;
    bool mForceNotifyParam = false;
    ComboboxOrder mOrder;
    bool mDisplayDropDown = false;
    juce::Colour mDropDownColour{DeclarativeUI::kUnsetColour};
    juce::Font mDropDownFont;
    std::string mHeaderName;
    bool mShowPopup = true;
    float mItemHeightRatio = 1.0f;
    bool mItemHeightRatioKnown = false;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mSwitchIdxSignal;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mClickOnItemSignal;
    std::unique_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mClickOnItemStringSignal;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};

// The item a normalised value falls on among n items (0 for none): truncated, clamped.
int ComboboxItemOf(float value, size_t n);
// At most maxChars code points of the UTF-8 text; a negative limit is none.
std::string CutToCodePoints(const std::string& text, int maxChars);
} // namespace JuceKelvoraLib
