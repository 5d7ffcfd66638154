/*
 * Exercises the controller's work on whole steps, its component picking, its highlights and its
 * spell checker. A step exists twice, in the list and as a screen element of the document, so
 * tests that move, add or remove steps compare Titles with DocumentTitles. The fixture records
 * observer calls in mCalls: such a change tells "first" and then "second", while one without
 * effect tells nobody. Steps are addressed by their index, which stays the same when others are
 * removed, and not by position. The spell tests pass in a function that decides which dictionary
 * files are found.
 */
#include "TutoEditorTestSupport.h"

#include "jucekelvoralib/src/Tutorials/TutoEditor/TutoSpellDictionaries.h"

#include <hunspell.hxx>

#include <filesystem>

namespace TutoEditorTest
{
namespace
{
using JuceKelvoraLib::TutoEditor::DictionaryFinder;

const std::string kThreeSteps = Screen("A") + Screen("B") + Screen("C");

class TutoEditorControllerTest : public EditorTest
{
protected:
    void Delete(const std::string& name)
    {
        SmartComponent* component = Find(name);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(component, nullptr);
        auto* parent = dynamic_cast<SmartComponent*>(component->getParentComponent());
        ASSERT_NE(parent, nullptr);
        // Both ways to the component are cut: its place among the parent's children and its entry
        // by name.
        parent->RemoveChildWithRelativeBounds(component);
        mLayout->GetShared().mComponents.erase(name);
    }

    // Steps A, B, C loaded, the one titled `current` current.
    void LoadThree(const std::string& current)
    {
        // The category ahead of the screens makes an element's place under the root differ from
        // its step's place in the list.
        BuildEditor({{"three", R"(<category title="x"/>)" + kThreeSteps}});
        Load("three");
        mController->SelectStep(IndexOf(current));
        // Drops the calls made by loading and selecting, so a test sees only those of its own
        // operation.
        mCalls.clear();
    }
};

TEST_F(TutoEditorControllerTest, PickingTogglesAComponentInAndOutOfTheCurrentStep)
{
    BuildEditor({{"pick", Screen("one", R"(cond="mouseClick" listeners="L")")}});
    Load("pick");
    mController->SetComponentSelection(true);
    // The reference holds because no step is added or removed below.
    TutoStep& step = *mController->GetCurrentStep();
    // Listeners are highlighted like components.
    EXPECT_EQ(HighlightedNames(), std::vector<std::string>{"L"});

    Click("A");
    EXPECT_EQ(Joined(step.components), "[A]");
    EXPECT_TRUE(Find("A")->IsHighlighted());
    Click("A");
    EXPECT_EQ(Joined(step.components), "[]");
    EXPECT_FALSE(Find("A")->IsHighlighted());

    // Picking a listener takes it out of the listeners. The next click does not put it back there
    // but adds it to the components.
    Click("L");
    EXPECT_EQ(Joined(step.listeners), "[]");
    EXPECT_FALSE(Find("L")->IsHighlighted());
    Click("L");
    EXPECT_EQ(Joined(step.components), "[L]");
    EXPECT_EQ(Joined(step.listeners), "[]");
    EXPECT_TRUE(Find("L")->IsHighlighted());
}

TEST_F(TutoEditorControllerTest, PickingDoesNothingWhenOffOrWithNothingLoaded)
{
    BuildEditor({{"pick", Screen("one")}});
    // Picking is on but there is no step to take the component, so it must not light up either.
    mController->SetComponentSelection(true);
    Click("A");
    EXPECT_FALSE(Find("A")->IsHighlighted());

    Load("pick");
    mController->SetComponentSelection(false);
    Click("A");
    EXPECT_EQ(Joined(mController->GetCurrentStep()->components), "[]");
    EXPECT_FALSE(Find("A")->IsHighlighted());
}

TEST_F(TutoEditorControllerTest, MovesReorderTheListAndTheScreensAndKeepTheCurrentStep)
{
    LoadThree("B");
    mController->MoveStepUp();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(DocumentTitles(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(CurrentTitle(), "B");
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));

    mCalls.clear();
    // B is already first, so the call changes nothing and tells no one.
    mController->MoveStepUp();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(DocumentTitles(), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_TRUE(mCalls.empty());

    // A is now in the middle and goes last, which makes the second move down the one without
    // effect.
    mController->SelectStep(IndexOf("A"));
    mController->MoveStepDown();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(DocumentTitles(), (std::vector<std::string>{"B", "C", "A"}));
    mCalls.clear();
    mController->MoveStepDown();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(TutoEditorControllerTest, RemovingAStepMakesItsNeighbourCurrent)
{
    struct SCase
    {
        std::string mCurrent;
        std::string mRemoved;
        std::vector<std::string> mLeft;
        std::string mThenCurrent;
    };
    // Removing the current step at the end selects the one before it, at the start the one that
    // takes its place. Removing another step leaves the current one alone.
    for (const SCase& each : {SCase{"C", "C", {"A", "B"}, "B"}, SCase{"A", "A", {"B", "C"}, "B"},
                              SCase{"A", "C", {"A", "B"}, "A"}})
    {
        LoadThree(each.mCurrent);
        mController->RemoveStep(IndexOf(each.mRemoved));
        EXPECT_EQ(Titles(), each.mLeft) << each.mRemoved;
        EXPECT_EQ(DocumentTitles(), each.mLeft) << each.mRemoved;
        EXPECT_EQ(CurrentTitle(), each.mThenCurrent) << each.mRemoved;
        EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));
        // The next round builds a new editor with all three steps.
        mController.reset();
    }
    BuildEditor({{"one", Screen("only")}});
    Load("one");
    mController->RemoveStep(0);
    EXPECT_EQ(CurrentTitle(), "none");
    EXPECT_TRUE(mController->GetSteps().empty());
    // No step is left, so this second removal adds no calls to those of the first.
    mController->RemoveStep(0);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TutoEditorControllerTest, AddStepInsertsANewCurrentStepAfterTheCurrentOne)
{
    LoadThree("A");
    mController->AddStep();
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "No Title", "B", "C"}));
    EXPECT_EQ(DocumentTitles(), (std::vector<std::string>{"A", "No Title", "B", "C"}));
    EXPECT_EQ(CurrentTitle(), "No Title");
    EXPECT_EQ(mCalls, (std::vector<std::string>{"first", "second"}));

    // The attributes are read from the element itself, as these are what a save would write.
    const XmlTools::Node* element = mController->GetCurrentStep()->node;
    std::vector<std::string> attributes;
    for (const XmlTools::Attribute* attribute = element->first_attribute(); attribute != nullptr;
         attribute = attribute->next_attribute())
        attributes.push_back(std::string(attribute->name(), attribute->name_size()) + "=" +
                             std::string(attribute->value(), attribute->value_size()));
    EXPECT_EQ(attributes, (std::vector<std::string>{"cond=next", "components=", "title=No Title"}));
}

TEST_F(TutoEditorControllerTest, AddStepAfterARemovalGetsAnUnusedIndex)
{
    LoadThree("A");
    // Leaves A with index 0 and C with index 2. A new index taken from the number of steps would
    // be 2 again and clash with C, so the new step has to get 3.
    mController->RemoveStep(1);
    mController->SelectStep(2);
    mController->AddStep();
    EXPECT_EQ(mController->GetCurrentStep()->index, 3);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "C", "No Title"}));
}

TEST_F(TutoEditorControllerTest, AddStepDoesNothingWithNothingLoaded)
{
    BuildEditor({});
    // There is no root element to add a screen to.
    mController->AddStep();
    EXPECT_TRUE(mController->GetSteps().empty());
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(TutoEditorControllerTest, SelectStepCommitsTheDrawnZonesIntoTheStepItLeaves)
{
    LoadThree("A");
    juce::RectangleList<int> drawn;
    drawn.add(Rect(10, 10, 20, 20));
    // Stands for zones drawn by the user: they are in the zones component only, not yet in the
    // step.
    mZones->SetZones(drawn);
    // Selecting the step that is already current must not replace the drawing with the step's
    // stored zones.
    mController->SelectStep(IndexOf("A"));
    EXPECT_EQ(mZones->GetZones().getNumRectangles(), 1);

    // Leaving A stores the drawing in it, and B, which has no zones, then clears the component.
    mController->SelectStep(IndexOf("B"));
    EXPECT_TRUE(mZones->GetZones().isEmpty());
    EXPECT_EQ(mController->GetSteps().front().zones.getRectangle(0), Rect(10, 10, 20, 20));
    mController->SelectStep(IndexOf("A"));
    EXPECT_EQ(mZones->GetZones().getRectangle(0), Rect(10, 10, 20, 20));
}

TEST_F(TutoEditorControllerTest, RemoveSubstepOutsideTheListChangesNothing)
{
    BuildEditor({{"texts", Screen("one", "", R"(<body style="body" text="a"/><body style="tips" text="b"/>)")}});
    Load("texts");
    TutoStep& step = *mController->GetCurrentStep();
    // One past the last substep, and one before the first.
    for (int outside : {2, -1})
        mController->RemoveSubstep(step, outside);
    ASSERT_EQ(step.substeps.size(), 2u);
    mController->RemoveSubstep(step, 0);
    ASSERT_EQ(step.substeps.size(), 1u);
    EXPECT_EQ(step.substeps[0].text, "b");
    // Even the removal that took effect tells no observer.
    EXPECT_TRUE(mCalls.empty());
}

TEST_F(TutoEditorControllerTest, ADeletedHighlightedComponentIsNotTouchedAgain)
{
    BuildEditor({{"pick", Screen("one", R"(components="A;B")")}});
    Load("pick");
    ASSERT_EQ(HighlightedNames(), (std::vector<std::string>{"A", "B"}));
    // As a rebuild does: the component goes, and with it its entry in the registry.
    Delete("A");
    EXPECT_EQ(HighlightedNames(), std::vector<std::string>{"B"});
    // Must get by without A, which was highlighted but no longer exists.
    mController->RefreshHighlights();
    EXPECT_EQ(HighlightedNames(), std::vector<std::string>{"B"});
    Delete("B");
    // The controller switches its highlights off as it goes. Both components are gone by now, so a
    // pointer it had kept would be dangling.
    mController.reset();
}

TEST_F(TutoEditorControllerTest, TheControllersDestructionSwitchesTheHighlightsOffAndHidesTheZones)
{
    BuildEditor({{"pick", Screen("one", R"(components="A")")}});
    Load("pick");
    mZones->setVisible(true);
    ASSERT_TRUE(Find("A")->IsHighlighted());
    // Components and zones outlive the controller, so whatever it switched on would stay on
    // without this.
    mController.reset();
    EXPECT_FALSE(Find("A")->IsHighlighted());
    EXPECT_FALSE(mZones->isVisible());
}

// ---- Spell checker ----

std::string SystemFile(const std::string& name)
{
    return std::string(JuceKelvoraLib::TutoEditor::kSystemDictionaryFolder) + name;
}

DictionaryFinder Finder(bool affix, bool wordList)
{
    // The flags are captured by value, because the function is called after Finder has returned.
    return [affix, wordList](const std::string& name) {
        // Two ways of not finding a file are covered: the affix file gets a path where nothing
        // exists, the word list an empty path.
        if (name == JuceKelvoraLib::TutoEditor::kSpellAffix)
            return affix ? SystemFile("en_US.aff") : std::string("/nonexistent/en_US.aff");
        if (name == JuceKelvoraLib::TutoEditor::kSpellDictionary)
            return SystemFile("en_US.dic");
        return wordList ? std::string(VEXO_WORD_LIST) : std::string();
    };
}

class TutoEditorSpellTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // A skip in SetUp keeps the test's body from running, so a machine without the
        // dictionaries reports a skip and not a failure.
        if (!std::filesystem::exists(SystemFile("en_US.aff")))
            GTEST_SKIP() << "the system's English dictionaries (hunspell-en-us) are not installed";
    }
};

TEST_F(TutoEditorSpellTest, TheCheckerKnowsEnglishAndTheProductsWords)
{
    BuildEditor({}, Finder(true, true));
    Hunspell* checker = mController->GetSpellChecker();
    ASSERT_NE(checker, nullptr);
    EXPECT_TRUE(checker->spell("word"));
    EXPECT_FALSE(checker->spell("wrod"));
    // Comes from the product's word list: the next test leaves that list out and the same word is
    // refused.
    EXPECT_TRUE(checker->spell("Vexo"));
    EXPECT_TRUE(checker->spell("detune"));
    EXPECT_FALSE(checker->suggest("wrod").empty());
}

TEST_F(TutoEditorSpellTest, WithoutTheWordListThereIsACheckerAndNoFurtherDictionary)
{
    BuildEditor({}, Finder(true, false));
    // The word list is optional, so its absence must not cost the checker itself.
    ASSERT_NE(mController->GetSpellChecker(), nullptr);
    EXPECT_EQ(mController->GetSpellDictionaries().wordList, "");
    EXPECT_TRUE(mController->GetSpellChecker()->spell("word"));
    EXPECT_FALSE(mController->GetSpellChecker()->spell("Vexo"));
}

TEST_F(TutoEditorSpellTest, WithoutTheAffixFileThereIsNoCheckerAndNothingIsLogged)
{
    BuildEditor({}, Finder(false, true));
    // The main dictionary is found here, but Hunspell needs the affix file as well, so there is no
    // checker.
    EXPECT_EQ(mController->GetSpellChecker(), nullptr);
    // Missing dictionaries count as a normal state, so no log entry may mention them.
    for (const std::string& line : SinkLines())
        EXPECT_EQ(line.find("dictionary"), std::string::npos) << line;
}

TEST_F(TutoEditorSpellTest, TheProductsLookUpFallsBackToTheSystemDictionaries)
{
    // The folder in the name is dropped, and the file is looked up in the system's folder.
    EXPECT_EQ(JuceKelvoraLib::TutoEditor::FindSpellDictionary("dictionary/en_US.aff"), SystemFile("en_US.aff"));
    // A name found nowhere gives an empty string, not a path to a file that does not exist.
    EXPECT_EQ(JuceKelvoraLib::TutoEditor::FindSpellDictionary("dictionary/nothing.dic"), "");
}
} // namespace
} // namespace TutoEditorTest
