/*
 * Finds numbered child buttons and slots by name, slides a window of the buttons over the slots
 * and loads the preset whose button is clicked. UpdateAfterChildrenLoading collects the children
 * and listens to the buttons; InitAfterAllGUILoaded must come after it, with a manager already
 * linked, because it checks the button count against the manager's presets. Scroll clicks move
 * mFirstShown and LayoutPresetButtons turns it into visibility, bounds and scroll button states. A
 * click on a preset button goes to LoadPreset, which wraps the load in an undo transaction when
 * none is open.
 */
#include "jucekelvoralib/src/widgets/localpresets/MsegPresetBrowser.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterController.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/DeclarativeUI/IMessagePopup.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

// The multi-parameter form wins; a single id is used only when the list is empty, and 0xFFFFFFFF
// counts as no id. The caller receives a raw new object.
MsegPresetBrowser* MsegPresetBrowser::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    std::vector<uint32_t> ids = params.mParamIds;
    if (ids.empty() && params.mParamId != 0xFFFFFFFFu)
        ids.push_back(params.mParamId);
    size_t step = 1;
    if (const XmlTools::Attribute* attribute = node != nullptr ? node->first_attribute("scroll-step") : nullptr)
    {
        const std::string text = LayoutXml::ValueOf(attribute);
        long value = 0;
        const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text has to be one number: "3x" stops before its end and is refused, as are an
        // empty text, a value too large for long, and 0.
        if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < 1)
            throw CException("Mseg Preset Browser : scroll-step " + text + " is out of range (at least 1).", __FILE__,
                             __LINE__);
        step = static_cast<size_t>(value);
    }
    return new MsegPresetBrowser(name, shared.mBuilder, ids, step);
}

MsegPresetBrowser::MsegPresetBrowser(const std::string& name, IParameterControllerGenerator* generator,
                                     const std::vector<uint32_t>& paramIds, size_t scrollStep)
    : SmartComponent(name), IViewControlled(generator, paramIds, this), ISmartComponentListener(name),
      mScrollStep(scrollStep), mAlive(std::make_shared<MsegPresetBrowser*>(this))
{
    RegisterSignal("PresetLoaded", e_void_void, &mPresetLoaded);
}

MsegPresetBrowser::~MsegPresetBrowser()
{
    Forget(nullptr);
}

// Passing nullptr leaves every button. A button that is being deleted is skipped, so nothing is
// called on it, but its pointer is dropped with the rest. The slots are not touched, as no
// listener is registered on them here.
void MsegPresetBrowser::Forget(const SmartComponent* dying)
{
    for (SmartComponent* button : mPresetButtons)
        if (button != dying)
            button->RemoveListener(this);
    for (SmartComponent* button : {mScrollLeft, mScrollRight})
        if (button != nullptr && button != dying)
            button->RemoveListener(this);
    mPresetButtons.clear();
    mScrollLeft = nullptr;
    mScrollRight = nullptr;
}

void MsegPresetBrowser::UpdateAfterChildrenLoading()
{
    // Leaves the buttons of an earlier call first, so a repeated call does not collect or register
    // them twice.
    Forget(nullptr);
    const std::string name = getName().toStdString();
    mScrollLeft = FindOptionalChild(name + "_ScrollLeft", false);
    if (mScrollLeft == nullptr)
        throw CException("Mseg Preset Browser : No left scroll button defined", __FILE__, __LINE__);
    mScrollRight = FindOptionalChild(name + "_ScrollRight", false);
    if (mScrollRight == nullptr)
    {
        // The strip is not yet a listener of the left button here. Clearing the pointer keeps a
        // later Forget from removing a registration that was never made.
        mScrollLeft = nullptr;
        throw CException("Mseg Preset Browser : No right scroll button defined", __FILE__, __LINE__);
    }
    mScrollLeft->AddListener(this);
    mScrollRight->AddListener(this);
    mSlots.clear();
    // Slots count from 1 and the first missing number ends the search: with Slot1, Slot2 and Slot4
    // only two are found. The preset buttons below follow the same rule.
    for (size_t n = 1;; ++n)
    {
        SmartComponent* slot = FindOptionalChild(name + "_Slot" + std::to_string(n), false);
        if (slot == nullptr)
            break;
        mSlots.push_back(slot);
    }
    for (size_t n = 1;; ++n)
    {
        SmartComponent* button = FindOptionalChild(name + "_Preset" + std::to_string(n), false);
        if (button == nullptr)
            break;
        button->AddListener(this);
        mPresetButtons.push_back(button);
    }
}

void MsegPresetBrowser::InitAfterAllGUILoaded(SmartComponent* root)
{
    if (mManager == nullptr)
        throw CException("Mseg Preset Browser : no manager linked.", __FILE__, __LINE__);
    // A button's position in mPresetButtons is passed to the manager as the preset index, so the
    // two counts have to be equal.
    if (mManager->GetFactoryPresets().size() != mPresetButtons.size())
        throw CException("Mseg Preset Browser : Number of buttons and presets don't match.", __FILE__, __LINE__);
    mMessagePopup = root != nullptr ? dynamic_cast<DeclarativeUI::IMessagePopup*>(root->FindOptionalChild("MessagePopup", true)) : nullptr;
    if (mMessagePopup == nullptr)
        throw std::runtime_error(std::string("Mandatory component ") + "MessagePopup" + " not found");
    LayoutPresetButtons();
}

void MsegPresetBrowser::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    // A layout can run before the children are collected, or after Forget has dropped them.
    // Without slots every preset button would be hidden.
    if (!mSlots.empty() && !mPresetButtons.empty() && mScrollLeft != nullptr && mScrollRight != nullptr)
        LayoutPresetButtons();
}

// Shows the buttons from mFirstShown on, one per slot, and hides the others. With 10 buttons, 4
// slots and mFirstShown 3, buttons 3 to 6 take slots 0 to 3, and both scroll buttons are enabled
// because 3 > 0 and 3 + 4 < 10.
void MsegPresetBrowser::LayoutPresetButtons()
{
    const size_t slots = mSlots.size();
    for (size_t n = 0; n < mPresetButtons.size(); ++n)
    {
        SmartComponent* button = mPresetButtons[n];
        // The first test has to stay in front: the subtraction is unsigned and would wrap for a
        // button before the window.
        if (n >= mFirstShown && n - mFirstShown < slots)
        {
            button->setVisible(true);
            button->toFront(false);
            button->setBounds(mSlots[n - mFirstShown]->getBounds());
        }
        else
        {
            button->setVisible(false);
            button->toBack();
        }
    }
    if (mScrollLeft != nullptr)
        mScrollLeft->setEnabled(mFirstShown > 0);
    // With no more buttons than slots there is nothing to scroll to.
    if (mScrollRight != nullptr)
        mScrollRight->setEnabled(mFirstShown + slots < mPresetButtons.size());
}

void MsegPresetBrowser::OnParamValueChanged(uint32_t paramId)
{
    // Item 0 becomes -1, which LoadPreset takes as no particular block; item 1 becomes block 0.
    if (IParameterController* controller = GetParamController(paramId))
        mTarget = static_cast<int>(controller->GetItemIndex()) - 1;
}

void MsegPresetBrowser::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    GuardGui(*this, "onSmartComponentClicked", [&] {
        const size_t slots = mSlots.size();
        if (component == nullptr)
            return;
        if (component == mScrollLeft)
        {
            if (mFirstShown == 0)
                return;
            // Comparing before subtracting stops at 0 instead of wrapping: a step of 3 from
            // position 2 gives 0.
            mFirstShown = mScrollStep < mFirstShown ? mFirstShown - mScrollStep : 0;
            LayoutPresetButtons();
            return;
        }
        if (component == mScrollRight)
        {
            if (mFirstShown + slots >= mPresetButtons.size())
                return;
            // The last window stays full: with 10 buttons, 4 slots and a step of 4 the positions
            // are 0, 4, 6. The return above guarantees more buttons than slots, so the subtraction
            // cannot wrap.
            mFirstShown = std::min(mFirstShown + mScrollStep, mPresetButtons.size() - slots);
            LayoutPresetButtons();
            return;
        }
        const auto found = std::find(mPresetButtons.begin(), mPresetButtons.end(), component);
        if (found != mPresetButtons.end())
            LoadPreset(static_cast<size_t>(found - mPresetButtons.begin()));
    });
}

bool MsegPresetBrowser::LoadPreset(size_t index)
{
    if (mManager == nullptr)
        return false;
    IParameterControllerGenerator* generator = GetGenerator();
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    IPresetManager::IUndoSystem* undo = presets != nullptr ? presets->GetUndoSystem() : nullptr;
    // Inside a transaction that is already open, the load joins it: this method then neither adds
    // its own signal step nor ends the transaction.
    const bool opened = undo != nullptr && !undo->IsInTransaction();
    if (opened)
    {
        undo->BeginTransaction("MSEG Envelope : Preset Load", false);
        // Gone with the strip: the step then only answers that it is done.
        const std::weak_ptr<MsegPresetBrowser*> alive = mAlive;
        // One lambda serves both directions, since undoing and redoing the load each have to
        // announce a changed preset. It reaches the strip through the weak handle, never through a
        // captured this.
        const auto emit = [alive] {
            if (const std::shared_ptr<MsegPresetBrowser*> strip = alive.lock())
                (*strip)->mPresetLoaded();
            return true;
        };
        undo->AddLambdaChange(emit, emit, std::string());
    }
    bool loaded = false;
    try
    {
        // A negative target passes the block count, one past the last block index, in place of a
        // block.
        loaded = mTarget >= 0 ? mManager->LoadPreset(index, static_cast<size_t>(mTarget))
                              : mManager->LoadPreset(index, mManager->GetBlockCount());
    }
    catch (...)
    {
        // The transaction opened above has to be closed on this path too, or it would stay open
        // for later changes. The exception then goes on to the caller.
        if (opened)
            undo->EndTransaction(true);
        throw;
    }
    if (loaded)
        mPresetLoaded();
    else if (mMessagePopup != nullptr)
    {
        mMessagePopup->ShowInfo();
        mMessagePopup->SetTitleText("Error");
        mMessagePopup->SetMessage(mManager->GetErrorString());
        mMessagePopup->SetButton(0, "Ok", [] { return true; }, true, true);
        mMessagePopup->OpenComponent(std::string());
    }
    if (opened)
        undo->EndTransaction(true);
    return loaded;
}

void MsegPresetBrowser::onSmartComponentDeleted(SmartComponent* component)
{
    // One dying button dissolves the whole set, because button positions stand for preset indexes
    // and a gap would shift them.
    if (component == mScrollLeft || component == mScrollRight ||
        std::find(mPresetButtons.begin(), mPresetButtons.end(), component) != mPresetButtons.end())
        Forget(component);
    mSlots.erase(std::remove(mSlots.begin(), mSlots.end(), component), mSlots.end());
}
} // namespace JuceKelvoraLib
