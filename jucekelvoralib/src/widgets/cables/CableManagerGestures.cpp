// The cable manager's patching by dragging: a drag from a jack carries the current cable, the
// release over another jack writes the connection, and hidden jacks are unplugged.

#include "jucekelvoralib/src/widgets/cables/CableManager.h"

#include "jucekelvoralib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/cables/IStackableCableIO.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

std::optional<size_t> CableManager::InputPosition(const juce::Component* jack) const
{
    // Without this test a null jack would match a table entry whose jack has died.
    if (jack == nullptr)
        return std::nullopt;
    for (size_t k = 0; k < mInputs.size(); ++k)
        if (mInputs[k].getComponent() == jack)
            return k;
    return std::nullopt;
}

std::optional<size_t> CableManager::OutputSlot(const juce::Component* jack) const
{
    if (jack == nullptr)
        return std::nullopt;
    for (size_t t = 0; t < mOutputs.size(); ++t)
        if (mOutputs[t].getComponent() == jack)
            return t;
    return std::nullopt;
}

const CableOutput* CableManager::FirstOutput() const
{
    for (const auto& output : mOutputs)
        if (output != nullptr)
            return output.getComponent();
    return nullptr;
}

IPresetManager::IUndoSystem* CableManager::UndoSystem() const
{
    IParameterControllerGenerator* generator = GetGenerator();
    IPresetManager* presets = generator != nullptr ? generator->GetPresetManager() : nullptr;
    return presets != nullptr ? presets->GetUndoSystem() : nullptr;
}

// Does nothing unless StartDrag opened a transaction, so it can be called in any drag state. The
// fields are cleared before the call out, and the system remembered at the opening is the one that
// gets closed.
void CableManager::EndUndoTransaction()
{
    if (!mInUndoTransaction)
        return;
    mInUndoTransaction = false;
    IPresetManager::IUndoSystem* undo = mOpenUndoSystem;
    mOpenUndoSystem = nullptr;
    if (undo != nullptr)
        undo->EndTransaction(false);
}

namespace
{
// A stacking end shows its ring while lit and able to take the dragged cable.
void ShowMarker(juce::Component& end, bool lit)
{
    if (auto* stack = dynamic_cast<IStackableCableIO*>(&end))
    {
        stack->mShowMarker = lit && stack->CanAddCable();
        stack->mHighlightMarker = false;
    }
}
} // namespace

void CableManager::HighlightJacks(bool inputs, bool outputs)
{
    for (auto& input : mInputs)
        if (input != nullptr)
        {
            input->SetBorder(inputs);
            ShowMarker(*input, inputs);
            input->repaint();
        }
    for (auto& output : mOutputs)
        if (output != nullptr)
        {
            output->SetBorder(outputs);
            ShowMarker(*output, outputs);
            output->repaint();
        }
}

// Only ends that show their ring are followed, and a jack is repainted only when the pointer
// enters or leaves it.
void CableManager::HighlightMarkerUnder(juce::Point<int> pointer)
{
    const auto follow = [&](juce::Component* end) {
        auto* stack = dynamic_cast<IStackableCableIO*>(end);
        if (stack == nullptr || !stack->mShowMarker)
            return;
        const bool under = end->getLocalBounds().contains(end->getLocalPoint(this, pointer));
        if (under != stack->mHighlightMarker)
        {
            stack->mHighlightMarker = under;
            end->repaint();
        }
    };
    for (auto& input : mInputs)
        follow(input.getComponent());
    for (auto& output : mOutputs)
        follow(output.getComponent());
}

// Works without a running drag too, as when the jacks are rebound. It writes no parameter, so an
// input unplugged by StartDrag and dropped on nothing stays unplugged.
void CableManager::FinishDrag()
{
    EndUndoTransaction();
    HighlightJacks(false, false);
    mCurrentCable.GetStyle().setVisible(false);
    mDragState = 0;
    mDragSource = nullptr;
}

void CableManager::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    GuardGui(*this, "onSmartComponentMouseDrag", [&] {
        // Popup gestures belong to the jack menus, which onSmartComponentClicked opens.
        if (component == nullptr || IsPopupGesture(event.mods))
            return;
        const juce::Point<int> pointer = getLocalPoint(component, event.getEventRelativeTo(component).getPosition());
        // A false result ends the handling before a drag starts or moves.
        if (!EmitInt("ComponentDraggedY", pointer.y))
            return;
        if (mDragState != 0)
        {
            mCurrentCable.SetEnd(pointer.x, pointer.y);
            mCurrentCable.UpdateDrawing();
            HighlightMarkerUnder(pointer);
            return;
        }
        StartDrag(*component, pointer);
    });
}

// mDragState tells the release what is carried: 1 is a cable from an input without a connected
// output, 2 the cable pulled off a patched input and still held by its output, 3 a new cable from
// an output. Pulling at an input set to item 2 gives state 2 with mDraggedOutputIndex 2, and a
// release over another input writes 2 there.
void CableManager::StartDrag(SmartComponent& jack, juce::Point<int> pointer)
{
    if (const std::optional<size_t> k = InputPosition(&jack))
    {
        const int index = GetParamController(mParamIds[*k])->GetItemIndex();
        const CableOutput* slotOutput = index >= 0 ? GetOutput(static_cast<size_t>(index)) : nullptr;
        const CableOutput* output = index > mNoneIndex ? slotOutput : nullptr;
        // Kept now because the write below sets the parameter to the none item, and a release in
        // state 2 still needs the old index.
        mDraggedOutputIndex = index;
        // The slot's colour, the none slot's included; a slot without an output takes the first
        // output's, so the dragged cable never keeps the last drag's or the transparent start.
        if (const CableOutput* colourSource = slotOutput != nullptr ? slotOutput : FirstOutput())
            mCurrentCable.SetColour(colourSource->GetCableColour());
        juce::Point<int> from;
        // An index whose slot has no output has nothing to start from: the cable comes from
        // the input as if it were unpatched.
        if (output != nullptr)
        {
            mDragState = 2;
            from = JackCentre(*output);
        }
        else
        {
            mDragState = 1;
            from = JackCentre(jack);
        }
        mDragSource = &jack;
        mCurrentCable.Reset(from.x, from.y, pointer.x, pointer.y);
        IPresetManager::IUndoSystem* undo = UndoSystem();
        // The transaction opens before the unplugging write, so that unplugging and plugging fall
        // into one undo step. If one is already running, none is opened here and
        // EndUndoTransaction leaves it alone.
        if (!mInUndoTransaction && undo != nullptr && !undo->IsInTransaction())
        {
            undo->BeginTransaction("", true);
            mInUndoTransaction = true;
            mOpenUndoSystem = undo;
        }
        mCurrentCable.UpdateDrawing();
        // The manager may be destroyed in the course of the notifying write, so the pointer is
        // tested before this method goes on.
        juce::Component::SafePointer<CableManager> self(this);
        WriteItemIndex(*k, mNoneIndex, true);
        if (self == nullptr)
            return;
        // Lit once unplugged: the rings then say what a release takes, the freed input among
        // them.
        HighlightJacks(mDragState == 2, mDragState == 1);
        mCurrentCable.GetStyle().setVisible(true);
        Wake();
        return;
    }
    if (const std::optional<size_t> t = OutputSlot(&jack))
    {
        // A drag from an output opens no transaction and writes nothing at its start; its one
        // write comes at the release.
        mDragState = 3;
        mDragSource = &jack;
        // A full output's cable goes nowhere: no input is lit for it.
        HighlightJacks(TakesACable(&jack), false);
        mCurrentCable.SetColour(mOutputs[*t]->GetCableColour());
        const juce::Point<int> from = JackCentre(jack);
        mCurrentCable.Reset(from.x, from.y, pointer.x, pointer.y);
        mCurrentCable.UpdateDrawing();
        mCurrentCable.GetStyle().setVisible(true);
        Wake();
    }
}

void CableManager::onSmartComponentMouseUp(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    GuardGui(*this, "onSmartComponentMouseUp", [&] {
        startTimer(kTickMs);
        mQuietTicks = 0;
        if (mDragState != 0 && component != nullptr)
        {
            // The release point is the pointer's screen position, not the event's, brought into
            // the manager's coordinates.
            const juce::Point<int> at = getLocalPoint(nullptr, mPointer->ScreenPosition()).toInt();
            // The cables take no clicks, so this is the jack or whatever lies beneath.
            const juce::Component* under = getComponentAt(at);
            juce::Component::SafePointer<CableManager> self(this);
            if (under != nullptr)
                ApplyRelease(*component, under);
            if (self == nullptr)
                return;
        }
        // This comes last so that the write in ApplyRelease still lies within the open
        // transaction.
        FinishDrag();
    });
}

// State 1 needs an output under the pointer, states 2 and 3 an input; another target leaves the
// parameters as they are. Room is judged after StartDrag has unplugged the input and recounted the
// stacks, so a cable can go back to the very jack it came from.
void CableManager::ApplyRelease(SmartComponent& source, const juce::Component* under)
{
    // The jack itself or one of its children.
    std::optional<size_t> input;
    std::optional<size_t> output;
    // Climbs from the component that was hit to the nearest jack, and stops at the manager itself.
    for (const juce::Component* c = under; c != nullptr && c != this && !input && !output; c = c->getParentComponent())
    {
        input = InputPosition(c);
        output = OutputSlot(c);
    }
    // A full stacking end takes no further cable: the release then changes nothing.
    if (mDragState == 1 && output && TakesACable(GetOutput(*output)))
    {
        if (const std::optional<size_t> k = InputPosition(&source))
            WriteItemIndex(*k, static_cast<int>(*output), true);
    }
    else if (mDragState == 2 && input && TakesACable(GetInput(*input)) &&
             (mDraggedOutputIndex < 0 || TakesACable(GetOutput(static_cast<size_t>(mDraggedOutputIndex)))))
        WriteItemIndex(*input, mDraggedOutputIndex, true);
    else if (mDragState == 3 && input && TakesACable(GetInput(*input)))
    {
        // A drag from an output has freed no place on it, so its own room is checked as well as
        // the input's.
        if (const std::optional<size_t> t = OutputSlot(&source); t && TakesACable(GetOutput(*t)))
            WriteItemIndex(*input, static_cast<int>(*t), true);
    }
}

// One output can feed several inputs, so the whole list is gone through: with the items 2, 0 and
// 2, index 2 resets the positions 0 and 2.
void CableManager::UnplugInputsAt(int index)
{
    juce::Component::SafePointer<CableManager> self(this);
    for (size_t k = 0; k < mParamIds.size() && self != nullptr; ++k)
        if (GetParamController(mParamIds[k])->GetItemIndex() == index)
            WriteItemIndex(k, mNoneIndex, true);
}

void CableManager::onSmartComponentShowingChanged(SmartComponent* component, bool showing)
{
    GuardGui(*this, "onSmartComponentShowingChanged", [&] {
        if (!showing && component != nullptr && component == mDragSource.getComponent())
            FinishDrag();
        // A jack that disappears together with the manager keeps its connection; only one hidden
        // while the manager still shows is unplugged.
        if (showing || !isShowing())
            return;
        // While this parameter stands above 0.5, jacks that get hidden keep their connections. The
        // test is skipped when no such parameter is set.
        if (mPresetLoadingParamId && GetParamController(*mPresetLoadingParamId)->GetValue() > 0.5f)
            return;
        if (const std::optional<size_t> k = InputPosition(component))
        {
            WriteItemIndex(*k, mNoneIndex, true);
            return;
        }
        if (OutputSlot(component))
        {
            const auto* output = static_cast<const CableOutput*>(component);
            // The target is looked up again in the present item list; if it is no longer there,
            // nothing is unplugged.
            const std::vector<std::string> targets =
                GetParamController(mParamIds.empty() ? kCurrentParamId : mParamIds.front())->GetItems();
            const auto found = std::find(targets.begin(), targets.end(), output->GetTarget());
            if (found != targets.end())
                UnplugInputsAt(static_cast<int>(found - targets.begin()));
        }
    });
}
} // namespace JuceKelvoraLib
