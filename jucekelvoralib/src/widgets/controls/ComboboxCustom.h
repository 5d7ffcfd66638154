#pragma once

// A combo box whose choices are a panel of the layout, one button per item (and optionally a
// close button), shown next to the box instead of a popup menu. A click on an item button
// writes that item; the panel closes a moment later.

#include "jucekelvoralib/src/widgets/controls/Combobox.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;

class ComboboxCustom : public Combobox, public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    // No placement: the panel's own position rules.
    static constexpr int kNoPlacement = 128;

    ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId,
                   DeclarativeUI::SmartComponent* panel);
    ~ComboboxCustom() override;

    static ComboboxCustom* Create(const XmlTools::Node* node, const std::string& name,
                                  IMidiAssignmentManager* midiAssignments, DeclarativeUI::SShared& shared);
    // The placement code of a "custom-comp-placement" value; CException for a bad one.
    static int ParsePlacement(const std::string& value);

    void mouseDown(const juce::MouseEvent& event) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* sender, const juce::MouseEvent& event) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* sender, const juce::MouseEvent& event) override;
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* sender, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* sender) override;
    void timerCallback() override;

    void OpenCustomComp();
    void CloseCustomComp();
    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetCustomComponent() const { return mCustomComponent; }

private:
    void Init();
    void CollectItems();
    void UpdateItems();
    void StopListeningToItems();
    // Places the panel at its fractions of its parent's size (layout pixels while the parent
    // has no size).
    void PlacePanel();
    // The item of the sender among the item buttons, -1 when it is none.
    int ItemOfSender(const DeclarativeUI::SmartComponent* sender) const;
    void ChooseItem(int item);

    DeclarativeUI::SmartComponent* mCustomComponent = nullptr;
    std::string mCustomCompText;
    float mX = -1.0f;
    float mY = -1.0f;
    bool mRelative = false;
    bool mChangeCompPos = true;
    int mPlacement = kNoPlacement;
    int mPadding = 0;
    bool mOpen = false;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    std::vector<Button*> mItemButtons;
    Button* mCloseButton = nullptr;
    int mCloseTimer = 300;
    // mX and mY are fractions of the parent's size once a laid-out parent gave them.
    bool mFractions = false;
};

// A number as the standard float-to-text conversion writes it (six decimals), whatever the
// process locale.
std::string SixDecimals(double value);
} // namespace JuceKelvoraLib
