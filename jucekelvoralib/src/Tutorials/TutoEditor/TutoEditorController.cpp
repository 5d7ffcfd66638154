/*
 * Holds the tutorial being edited as a list of steps and keeps the order of the XML elements in
 * line with it. One iterator marks the current step and is end() when there is none. The methods
 * that add, move, select or remove a step change the list first, then notify the observers and
 * rebuild the highlights from the current step's names. Clicks on components edit those names
 * directly, and the zone selection shows the current step's zones.
 */
#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoEditorController.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/Tutorials/TutoZoneSelection.h"

#include <hunspell.hxx>

#include <algorithm>
#include <unordered_set>

namespace JuceKelvoraLib::TutoEditor
{
// Helpers of this file, named so that a unity batch keeps them apart.
namespace TutoControllerDetail
{
// A name that is not there is no error, which lets a caller try both of a step's lists.
void RemoveFirst(std::vector<std::string>& names, const std::string& name)
{
    const auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        names.erase(found);
}

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The next element after the node among its siblings, or null.
XmlTools::Node* NextSiblingElement(XmlTools::Node* node)
{
    // Comments and other nodes between two elements are stepped over.
    for (XmlTools::Node* next = node->next_sibling(); next != nullptr; next = next->next_sibling())
        if (next->type() == rapidxml::node_element)
            return next;
    return nullptr;
}

// Swaps the element with the element after it, when there is one.
void SwapWithNextElement(XmlTools::Node* root, XmlTools::Node* element)
{
    XmlTools::Node* next = NextSiblingElement(element);
    if (next == nullptr)
        return;
    // Only the later element moves: with A before B, B is taken out and inserted in front of A.
    root->remove_node(next);
    root->insert_node(element, next);
}
} // namespace TutoControllerDetail

// mCurrentStep is set from mSteps and mSpellChecker from mDictionaries. Members are initialised in
// the order the class declares them, not the order of this list, so mSteps and mDictionaries must
// be declared first.
TutoEditorController::TutoEditorController(IPresetManager* presetManager, TutorialAction* tutorialAction,
                                           TutoZoneSelection* zoneSelection, DeclarativeUI::SShared& shared,
                                           const DictionaryFinder& findDictionary)
    : ISmartComponentListener("Tuto Editor Listener"),
      SmartComponent("Tuto Editor"),
      mPresetManager(presetManager),
      mDocument(std::make_unique<XmlTools::OwnedDocument>()),
      mTutorialAction(tutorialAction),
      mZoneSelection(zoneSelection),
      mCurrentStep(mSteps.end()),
      mDictionaries(LocateSpellDictionaries(findDictionary)),
      mSpellChecker(MakeSpellChecker(mDictionaries)),
      mShared(shared)
{
}

// The highlighted components can outlive the controller, so their highlight is switched off here.
// The zone selection is hidden only if it still exists.
TutoEditorController::~TutoEditorController()
{
    ClearHighlights();
    mSpellChecker.reset();
    if (TutoZoneSelection* zones = mZoneSelection.getComponent())
        zones->setVisible(false);
}

// Null and repeated registrations are ignored, so an observer gets one Update() per notification.
// The pointer is not owned: an observer must be removed before it is destroyed.
void TutoEditorController::AddObserver(TutoCompObserver* observer)
{
    if (observer != nullptr && std::find(mObservers.begin(), mObservers.end(), observer) == mObservers.end())
        mObservers.push_back(observer);
}

void TutoEditorController::RemoveObserver(TutoCompObserver* observer)
{
    mObservers.erase(std::remove(mObservers.begin(), mObservers.end(), observer), mObservers.end());
}

void TutoEditorController::NotifyObservers()
{
    // A copy: an observer may register or leave while it updates.
    const std::vector<TutoCompObserver*> observers = mObservers;
    for (TutoCompObserver* observer : observers)
        observer->Update();
}

void TutoEditorController::ClearHighlights()
{
    for (Highlight& component : mHighlighted)
        if (SmartComponent* live = component.getComponent())
            live->SetHighlighted(false);
    mHighlighted.clear();
}

bool TutoEditorController::IsHighlighted(const SmartComponent* component) const
{
    return std::any_of(mHighlighted.begin(), mHighlighted.end(),
                       [component](const Highlight& entry) { return entry.getComponent() == component; });
}

std::vector<DeclarativeUI::SmartComponent*> TutoEditorController::GetHighlighted() const
{
    std::vector<SmartComponent*> components;
    for (const Highlight& entry : mHighlighted)
        if (SmartComponent* live = entry.getComponent())
            components.push_back(live);
    return components;
}

// Collects first and highlights afterwards. A name with no component at present is skipped here
// but stays in the step.
void TutoEditorController::RefreshHighlights()
{
    ClearHighlights();
    if (mCurrentStep != mSteps.end())
    {
        std::unordered_set<const SmartComponent*> added;
        for (const std::vector<std::string>* names : {&mCurrentStep->components, &mCurrentStep->listeners})
            for (const std::string& name : *names)
            {
                const auto found = mShared.mComponents.find(name);
                // The set keeps a component named in both lists, or twice in one, from getting two
                // entries.
                if (found != mShared.mComponents.end() && found->second != nullptr && added.insert(found->second).second)
                    mHighlighted.emplace_back(found->second);
            }
    }
    for (Highlight& component : mHighlighted)
        component->SetHighlighted(true);
}

void TutoEditorController::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    // A click toggles the component in the current step: a highlighted one leaves both lists,
    // another joins the components list. The name must be the component's key in
    // mShared.mComponents, or RefreshHighlights cannot find it again.
    Guarded("onSmartComponentClicked", [this, component] {
        if (!mComponentSelection || !mLoaded || mCurrentStep == mSteps.end() || component == nullptr)
            return;
        const std::string name = component->getName().toStdString();
        if (IsHighlighted(component))
        {
            component->SetHighlighted(false);
            TutoControllerDetail::RemoveFirst(mCurrentStep->components, name);
            TutoControllerDetail::RemoveFirst(mCurrentStep->listeners, name);
            mHighlighted.erase(std::find_if(mHighlighted.begin(), mHighlighted.end(), [component](const Highlight& entry) {
                return entry.getComponent() == component;
            }));
            return;
        }
        component->SetHighlighted(true);
        // The step may already name a component that was not highlighted, for instance one created
        // after the last refresh; it then only gains the highlight.
        if (!TutoControllerDetail::Contains(mCurrentStep->components, name) &&
            !TutoControllerDetail::Contains(mCurrentStep->listeners, name))
            mCurrentStep->components.push_back(name);
        mHighlighted.emplace_back(component);
    });
}

void TutoEditorController::onSmartComponentDeleted(SmartComponent* component)
{
    // A dying component is no longer reachable through its safe pointer; the entry goes too.
    mHighlighted.erase(std::remove_if(mHighlighted.begin(), mHighlighted.end(),
                                      [component](const Highlight& entry) {
                                          return entry.getComponent() == nullptr || entry.getComponent() == component;
                                      }),
                       mHighlighted.end());
}

// Searches by the step's fixed index, not its position, as the two differ once steps have been
// moved or removed. An unknown index gives end().
TutoEditorController::StepList::iterator TutoEditorController::FindStep(int index)
{
    return std::find_if(mSteps.begin(), mSteps.end(), [index](const TutoStep& step) { return step.index == index; });
}

void TutoEditorController::ShowZonesOf(const TutoStep& step)
{
    if (TutoZoneSelection* zones = mZoneSelection.getComponent())
        zones->SetZones(step.zones);
}

float TutoEditorController::ZoneScale() const
{
    const TutoZoneSelection* zones = mZoneSelection.getComponent();
    // Without a zone selection, file and screen coordinates are the same.
    return zones == nullptr ? 1.0f : zones->GetScale();
}

// One above the largest in use, not the number of steps: with steps 0 and 2 left the count would
// give 2 again, this gives 3. An empty list gives 0.
int32_t TutoEditorController::NextIndex() const
{
    int32_t largest = -1;
    for (const TutoStep& step : mSteps)
        largest = std::max(largest, step.index);
    return largest + 1;
}

void TutoEditorController::AddStep()
{
    if (!mLoaded || GetRootNode() == nullptr)
        return;
    // The new step goes right after the current one, or at the end when there is none.
    const StepList::iterator position = mCurrentStep == mSteps.end() ? mSteps.end() : std::next(mCurrentStep);
    XmlTools::Document& document = GetDocument();
    // The element belongs to the document's memory pool, so it is never freed on its own.
    XmlTools::Node* element = document.allocate_node(rapidxml::node_element, "screen");
    XmlTools::AppendAttribute(document, element, "cond", "next");
    XmlTools::AppendAttribute(document, element, "components", "");
    XmlTools::AppendAttribute(document, element, "title", "No Title");

    TutoStep step;
    step.index = NextIndex();
    step.node = element;
    step.zoneSelection = mZoneSelection;
    step.title = "No Title";
    if (position == mSteps.end() || position->node == nullptr)
        GetRootNode()->append_node(element);
    else
        GetRootNode()->insert_node(position->node, element);
    // Inserting into the list leaves the other steps' iterators valid, and the new step becomes
    // the current one.
    mCurrentStep = mSteps.insert(position, std::move(step));
    ShowZonesOf(*mCurrentStep);
    NotifyObservers();
    RefreshHighlights();
}

void TutoEditorController::MoveStepUp()
{
    if (mCurrentStep == mSteps.end() || mCurrentStep == mSteps.begin())
        return;
    const StepList::iterator previous = std::prev(mCurrentStep);
    if (GetRootNode() != nullptr && previous->node != nullptr)
        TutoControllerDetail::SwapWithNextElement(GetRootNode(), previous->node);
    // splice() relinks the step without copying it, so mCurrentStep still points to it: 0, 1, 2
    // with 1 current becomes 1, 0, 2.
    mSteps.splice(previous, mSteps, mCurrentStep);
    NotifyObservers();
    RefreshHighlights();
}

void TutoEditorController::MoveStepDown()
{
    if (mCurrentStep == mSteps.end() || std::next(mCurrentStep) == mSteps.end())
        return;
    const StepList::iterator following = std::next(mCurrentStep);
    if (GetRootNode() != nullptr && mCurrentStep->node != nullptr)
        TutoControllerDetail::SwapWithNextElement(GetRootNode(), mCurrentStep->node);
    // splice() inserts before the given position, so passing the following step needs the one
    // after it, which may be end().
    mSteps.splice(std::next(following), mSteps, mCurrentStep);
    NotifyObservers();
    RefreshHighlights();
}

void TutoEditorController::SelectStep(int index)
{
    const StepList::iterator found = FindStep(index);
    if (found == mSteps.end())
        return;
    if (mCurrentStep != mSteps.end())
        if (TutoZoneSelection* zones = mZoneSelection.getComponent())
            mCurrentStep->zones = zones->GetZones();
    mCurrentStep = found;
    ShowZonesOf(*mCurrentStep);
    NotifyObservers();
    RefreshHighlights();
}

void TutoEditorController::RemoveStep(int index)
{
    const StepList::iterator found = FindStep(index);
    if (found == mSteps.end())
        return;
    // remove_node() requires a child of the root, hence the test of the parent.
    if (GetRootNode() != nullptr && found->node != nullptr && found->node->parent() == GetRootNode())
        GetRootNode()->remove_node(found->node);
    found->node = nullptr;
    // Removing another step leaves the current one as it is. A removed current step is replaced by
    // the one before it, or by its successor if it was first: of 0, 1, 2, removing 2 selects 1,
    // and removing 0 selects 1 too.
    if (found != mCurrentStep)
        mSteps.erase(found);
    else if (found == mSteps.begin())
        mCurrentStep = mSteps.erase(found);
    else
    {
        // Moved away before the erase, which would otherwise leave mCurrentStep invalid.
        mCurrentStep = std::prev(found);
        mSteps.erase(found);
    }
    NotifyObservers();
    RefreshHighlights();
    if (mCurrentStep != mSteps.end())
        ShowZonesOf(*mCurrentStep);
}

// Changes the model only; the caller notifies the observers. An index out of range is ignored.
void TutoEditorController::RemoveSubstep(TutoStep& step, int i)
{
    if (i < 0 || static_cast<size_t>(i) >= step.substeps.size())
        return;
    step.substeps.erase(step.substeps.begin() + i);
}

void TutoEditorController::SetStepTitle(TutoStep& step, const char* text)
{
    // Null gives an empty title, as a std::string must not be built from a null pointer.
    step.title = text == nullptr ? std::string() : std::string(text);
}
} // namespace JuceKelvoraLib::TutoEditor
