// The composition's protocol with toy features that record their calls: the view first, then
// the features in list order; the first sensitivity and the first delta that decide; a
// consuming feature ends the mouse chain; the shared attribute table.

#include "SliderTestSupport.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"
#include "jucekelvoralib/src/DeclarativeUI/Drawing/KDrawable.h"
#include "jucekelvoralib/src/widgets/sliders/SliderComposerImpl.h"

#include <functional>
#include <set>

namespace SliderTest
{
// The view and both feature types append to this one list, which makes the order of calls between
// them visible. It is static and outlives a test, so it has to be cleared before a sequence is
// compared.
struct SComposeCalls
{
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> calls;
        return calls;
    }
};

// A view that records what the composition asks of it.
class ComposeToyView : public ISlider
{
public:
    // The composition's attribute table takes its name from this constant, as the table test
    // checks with "toyview".
    static constexpr const char* kElementName = "toyview";
    using ISlider::ISlider;
    // The toy view hands on the table of ISlider and adds no entries of its own.
    static const AttributesMap& ViewAttributesMap() { return ISlider::ViewAttributesMap(); }
    void PaintBackground(juce::Graphics&) override { SComposeCalls::Calls().push_back("view paint"); }
    // This records the call and does not forward it to ISlider, so the list shows the
    // composition's calls without the base view's reaction.
    void OnParamValueChanged(uint32_t id) override
    {
        SComposeCalls::Calls().push_back("view changed " + std::to_string(id));
    }
    // The view does not consume an event itself. A true result from the composition must therefore
    // come from a feature.
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t&) override
    {
        SComposeCalls::Calls().push_back("view mouse " + std::to_string(kind));
        return false;
    }
    // This is how a view lets the features take part in the mouse chain or keeps them out, and a
    // test can flip the flag.
    bool FeaturesHandleMouse() override { return mFeaturesHandle; }
    bool mFeaturesHandle = true;
};

// A class cannot have the same direct base twice. The tag makes A and B two distinct types, so one
// composition can inherit from both.
template <int kTag>
class ComposeToyFeature : public JuceKelvoraLib::SliderFeature
{
public:
    std::string Name() const { return kTag == 0 ? "A" : "B"; }
    void PaintFeature(juce::Graphics&) { SComposeCalls::Calls().push_back(Name() + " paint"); }
    void OnParamValueChanged(uint32_t id) { SComposeCalls::Calls().push_back(Name() + " changed " + std::to_string(id)); }
    void SetGhostValue(float) { SComposeCalls::Calls().push_back(Name() + " ghost"); }
    void GetTooltipLines(std::vector<UI::SParamInfo>& lines)
    {
        UI::SParamInfo line;
        // Both features describe id 1, the slider's own id, so several lines compete for the
        // highlight in the tooltip test.
        line.mParamId = 1;
        line.mName = Name();
        lines.push_back(line);
    }
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, uint32_t& id)
    {
        // The id is recorded before it is replaced, so the list shows what this feature was
        // handed. Since the id is a reference, a redirect reaches whoever is called next and the
        // caller too.
        SComposeCalls::Calls().push_back(Name() + " mouse " + std::to_string(kind) + " id " + std::to_string(id));
        if (mRedirect != 0)
            id = mRedirect;
        return mConsume;
    }
    // kOwnSensitivity stands for "no opinion": the composition then asks the next feature.
    float GetDragSensitivity(const juce::MouseEvent&, uint32_t) { return mSensitivity; }
    std::pair<float, bool> ApplyDragDelta(uint32_t, float, float) { return mDelta; }
    static void AddAttributesToMap(AttributesMap& map)
    {
        // The entry is bound to a member of the feature, not of the view. The tag gives A and B
        // different entry names in the shared table.
        map.DefReadWrite(kTag == 0 ? "toy-a" : "toy-b", &ComposeToyFeature::mAttribute, 0);
    }

    bool mConsume = false;
    uint32_t mRedirect = 0;
    float mSensitivity = ISlider::kOwnSensitivity;
    // This default pair leaves the decision to the next feature, and with no taker the composition
    // adds the delta itself.
    std::pair<float, bool> mDelta{-1.0f, false};
    int mAttribute = 0;
};
using ComposeToyA = ComposeToyFeature<0>;
using ComposeToyB = ComposeToyFeature<1>;

struct ComposeToyKind
{
    static const std::string& XmlName()
    {
        // The name is returned by reference, so it is kept in a function static that lives on
        // after the call.
        static const std::string name = "toykind";
        return name;
    }
};
using ComposeToySlider = JuceKelvoraLib::SliderComposer<ComposeToyView, ComposeToyKind, ComposeToyA, ComposeToyB>;

class SliderComposition : public SliderFixture
{
protected:
    void SetUp() override
    {
        SliderFixture::SetUp();
        Param(1, "P", 0.5f);
        // The slider is constructed directly, without a layout element, so its bounds and pointer
        // port have to be set by hand.
        mSlider = std::make_unique<ComposeToySlider>("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(),
                                                     std::vector<uint32_t>{1});
        mSlider->setBounds(0, 0, 40, 150);
        mSlider->SetPointerPort(&mPort);
        // This comes last, so that calls recorded during the setup do not show up in a test's
        // sequence.
        Calls().clear();
    }
    void TearDown() override
    {
        // The slider was given the raw builder pointer and the address of the port, so it is
        // destroyed before the base fixture tears down.
        mSlider.reset();
        SliderFixture::TearDown();
    }
    static std::vector<std::string>& Calls() { return SComposeCalls::Calls(); }
    // The composition derives from its features, so the slider converts to the feature reference
    // without a cast.
    ComposeToyA& A() { return *mSlider; }
    ComposeToyB& B() { return *mSlider; }

    std::unique_ptr<ComposeToySlider> mSlider;
};

TEST_F(SliderComposition, TheViewThenTheFeaturesInOrder)
{
    juce::Image image(juce::Image::ARGB, 40, 150, true);
    juce::Graphics g(image);
    mSlider->PaintBackground(g);
    mSlider->OnParamValueChanged(1);
    mSlider->SetGhostValue(0.3f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view paint", "A paint", "B paint", "view changed 1", "A changed 1",
                                                 "B changed 1", "A ghost", "B ghost"}));
    EXPECT_FLOAT_EQ(mSlider->GetGhostValue(), 0.3f) << "the view stored it first";

    Calls().clear();
    // With the main display state at 1 the view's own background is left out, while the features
    // go on painting over it.
    mSlider->SetMainDisplayState(1);
    mSlider->PaintBackground(g);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A paint", "B paint"}));
}

TEST_F(SliderComposition, MouseHooksPassTheRedirectedIdAndOnlyAConsumerStopsTheSlider)
{
    // The mouse order differs from the paint order: the features come first and the view last. A
    // turns id 1 into 7, B already receives 7, and the caller gets 7 back.
    A().mRedirect = 7;
    uint32_t id = 1;
    EXPECT_FALSE(mSlider->HandleMouseEvent(0, Event(*mSlider, 0, 0), id));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A mouse 0 id 1", "B mouse 0 id 7", "view mouse 0"}));
    EXPECT_EQ(id, 7u);

    A().mRedirect = 0;
    // One consuming feature makes the result true although the view returns false, and the view is
    // still called.
    B().mConsume = true;
    Calls().clear();
    id = 1;
    EXPECT_TRUE(mSlider->HandleMouseEvent(0, Event(*mSlider, 0, 0), id));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A mouse 0 id 1", "B mouse 0 id 1", "view mouse 0"}))
        << "the view still sees a consumed event";
    mModel.mJournal.clear();
    // The same consumption through a real drag: the slider must not open a gesture or write a
    // value, so the journal stays empty.
    DragVertically(*mSlider, 300, {290});
    EXPECT_TRUE(mModel.mJournal.empty()) << "consumed: no gesture, no write";

    B().mConsume = false;
    // When the view says no, neither feature is called, whatever its settings. The view alone sees
    // the event.
    mSlider->mFeaturesHandle = false;
    Calls().clear();
    id = 1;
    mSlider->HandleMouseEvent(2, Event(*mSlider, 0, 0), id);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"view mouse 2"})) << "the view keeps the features out";
}

TEST_F(SliderComposition, FirstDecidingSensitivityAndDeltaWin)
{
    const juce::MouseEvent event = Event(*mSlider, 0, 0);
    EXPECT_EQ(mSlider->GetDragSensitivity(event, 1), ISlider::kOwnSensitivity);
    B().mSensitivity = 0.5f;
    EXPECT_EQ(mSlider->GetDragSensitivity(event, 1), 0.5f);
    // A answers before B because it stands earlier in the list. Its 0.1 replaces B's 0.5 by
    // position and not by size.
    A().mSensitivity = 0.1f;
    EXPECT_EQ(mSlider->GetDragSensitivity(event, 1), 0.1f);

    // With no feature deciding, the result is the plain sum 0.9 + 0.5 = 1.4. It is not limited to
    // 1 at this stage.
    EXPECT_EQ(mSlider->ApplyDragDelta(1, 0.9f, 0.5f), (std::pair<float, bool>{1.4f, false})) << "unclamped";
    B().mDelta = {0.3f, true};
    EXPECT_EQ(mSlider->ApplyDragDelta(1, 0.9f, 0.5f), (std::pair<float, bool>{0.3f, true}));
    // A's pair has the flag false and still beats B's pair with true, so the flag is part of the
    // answer and does not mark whether a feature has decided.
    A().mDelta = {0.2f, false};
    EXPECT_EQ(mSlider->ApplyDragDelta(1, 0.9f, 0.5f), (std::pair<float, bool>{0.2f, false}));
}

TEST_F(SliderComposition, TooltipHighlightsTheFirstLineOfTheDraggedId)
{
    std::vector<UI::SParamInfo> lines;
    mSlider->GetParamInfos(lines);
    // One line comes from the slider itself, and one from each of the two features.
    ASSERT_EQ(lines.size(), 3u);
    for (const UI::SParamInfo& line : lines)
        EXPECT_FALSE(line.mHighlighted) << "nothing dragged yet";
    // The press starts a drag on id 1. The lines of A and B have that id as well, yet the
    // highlight goes to the first line alone.
    mSlider->mouseDown(Event(*mSlider, 10, 10, kLeft, 10, 10));
    mSlider->GetParamInfos(lines);
    EXPECT_TRUE(lines[0].mHighlighted);
    EXPECT_FALSE(lines[1].mHighlighted);
    EXPECT_FALSE(lines[2].mHighlighted);
    mSlider->mouseUp(Event(*mSlider, 10, 10, kLeft, 10, 10));
}

TEST_F(SliderComposition, OneTablePerClassNamedAfterTheView)
{
    ComposeToySlider other("L", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
    const AttributesMap& table = mSlider->GetAttributesMap();
    EXPECT_EQ(&table, &other.GetAttributesMap());
    // Asking through a base class reference has to lead to the same table object, so addresses are
    // compared and not contents.
    EXPECT_EQ(&table, &static_cast<const JuceKelvoraLib::AttributesHolder&>(other).GetAttributesMap());
    EXPECT_EQ(table.GetName(), "toyview");
    EXPECT_EQ(table.GetEntry("type").mGetter(*mSlider).ToStringRef(), "toykind");
    A().mAttribute = 4;
    EXPECT_EQ(table.GetEntry("toy-a").mGetter(*mSlider).ToIntValue(), 4);
    EXPECT_NE(table.FindEntry("toy-b"), nullptr);

    // The counts are relative to the table of a plain component, so entries added there do not
    // upset this test. An entry added to ISlider or SoftKnob does, and the numbers 13 and 23 then
    // have to follow.
    const size_t base = UI::SmartComponent("S").GetAttributesMap().GetEntries().size();
    EXPECT_EQ(ISlider::ViewAttributesMap().GetEntries().size(), base + 13);
    EXPECT_EQ(JuceKelvoraLib::SoftKnob::ViewAttributesMap().GetEntries().size(), base + 13 + 23);

    auto knob = Build("<softknob param=\"P\"/>");
    const AttributesMap& knobTable = knob->GetAttributesMap();
    EXPECT_EQ(knobTable.GetName(), "softknob");
    EXPECT_EQ(knobTable.GetEntry("type").mGetter(*knob).ToStringRef(), "");
    // The last 1 is the "type" entry that the composition puts after those of the view.
    EXPECT_EQ(knobTable.GetEntries().size(), base + 13 + 23 + 1);
}
} // namespace SliderTest

namespace SliderTest
{
namespace HookForms
{
// Features that take fewer of the attribute hook's arguments, each recording what it got.
struct SFormCalls
{
    // The count tells a hook that was skipped from one called twice. The null pointers mean that
    // no such argument has arrived yet.
    int mCalls = 0;
    std::string mName;
    const XmlTools::Node* mNode = nullptr;
    UI::SShared* mShared = nullptr;
};
// The three features differ in how many arguments their hook takes, and the composition must find
// the matching form for each. They are separate types so that one kind can hold them all.
class NodeOnly : public JuceKelvoraLib::SliderFeature
{
public:
    void SetAttributes(const XmlTools::Node* node)
    {
        ++mRecord.mCalls;
        mRecord.mNode = node;
    }
    SFormCalls mRecord;
};
class NodeAndName : public JuceKelvoraLib::SliderFeature
{
public:
    void SetAttributes(const XmlTools::Node* node, const std::string& name)
    {
        ++mRecord.mCalls;
        mRecord.mNode = node;
        mRecord.mName = name;
    }
    SFormCalls mRecord;
};
class NodeNameAndShared : public JuceKelvoraLib::SliderFeature
{
public:
    void SetAttributes(const XmlTools::Node* node, const std::string& name, UI::SShared& shared)
    {
        ++mRecord.mCalls;
        mRecord.mNode = node;
        mRecord.mName = name;
        // The address is kept, not a copy, so the test can check that the hook received the
        // builder's own shared object.
        mRecord.mShared = &shared;
    }
    SFormCalls mRecord;
};
struct FormsKind
{
    static const std::string& XmlName()
    {
        static const std::string name = "forms";
        return name;
    }
    static std::vector<std::string> TypeTexts() { return {"forms"}; }
};
using FormsRow = JuceKelvoraLib::SliderKind<FormsKind, NodeOnly, NodeAndName, NodeNameAndShared>;

class SliderHookForms : public SliderFixture
{
};

TEST_F(SliderHookForms, ShorterAttributeHooksAreCalledOnceWithWhatTheyTake)
{
    Param(1, "P", 0.5f);
    // The null pointer is there for its type, which tells the function which kind and which
    // features to combine with the toy view.
    const JuceKelvoraLib::SSliderKindEntry entry =
        JuceKelvoraLib::MakeSliderKindEntry<ComposeToyView>(static_cast<FormsRow*>(nullptr));
    // Creating the slider and handing it the attributes are two separate steps of the entry, and
    // the second needs the slider made by the first.
    std::unique_ptr<ISlider> slider = entry.mCreate("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
    const XmlNode xml("<toyview param=\"P\"/>");
    // The full set of arguments is passed once. Each feature should receive the leading part that
    // its own hook declares.
    entry.mSetFeaturesAttributes(*slider, xml.Root(), "K", mBuilder->Shared(), JuceKelvoraLib::SParameterAttribute());
    const SFormCalls& node = dynamic_cast<NodeOnly&>(*slider).mRecord;
    const SFormCalls& named = dynamic_cast<NodeAndName&>(*slider).mRecord;
    const SFormCalls& shared = dynamic_cast<NodeNameAndShared&>(*slider).mRecord;
    // Exactly one call is required, so a hook that fits more than one form must not be run once
    // for each.
    EXPECT_EQ(node.mCalls, 1);
    EXPECT_EQ(node.mNode, xml.Root());
    EXPECT_EQ(named.mCalls, 1);
    EXPECT_EQ(named.mName, "K");
    EXPECT_EQ(shared.mCalls, 1);
    EXPECT_EQ(shared.mShared, &mBuilder->Shared());
}

// The table of each kind on each view: the view's entries, then "type", then the features'
// entries in the order they add them; one table per class, whichever base asks.
class SliderTables : public SliderFixture
{
protected:
    // The pointer is used after the sliders it was taken from are gone. That works because a table
    // belongs to the class and not to an instance.
    struct STable
    {
        const AttributesMap* mTable;
        std::string mWhere;
    };

    template <class View, class Kind, class Composition>
    void CheckTable(size_t featureEntries)
    {
        const std::string where = std::string(View::kElementName) + " " + Kind::XmlName();
        // Two instances of one composition are needed to show that the table is shared. It is then
        // also requested through two base classes.
        Composition first("K", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
        Composition second("L", JuceKelvoraLib::ISliderAttribute(), mBuilder.get(), {1});
        const AttributesMap& table = first.GetAttributesMap();
        EXPECT_EQ(&table, &second.GetAttributesMap()) << where;
        EXPECT_EQ(&table, &static_cast<const JuceKelvoraLib::KDrawable&>(second).GetAttributesMap()) << where;
        EXPECT_EQ(&table, &static_cast<const JuceKelvoraLib::AttributesHolder&>(second).GetAttributesMap()) << where;
        EXPECT_EQ(table.GetName(), View::kElementName) << where;

        const std::vector<std::string> names = table.GetNames();
        const std::vector<std::string> viewNames = View::ViewAttributesMap().GetNames();
        // This has to stop the check on a mismatch: std::equal and the index below rely on names
        // being at least as long as the view's list plus one.
        ASSERT_EQ(names.size(), viewNames.size() + 1 + featureEntries) << where;
        EXPECT_TRUE(std::equal(viewNames.begin(), viewNames.end(), names.begin())) << where;
        EXPECT_EQ(names[viewNames.size()], "type") << where;

        const AttributesMap::Entry& type = table.GetEntry("type");
        EXPECT_EQ(type.mGetter(first).ToStringRef(), Kind::XmlName()) << where;
        // The kind is fixed by the class, so writing "other" through the setter is accepted and
        // has no effect on what is read back.
        type.mSetter(first, JuceKelvoraLib::AttributeValue(std::string("other")));
        EXPECT_EQ(type.mGetter(first).ToStringRef(), Kind::XmlName()) << where << ": a write leaves it";
        mTables.push_back({&table, where});
    }

    // Feature entries per kind, in the kind list's order.
    template <class View>
    void CheckEveryKind(const std::vector<size_t>& featureEntries)
    {
        // The kind list names its tags and features unqualified.
        using namespace JuceKelvoraLib;
        // The index advances once per kind in the list. at() throws if the list has more kinds
        // than the counts given, and the check after the expansion catches fewer.
        size_t index = 0;
// The remaining macro arguments are the features of the kind, passed on in list order to form the
// same composition type.
#define VEXO_CHECK_TABLE(Kind, ...)                                                                               \
    CheckTable<View, Kind, JuceKelvoraLib::SliderComposer<View, Kind, __VA_ARGS__>>(featureEntries.at(index++));
        VEXO_SLIDER_KINDS(VEXO_CHECK_TABLE)
#undef VEXO_CHECK_TABLE
        EXPECT_EQ(index, featureEntries.size());
    }

    std::vector<STable> mTables;
};

TEST_F(SliderTables, EachKindHasItsOwnTableWithTheFeatureEntriesLast)
{
    Param(1, "P", 0.5f);
    WritePng("strip_21.png", 8, 8, juce::Colours::red);
    WritePng("strip_22.png", 8, 8, juce::Colours::blue);
    // "slider", then "fader" ... "modulationdiscretized", "ghostmodulation".
    const std::vector<size_t> featureEntries{0,  11, 3, 21, 9, 1,  13, 0,  3,  11, 21, 4,  1, 24,
                                             32, 35, 2, 1,  6, 1,  2,  23, 23, 0,  6,  17, 22, 22};
// The view list supplies two arguments per row, so the macro has to take both although it uses
// just the view.
#define VEXO_CHECK_VIEW(View, Accessor) CheckEveryKind<JuceKelvoraLib::View>(featureEntries);
    VEXO_SLIDER_VIEWS(VEXO_CHECK_VIEW)
#undef VEXO_CHECK_VIEW
    EXPECT_EQ(JuceKelvoraLib::ImageTextSlider::ViewAttributesMap().GetNames(),
              JuceKelvoraLib::ImageSlider::ViewAttributesMap().GetNames());
    // insert reports false for a pointer that is already in the set, which would mean that two
    // compositions of view and kind share a table.
    std::set<const AttributesMap*> distinct;
    for (const STable& table : mTables)
        EXPECT_TRUE(distinct.insert(table.mTable).second) << table.mWhere << ": a table of its own";

    // The defaults have different types, so each row has its own check instead of an expected
    // value.
    struct SDefault
    {
        const char* mName;
        std::function<bool(const JuceKelvoraLib::AttributeValue&)> mHolds;
    };
    using Value = JuceKelvoraLib::AttributeValue;
    auto colour = [](uint32_t argb) {
        // The inner lambda captures the colour by value, because it is called long after the outer
        // one has returned.
        return [argb](const Value& v) { return v.ToColourValue().getARGB() == argb; };
    };
    auto number = [](float expected) {
        return [expected](const Value& v) { return v.ToFloatValue() == expected; };
    };
    const SDefault defaults[] = {{"ghost-color", colour(0x3FFFFFFFu)},
                                 {"steps", [](const Value& v) { return v.ToIntValue() == -1; }},
                                 {"hidding-color", colour(0xFF555555u)},
                                 {"min-alpha", number(0.5f)},
                                 {"max-alpha", number(1.0f)},
                                 {"alpha-origin", number(0.5f)},
                                 {"custom-reset-value", number(0.5f)},
                                 {"highlight-color", colour(0xFFFFFF00u)},
                                 {"highlight-edit-range", [](const Value& v) { return v.ToBool(); }},
                                 {"secondary-color", colour(0xFFFFFFFFu)},
                                 {"mod-range-multiplier", number(1.0f)},
                                 {"mod-dead-zone", number(0.075f)}};
    for (const SDefault& each : defaults)
    {
        // An attribute may occur in the tables of several kinds, and its default must be the same
        // in all of them. The counter makes sure that a name found nowhere fails instead of
        // passing unchecked.
        int found = 0;
        for (const STable& table : mTables)
            if (const AttributesMap::Entry* entry = table.mTable->FindEntry(each.mName))
            {
                ++found;
                EXPECT_TRUE(each.mHolds(entry->mDefault)) << each.mName << " in " << table.mWhere;
            }
        EXPECT_GT(found, 0) << each.mName;
    }
    // These names must stay out of the tables. A layout gives "zone" as a child element and
    // "constrain-upper" as the title of a bound parameter, for example, not as attributes of the
    // slider.
    for (const char* absent : {"zone", "min-sensitivity", "max-sensitivity", "sensitivity-mapping", "constrain-upper",
                               "constrain-lower"})
        for (const STable& table : mTables)
            EXPECT_EQ(table.mTable->FindEntry(absent), nullptr) << absent << " in " << table.mWhere;
}

// The entries of the features read and write the features' own members, in the order they add them.
TEST_F(SliderTables, FeatureEntriesReadAndWriteTheirFeature)
{
    Param(1, "P", 0.5f);
    Param(2, "Q", 0.5f);
    struct SCase
    {
        const char* mXml;
        std::vector<std::string> mFeatureEntries;
    };
    // Each list is the tail of a table, in the order the features add their entries. For
    // "ghostfader" that is one ghost entry, eleven fader entries and then "steps", 13 in all.
    const SCase cases[] = {
        {"<softknob param=\"P\" type=\"fader\" fader-size=\"8\"/>",
         {"fader-image", "fader-size", "fader-moustache-box-external-size", "fader-shape", "fader-color",
          "fader-glow", "fader-glow-size", "fader-inner-shadow-radius", "fader-corners-size", "jump-to-mouse",
          "fader-with-text"}},
        {"<softknob param=\"P\" type=\"double\"><multiple_params param=\"Q\" title=\"secondary\"/></softknob>",
         {"show-both-params", "secondary-color", "hide-secondary-tooltip"}},
        {"<softknob param=\"P\" type=\"ghost\"/>", {"ghost-color"}},
        {"<softknob param=\"P\" type=\"ghostfader\" fader-size=\"8\"/>",
         {"ghost-color", "fader-image", "fader-size", "fader-moustache-box-external-size", "fader-shape",
          "fader-color", "fader-glow", "fader-glow-size", "fader-inner-shadow-radius", "fader-corners-size",
          "jump-to-mouse", "fader-with-text", "steps"}},
        {"<softknob param=\"P\" type=\"hiddenandvarying\"/>",
         {"hidding-color", "min-alpha", "max-alpha", "alpha-origin"}},
    };
    for (const SCase& each : cases)
    {
        auto slider = Build(each.mXml);
        const std::vector<std::string> names = slider->GetAttributesMap().GetNames();
        // Without this stop, a table shorter than the expected list would make the subtraction
        // below step in front of the first name.
        ASSERT_GE(names.size(), each.mFeatureEntries.size());
        EXPECT_EQ(std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(each.mFeatureEntries.size()),
                                           names.end()),
                  each.mFeatureEntries)
            << each.mXml;
    }

    auto fader = Build(cases[0].mXml);
    const AttributesMap& table = fader->GetAttributesMap();
    // The 8 from the layout is read back through the table, so the parsed value and the entry meet
    // in the same member.
    EXPECT_EQ(table.GetEntry("fader-size").mGetter(*fader).ToFloatValue(), 8.0f);
    // The write goes through the table and the read through the feature's own getter, which shows
    // that the entry does not keep a copy of its own.
    table.GetEntry("fader-color").mSetter(*fader, JuceKelvoraLib::AttributeValue(juce::Colour(0xFF123456u)));
    EXPECT_EQ(dynamic_cast<JuceKelvoraLib::WithFader&>(*fader).GetFaderColour().getARGB(), 0xFF123456u);
    // A shape name that is not known is refused while the text is parsed, before there is a value
    // to set.
    EXPECT_THROW(table.GetEntry("fader-shape").mParser("oval", "K"), CException);
}
} // namespace HookForms
} // namespace SliderTest
