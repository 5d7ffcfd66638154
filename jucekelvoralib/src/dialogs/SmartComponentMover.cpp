// The component mover: the selected component's name and bounds in its rows; moved by an
// Alt-drag or the arrow keys within its parent (whose relative placement then keeps the new
// place), or placed anywhere by typed rows on Return. Many window managers take Alt-drag for
// moving windows; the arrow keys and the rows do the same work without it.

#include "jucekelvoralib/src/dialogs/DebugToolbarTools.h"

#include "basictools/Log.h"

#include <algorithm>
#include <exception>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

namespace
{
// The order matters: UpdateFromSelection and textEditorReturnKeyPressed pair these names by index
// with x, y, width and height.
const char* const kBoundsRows[] = {"x", "y", "w", "h"};

// Where one coordinate may go: not past the far edge, then not before the near one.
int Limit(int wanted, int room, int size)
{
    // With room 100 and size 20, a wanted 95 becomes 80 and a wanted -3 becomes 0. The lower limit
    // is applied last, so a component larger than its room sits at 0 instead of a negative place.
    return std::max(std::min(room - size, wanted), 0);
}
} // namespace

SmartComponentMover::SmartComponentMover(const std::string& name) : DebugToolbarComponent(name)
{
    AddAttributeEditor("title", kTitleWidth, kTitleEditorWidth, true);
    for (const char* row : kBoundsRows)
        AddAttributeEditor(row, ComponentAttributeEditor::kWidth, ComponentAttributeEditor::kEditorWidth, true);
    PlaceRows();
}

// Copies the target's name and bounds into the rows. Without a target the title reads "Undefined"
// and the four rows are empty, so the zeros of the placeholder rectangle are not shown.
void SmartComponentMover::UpdateFromSelection()
{
    const SmartComponent* target = GetTarget();
    SetRowTextQuietly("title", target != nullptr ? target->getName().toStdString() : "Undefined");
    const juce::Rectangle<int> bounds = target != nullptr ? target->getBounds() : juce::Rectangle<int>();
    const int values[] = {bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight()};
    for (size_t i = 0; i < 4; ++i)
        SetRowTextQuietly(kBoundsRows[i], target != nullptr ? std::to_string(values[i]) : std::string());
}

// With Alt held, a press takes the keyboard focus and records where the target stands, which the
// drag needs as its origin. A press without Alt gives the focus up again, so the arrow keys stop
// moving the target. grabKeyboardFocus needs a component that is on screen, hence the isShowing
// check.
void SmartComponentMover::onSmartComponentMouseDown(SmartComponent*, const juce::MouseEvent& event)
{
    if (SmartComponent* target = GetTarget())
    {
        // Focus makes the arrow keys reach the mover.
        if (event.mods.isAltDown())
        {
            setWantsKeyboardFocus(true);
            if (isShowing())
                grabKeyboardFocus();
            mDragOrigin = target->getPosition();
        }
        else
        {
            setWantsKeyboardFocus(false);
            if (hasKeyboardFocus(true))
                giveAwayKeyboardFocus();
        }
    }
    UpdateFromSelection();
}

void SmartComponentMover::onSmartComponentMouseDrag(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component == nullptr || !event.mods.isAltDown())
        return;
    if (auto* parent = dynamic_cast<SmartComponent*>(component->getParentComponent()))
    {
        const juce::Point<int> offset = event.getOffsetFromDragStart();
        // The place is the origin plus the whole offset since the press, not a step from the last
        // place, so stopping at an edge adds no drift: from origin 10, an offset of -30 gives 0,
        // and coming back to -5 gives 5.
        component->setTopLeftPosition(Limit(mDragOrigin.x + offset.x, parent->getWidth(), component->getWidth()),
                                      Limit(mDragOrigin.y + offset.y, parent->getHeight(), component->getHeight()));
        KeepPlace(*component);
    }
    UpdateFromSelection();
}

// Moves the target by one pixel per arrow key. False hands other keys on, as it does when nothing
// is selected; an arrow key counts as used even when the edge stops the move.
bool SmartComponentMover::keyPressed(const juce::KeyPress& key)
{
    SmartComponent* target = GetTarget();
    if (target == nullptr)
        return false;
    int dx = 0;
    int dy = 0;
    if (key.isKeyCode(juce::KeyPress::upKey))
        dy = -1;
    else if (key.isKeyCode(juce::KeyPress::downKey))
        dy = 1;
    else if (key.isKeyCode(juce::KeyPress::leftKey))
        dx = -1;
    else if (key.isKeyCode(juce::KeyPress::rightKey))
        dx = 1;
    else
        return false;
    // A target without a parent is a window of its own, so the usable area of its display sets the
    // limits.
    juce::Rectangle<int> room;
    if (const juce::Component* parent = target->getParentComponent())
        room = parent->getLocalBounds();
    else if (const juce::Displays::Display* display =
                 juce::Desktop::getInstance().getDisplays().getDisplayForRect(target->getScreenBounds()))
        room = display->userArea;
    // Only the axis of the pressed key is limited. A component typed to y = -20 keeps that y when
    // the right arrow moves it.
    target->setTopLeftPosition(dx != 0 ? Limit(target->getX() + dx, room.getWidth(), target->getWidth()) : target->getX(),
                               dy != 0 ? Limit(target->getY() + dy, room.getHeight(), target->getHeight())
                                       : target->getY());
    KeepPlace(*target);
    return true;
}

// Reads all four rows before touching the target, so one bad number leaves its bounds wholly
// unchanged. Typed bounds pass neither Limit nor KeepPlace.
void SmartComponentMover::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    SmartComponent* target = GetTarget();
    if (target == nullptr || !IsRowEditor(editor))
        return;
    int values[4] = {};
    for (size_t i = 0; i < 4; ++i)
    {
        try
        {
            values[i] = GetValueText(kBoundsRows[i]);
        }
        catch (const std::exception& error)
        {
            // The row keeps its text to be mended; the component stays.
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, getName().toStdString(), ": row ", kBoundsRows[i],
                                              " is not a number: ", error.what());
            return;
        }
    }
    target->setBounds(values[0], values[1], values[2], values[3]);
}

// Writes the new bounds into the parent's relative entry for the component. A component with no
// such entry, or whose parent is not a SmartComponent, needs no update and is skipped.
void SmartComponentMover::KeepPlace(SmartComponent& component)
{
    if (auto* parent = dynamic_cast<SmartComponent*>(component.getParentComponent()))
        if (parent->FindRelativeEntry(&component) != nullptr)
            parent->UpdateChildRelativeBounds(&component, component.getBounds());
}

void SmartComponentMover::onSmartComponentMoved(SmartComponent* component)
{
    // Events from components other than the target are ignored, so the rows go on showing the
    // selection.
    if (component == GetTarget())
        UpdateFromSelection();
}

void SmartComponentMover::onSmartComponentResized(SmartComponent* component)
{
    if (component == GetTarget())
        UpdateFromSelection();
}

void SmartComponentMover::onSmartComponentDeleted(SmartComponent* component)
{
    if (component != GetTarget())
        return;
    // The target is cleared before the callback runs, so nothing called from there can reach the
    // dying component through GetTarget. When a callback is set, refreshing the rows is left to
    // it.
    SetTarget(nullptr);
    if (mOnTargetDeleted)
        mOnTargetDeleted();
    else
        UpdateFromSelection();
}
} // namespace JuceKelvoraLib
