/*
 * Builds a copy and paste row from a layout element and runs it as a small state machine. Create
 * checks the configuration, and a click then runs from onSmartComponentClicked through Click to
 * SelectIndex, which writes the parameters before a trigger fires. mMode tells whether the next
 * click copies (0) or pastes (1), mCurrent holds the last chosen number, and mGroupOpen records an
 * undo step this object began itself. OnParamValueChanged feeds mMarked, which lets one paste
 * address several blocks. PasteDone ends the cycle and must arrive before the row copies again.
 */
#include "jucekelvoralib/src/actions/paramblocks/CopySelector.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"
#include "jucekelvoralib/src/widgets/indicators/ICopyIcon.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <charconv>
#include <memory>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::ValueOf;

namespace
{
// A missing attribute gives the fallback, but a present one that does not start with a number
// gives 0: "12px" reads as 12, while "abc", "+5" and " 5" read as 0. Create then refuses a 0 for
// nb-components.
int64_t LeadingNumber(const XmlTools::Attribute* attribute, int64_t fallback)
{
    if (attribute == nullptr)
        return fallback;
    const std::string text = ValueOf(attribute);
    int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

IPresetManager::IUndoSystem* SelectorUndo(IParameterControllerGenerator* generator)
{
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}
} // namespace

CopySelector::CopySelector(const std::string& name, IParameterControllerGenerator* generator,
                           const std::vector<uint32_t>& ids, int64_t componentCount, bool showOnCopy)
    : ISmartComponentListener(name), IViewControlled(generator, ids, nullptr), mIds(ids),
      mComponentCount(componentCount), mMarked(static_cast<size_t>(componentCount), false), mShowOnCopy(showOnCopy)
{
    RegisterSlot("PasteDone", e_void_void, SlotOf<e_void_void>([this] {
                     Guarded("PasteDone", [&] { PasteDone(); });
                 }));
    RegisterSignal("TrigCopy", e_void_void, &mTrigCopy);
    RegisterSignal("TrigPaste", e_void_void, &mTrigPaste);
}

CopySelector::~CopySelector() = default;

CopySelector* CopySelector::Create(const XmlTools::Node* element, const std::string& name, SShared& shared)
{
    if (element == nullptr)
        throw CException(name + ": no element", __FILE__, __LINE__);
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        LayoutXml::Own(element, "predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const auto find = [&](const char* attribute) { return UIBuilderUtils::FindAttribute(attribute, element, style); };
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    std::vector<uint32_t> ids = record.mParamIds;
    if (ids.empty() && record.mParamId != 0xFFFFFFFFu)
        ids.push_back(record.mParamId);
    const int64_t componentCount = LeadingNumber(find("nb-components"), 6);
    // Checked before the constructor runs, since that sizes mMarked from this count.
    if (componentCount < 1 || componentCount > kMaxComponents)
        throw CException("[Copy Selector] " + name + ": nb-components must be between 1 and " +
                             std::to_string(kMaxComponents),
                         __FILE__, __LINE__);
    const bool showOnCopy = LeadingNumber(find("show-on-copy"), 0) == 1;
    // Held by a unique_ptr until the end, so an exception from the icon checks below frees the
    // selector; release then hands it to the caller.
    std::unique_ptr<CopySelector> selector(new CopySelector(name, shared.mBuilder, ids, componentCount, showOnCopy));
    if (const XmlTools::Attribute* transaction = find("transaction_name"))
        selector->mTransactionName = ValueOf(transaction);
    const XmlTools::Attribute* copy = find("copy-text");
    const XmlTools::Attribute* copied = find("copied-text");
    const XmlTools::Attribute* paste = find("paste-text");
    // The texts change only as a set of three, and before the icons are added, because AddIcon
    // writes the copy text straight away.
    if (copy != nullptr && copied != nullptr && paste != nullptr)
        selector->mTexts = {ValueOf(copy), ValueOf(copied), ValueOf(paste)};

    // Layout of the ids for nb-components N: position 0 is the chosen index, 1 to N the selection
    // flags, N+1 to 2N the marks. With N = 6 that is 13 ids; more are accepted, fewer are not, and
    // fewer icons than N are fine.
    const int64_t expected = 2 * componentCount + 1;
    size_t iconCount = 0;
    for (const XmlTools::Node* child = element->first_node("component"); child != nullptr;
         child = child->next_sibling("component"))
        ++iconCount;
    if (static_cast<int64_t>(ids.size()) < expected || static_cast<int64_t>(iconCount) > componentCount)
        throw CException("[Copy Selector] " + name + ": expects " + std::to_string(expected) +
                             " parameters and at most nb-components icons",
                         __FILE__, __LINE__);
    for (const XmlTools::Node* child = element->first_node("component"); child != nullptr;
         child = child->next_sibling("component"))
    {
        const XmlTools::Attribute* nameAttribute = LayoutXml::Own(child, "name");
        XmlTools::RequireAttribute(nameAttribute, __FILE__, __LINE__, "name", "");
        const std::string componentName = ValueOf(nameAttribute);
        const auto found = shared.mComponents.find(componentName);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException("[Copy Selector] Component " + componentName + " does not exist.", __FILE__, __LINE__);
        auto* icon = dynamic_cast<ICopyIcon*>(found->second);
        if (icon == nullptr)
            throw CException("[Copy Selector] Component " + componentName + " is not an CopyIcon.", __FILE__,
                             __LINE__);
        selector->AddIcon(found->second, icon);
    }
    selector->mResetToFirst =
        UIBuilderUtils::GetBoolAttribute("reset-to-first-index", element, style, true, shared.mConstants);
    return selector.release();
}

void CopySelector::AddIcon(SmartComponent* component, ICopyIcon* icon)
{
    mIcons.push_back({component, icon});
    component->AddListener(this);
    icon->SetIconText(mTexts.mCopy);
}

// Writes the chosen number into the index parameter and then one selection flag per icon. In paste
// mode, a click on a marked block selects the whole marked set: with blocks 2 and 4 marked,
// clicking 2 raises flags 2 and 4 and lowers the others. Otherwise only the flag equal to index is
// raised, and index 0 lowers them all.
void CopySelector::SelectIndex(uint64_t index)
{
    IParameterController* indexParam = GetParamController(mIds[0]);
    const int32_t items = indexParam->GetItemCount();
    // The index is scaled to the range 0 to 1: index 3 of 7 items gives 3 / 6 = 0.5. A list of one
    // item or none takes 0 and avoids the division by zero.
    SetParamValueById(mIds[0], true,
                      items > 1 ? static_cast<float>(static_cast<double>(index) / static_cast<double>(items - 1))
                                : 0.0f);
    mCurrent = index;
    const bool markedTarget = mMode == 1 && index >= 1 && Marked(index - 1);
    for (size_t k = 1; k <= mIcons.size() && k < mIds.size(); ++k)
    {
        const bool selected = markedTarget ? Marked(k - 1) : k == index;
        SetParamValueById(mIds[k], true, selected ? 1.0f : 0.0f);
    }
}

void CopySelector::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    Guarded("onSmartComponentClicked", [&] {
        for (const SIcon& icon : mIcons)
            if (icon.mComponent == component)
            {
                Click(*icon.mIcon);
                return;
            }
    });
}

// "Paste to @" with index 3 becomes "Paste to 3"; only the first @ is replaced, and with no
// transaction_name the listener name is used.
std::string CopySelector::TransactionName(uint64_t index) const
{
    if (mTransactionName.empty())
        return GetListenerName();
    std::string name = mTransactionName;
    if (const size_t at = name.find('@'); at != std::string::npos)
        name.replace(at, 1, std::to_string(index));
    return name;
}

void CopySelector::Click(ICopyIcon& clicked)
{
    const uint64_t index = static_cast<uint64_t>(std::max(clicked.GetIndex(), 0));
    // Comes before the mode change: SelectIndex reads mMode, so the copying click selects its one
    // block even if that block is marked.
    SelectIndex(index);
    if (mMode == 0)
    {
        mTrigCopy();
        mMode = 1;
        if (mShowOnCopy)
            for (const SIcon& icon : mIcons)
                icon.mIcon->SetIconVisible(true);
        clicked.StartPulse(kFlashTickMs);
        RefreshIcons();
        return;
    }
    IPresetManager::IUndoSystem* undo = SelectorUndo(mGenerator);
    if (undo != nullptr && mGroupOpen)
    {
        // A paste that never ended keeps no step open behind the next one.
        LogWarning("gui", GetListenerName() + ": the previous paste did not end; its undo step is closed");
        undo->EndTransaction(false);
        mGroupOpen = false;
    }
    mGroupOpen = false;
    // If a transaction is already running, no second one is begun and mGroupOpen stays false, so
    // PasteDone will not end a step begun elsewhere.
    if (undo != nullptr && !undo->IsInTransaction())
    {
        undo->BeginTransaction(TransactionName(index), true);
        mGroupOpen = true;
    }
    // Fired last, since a receiver may call PasteDone from within this signal, and that needs
    // mGroupOpen already set.
    mTrigPaste();
}

void CopySelector::RefreshIcons()
{
    for (const SIcon& icon : mIcons)
    {
        if (mMode == 1)
        {
            icon.mIcon->SetCopyMode(0);
            icon.mIcon->SetIconText(static_cast<uint64_t>(icon.mIcon->GetIndex()) == mCurrent ? mTexts.mCopied
                                                                                               : mTexts.mPaste);
        }
        else
        {
            icon.mIcon->SetCopyMode(1);
            icon.mIcon->SetIconText(mTexts.mCopy);
        }
        icon.mComponent->repaint();
    }
}

void CopySelector::FlashAndHide()
{
    // PasteDone calls this only with mCurrent of at least 1. Block numbers start at 1 and bits at
    // 0, so block 4 is bit 3.
    const bool markedTarget = Marked(mCurrent - 1);
    for (const SIcon& icon : mIcons)
    {
        const uint64_t number = static_cast<uint64_t>(std::max(icon.mIcon->GetIndex(), 0));
        const bool target = markedTarget ? number >= 1 && Marked(number - 1) : number == mCurrent;
        if (target)
            icon.mIcon->StartPulse(kFlashTickMs);
        else if (mShowOnCopy && icon.mIcon->GetStatus() != 3)
            icon.mIcon->SetIconVisible(false);
    }
}

void CopySelector::PasteDone()
{
    IPresetManager::IUndoSystem* undo = SelectorUndo(mGenerator);
    if (undo != nullptr && mGroupOpen)
    {
        undo->EndTransaction(false);
        mGroupOpen = false;
    }
    // Runs before the reset below, because FlashAndHide needs mCurrent to know which icons were
    // pasted to.
    if (mCurrent >= 1)
        FlashAndHide();
    mMode = 0;
    if (mResetToFirst)
        SelectIndex(0);
    RefreshIcons();
}

void CopySelector::OnParamValueChanged(uint32_t paramId)
{
    const auto found = std::find(mIds.begin(), mIds.end(), paramId);
    if (found == mIds.end())
        return;
    const int64_t position = found - mIds.begin();
    if (position < mComponentCount + 1 || position > 2 * mComponentCount)
        return;
    Guarded("OnParamValueChanged", [&] {
        // Marks start at position N+1: with N = 6, position 7 sets bit 0 and position 12 sets bit
        // 5. A value above 0 counts as marked.
        mMarked[static_cast<size_t>(position - mComponentCount - 1)] = GetParamValue(paramId) > 0.0f;
    });
}

void CopySelector::onSmartComponentDeleted(SmartComponent* component)
{
    // The row is forgotten as a whole; the surviving icons no longer call this selector.
    StopObservingAllBut(component);
    mIcons.clear();
}

namespace DeclarativeUI
{
ISmartComponentListener* CreateCopySelector(const SActionArgs& args)
{
    return CopySelector::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
