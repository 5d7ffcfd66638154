/*
 * Ties one button to three shared parameters. A press opens a menu whose choices write the first
 * two or ask before firing the RemoveAll signal; mouse events on one watched component write the
 * third. Create sets the watched name, and InitAfterAllGUILoaded later uses it to find the
 * component, so that order matters. Menu choices and popup answers come back after the call that
 * asked for them, so these callbacks hold a safe pointer to the button and do nothing once it is
 * gone.
 */
#include "jucekelvoralib/src/widgets/tooltips/HighlightMenu.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"
#include "basictools/Singleton.h"

#include <optional>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kMenuUnit = "jucekelvoralib/src/widgets/HighlightMenu";
} // namespace

// The order must match ERole, because a role is used as an index: kOnRole is 0 and so stands for
// "highlight-on", kHoverRole is 2 and stands for "highlight-hover".
const std::vector<std::string>& HighlightMenu::RoleNames()
{
    static const std::vector<std::string> names = {"highlight-on", "highlight-edit", "highlight-hover"};
    return names;
}

HighlightMenu* HighlightMenu::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const ButtonAttributes toggle = Button::GetToggleAttribute(node, shared);
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const std::string watched =
        UIBuilderUtils::GetRequiredStringAttribute("button", node, nullptr, shared.mStringConstants, name);
    // A node with a single parameter leaves mParamIds empty; its one id then becomes a list of
    // one, and its name is added below in the same way.
    const std::vector<uint32_t> ids =
        params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
    std::vector<std::string> names = params.mParamNames;
    if (params.mParamIds.empty() && names.empty())
        names.push_back(params.mName);
    // Held by a unique_ptr until the end, so that an exception from the role checks or the toggle
    // attributes frees the half-built button.
    auto menu = std::make_unique<HighlightMenu>(name, toggle.isToggle, shared.mBuilder, ids, names);
    menu->mWatchedName = watched;
    for (size_t role = 0; role < kRoleCount; ++role)
        menu->ThrowMissingParameter(name, role);
    Button::SetToggleAttributes(*menu, toggle);
    return menu.release();
}

HighlightMenu::HighlightMenu(const std::string& name, bool isToggle, IParameterControllerGenerator* generator,
                             const std::vector<uint32_t>& paramIds, const std::vector<std::string>& paramNames)
    : Button(name, isToggle),
      IViewControlledWithParamList(generator, this, kRoleCount, RoleNames(), paramIds, paramNames),
      ISmartComponentListener(name),
      mRemoveAll(std::make_unique<SignalOf<e_void_void>>())
{
    // RegisterSignal gets a raw pointer, so the signal has to exist before this call and stay
    // alive until the destructor unregisters it.
    RegisterSignal("RemoveAll", e_void_void, mRemoveAll.get());
}

HighlightMenu::~HighlightMenu()
{
    // The watched component can outlive the button and would keep a dangling listener. If it went
    // first, the safe pointer is null and there is nothing to leave.
    if (SmartComponent* watched = mWatched.getComponent())
        watched->RemoveListener(this);
    UnregisterSignal("RemoveAll");
}

void HighlightMenu::InitAfterAllGUILoaded(SmartComponent* rootView)
{
    Button::InitAfterAllGUILoaded(rootView);
    if (rootView == nullptr)
        throw CException("Mandatory component MessagePopup not found", kMenuUnit, __LINE__);
    // The watched component is optional: without it mWatched stays null and the hover role is not
    // driven. The popup below is mandatory.
    if (SmartComponent* watched = rootView->FindOptionalChild(mWatchedName, true))
    {
        watched->AddListener(this);
        mWatched = watched;
    }
    // The cast turns both a missing child and a child of another type into null, so the two cases
    // raise the same exception.
    auto* popup = dynamic_cast<DeclarativeUI::IMessagePopup*>(rootView->FindOptionalChild("MessagePopup", true));
    if (popup == nullptr)
        throw CException("Mandatory component MessagePopup not found", kMenuUnit, __LINE__);
    mPopup = popup;
}

void HighlightMenu::WriteRole(size_t role, float value)
{
    // A role bound to kCurrentParamId is skipped and its write is dropped silently.
    if (mRoleParamIds[role] != kCurrentParamId)
        SetParamValueById(mRoleParamIds[role], false, value);
}

void HighlightMenu::mouseDown(const juce::MouseEvent& event)
{
    // The base handler may run code that deletes this button, so the menu is shown only if the
    // safe pointer still holds it.
    juce::Component::SafePointer<HighlightMenu> self(this);
    Button::mouseDown(event);
    if (self != nullptr)
        Guarded("menu", [&] { ShowMenu(); });
}

void HighlightMenu::ShowMenu()
{
    // The ticks and the choice's effect follow the values at the press.
    const bool on = GetRoleValue(kOnRole) > 0.5f;
    const bool edit = GetRoleValue(kEditRole) > 0.5f;
    std::vector<SMenuItem> items;
    SMenuItem header(0, "Sound Design Tips");
    // The header has id 0, which matches no EItem value, so OnChosen would ignore it.
    header.mKind = SMenuItem::kSectionHeader;
    items.push_back(header);
    items.emplace_back(kShowTips, "Show Tips");
    items.back().mTicked = on;
    items.emplace_back(kEditTips, "(Advanced) Edit Tips");
    items.back().mTicked = edit;
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    items.push_back(separator);
    items.emplace_back(kRemoveAll, "Remove All");
    juce::Component::SafePointer<HighlightMenu> self(this);
    // The two states are captured by value, since the choice arrives when ShowMenu's locals no
    // longer exist.
    mMenuPresenter->Show(*this, items, [self, on, edit](int id) {
        if (HighlightMenu* menu = self.getComponent())
            menu->Guarded("menu choice", [&] { menu->OnChosen(id, on, edit); });
    });
}

void HighlightMenu::OnChosen(int id, bool on, bool edit)
{
    // Flips the state seen at the press: ticked writes 0, unticked writes 1. The edit role is left
    // alone.
    if (id == kShowTips)
        WriteRole(kOnRole, on ? 0.0f : 1.0f);
    else if (id == kEditTips)
    {
        // With both off, choosing this item sets both roles to 1; choosing it again sets only edit
        // back to 0, so the tips stay shown.
        if (edit)
            WriteRole(kEditRole, 0.0f);
        else
        {
            // Editing shows the tips.
            WriteRole(kEditRole, 1.0f);
            WriteRole(kOnRole, 1.0f);
        }
    }
    else if (id == kRemoveAll)
        AskRemoveAll();
}

void HighlightMenu::AskRemoveAll()
{
    // If the popup has been destroyed since loading, the request ends here: nothing is removed
    // without the question.
    DeclarativeUI::IMessagePopup* popup = mPopup.getComponent();
    if (popup == nullptr)
        return;
    popup->ShowInfo();
    popup->SetTitleText("Remove Tips");
    popup->GetMessageComponent().SetTextMultiline(true);
    popup->SetMessage("Are you sure you want to remove all Sound Design Tips from this preset ?");
    juce::Component::SafePointer<HighlightMenu> self(this);
    // The answer may come after the menu is gone (a reloaded slot): then nothing is sent.
    popup->SetButton(
        0, "Ok",
        [self] {
            if (HighlightMenu* menu = self.getComponent())
                (*menu->mRemoveAll)();
            return true;
        },
        true, true);
    // Cancel has no callback, so the RemoveAll signal is not fired.
    popup->SetButton(1, "Cancel", nullptr, true, true);
    popup->OpenComponent(std::string());
}

void HighlightMenu::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // A click makes hover follow the on role: with tips on it stays 1, with tips off it drops to 0
    // although the mouse is still over the component.
    if (component != nullptr && component == mWatched.getComponent())
        Guarded("watched click", [&] { WriteRole(kHoverRole, GetRoleValue(kOnRole)); });
}

void HighlightMenu::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component == nullptr || component != mWatched.getComponent())
        return;
    // The parameter is written before the signal goes out, so its receivers already find the hover
    // role set. The signal pointer may be null.
    Guarded("watched enter", [&] {
        WriteRole(kHoverRole, 1.0f);
        if (mDiscreteParameterValueChangedSignal != nullptr)
            (*mDiscreteParameterValueChangedSignal)(1);
    });
}

void HighlightMenu::onSmartComponentMouseExit(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (component == nullptr || component != mWatched.getComponent())
        return;
    Guarded("watched exit", [&] {
        WriteRole(kHoverRole, 0.0f);
        if (mDiscreteParameterValueChangedSignal != nullptr)
            (*mDiscreteParameterValueChangedSignal)(0);
    });
}

void HighlightMenu::onSmartComponentDeleted(SmartComponent* component)
{
    // Forgetting the component here keeps the destructor from calling RemoveListener on an object
    // that is being destroyed.
    if (component == mWatched.getComponent())
        mWatched = nullptr;
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateHighlightMenu(const SWidgetArgs& args)
{
    return HighlightMenu::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
