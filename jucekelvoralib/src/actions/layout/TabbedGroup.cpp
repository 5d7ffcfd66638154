/*
 * Links buttons to pages so that selecting one tab opens its page and closes the others, or lets a
 * single toggle swap a page with an off page. AddConnection fills the list and registers the group
 * as listener and the slots by index and name. Clicks, mouse entry, shown pages and slots end in
 * SelectIndex or SetToggle, which update buttons and pages before sending signals. Components are
 * not owned: when one is deleted, the connections are dropped.
 */
#include "jucekelvoralib/src/actions/layout/TabbedGroup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <cstdlib>
#include <string>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

TabbedGroup* TabbedGroup::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    std::unique_ptr<TabbedGroup> group(new TabbedGroup(name));
    // Called on the finished object, so an override of InitFromXml in a derived group could not be
    // reached from the constructor instead.
    group->InitFromXml(element, name, shared);
    return group.release();
}

TabbedGroup::TabbedGroup(const std::string& name) : ISmartComponentListener(name)
{
    RegisterSignal("SwitchVisible", e_void_int, &mSwitchVisible);
    RegisterSignal("SwitchVisibleByClick", e_void_int, &mSwitchVisibleByClick);
    RegisterSignal("ChangeFinished", e_void_void, &mChangeFinished);
    RegisterSignal("ChangeFinishedForComponent", e_void_int, &mChangeFinishedForComponent);
    RegisterSlot("AllVisible", e_void_void, SlotOf<e_void_void>([this] { Guarded("AllVisible", [&] { AllVisible(); }); }));
    // Goes through the virtual SetSelectedIndex, so a derived group can add its own work, such as
    // refitting a base or sliding, when the slot is used.
    RegisterSlot("SetActive", e_void_int,
                 SlotOf<e_void_int>([this](int i) { Guarded("SetActive", [&] { SetSelectedIndex(i, false); }); }));
    RegisterSlot("HidePage", e_void_int, SlotOf<e_void_int>([this](int i) { Guarded("HidePage", [&] { HidePage(i); }); }));
    RegisterSlot("ShowPage", e_void_int, SlotOf<e_void_int>([this](int i) { Guarded("ShowPage", [&] { ShowPage(i); }); }));
    RegisterSlot("ResetActive", e_void_void,
                 SlotOf<e_void_void>([this] { Guarded("ResetActive", [&] { SetSelectedIndex(0, false); }); }));
}

// The listener base leaves every component the group still observes, forgotten ones included.
TabbedGroup::~TabbedGroup() = default;

void TabbedGroup::InitFromXml(const XmlTools::Node* element, const std::string& /*name*/, SShared& /*shared*/)
{
    const std::string node = LayoutXml::NameOf(element);
    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "select-on-mouse-entry"))
        mSelectOnMouseEntry = XmlTools::GetBoolAttribute(attribute, node);
    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "set-active-on-show"))
        mSetActiveOnShow = XmlTools::GetBoolAttribute(attribute, node);
    // Any value is range-checked where it is used.
    if (const XmlTools::Attribute* attribute = LayoutXml::Own(element, "all-off-idx"))
        mAllOffIdx = std::atoi(LayoutXml::ValueOf(attribute).c_str());
}

void TabbedGroup::AddConnection(Button* button, SmartComponent* page, SmartComponent* offPage)
{
    mConnections.push_back({button, page});
    const int k = static_cast<int>(mConnections.size()) - 1;
    const bool first = k == 0;
    // The slot number is the connection's position: the third connection gets HidePage_2 and
    // SetActivePage_2. k is captured by value, as the slot runs long after this call.
    RegisterSlot("HidePage_" + std::to_string(k), e_void_void,
                 SlotOf<e_void_void>([this, k] { Guarded("HidePage_", [&] { HidePage(k); }); }));
    RegisterSlot("SetActivePage_" + std::to_string(k), e_void_void,
                 SlotOf<e_void_void>([this, k] { Guarded("SetActivePage_", [&] { SetSelectedIndex(k, false); }); }));
    if (button != nullptr)
    {
        // The same selection under the button's name, so a layout can refer to the tab without
        // knowing its position.
        RegisterSlot("SetActivePage_" + button->getName().toStdString(), e_void_void,
                     SlotOf<e_void_void>([this, k] { Guarded("SetActivePage_", [&] { SetSelectedIndex(k, false); }); }));
        button->AddListener(this);
        // The first connection starts selected and later ones start off, which gives the group a
        // valid state before any selection. No group signal is sent for it.
        button->SetToggleState(first);
    }
    if (page != nullptr)
    {
        page->AddListener(this);
        page->OpenOrClose(first ? 1 : 0);
    }
    // Once an off page is set, a further connection is refused, so the off page has to come with
    // the last one.
    if (mOffPage != nullptr)
        throw CException("Cannot add another connection when using a tabbed group controlled by one toggle for component " +
                             mListenerName,
                         __FILE__, __LINE__);
    if (offPage != nullptr)
    {
        mOffPage = offPage;
        offPage->AddListener(this);
        RegisterSlot("HidePage_1", e_void_void, SlotOf<e_void_void>([this] { Guarded("HidePage_1", [&] { HidePage(1); }); }));
        // In this mode index 1 turns the toggle on and shows the page of connection 0, while
        // SetActivePage_0 turns it off and shows the off page.
        RegisterSlot("SetActivePage_1", e_void_void,
                     SlotOf<e_void_void>([this] { Guarded("SetActivePage_1", [&] { SetSelectedIndex(1, false); }); }));
    }
}

void TabbedGroup::SetSelectedIndex(int index, bool byClick)
{
    SelectIndex(index, byClick);
}

void TabbedGroup::SelectIndex(int index, bool byClick)
{
    // The index is only a state here: 0 or less is off, anything above is on, and no range check
    // applies.
    if (IsSingleToggle())
    {
        SetToggle(index > 0);
        return;
    }
    if (index < 0 || static_cast<size_t>(index) >= mConnections.size())
        throw CException("Idx " + std::to_string(index) + " not valid for tabbed button group " + mListenerName,
                         __FILE__, __LINE__);
    // By index and by value: a page's listeners may come back into the group, even forget it.
    for (size_t i = 0; i < mConnections.size(); ++i)
    {
        // The selected tab is left for last, so the old page is closed before the new one opens.
        if (static_cast<int>(i) == index)
            continue;
        const SConnection other = mConnections[i];
        if (other.mButton != nullptr)
            other.mButton->SetToggleState(false);
        if (other.mPage != nullptr)
            other.mPage->CloseComponent(std::string());
    }
    // Checked again because closing the other pages can have emptied the list through
    // ForgetConnections.
    if (static_cast<size_t>(index) < mConnections.size())
    {
        const SConnection selected = mConnections[static_cast<size_t>(index)];
        if (selected.mButton != nullptr)
            selected.mButton->SetToggleState(true);
        if (selected.mPage != nullptr)
            selected.mPage->OpenComponent(std::string());
    }
    // A click sends SwitchVisibleByClick in addition to SwitchVisible and before it, so listeners
    // can tell a user's choice from one made by code.
    if (byClick)
        mSwitchVisibleByClick(index);
    mSwitchVisible(index);
    mChangeFinishedForComponent(index);
}

void TabbedGroup::SetToggle(bool on)
{
    // The off page takes the opposite state of the page, so one of the two is open whenever both
    // exist.
    if (mOffPage != nullptr)
        mOffPage->OpenOrClose(on ? 0 : 1);
    // The list can be empty if closing or opening the off page made the group forget its
    // connections.
    if (!mConnections.empty())
    {
        const SConnection connection = mConnections.front();
        if (connection.mButton != nullptr)
            connection.mButton->SetToggleState(on);
        if (connection.mPage != nullptr)
            connection.mPage->OpenOrClose(on ? 1 : 0);
    }
    // Toggling reports only ChangeFinished; the signals that carry an index belong to SelectIndex.
    mChangeFinished();
}

void TabbedGroup::SelectByButton(SmartComponent* component)
{
    auto* button = dynamic_cast<Button*>(component);
    if (button == nullptr)
        return;
    if (IsSingleToggle())
    {
        // The button's present state decides, so the group follows the toggle and does not flip it
        // itself.
        SetToggle(button->GetToggleState());
        return;
    }
    // A button that is now off selects mAllOffIdx, unless that is -1. With mAllOffIdx 0, switching
    // button 2 off selects tab 0; with -1, tab 2 is selected again and its button goes back on.
    for (size_t i = 0; i < mConnections.size(); ++i)
        if (mConnections[i].mButton == button)
            SelectIndex(mAllOffIdx == -1 || button->GetToggleState() ? static_cast<int>(i) : mAllOffIdx, true);
}

void TabbedGroup::SetActiveComponent(SmartComponent* page)
{
    if (IsSingleToggle())
    {
        // Any component other than the off page counts as on.
        SetToggle(page != mOffPage);
        return;
    }
    // With several tabs, a page that is shown becomes the selected one only if the layout asked
    // for it; the single toggle above does not depend on this flag.
    if (!mSetActiveOnShow)
        return;
    for (size_t i = 0; i < mConnections.size(); ++i)
        if (mConnections[i].mPage == page)
            SelectIndex(static_cast<int>(i), false);
}

void TabbedGroup::ShowPage(int index)
{
    // Unlike SelectIndex, a bad index is logged and ignored here. A valid one opens the button and
    // its page without closing other pages, changing toggle states or sending signals.
    if (index < 0 || static_cast<size_t>(index) >= mConnections.size())
    {
        LogBadIndex("ShowPage", __LINE__, index);
        return;
    }
    const SConnection connection = mConnections[static_cast<size_t>(index)];
    if (connection.mButton != nullptr)
        connection.mButton->OpenComponent(std::string());
    if (connection.mPage != nullptr)
        connection.mPage->OpenComponent(std::string());
}

void TabbedGroup::HidePage(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= mConnections.size())
    {
        LogBadIndex("HidePage", __LINE__, index);
        return;
    }
    // A copy, because closing the button can call back into the group and empty the list before
    // the page is reached. The button is hidden too, so the tab can no longer be clicked.
    const SConnection connection = mConnections[static_cast<size_t>(index)];
    if (connection.mButton != nullptr)
        connection.mButton->CloseComponent(std::string());
    if (connection.mPage != nullptr)
        connection.mPage->CloseComponent(std::string());
}

void TabbedGroup::AllVisible()
{
    // Opens everything without touching the selection, so several pages may be open until the next
    // selection closes the others.
    for (size_t i = 0; i < mConnections.size(); ++i)
    {
        const SConnection connection = mConnections[i];
        if (connection.mButton != nullptr)
            connection.mButton->OpenComponent(std::string());
        if (connection.mPage != nullptr)
            connection.mPage->OpenComponent(std::string());
    }
}

SmartComponent* TabbedGroup::PageOf(int index) const
{
    // Null means either that no such connection exists or that it has no page, so callers must
    // check the result. This also covers indices kept from before the connections were forgotten.
    if (index < 0 || static_cast<size_t>(index) >= mConnections.size())
        return nullptr;
    return mConnections[static_cast<size_t>(index)].mPage;
}

void TabbedGroup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    // When tabs are selected on mouse entry, the click that follows must not select a second time.
    if (mSelectOnMouseEntry || component == nullptr)
        return;
    for (const SConnection& connection : mConnections)
        if (connection.mButton == component)
        {
            Guarded("click", [&] { SelectByButton(component); });
            // Leaving the loop here is required: the selection may have emptied mConnections,
            // which would invalidate the iteration.
            return;
        }
}

void TabbedGroup::onSmartComponentMouseEnter(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mSelectOnMouseEntry)
        Guarded("mouse entry", [&] { SelectByButton(component); });
}

void TabbedGroup::onSmartComponentDeleted(SmartComponent* component)
{
    // Any deletion drops the whole list, not just the connection concerned.
    ForgetConnections(component);
}

void TabbedGroup::ForgetConnections(SmartComponent* dying)
{
    std::vector<SConnection> forgotten;
    // Emptied before the listeners are removed, so that a call coming back into the group finds no
    // connection to a component that is going away.
    forgotten.swap(mConnections);
    SmartComponent* offPage = mOffPage;
    mOffPage = nullptr;
    auto leave = [&](SmartComponent* component) {
        // The dying component is skipped, as it is already being destroyed and must not be called.
        if (component != nullptr && component != dying)
            component->RemoveListener(this);
    };
    for (const SConnection& connection : forgotten)
    {
        leave(connection.mButton);
        leave(connection.mPage);
    }
    leave(offPage);
}

void TabbedGroup::LogBadIndex(const char* operation, int line, int index) const
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kError, "TabbedGroup.cpp:", line, " [ ", operation, " ] ",
                                      "Inavlid index for TabbedGroup::", operation, " ", "\n[LOG] ## inIdx = ", index,
                                      "\n[LOG] ## mName = ", mListenerName);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
ISmartComponentListener* CreateTabbedGroup(const SActionArgs& args)
{
    return TabbedGroup::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
