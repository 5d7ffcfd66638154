/*
 * Adds a copy menu to a toggle button. A popup click that leaves the button on opens a menu of
 * three targets; the chosen item id is turned back into a function number through the same table
 * that built the menu, and is announced through signals. Those signals exist only once a
 * connection has asked for them by name, so an emission skips the ones that are null.
 */
#include "jucekelvoralib/src/widgets/controls/CopyFunctionComponent.h"

namespace JuceKelvoraLib::Vexo
{
using namespace DeclarativeUI;

namespace
{
const char* const kCopyTo = "CopyTo";
// Entry i names the signal held in mCopyToSignals[i]; both must keep the same order.
const char* const kCopyToNumbered[CopyFunctionComponent::kFunctionCount] = {"CopyTo1", "CopyTo2", "CopyTo3",
                                                                             "CopyTo4"};
const char* const kItemText = "Copy to Function ";
} // namespace

CopyFunctionComponent::CopyFunctionComponent(const std::string& name, int32_t index)
    : Button(name, true), mIndex(index)
{
}

CopyFunctionComponent::~CopyFunctionComponent()
{
    // The numbered signals go first, from the last, then "CopyTo".
    for (int number = kFunctionCount; number > 0; --number)
        mCopyToSignals[static_cast<size_t>(number - 1)].reset();
    mCopyToSignal.reset();
}

std::array<int, 3> CopyFunctionComponent::TargetsFor(int32_t index)
{
    switch (index)
    {
    case 0:
        return {2, 3, 4};
    case 1:
        return {1, 3, 4};
    case 2:
        return {1, 2, 4};
    default:
        return {1, 2, 3};
    }
}

bool CopyFunctionComponent::RegisterSignalImpl(const std::string& name)
{
    if (name == kCopyTo)
    {
        // The registry is given a raw pointer, so the old entry has to go before the assignment
        // below drops the signal it refers to.
        UnregisterSignal(name);
        mCopyToSignal = std::make_shared<SignalOf<e_void_int>>();
        RegisterSignal(name, e_void_int, mCopyToSignal.get());
        return true;
    }
    for (size_t i = 0; i < mCopyToSignals.size(); ++i)
        if (name == kCopyToNumbered[i])
        {
            UnregisterSignal(name);
            mCopyToSignals[i] = std::make_shared<SignalOf<e_void_void>>();
            RegisterSignal(name, e_void_void, mCopyToSignals[i].get());
            return true;
        }
    // The button's own signals are not offered here.
    return SmartComponent::RegisterSignalImpl(name);
}

void CopyFunctionComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    // The base class's press may delete the button, so its state is read only after this pointer
    // has been checked.
    juce::Component::SafePointer<juce::Component> self(this);
    Button::mouseDown(event);
    if (self == nullptr)
        return;
    // The state after the press decides: a press that left the button off offers nothing.
    if (GetToggleState() && IsPopupMenuClick(event.mods))
        ShowCopyMenu();
}

void CopyFunctionComponent::ShowCopyMenu()
{
    if (mMenuPresenter == nullptr)
        return;
    const std::array<int, 3> targets = TargetsFor(mIndex);
    std::vector<SMenuItem> items;
    // Item ids are 1 to 3 whatever the targets: index 1 offers functions 1, 3 and 4 under the ids
    // 1, 2 and 3.
    for (size_t i = 0; i < targets.size(); ++i)
        items.push_back({static_cast<int>(i) + 1, kItemText + std::to_string(targets[i])});
    juce::Component::SafePointer<CopyFunctionComponent> self(this);
    mMenuPresenter->Show(*this, items, [self](int itemId) {
        if (self != nullptr)
            self->OnMenuItemChosen(itemId);
    });
}

void CopyFunctionComponent::OnMenuItemChosen(int itemId)
{
    if (itemId < 1 || itemId > 3)
        return;
    // For index 1, item 2 gives target 3, whose own signal is mCopyToSignals[2], "CopyTo3".
    const int target = TargetsFor(mIndex)[static_cast<size_t>(itemId - 1)];
    // Local copies: a slot may delete the button, and with it the members.
    const auto copyTo = mCopyToSignal;
    const auto numbered = mCopyToSignals[static_cast<size_t>(target - 1)];
    juce::Component::SafePointer<juce::Component> self(this);
    if (copyTo != nullptr)
        (*copyTo)(target);
    if (self == nullptr)
        return;
    if (numbered != nullptr)
        (*numbered)();
}
} // namespace JuceKelvoraLib::Vexo
