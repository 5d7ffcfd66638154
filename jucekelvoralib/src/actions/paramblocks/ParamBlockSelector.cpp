/*
 * Builds a block selector from its layout element and moves the parameter ids of its target views
 * when the selector parameter changes. Create reads the blocks first and the children after,
 * because AddTarget sorts each bound id into one of those blocks and rejects ids outside them. At
 * run time OnParamValueChanged turns the selected item into a block index, then SelectBlockIndex
 * works out one offset per parameter and hands them to the view. The BlockUpdating and
 * BlockUpdated signals bracket that change, and onAllGUILoaded connects the first one to the
 * targets that have a slot for it.
 */
#include "jucekelvoralib/src/actions/paramblocks/ParamBlockSelector.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/ActionFactories.h"
#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
using LayoutXml::Own;
using LayoutXml::ValueOf;

namespace
{
constexpr const char* kUpdatingSlot = "UpdatingParamBlock";

// Ends a block change on every way out, so that listeners never stay in their updating state.
class SBlockChange
{
public:
    SBlockChange(SignalOf<e_void_int>& updating, SignalOf<e_void_void>& updated)
        : mUpdating(updating), mUpdated(updated)
    {
        mUpdating(1);
    }
    ~SBlockChange()
    {
        // Destructors are noexcept by default, so an exception from a connected slot must not
        // leave this one; the signals are therefore emitted inside the wrapper. Zero goes out
        // first, which closes the updating state before BlockUpdated is emitted.
        LoggedFailureOf("ParamBlockSelector", "BlockUpdated", [&] {
            mUpdating(0);
            mUpdated();
        });
    }
    SBlockChange(const SBlockChange&) = delete;
    SBlockChange& operator=(const SBlockChange&) = delete;

private:
    // Held by reference, so both signals must outlive the change; SelectBlockIndex passes members
    // of the selector.
    SignalOf<e_void_int>& mUpdating;
    SignalOf<e_void_void>& mUpdated;
};

std::string RequiredTargetTitle(const XmlTools::Node* child, const std::string& name)
{
    const XmlTools::Attribute* title = Own(child, "title");
    if (title == nullptr)
        throw CException(name + ": Attribute (title) required not defined", __FILE__, __LINE__);
    return ValueOf(title);
}
} // namespace

ParamBlockSelector::ParamBlockSelector(const std::string& name, IParameterControllerGenerator* generator,
                                       uint32_t selectorId, std::vector<ParamBlocks::SParamBlock> blocks)
    : ISmartComponentListener(name), IViewControlled(generator, selectorId, nullptr), mSelectorId(selectorId),
      mBlocks(std::move(blocks))
{
    // The names matter: onAllGUILoaded connects BlockUpdating by this string.
    RegisterSignal("BlockUpdated", e_void_void, &mBlockUpdated);
    RegisterSignal("BlockUpdating", e_void_int, &mBlockUpdating);
}

ParamBlockSelector* ParamBlockSelector::Create(const XmlTools::Node* element, const std::string& name,
                                               SShared& shared)
{
    if (element == nullptr)
        throw CException(name + ": no element", __FILE__, __LINE__);
    const SParameterAttribute record = ParametersAttributes::ReadMultiParam(element, name, shared);
    // The single id wins when it is set. With 0xFFFFFFFF there and a non-empty list, the first id
    // of the list becomes the selector; with an empty list the unset id is passed on.
    const uint32_t selectorId =
        record.mParamId != 0xFFFFFFFFu || record.mParamIds.empty() ? record.mParamId : record.mParamIds.front();
    const int32_t startValue = ParamBlocks::ReadStartValue(element, shared);
    std::vector<ParamBlocks::SParamBlock> blocks = ParamBlocks::ReadBlocks(element, name, startValue, shared);
    const bool firstItemNone =
        UIBuilderUtils::GetBoolAttribute("param-first-item-none", element, nullptr, false, shared.mConstants);

    // Held by a unique_ptr until the end, because the checks and ReadChildren below can throw; the
    // caller takes ownership only through release().
    std::unique_ptr<ParamBlockSelector> selector(
        new ParamBlockSelector(name, shared.mBuilder, selectorId, std::move(blocks)));
    selector->mFirstItemNone = firstItemNone;
    IParameterController* controller = selector->GetParamController(selectorId);
    const int64_t items = controller != nullptr ? controller->GetItemCount() : 0;
    // SelectBlockIndex stores offsets as int32_t, and they grow with block size times item index.
    // The product is taken in 64 bits: a size of 100000 with 30000 items gives 3000000000, above
    // INT32_MAX, and is refused. Without a controller the item count is 0 and the check passes.
    for (const ParamBlocks::SParamBlock& block : selector->mBlocks)
        if (static_cast<int64_t>(block.mSize) * items > INT32_MAX)
            throw CException(name + ": Block size is way too big, there must be a problem in the parameters you gave.",
                             __FILE__, __LINE__);
    const int maxBlock =
        UIBuilderUtils::CheckAttributeRange<int>("max-block", element, nullptr, 0, shared.mConstants, INT_MAX);
    // The attribute counts blocks while mMaxIndex is the last index allowed: 16 gives 15. An
    // absent or zero value gives -1, which means no limit.
    selector->mMaxIndex = maxBlock > 0 ? maxBlock - 1 : -1;
    selector->ReadChildren(element, shared);
    return selector.release();
}

void ParamBlockSelector::ReadChildren(const XmlTools::Node* element, SShared& shared)
{
    const std::string& name = GetListenerName();
    for (const XmlTools::Node* child = element->first_node("smartcomponent"); child != nullptr;
         child = child->next_sibling("smartcomponent"))
    {
        const std::string title = ResolveConstant(RequiredTargetTitle(child, name), shared.mStringConstants);
        const auto found = shared.mComponents.find(title);
        if (found == shared.mComponents.end() || found->second == nullptr)
            throw CException(name + ": smartcomponent " + title + " not found.", __FILE__, __LINE__);
        SmartComponent* component = found->second;
        auto* view = dynamic_cast<IViewControlled*>(component);
        // The named component becomes a target itself, whether or not its children are included.
        // One that is not a view is accepted only with include-children, as a mere container to
        // search.
        if (view != nullptr)
            AddTarget(title, view, component, component);
        std::vector<std::string> excludes;
        for (const XmlTools::Attribute* exclude = child->first_attribute("exclude"); exclude != nullptr;
             exclude = exclude->next_attribute("exclude"))
            excludes.push_back(ResolveConstant(ValueOf(exclude), shared.mStringConstants));
        bool includeChildren = false;
        if (const XmlTools::Attribute* include = Own(child, "include-children"))
            includeChildren = XmlTools::GetBoolAttributeWithConstants(include, "smartcomponent", shared.mConstants);
        if (includeChildren)
        {
            AddChildrenTargets(component, excludes);
            continue;
        }
        if (view == nullptr)
            throw CException(name + ": if include-children is false, smartcomponent \"" + title +
                                 "\" must be a IViewControlled.",
                             __FILE__, __LINE__);
        if (!excludes.empty())
            throw CException(name + ": exclude is accepted only if include-children is true", __FILE__, __LINE__);
    }
    for (const XmlTools::Node* child = element->first_node("action"); child != nullptr;
         child = child->next_sibling("action"))
    {
        const std::string title = RequiredTargetTitle(child, name);
        const auto found = shared.mActions.find(title);
        if (found == shared.mActions.end() || found->second == nullptr)
            throw CException(name + ": action " + title + " not found.", __FILE__, __LINE__);
        auto* view = dynamic_cast<IViewControlled*>(found->second);
        if (view == nullptr)
            throw CException(name + ": action \"" + title + "\" is not a IViewControlled.", __FILE__, __LINE__);
        if (Own(child, "include-children") != nullptr)
            throw CException(name + ": include-children is not accepted on actions.", __FILE__, __LINE__);
        // The null component marks the target as an action, so IsAlive holds for it without
        // looking at the pointer.
        AddTarget(title, view, nullptr, dynamic_cast<Slots*>(found->second));
    }
}

// Walks the tree depth first and passes through children that are not views, so views nested in
// plain containers are found. An excluded name skips that child together with everything below it,
// since the continue comes before the recursion.
void ParamBlockSelector::AddChildrenTargets(juce::Component* component, const std::vector<std::string>& excludes)
{
    for (juce::Component* child : component->getChildren())
    {
        const std::string childName = child->getName().toStdString();
        if (std::find(excludes.begin(), excludes.end(), childName) != excludes.end())
            continue;
        if (auto* view = dynamic_cast<IViewControlled*>(child))
            AddTarget(childName, view, child, dynamic_cast<Slots*>(child));
        AddChildrenTargets(child, excludes);
    }
}

// Records which block each parameter of the view belongs to, by position in GetControlledParams;
// SelectBlockIndex relies on the same positions. The ids must lie in block 0 at this time: with
// first id 100 and size 10, id 109 is accepted and 110 is refused. The target is stored only after
// all ids pass.
void ParamBlockSelector::AddTarget(const std::string& viewName, IViewControlled* view, juce::Component* component,
                                   Slots* slots)
{
    STarget target;
    target.mView = view;
    target.mIsComponent = component != nullptr;
    target.mComponent = component;
    target.mSlots = slots;
    for (const SControlledParam& param : view->GetControlledParams())
    {
        const uint32_t id = param.mParamId;
        size_t match = mBlocks.size();
        for (size_t b = 0; b < mBlocks.size(); ++b)
        {
            // Widened to 64 bits so that first plus size cannot wrap near the top of the id range.
            const uint64_t first = mBlocks[b].mFirst;
            if (first <= id && id < first + mBlocks[b].mSize)
            {
                // The scan goes on after a match so that an id lying in two blocks is caught here.
                if (match != mBlocks.size())
                    throw CException(GetListenerName() + ": blocks managed by the same param_block_selector can't overlap !",
                                     __FILE__, __LINE__);
                match = b;
            }
        }
        if (match == mBlocks.size())
            throw CException(BadParameterText(viewName, *view, id), __FILE__, __LINE__);
        target.mBlocks.push_back(match);
    }
    mTargets.push_back(std::move(target));
}

std::string ParamBlockSelector::NameOfParam(uint32_t id)
{
    // A temporary controller made just to read the name and destroyed on return; a null one gives
    // an empty name.
    std::unique_ptr<IParameterController> controller(mGenerator->CreateParameterController(id, nullptr, nullptr));
    return controller != nullptr ? controller->GetName() : std::string();
}

std::string ParamBlockSelector::BadParameterText(const std::string& viewName, IViewControlled& view, uint32_t id)
{
    std::string text = "ParamBlockSelector '" + GetListenerName() + "': Bad parameter in target \"" + viewName + "\":\n" +
                       "  Got param " + view.GetParamName(id) + " (id " + std::to_string(id) + ").\n" +
                       "  But expected a param ";
    for (size_t b = 0; b < mBlocks.size(); ++b)
    {
        const uint32_t first = mBlocks[b].mFirst;
        const uint32_t end = first + mBlocks[b].mSize;
        text += (b == 0 ? "" : "  or ") + std::string("between ") + NameOfParam(first) + " (id " +
                std::to_string(first) + ") and " + NameOfParam(end) + " (id " + std::to_string(end) + ").\n";
    }
    return text + "  You might want to add \"" + viewName +
           "\" to the exclude list, or check the block-start-param attributes.\n";
}

// Reacts to the selector parameter alone. The returns inside the lambda leave only the lambda, and
// each of them keeps the views on their present block.
void ParamBlockSelector::OnParamValueChanged(uint32_t paramId)
{
    if (paramId != mSelectorId)
        return;
    Guarded("OnParamValueChanged", [&] {
        IParameterController* controller = GetParamController(mSelectorId);
        if (controller == nullptr)
            return;
        int32_t index = controller->GetItemIndex();
        // Item 0 stands for no block and changes nothing, so the other items are one too high:
        // item 3 selects block index 2.
        if (mFirstItemNone)
        {
            if (index == 0)
                return;
            --index;
        }
        // Selecting the current block again would emit both signals for no move. The limit is
        // compared after the shift above, so it counts blocks and not items.
        if (index == mCurrent || (mMaxIndex >= 0 && index > mMaxIndex))
            return;
        SelectBlockIndex(index);
    });
}

void ParamBlockSelector::SelectBlockIndex(int32_t index)
{
    // Must come before the loop: its constructor emits BlockUpdating(1) ahead of the first move,
    // and its destructor runs after mCurrent is set, or when a move throws.
    SBlockChange change(mBlockUpdating, mBlockUpdated);
    for (STarget& target : mTargets)
    {
        if (!IsAlive(target))
            continue;
        // Each parameter moves from the block its own id is on: after a refused rebind the
        // targets (and the parameters of one target) need not be on the same block.
        const std::vector<SControlledParam>& params = target.mView->GetControlledParams();
        std::vector<int32_t>& offsets = target.mOffsets;
        // The view may now have more or fewer parameters than when it was added, so only positions
        // known to both lists get an offset. The function below returns 0 for the rest, which
        // leaves them in place.
        offsets.resize(std::min(target.mBlocks.size(), params.size()));
        for (size_t i = 0; i < offsets.size(); ++i)
        {
            const ParamBlocks::SParamBlock& row = mBlocks[target.mBlocks[i]];
            // At least 1, because the constructor accepts any blocks and the size is a divisor
            // below.
            const int64_t size = std::max<int64_t>(1, static_cast<int64_t>(row.mSize));
            const int64_t from = static_cast<int64_t>(params[i].mParamId) - static_cast<int64_t>(row.mFirst);
            // Division rounded down, also below the first id, where plain integer division would
            // round towards zero. With first 100 and size 10, id 123 is on block 2, so index 4
            // gives an offset of 20 and id 143. Id 95 counts as block -1, and index 0 moves it by
            // 10 to 105.
            const int64_t bound = from >= 0 ? from / size : -((-from + size - 1) / size);
            offsets[i] = static_cast<int32_t>((static_cast<int64_t>(index) - bound) * size);
        }
        // One captured pointer keeps the function in its small buffer.
        target.mView->ShiftParamIds([&offsets](size_t i) { return i < offsets.size() ? offsets[i] : 0; });
    }
    // Set only once all targets have moved; if a move throws, the old index stays and choosing the
    // same item again is not ignored as a repeat.
    mCurrent = index;
}

// Connects late because targets are checked for the slot here; those gone by now, without slots or
// without this slot are passed over, and only a failed connection throws.
void ParamBlockSelector::onAllGUILoaded()
{
    for (const STarget& target : mTargets)
    {
        if (!IsAlive(target) || target.mSlots == nullptr)
            continue;
        SignalSlotEntry entry;
        if (!target.mSlots->GetSlot(kUpdatingSlot, entry))
            continue;
        if (!SignalConnector(this, target.mSlots).Connect("BlockUpdating", kUpdatingSlot))
            throw CException(std::string("Cannot connect signal BlockUpdating from ParamBlockSelector to slot ") +
                                 kUpdatingSlot + " from BasicMultiPointEnvelopEditor",
                             __FILE__, __LINE__);
    }
}

namespace DeclarativeUI
{
ISmartComponentListener* CreateParamBlockSelector(const SActionArgs& args)
{
    return ParamBlockSelector::Create(args.mElement, args.mTitle, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
