#pragma once

// The tutorial panel's list: one heading per tutorial category (ascending by name) with one
// button per tutorial below it, a click on which starts that tutorial. It also wires the step
// controls of the tutorial text box: it finds the box's step counter and its Next and Close
// buttons once the editor is built, keeps the Next button's caption from the layout, and hands
// their clicks to the tutorial action "Tutorial". The "Routing Help" category shows only the
// tutorial of the host application.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/Tutorials/TutoTextStyle.h"
#include "jucekelvoralib/src/widgets/WidgetBatchNames.h"

#include "basictools/XmlTools.h"

#include <juce_events/juce_events.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}
class Button;
class TutorialAction;

class TutoListComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          private juce::AsyncUpdater
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;

    struct SCategory
    {
        std::unique_ptr<SmartComponent> mHeading;
        std::vector<std::unique_ptr<Button>> mButtons;
    };

    static constexpr const char* kRoutingHelp = WidgetBatchNames::kRoutingHelp.data();
    static constexpr const char* kUnknownHost = WidgetBatchNames::TutorialFocusNames::kUnknownHost;

    TutoListComponent(const std::string& name, const DeclarativeUI::SShared& shared);
    ~TutoListComponent() override;

    // CException when a style child lacks one of its five attributes.
    static TutoListComponent* Create(const XmlTools::Node* node, const std::string& name,
                                     DeclarativeUI::SShared& shared);

    // CException when the text box or one of its three controls is missing.
    void InitAfterAllGUILoaded(SmartComponent* rootView) override;
    void LayoutChildren() override;
    void onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    // The host's name changed: "Routing Help" is rebuilt later, from the message loop, and only
    // when the help name differs from the one it shows, since the change may be reported from
    // inside a click on one of its buttons.
    void RefreshRoutingHelp();
    void SetNextButtonVisible(bool visible);
    // "Close" on the last step, else the caption from the layout.
    void SetNextButtonShowsClose(bool last);

    SmartComponent* GetTextBox() const { return mTextBox; }
    SmartComponent* GetNextButton() const { return mNextButton; }
    SmartComponent* GetCloseButton() const { return mCloseButton; }
    SmartComponent* GetStepsLabel() const { return mStepsLabel; }
    const std::string& GetNextCaption() const { return mNextCaption; }
    TutorialAction* GetTutorialAction() const { return mTutorialAction; }
    const std::map<std::string, SCategory>& GetCategories() const { return mCategories; }
    const TutoTextStyles& GetStyles() const { return mStyles; }

    // The height of the glyphs' box of the text laid out left-justified at that width.
    static float MeasureTextHeight(const std::string& text, const juce::Font& font, float width);

private:
    void handleAsyncUpdate() override;
    void RebuildRoutingHelp();
    void AddCategory(const std::string& name, const std::vector<std::string>& names, bool clear);
    void AddTutorialButton(SCategory& category, const std::string& name);
    void LayoutEntries();
    bool IsTutorialButton(const SmartComponent* component) const;

    std::map<std::string, SCategory> mCategories;
    const DeclarativeUI::SShared* mShared;
    juce::Component::SafePointer<SmartComponent> mTextBox;
    juce::Component::SafePointer<SmartComponent> mNextButton;
    juce::Component::SafePointer<SmartComponent> mCloseButton;
    juce::Component::SafePointer<SmartComponent> mStepsLabel;
    std::string mNextCaption;
    TutorialAction* mTutorialAction = nullptr;
    TutoTextStyles mStyles;
    // The help name "Routing Help" was last built for.
    std::string mShownHelpName;
};
} // namespace JuceKelvoraLib
