/*
 * Shows the tutorials as one heading with buttons per category, and passes clicks on them and on
 * the text box's Next and Close buttons to the tutorial action. InitAfterAllGUILoaded has to find
 * that action first; until then layout, clicks and refreshes return early. The categories are
 * placed in one pass from top to bottom, in map order. When the name of the help tutorial changes,
 * an asynchronous update rebuilds the Routing Help category alone and lays the list out again.
 */
#include "jucekelvoralib/src/Tutorials/TutoListComponent.h"
#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
namespace
{
using DeclarativeUI::SmartComponent;

const char* const kUnitPath = "jucekelvoralib/src/Tutorials/TutoListComponent";
// Positions in mStyles of the style for headings and, below, of the one for tutorial buttons.
constexpr size_t kHeaderStyle = 1;
constexpr size_t kBodyStyle = 2;
// 204 of 255, an opacity of 80 percent.
constexpr juce::uint8 kDimmedAlpha = 0xCC;

// Searches depth first. A child that has the name but is not a SmartComponent does not end the
// search: its own children are still visited.
SmartComponent* FindDescendant(const juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (child->getName() == name)
            if (auto* smart = dynamic_cast<SmartComponent*>(child))
                return smart;
        if (SmartComponent* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

// Turns a missing component into an exception, so the callers can use the result unchecked. The
// line reported is the one in here whichever lookup failed, so the text has to tell which
// component is missing.
SmartComponent* Require(SmartComponent* found, const char* text)
{
    if (found == nullptr)
        throw CException(text, kUnitPath, __LINE__);
    return found;
}
} // namespace

TutoListComponent::TutoListComponent(const std::string& name, const DeclarativeUI::SShared& shared)
    : SmartComponent(name), ISmartComponentListener(name), mShared(&shared)
{
}

TutoListComponent::~TutoListComponent()
{
    // Cancelled while all members still exist, so that no rebuild can run on a list that is being
    // taken apart.
    cancelPendingUpdate();
    // The buttons tell their listeners of their end: not this list, already half gone.
    for (auto& [name, category] : mCategories)
        for (const std::unique_ptr<Button>& button : category.mButtons)
            button->RemoveListener(this);
    // This button and the next belong to the text box, not to this list. A pointer that is not
    // null still refers to a live one, because onSmartComponentDeleted clears it.
    if (mCloseButton != nullptr)
        mCloseButton->RemoveListener(this);
    if (mNextButton != nullptr)
        mNextButton->RemoveListener(this);
}

TutoListComponent* TutoListComponent::Create(const XmlTools::Node* node, const std::string& name,
                                             DeclarativeUI::SShared& shared)
{
    auto list = std::make_unique<TutoListComponent>(name, shared);
    if (node != nullptr)
        list->mStyles = ReadTutoTextStyles(node, shared, true);
    return list.release();
}

void TutoListComponent::InitAfterAllGUILoaded(SmartComponent* /*rootView*/)
{
    mTutorialAction = dynamic_cast<TutorialAction*>(DeclarativeUI::UIBuilderUtils::FindAction(*mShared, "Tutorial"));
    // Without the action the list stays empty, and the components required below are not even
    // looked up.
    if (mTutorialAction == nullptr)
    {
        CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, "Tutorial not found");
        return;
    }
    mTextBox = Require(DeclarativeUI::UIBuilderUtils::FindComponent(*mShared, "tuto_TextBox"),
                       "tuto_TextBox in gui-tuto.xml not found .");
    mStepsLabel = Require(FindDescendant(*mTextBox, "tuto_TextBox_Steps"), "tuto_TextBox_Steps in gui-tuto.xml not found .");
    mCloseButton =
        Require(FindDescendant(*mTextBox, "tuto_TextBox_Close"), "mTuto_TextBox_Close in gui-tuto.xml not found .");
    mNextButton =
        Require(FindDescendant(*mTextBox, "tuto_TextBox_Next"), "mTuto_TextBox_Next in gui-tuto.xml not found .");
    mCloseButton->AddListener(this);
    mNextButton->AddListener(this);
    // Kept so that SetNextButtonShowsClose can put the caption back after the last step has
    // replaced it.
    mNextCaption = mNextButton->GetText();

    // The map's order is the categories' ascending order.
    mShownHelpName = mTutorialAction->GetHelpTutoName();
    // Buttons appear in the order they are added, hence the sort. It compares the tutorials' names
    // and not their displayed texts, and puts upper case before lower case.
    for (auto& [category, names] : mTutorialAction->GetTutorialsByCategory())
    {
        std::sort(names.begin(), names.end());
        AddCategory(category, names, false);
    }
    LayoutEntries();
}

// Creates the category on first use. For a known one, clear decides whether the old buttons are
// replaced or the new ones are added behind them. The Routing Help category gets one button at
// most and is removed again when neither wanted tutorial is among the names.
void TutoListComponent::AddCategory(const std::string& name, const std::vector<std::string>& names, bool clear)
{
    auto found = mCategories.find(name);
    if (found == mCategories.end())
    {
        SCategory created;
        created.mHeading = std::make_unique<SmartComponent>(name);
        found = mCategories.emplace(name, std::move(created)).first;
    }
    else if (clear)
    {
        // Stops listening first, so that destroying the buttons does not call back into this list.
        for (const std::unique_ptr<Button>& button : found->second.mButtons)
            button->RemoveListener(this);
        found->second.mButtons.clear();
    }
    SCategory& category = found->second;
    category.mHeading->SetText(name);
    category.mHeading->setVisible(true);
    category.mHeading->SetJustification(juce::Justification::centredLeft);
    addAndMakeVisible(category.mHeading.get());

    if (name != kRoutingHelp)
    {
        for (const std::string& tutorial : names)
            AddTutorialButton(category, tutorial);
        return;
    }
    // Only the host's own tutorial, else the one for any host.
    for (const std::string& wanted : {mTutorialAction->GetHelpTutoName(), std::string(kUnknownHost)})
        if (std::find(names.begin(), names.end(), wanted) != names.end())
        {
            AddTutorialButton(category, wanted);
            return;
        }
    // Erasing the entry destroys the heading and any buttons left from an earlier call, and the
    // category reference dies with it, so nothing may use it afterwards. A later call with a
    // matching name creates the category anew.
    for (const std::unique_ptr<Button>& button : category.mButtons)
        button->RemoveListener(this);
    mCategories.erase(found);
}

void TutoListComponent::AddTutorialButton(SCategory& category, const std::string& name)
{
    // The component's name is the tutorial's own name, which a click hands to PressTutorial. The
    // visible text is the display name and cannot stand in for it.
    auto button = std::make_unique<Button>(name, false);
    TutorialAction::tutorial record;
    record.name = name;
    button->SetText(TutorialAction::GetTutorialDisplayName(record));
    button->AddListener(this);
    button->setVisible(true);
    // Both states take the list's own background, leaving the difference to the text colours set
    // in LayoutEntries.
    for (const bool on : {false, true})
        button->SetStateBackgroundColour(on, GetBgColour());
    button->SetJustification(juce::Justification::centredLeft);
    // The whole rectangle is clickable, text or not.
    button->SetAlphaHitTest(false);
    addAndMakeVisible(button.get());
    category.mButtons.push_back(std::move(button));
}

// Lays the text out wrapped at width and returns the total height, so a text that needs two lines
// makes its entry taller. Width and result are in unscaled units.
float TutoListComponent::MeasureTextHeight(const std::string& text, const juce::Font& font, float width)
{
    juce::AttributedString attributed;
    attributed.append(juce::String::fromUTF8(text.c_str()), font);
    attributed.setJustification(juce::Justification::left);
    juce::TextLayout layout;
    layout.createLayout(attributed, width);
    return layout.getHeight();
}

void TutoListComponent::LayoutChildren()
{
    LayoutEntries();
}

void TutoListComponent::LayoutEntries()
{
    if (mTutorialAction == nullptr || mCategories.empty())
        return;
    // Before its first layout a render state may report 0.
    const float reported = GetScale();
    const float scale = reported > 0.0f ? reported : 1.0f;
    const int width = getWidth();
    // Text is measured at scale 1 and its height multiplied afterwards, so line breaks are worked
    // out independently of the UI scale: 600 pixels at 1.5 are measured as 400, and a height of 20
    // becomes 30.
    const float unscaledWidth = static_cast<float>(width) / scale;
    const TutoTextStyle& header = mStyles[kHeaderStyle];
    const TutoTextStyle& body = mStyles[kBodyStyle];
    // Places one entry at y and moves y past it. The font size is set unscaled for the measuring
    // and scaled at the end, because the bounds are in scaled pixels. The gap is body.textY after
    // headings too: from y = 0, a height of 30 and a textY of 8 put the next entry at 38.
    const auto place = [&](SmartComponent& entry, const TutoTextStyle& style, float& y) {
        const juce::Font font = style.font.withPointHeight(style.fontSize);
        entry.SetFont(font);
        entry.SetFontSize(style.fontSize);
        const int height = static_cast<int>(MeasureTextHeight(entry.GetText(), font, unscaledWidth) * scale);
        entry.setBounds(static_cast<int>(style.textX * scale), static_cast<int>(y), width, height);
        entry.SetFontSize(style.fontSize * scale);
        y += static_cast<float>(height) + body.textY;
    };
    float y = 0.0f;
    for (auto& [name, category] : mCategories)
    {
        category.mHeading->SetTextColour(header.textColour);
        place(*category.mHeading, header, y);
        for (const std::unique_ptr<Button>& button : category.mButtons)
        {
            const juce::Colour dimmed = body.textColour.withAlpha(kDimmedAlpha);
            button->SetInactiveTextColour(body.textColour);
            button->SetActiveTextColour(dimmed);
            button->SetHoverTextColour(dimmed);
            place(*button, body, y);
        }
        // Extra space before the next heading, on top of the gap that place has already added.
        y += 2.0f * header.textY;
    }
}

// Compares addresses only, so any component can be passed, including one that is not in the list.
bool TutoListComponent::IsTutorialButton(const SmartComponent* component) const
{
    for (const auto& [name, category] : mCategories)
        for (const std::unique_ptr<Button>& button : category.mButtons)
            if (button.get() == component)
                return true;
    return false;
}

void TutoListComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mTutorialAction == nullptr)
        return;
    // The action's entries catch what playback throws, log it and leave the action idle.
    if (IsTutorialButton(component))
        mTutorialAction->PressTutorial(component->getName().toStdString());
    else if (component == mCloseButton)
        mTutorialAction->PressClose();
    else if (component == mNextButton)
        mTutorialAction->PressNext();
}

// Clearing the pointer keeps later calls and the destructor from using a button that no longer
// exists.
void TutoListComponent::onSmartComponentDeleted(SmartComponent* component)
{
    if (component == mCloseButton)
        mCloseButton = nullptr;
    if (component == mNextButton)
        mNextButton = nullptr;
}

// Does nothing while the name is unchanged. Several triggers before the callback runs are merged
// into one, and the rebuild happens later on the message thread, not inside the caller.
void TutoListComponent::RefreshRoutingHelp()
{
    if (mTutorialAction != nullptr && mTutorialAction->GetHelpTutoName() != mShownHelpName)
        triggerAsyncUpdate();
}

void TutoListComponent::handleAsyncUpdate()
{
    // Nothing may leave a toolkit callback.
    if (const std::optional<std::string> failure = FailureOf([this] { RebuildRoutingHelp(); }))
        CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, "Tutorials : Routing Help: ", *failure);
}

void TutoListComponent::RebuildRoutingHelp()
{
    if (mTutorialAction == nullptr)
        return;
    // Recorded before the rebuild, so that even if the rebuild throws, RefreshRoutingHelp asks for
    // another one only when the name changes again.
    mShownHelpName = mTutorialAction->GetHelpTutoName();
    const auto categories = mTutorialAction->GetTutorialsByCategory();
    const auto routing = categories.find(kRoutingHelp);
    // If the action reports no such category, the one already listed stays as it is. Otherwise its
    // buttons are replaced, not added to.
    if (routing != categories.end())
        AddCategory(kRoutingHelp, routing->second, true);
    LayoutEntries();
}

void TutoListComponent::SetNextButtonVisible(bool visible)
{
    if (mNextButton != nullptr)
        mNextButton->setVisible(visible);
}

void TutoListComponent::SetNextButtonShowsClose(bool last)
{
    if (mNextButton != nullptr)
        mNextButton->SetText(last ? std::string("Close") : mNextCaption);
    // Next says "Close" on the last step: a second key of that name beside it would be one too many.
    if (mCloseButton != nullptr)
        mCloseButton->setVisible(!last);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateTutoListComponent(const SWidgetArgs& args)
{
    return TutoListComponent::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
