/*
 * Drives a copy selector by clicking recording icons and checks what it writes to parameters,
 * icons and the undo system. The fixture sets up the parameters and icons, and Make builds a
 * selector from an XML element and connects its triggers to recording targets. A first click picks
 * the source, a second picks the targets and fires the paste; as no copier is attached, the tests
 * call PasteDone themselves to end it. Icons, targets and the undo witness append to one shared
 * call list, so the order between them can be checked, and TakeCalls empties it between phases.
 * Undo steps are kept in a separate list.
 */
#include "ParamBlocksTestSupport.h"

#include "jucekelvoralib/src/actions/paramblocks/CopySelector.h"
#include "jucekelvoralib/src/widgets/indicators/ICopyIcon.h"

namespace DispatchersTest::ParamBlocksTest
{
namespace CopySelectorFile
{
// The same order as in the element: the index, then selections 71 to 76, then marks 77 to 82, 13
// parameters in all.
constexpr uint32_t kIndex = 70, kFirstSelection = 71, kFirstMark = 77;

// Writes "<name> pulse", "<name> hidden", "<name> shown" into the calls.
class RecordingIcon : public SmartComponent, public ICopyIcon
{
public:
    RecordingIcon(const std::string& name, int index, Calls& calls) : SmartComponent(name), mIndex(index), mCalls(calls)
    {
    }
    int GetIndex() const override { return mIndex; }
    void SetCopyMode(int copyMode) override { mCopyMode = copyMode; }
    int GetCopyMode() const override { return mCopyMode; }
    void SetIconText(const std::string& text) override { mText = text; }
    void StartPulse(int) override { mCalls.push_back(getName().toStdString() + " pulse"); }
    int GetStatus() const override { return mStatus; }
    void UpdateStatus(int, int status) override { mStatus = status; }
    void SetIconVisible(bool visible) override
    {
        mVisible = visible;
        mCalls.push_back(getName().toStdString() + (visible ? " shown" : " hidden"));
    }
    bool IsIconVisible() const override { return mVisible; }

    int mIndex;
    int mCopyMode = 1;
    int mStatus = 0;
    bool mVisible = true;
    // A text no test configures, so an icon the selector never wrote to can be told from one whose
    // text it cleared.
    std::string mText = "unset";

private:
    Calls& mCalls;
};

// Writes whether the undo system is inside a step when its slot "seen" is called.
class UndoWitness : public Slots
{
public:
    // Reads the undo state at the moment the paste signal arrives. This is what proves that the
    // step is opened before the paste and not merely at some point during the click. The lambda
    // keeps references, so the undo system and the call list must outlive the witness.
    UndoWitness(UndoTest::RecordingUndoSystem& undo, Calls& calls)
    {
        RegisterSlot("seen", e_void_void, SlotOf<e_void_void>([&undo, &calls] {
                         calls.push_back(std::string("paste with step ") + (undo.IsInTransaction() ? "open" : "closed"));
                     }));
    }
};

class CopySelectorTest : public ParamBlocksTestBase
{
protected:
    CopySelectorTest()
    {
        AddList(mModel, kIndex, "Index", 7);
        for (uint32_t k = 0; k < 6; ++k)
        {
            mModel.Param(kFirstSelection + k) = {"Sel" + std::to_string(k + 1), {}, 0.0f, false, {}};
            mModel.Param(kFirstMark + k) = {"Mark" + std::to_string(k + 1), {}, 0.0f, false, {}};
        }
        for (int k = 1; k <= 6; ++k)
        {
            mIcons.push_back(std::make_unique<RecordingIcon>("icon" + std::to_string(k), k, mCalls));
            // The shared map holds plain pointers, while mIcons owns the icons.
            Shared().mComponents["icon" + std::to_string(k)] = mIcons.back().get();
        }
        mBuilder.mPresets = &mPresets;
    }

    // The params argument counts the index as well: 13 gives 1 + 6 + 6, 12 drops the last mark,
    // and 11 gives six selections and four marks.
    static std::string Element(const std::string& attributes, int params = 13, int icons = 6)
    {
        std::string text = "<copyselector " + attributes + "><multiple_params param=\"Index\"/>";
        for (int k = 1; k <= 6 && k < params; ++k)
            text += "<multiple_params param=\"Sel" + std::to_string(k) + "\"/>";
        for (int k = 1; k <= 6 && k + 6 < params; ++k)
            text += "<multiple_params param=\"Mark" + std::to_string(k) + "\"/>";
        for (int k = 1; k <= icons; ++k)
            text += "<component name=\"icon" + std::to_string(k) + "\"/>";
        return text + "</copyselector>";
    }
    // Ends in a space so that further attributes can be appended directly.
    static constexpr const char* kTexts = R"(copy-text="copy" copied-text="copied" paste-text="paste" )";

    std::unique_ptr<CopySelector> Make(const std::string& attributes, int params = 13, int icons = 6)
    {
        UITest::Xml xml(Element(attributes, params, icons));
        std::unique_ptr<CopySelector> selector(CopySelector::Create(xml.Root(), "name", Shared()));
        EXPECT_TRUE(SignalConnector(selector.get(), &mOut).Connect("TrigCopy", "void"));
        EXPECT_TRUE(SignalConnector(selector.get(), &mWitness).Connect("TrigPaste", "seen"));
        // Drops the writes made while building, so that they don't mix with those of the clicks.
        mModel.TakeWrites();
        return selector;
    }
    std::string RefusalOf(const std::string& element)
    {
        return Refusal([&] {
            UITest::Xml xml(element);
            // Should the element be accepted after all, the selector is freed here instead of
            // leaking.
            delete CopySelector::Create(xml.Root(), "name", Shared());
        });
    }
    // The selection parameters as digits.
    std::string Selection()
    {
        std::string digits;
        for (uint32_t k = 0; k < 6; ++k)
            digits += Number(mModel.Param(kFirstSelection + k).mValue);
        return digits;
    }
    std::string Texts() const
    {
        std::string texts;
        for (size_t i = 0; i < mIcons.size(); ++i)
            texts += (i == 0 ? "" : " ") + mIcons[i]->mText;
        return texts;
    }
    // Icons are numbered from 1 as in the layout, so Icon(1) is mIcons[0] and 0 is not a valid
    // number.
    RecordingIcon& Icon(int number) { return *mIcons[static_cast<size_t>(number - 1)]; }

    // Comes before mWitness, whose constructor takes a reference to the undo system inside it.
    PresetsWithUndo mPresets;
    RecordingTarget mOut{"out", mCalls};
    UndoWitness mWitness{mPresets.mUndo, mCalls};
    std::vector<std::unique_ptr<RecordingIcon>> mIcons;
};

TEST_F(CopySelectorTest, ACopyClickThenAPasteClickAndTheEndOfThePaste)
{
    auto selector = Make(std::string(kTexts) + R"(transaction_name="name @" show-on-copy="1")");
    EXPECT_EQ(Texts(), "copy copy copy copy copy copy");
    selector->Click(Icon(3));
    // Seven list entries span six gaps, so entry 3 is stored as 3 / 6 = 0.5.
    EXPECT_FLOAT_EQ(mModel.Param(kIndex).mValue, 0.5f);
    EXPECT_EQ(Selection(), "001000");
    EXPECT_EQ(Texts(), "paste paste copied paste paste paste");
    EXPECT_EQ(Icon(1).mCopyMode, 0) << "a paste target";
    Calls calls = TakeCalls();
    EXPECT_EQ(calls.front(), "out.void()");
    EXPECT_EQ(calls.back(), "icon3 pulse");

    // A non-zero status keeps icon 2 visible: it is missing from the hidden icons after the paste,
    // although it was neither source nor target.
    Icon(2).mStatus = 3;
    selector->Click(Icon(5));
    EXPECT_EQ(Selection(), "000010");
    EXPECT_EQ(TakeCalls(), (Calls{"paste with step open"}));
    // The @ in the transaction name became the number of the clicked icon. The step has no end
    // yet, because only PasteDone closes it.
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin name 5 reverse"}));

    Invoke<e_void_void>(*selector, "PasteDone");
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin name 5 reverse", "end no merge"}));
    // With show-on-copy, the end of the paste hides the idle icons in order, the source icon 3
    // among them, while the target pulses in its turn instead of being hidden.
    EXPECT_EQ(TakeCalls(), (Calls{"icon1 hidden", "icon3 hidden", "icon4 hidden", "icon5 pulse", "icon6 hidden"}));
    EXPECT_EQ(Selection(), "000000");
    EXPECT_FLOAT_EQ(mModel.Param(kIndex).mValue, 0.0f);
    EXPECT_EQ(selector->GetMode(), 0);
    EXPECT_EQ(Texts(), "copy copy copy copy copy copy");
}

TEST_F(CopySelectorTest, MarkedIconsArePastedTogether)
{
    auto selector = Make(R"(reset-to-first-index="0")");
    // Marks icons 2 and 4. Clicking 4, which is marked, selects both, giving 010100. Icon 5 was
    // never marked, so the later click on it selects icon 5 alone.
    mModel.Change(kFirstMark + 1, 1.0f);
    mModel.Change(kFirstMark + 3, 1.0f);
    selector->Click(Icon(1));
    selector->Click(Icon(4));
    EXPECT_EQ(Selection(), "010100");
    Invoke<e_void_void>(*selector, "PasteDone");
    selector->Click(Icon(1));
    selector->Click(Icon(5));
    EXPECT_EQ(Selection(), "000010");
}

TEST_F(CopySelectorTest, TextsNeedAllThree)
{
    auto selector = Make(R"(copy-text="copy" copied-text="copied")");
    selector->Click(Icon(2));
    // Five blanks are the separators between six cleared texts. With paste-text missing, the two
    // texts that were given are not shown either.
    EXPECT_EQ(Texts(), "     ");
}

TEST_F(CopySelectorTest, UndoStepsAreNeverNestedNorLeftOpen)
{
    auto selector = Make("");
    selector->Click(Icon(1));
    // Opened between the copy and the paste, so the selector finds a foreign step running. It must
    // neither begin its own nor let PasteDone end this one, which the test has to close itself.
    mPresets.mUndo.BeginTransaction("elsewhere", false);
    selector->Click(Icon(2));
    Invoke<e_void_void>(*selector, "PasteDone");
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin elsewhere"})) << "another step is left alone";
    mPresets.mUndo.EndTransaction(false);
    mPresets.mUndo.mCalls.clear();

    selector->Click(Icon(1));
    selector->Click(Icon(2));
    // Clicked without a PasteDone for icon 2. The selector closes the unfinished step before it
    // opens the next, and one warning is logged. Without a transaction_name the steps carry the
    // selector's own name.
    selector->Click(Icon(3));
    EXPECT_EQ(mPresets.mUndo.mCalls, (std::vector<std::string>{"begin name reverse", "end no merge", "begin name reverse"}));
    EXPECT_EQ(LoggedTexts("gui", "warning").size(), 1u);
}

TEST_F(CopySelectorTest, BuildErrors)
{
    // The count is 1 + 2 * nb-components: 13 for the default of six, 11 for five.
    EXPECT_EQ(RefusalOf(Element("", 12)), "[Copy Selector] name: expects 13 parameters and at most nb-components icons");
    EXPECT_EQ(RefusalOf(Element(R"(nb-components="5")", 13)),
              "[Copy Selector] name: expects 11 parameters and at most nb-components icons");
    // One icon needs 1 + 2 = 3 parameters. Giving exactly three gets past the count check, so the
    // refusal comes from the component.
    EXPECT_EQ(RefusalOf(R"(<copyselector nb-components="1"><multiple_params param="Index"/><multiple_params param="Sel1"/><multiple_params param="Sel2"/><component/></copyselector>)"),
              "Attribute (name) required not defined");
    EXPECT_EQ(RefusalOf(R"(<copyselector nb-components="1"><multiple_params param="Index"/><multiple_params param="Sel1"/><multiple_params param="Sel2"/><component name="ghost"/></copyselector>)"),
              "[Copy Selector] Component ghost does not exist.");
    // A component that exists but is no ICopyIcon, which has to be told apart from an unknown
    // name.
    Widget("plain", {kIndex});
    EXPECT_EQ(RefusalOf(R"(<copyselector nb-components="1"><multiple_params param="Index"/><multiple_params param="Sel1"/><multiple_params param="Sel2"/><component name="plain"/></copyselector>)"),
              "[Copy Selector] Component plain is not an CopyIcon.");
}

// Every plain attribute counts the same from the element or from its predefined style.
TEST_F(CopySelectorTest, PlainAttributesAreReadFromThePredefinedStyle)
{
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"nb-components", "5"},       {"show-on-copy", "1"}, {"transaction_name", "name @"},
        {"copy-text", "copy"},        {"copied-text", "copied"}, {"paste-text", "paste"},
        {"reset-to-first-index", "0"}};
    const auto inlineExcept = [&](const std::string& moved) {
        std::string text;
        for (const auto& [name, value] : attributes)
            if (name != moved)
                text += name + "=\"" + value + "\" ";
        return text;
    };
    // A copy, a paste and its end: what the icons show, the step's name, the index left behind.
    const auto trace = [&](const std::string& elementAttributes) {
        // The icons are shared by all runs, so each trace starts from their initial state.
        // Otherwise a text or visibility left by the previous run could hide an attribute that was
        // not read.
        for (auto& icon : mIcons)
        {
            icon->mCopyMode = 1;
            icon->mStatus = 0;
            icon->mVisible = true;
            icon->mText = "unset";
        }
        mModel.Param(kIndex).mValue = 0.0f;
        mPresets.mUndo.mCalls.clear();
        // Eleven parameters fit only nb-components 5. As they count by position, Sel6 serves here
        // as the first mark. If the 5 in the style were ignored, the default of six would ask for
        // 13 and the build would be refused.
        auto selector = Make(elementAttributes, 11, 5);
        TakeCalls();
        selector->Click(Icon(2));
        std::string seen = Texts() + " |";
        selector->Click(Icon(4));
        Invoke<e_void_void>(*selector, "PasteDone");
        for (const std::string& call : TakeCalls())
            seen += " " + call;
        for (const std::string& call : mPresets.mUndo.mCalls)
            seen += " | " + call;
        return seen + " | index " + Number(mModel.Param(kIndex).mValue * 5.0f);
    };
    const std::string expected = trace(inlineExcept(""));
    // Makes sure the reference run really reached a paste, since comparing against an empty trace
    // would prove little.
    EXPECT_NE(expected.find("begin name 4 reverse"), std::string::npos) << expected;
    for (const auto& [name, value] : attributes)
    {
        // The map stores a plain pointer into this document, so the document must live through the
        // trace and the entry is erased before the turn ends.
        UITest::Xml style("<style " + name + "=\"" + value + "\"/>");
        Shared().mPredefinedStyles["st"] = const_cast<XmlTools::Node*>(style.Root());
        std::string seen;
        // A structured binding cannot be captured directly in C++17, hence the copy of name. If
        // the build is refused, seen stays empty and the comparison fails with the refusal text in
        // its message.
        const std::string refusal = Refusal([&, name = name] { seen = trace(inlineExcept(name) + "predefined-style=\"st\""); });
        EXPECT_EQ(seen, expected) << name << " " << refusal;
        Shared().mPredefinedStyles.erase("st");
    }
}

TEST_F(CopySelectorTest, AnIconDestroyedFirstLeavesNoRegistrationBehind)
{
    auto selector = Make("");
    mIcons[0].reset();
    // Losing one icon makes the selector withdraw from the remaining ones as well: icon 2 is still
    // alive and no longer has it as a listener. The selector is then destroyed with one icon
    // already gone, and the other icons after it.
    EXPECT_FALSE(Icon(2).HasListener(selector.get()));
    selector.reset();
    mIcons.clear();
}
} // namespace CopySelectorFile
} // namespace DispatchersTest::ParamBlocksTest
