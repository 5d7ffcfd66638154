// The cable manager's jacks and cables: binding them after the children are built, keeping
// the cables in step with the parameters and the layout, and the animation tick.

#include "jucekelvoralib/src/widgets/cables/CableManager.h"

#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/cables/IStackableCableIO.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
const char* const kCablesUnit = "jucekelvoralib/src/widgets/CableManager";

void WarnCableLayout(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, text);
}
} // namespace

// With the timer stopped first, no tick can come into the teardown. A jack that has already died
// reads as null in its table and is skipped.
CableManager::~CableManager()
{
    stopTimer();
    // A drag cut short by the editor's end must not leave its undo step open.
    EndUndoTransaction();
    removeMouseListener(&mWaker);
    // The jacks are children and die later, in the base.
    for (auto& input : mInputs)
        if (input != nullptr)
            input->RemoveListener(this);
    for (auto& output : mOutputs)
        if (output != nullptr)
            output->RemoveListener(this);
    mCables.clear();
}

// Null stands for two cases, a position beyond the table and an entry without a live jack, so
// callers need one check.
CableInput* CableManager::GetInput(size_t position) const
{
    return position < mInputs.size() ? mInputs[position].getComponent() : nullptr;
}

CableOutput* CableManager::GetOutput(size_t slot) const
{
    return slot < mOutputs.size() ? mOutputs[slot].getComponent() : nullptr;
}

// A running drag is finished first, while the tables still name the jacks it lit. The current
// cable is raised after BindInputs has added the input cables, so that it is drawn above them. The
// layout follows both bindings because it reads both tables.
void CableManager::UpdateAfterChildrenLoading()
{
    FinishDrag();
    BindInputs();
    mCurrentCable.GetStyle().toFront(false);
    BindOutputs();
    for (auto& input : mInputs)
        if (input != nullptr)
        {
            input->SetBorder(false);
            input->repaint();
        }
    for (auto& output : mOutputs)
        if (output != nullptr)
        {
            output->SetBorder(false);
            output->repaint();
        }
    LayoutChildren();
    Wake();
}

// Jacks are found by name, numbered from 1, but stored by the place of their parameter in
// mParamIds, so one position serves mParamIds, mInputs and mCables alike. With the ids 40, 41 and
// 42, the jack "In 1" carrying id 42 lands at position 2.
void CableManager::BindInputs()
{
    const std::string name = getName().toStdString();
    mInputs.assign(static_cast<size_t>(mInputCount), nullptr);
    // Clearing first destroys the ropes of an earlier binding; resize alone would keep them.
    mCables.clear();
    mCables.resize(static_cast<size_t>(mInputCount));
    bool sharedParameter = false;
    for (int i = 1; i <= mInputCount; ++i)
    {
        const std::string inputName = name + " In " + std::to_string(i);
        auto* input = dynamic_cast<CableInput*>(FindChild(inputName, true));
        if (input == nullptr)
            throw CException("Cable Manager - Cable input not found: " + inputName, kCablesUnit, __LINE__);
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), input->GetParamId());
        if (found == mParamIds.end())
            throw CException("Cable Manager - Param id for cable input: " + inputName +
                                 " not found in the cable manager param list",
                             kCablesUnit, __LINE__);
        const size_t k = static_cast<size_t>(found - mParamIds.begin());
        sharedParameter = sharedParameter || mInputs[k] != nullptr;
        mInputs[k] = input;
        input->AddListener(this);
        // The rope starts with both ends on one spot and, through addChildComponent, hidden;
        // UpdateCable places and shows it later. It keeps the pointer to mPhysics, which the
        // cables share.
        mCables[k] = std::make_unique<CableRope>("Cable Input " + std::to_string(i), &mPhysics, input->getX(),
                                                 input->getY(), input->getX(), input->getY());
        addChildComponent(mCables[k]->GetStyle());
    }
    if (sharedParameter)
        WarnCableLayout("Cable Manager - " + name + ": two cable inputs share a parameter; one parameter has no input");
}

// An output's slot is the place of its target in the item list, so a parameter's item index leads
// straight to its jack. With the items None, A and B, the jack with target B gets slot 2. The
// first parameter's list stands for those of all the inputs.
void CableManager::BindOutputs()
{
    const std::string name = getName().toStdString();
    mOutputs.assign(static_cast<size_t>(mOutputCount), nullptr);
    const std::vector<std::string> targets =
        GetParamController(mParamIds.empty() ? kCurrentParamId : mParamIds.front())->GetItems();
    bool sharedTarget = false;
    for (int j = 1; j <= mOutputCount; ++j)
    {
        const std::string outputName = name + " Out " + std::to_string(j);
        auto* output = dynamic_cast<CableOutput*>(FindChild(outputName, true));
        if (output == nullptr)
            throw CException("Cable Manager - Cable output not found: " + outputName, kCablesUnit, __LINE__);
        const auto found = std::find(targets.begin(), targets.end(), output->GetTarget());
        if (found == targets.end())
            throw CException("Cable Manager - Target : " + output->GetTarget() + ", for cable ouput: " + outputName +
                                 " not found in the cable manager out target list",
                             kCablesUnit, __LINE__);
        // Items beyond the table have no slot; the warning below names them.
        const size_t slot = static_cast<size_t>(found - targets.begin());
        if (slot < mOutputs.size())
        {
            // Of two jacks with the same target, the later one takes the slot.
            sharedTarget = sharedTarget || mOutputs[slot] != nullptr;
            mOutputs[slot] = output;
        }
        output->AddListener(this);
    }
    if (targets.size() > mOutputs.size())
        WarnCableLayout("Cable Manager - " + name + ": " + std::to_string(targets.size()) + " items but nb-outputs " +
             std::to_string(mOutputCount) + "; the items beyond show no cable");
    if (sharedTarget)
        WarnCableLayout("Cable Manager - " + name + ": two cable outputs share a target; one item has no output");
}

// The base lays out first, since the jacks' width and centres are read afterwards. The first
// input's width sets the thickness of all the cables, the dragged one included.
void CableManager::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (!mInputs.empty() && mInputs.front() != nullptr)
    {
        const int thickness = mInputs.front()->getWidth();
        for (auto& cable : mCables)
            if (cable != nullptr)
                cable->GetStyle().SetWidth(thickness);
        mCurrentCable.GetStyle().SetWidth(thickness);
    }
    for (size_t k = 0; k < mCables.size(); ++k)
        UpdateCable(k);
    RecountStacks();
}

void CableManager::OnParamValueChanged(uint32_t paramId)
{
    GuardGui(*this, "OnParamValueChanged", [&] {
        // The search goes on after a match, because several positions may carry the same id.
        for (size_t k = 0; k < mCables.size() && k < mParamIds.size(); ++k)
            if (mParamIds[k] == paramId)
                UpdateCable(k);
        RecountStacks();
    });
}

// Gives the jack's centre in the manager's own coordinates. Going through the top-level component
// lets the jack be nested at any depth. With the manager at (100, 50) and a 20 by 20 jack at (130,
// 90), the result is (40, 50).
juce::Point<int> CableManager::JackCentre(const juce::Component& jack) const
{
    const juce::Component* top = getTopLevelComponent();
    const juce::Point<int> jackPosition = top->getLocalPoint(&jack, juce::Point<int>());
    const juce::Point<int> ownPosition = top->getLocalPoint(this, juce::Point<int>());
    return jackPosition - ownPosition + juce::Point<int>(jack.getWidth() / 2, jack.getHeight() / 2);
}

// The cable shows only when the item lies above mNoneIndex and both jacks exist and are visible.
// With mNoneIndex 0, item 2 looks for slot 2, while item 0 hides the cable.
void CableManager::UpdateCable(size_t position)
{
    CableRope* cable = GetCable(position);
    if (cable == nullptr || position >= mParamIds.size())
        return;
    const int index = GetParamController(mParamIds[position])->GetItemIndex();
    const CableInput* input = GetInput(position);
    bool show = false;
    if (index > mNoneIndex && input != nullptr && input->isVisible())
    {
        const CableOutput* output = index >= 0 ? GetOutput(static_cast<size_t>(index)) : nullptr;
        if (output == nullptr)
        {
            // The insert succeeds once for a pair of position and item, so repeated layouts do not
            // log the same error again.
            if (mReportedSlots.insert({position, index}).second)
                CSingleton<CLog>::Instance()->Log("gui", CLog::kError,
                                                  "Cable Manager - " + getName().toStdString() + ": input " +
                                                      input->getName().toStdString() + " selects item " +
                                                      std::to_string(index) + ", which has no cable output");
        }
        else if (output->isVisible())
        {
            // The rope is laid straight between the centres and gets its hang from later ticks;
            // without the Wake below, a sleeping timer would leave it straight.
            const juce::Point<int> from = JackCentre(*input);
            const juce::Point<int> to = JackCentre(*output);
            cable->SetColour(output->GetCableColour());
            cable->Reset(from.x, from.y, to.x, to.y);
            cable->UpdateDrawing();
            show = true;
        }
    }
    cable->GetStyle().setVisible(show);
    if (show)
        Wake();
}

// Turns an item index into the parameter's normalised value: index 3 in a list of 5 becomes 3 / 4
// = 0.75. A list of one item gives 0, which avoids dividing by zero.
void CableManager::WriteItemIndex(size_t position, int index, bool notify)
{
    if (position >= mParamIds.size())
        return;
    const uint32_t id = mParamIds[position];
    const int count = GetParamController(id)->GetItemCount();
    // An input without a none index would ask for item -1: the value stays within 0..1.
    const float value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    SetParamValueById(id, notify, std::clamp(value, 0.0f, 1.0f));
    RecountStacks();
}

namespace
{
// An end with room for 3 that is asked for 5 stops at 3, because CanAddCable ends the second loop.
void SetCableCount(IStackableCableIO& end, int count)
{
    while (end.GetNbCables() > count)
        end.RemoveCable();
    while (end.GetNbCables() < count && end.CanAddCable())
        end.AddCable();
}
} // namespace

void CableManager::RecountStacks()
{
    // Only the manager plugs cables: it counts every end from the connections, whatever made
    // them (a drag, a menu, a preset, an undo); a slot beyond an end's room stays uncounted.
    std::vector<int> perOutput(mOutputs.size(), 0);
    // With mNoneIndex 0 and an output at slot 2, inputs at the items 2, 2 and 0 give that output
    // two cables and leave the third input with none. An item without an output jack counts as
    // unpatched.
    for (size_t k = 0; k < mParamIds.size(); ++k)
    {
        const int index = GetParamController(mParamIds[k])->GetItemIndex();
        const bool patched = index > mNoneIndex && index >= 0 && GetOutput(static_cast<size_t>(index)) != nullptr;
        if (patched)
            ++perOutput[static_cast<size_t>(index)];
        if (auto* end = dynamic_cast<IStackableCableIO*>(GetInput(k)))
            SetCableCount(*end, patched ? 1 : 0);
    }
    for (size_t slot = 0; slot < mOutputs.size(); ++slot)
        if (auto* end = dynamic_cast<IStackableCableIO*>(GetOutput(slot)))
            SetCableCount(*end, perOutput[slot]);
}

// Null and an end that does not stack both count as having room, since the cast gives null for
// either.
bool CableManager::TakesACable(const juce::Component* end)
{
    const auto* stack = dynamic_cast<const IStackableCableIO*>(end);
    return stack == nullptr || stack->CanAddCable();
}

// Starting a running timer again would begin its interval anew, so frequent wakes could hold back
// the tick; then only the quiet count is reset.
void CableManager::Wake()
{
    mQuietTicks = 0;
    if (!isTimerRunning())
        startTimer(kTickMs);
}

void CableManager::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    GuardGui(*this, "visibilityChanged", [&] {
        if (mDragState != 0 && !isShowing())
            FinishDrag();
        Wake();
    });
}

// The opacity is read before Update because a fade changes it without moving the rope. Movement
// too small for a redraw counts as no change.
bool CableManager::Advance(CableRope& cable, int64_t now)
{
    const float alpha = cable.GetStyle().getAlpha();
    cable.Update(now);
    const bool redrawn = cable.UpdateDrawing();
    return redrawn || cable.GetStyle().getAlpha() != alpha;
}

void CableManager::timerCallback()
{
    GuardGui(*this, "timerCallback", [&] {
        const int64_t now = mClock();
        const bool pressed = mPointer->AnyButtonDown();
        // The finger follows the pointer while no button is down. With one down it follows only
        // during a drag with mFingerActive off, and otherwise keeps its last place.
        if (!pressed || (!mPhysics.mFingerActive && mDragState != 0))
        {
            const juce::Point<float> finger = getLocalPoint(nullptr, mPointer->ScreenPosition());
            mPhysics.mFingerX = finger.x;
            mPhysics.mFingerY = finger.y;
        }
        mCurrentCable.SetPointerPressed(pressed);
        // Advance stands first so that the dragged cable is stepped in any case; its change counts
        // only while it is visible or a drag runs.
        bool changed = Advance(mCurrentCable, now) && (mCurrentCable.GetStyle().isVisible() || mDragState != 0);
        // Advance comes before the flag here too: the other way round, the first changed cable
        // would keep the rest from being stepped.
        for (auto& cable : mCables)
            if (cable != nullptr && cable->GetStyle().isShowing())
                changed = Advance(*cable, now) || changed;
        // Asleep once nothing visible changes; pointer moves and new connections wake it.
        mQuietTicks = changed ? 0 : mQuietTicks + 1;
        if (mQuietTicks >= kIdleTicks)
            stopTimer();
    });
}
} // namespace JuceKelvoraLib
