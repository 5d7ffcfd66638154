/*
 * Builds parameter actions from small XML descriptions and checks what ends up in the slot's
 * action list, which error text comes out and which lines are logged. Most tests write files into
 * the fixture's temporary resources folder, run Build on a slot and then read Actions, XmlMessages
 * or a parameter's value. Actions stay in the slot between builds, so a test that builds more than
 * once clears the list itself where it needs a fresh count. The last test works on the table of
 * creators alone and needs no controller.
 */
#include "ActionDescriptionTestSupport.h"

#include "wrapperlib/src/actions/ActionIncludes.h"
#include "wrapperlib/src/actions/ModMatrixManager.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"
#include "wrapperlib/src/actions/XMLDataLoader.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace ActionTest
{
namespace
{
TEST_F(ActionDescriptionTest, DestroyedActionsLeaveTheirParameters)
{
    // The slot's list owns the action, so clearing it runs the destructor. The value set
    // afterwards must reach no listener: LinkB keeps its 0.0 although the destroyed action had
    // linked it to LinkA.
    Build(0, Write("plugin_actions.xml", kLinkedAB));
    mController->mSlots[0].mActions.clear();
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.7f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.0f);
}

TEST_F(ActionDescriptionTest, UnknownElementStopsTheBuildAndKeepsEarlierActions)
{
    // A known, an unknown and a known element, in that order. Elements are built in document order
    // and nothing is rolled back here: the reseter stays, and the link after "foo" is never
    // reached.
    const std::string path = Write("plugin_actions.xml", std::string(kReseter) + "<foo/>" + kLinkedAB);
    try
    {
        Build(0, path);
        // Reached only when Build returns normally; FAIL records the failure and leaves the test
        // at once.
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), StartsWith("Unknown action: foo"));
    }
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_TRUE(Is<WrapperLib::ParamReseter>(Actions()[0]));
    // The log line repeats the exception's text behind the path of the file being built, so both
    // the caller and the log name the element.
    EXPECT_THAT(XmlMessages(),
                ElementsAre(StartsWith("[XML] Error on parse file " + path + " : Unknown action: foo")));
}

TEST_F(ActionDescriptionTest, ProductFactoryDoesNotKnowTheModMatrixInitializerYet)
{
    // Neither the action table nor the double's CreateParamAction supplies an action for this
    // element. Once either of them does, this expectation has to change.
    EXPECT_THROW(Build(0, Write("plugin_actions.xml", "<modmatrixinitializer/>")), CException);
    EXPECT_TRUE(Actions().empty());
}

TEST_F(ActionDescriptionTest, MissingIncludedFileIsLoggedAndTheRestIsBuilt)
{
    // Unlike an unknown element, an include that cannot be found does not throw: it costs one log
    // line, and the build goes on with the next sibling, the link.
    Build(0, Write("plugin_actions.xml", "<xmlfile_actions filename=\"missing.xml\"/>" + std::string(kLinkedAB)));

    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_TRUE(Is<WrapperLib::ParamLinked>(Actions()[0]));
    EXPECT_THAT(XmlMessages(), ElementsAre("[XML] Could not get file: missing.xml"));
}

// The text of what the build throws, "" when it throws nothing.
std::string BuildError(const std::function<void()>& build)
{
    // An exception not derived from std::exception passes through and fails the calling test. The
    // empty string means success, so an exception with an empty text would look like none.
    try
    {
        build();
    }
    catch (const std::exception& error)
    {
        return error.what();
    }
    return "";
}

TEST_F(ActionDescriptionTest, IncludeCycleIsRefusedAndTheBuildKeepsNothing)
{
    // This action belongs to a finished build. It must survive the refused one below, which shows
    // that only the actions of the failing build are taken back.
    Build(0, Write("earlier_actions.xml", kLinkedAB));
    ASSERT_EQ(Actions().size(), 1u);

    // b.xml twice in a row is no cycle; b.xml including a.xml, which is being read, is.
    Write("b.xml", std::string(kReseter) + "<xmlfile_actions filename=\"sub/../a.xml\"/>");
    // On a POSIX system "sub/.." resolves only while sub exists. The detour gives a.xml a second
    // spelling, so comparing the names as written would miss the cycle.
    std::filesystem::create_directory(mDir.File("sub"));
    const std::string a = Write("a.xml", "<param_linked><param name=\"LinkA\"/><param name=\"LinkC\"/>"
                                         "</param_linked><xmlfile_actions filename=\"b.xml\"/>");
    // The link of A to C from a.xml and the reseter from b.xml both come before the include that
    // closes the cycle, so there are two actions to take back.
    const std::string error = BuildError([&] { Build(0, a); });

    // The message quotes the name as the include spells it, while the log line names the file the
    // build started from, not b.xml, which holds the faulty include.
    EXPECT_THAT(error, StartsWith("xml file 'sub/../a.xml' includes itself."));
    ASSERT_EQ(Actions().size(), 1u) << "only the earlier build's action stays";
    EXPECT_THAT(XmlMessages(), ElementsAre(StartsWith("[XML] Error on parse file " + a + " : xml file "
                                                      "'sub/../a.xml' includes itself.")));
    // The earlier action is still live; the refused build's link of A to C is gone.
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.3f);
    EXPECT_FLOAT_EQ(mController->Value(mC), 0.0f);

    // The same file included twice, one after the other, is built twice.
    Write("leaf.xml", kLinkedAB);
    // Without this the link from earlier_actions.xml would be counted too, making three.
    mController->mSlots[0].mActions.clear();
    Build(0, Write("twice.xml", "<xmlfile_actions filename=\"leaf.xml\"/><xmlfile_actions filename=\"leaf.xml\"/>"));
    EXPECT_EQ(Actions().size(), 2u);
}

TEST_F(ActionDescriptionTest, IncludeChainDeeperThanTheLimitIsRefused)
{
    // level0.xml includes level1.xml, ... each with one action; the last has no include.
    const auto writeChain = [&](std::size_t files) {
        for (std::size_t level = 0; level < files; ++level)
        {
            // With files = 3, level0 and level1 get an include, and level2 gets an empty string
            // because 2 + 1 < 3 is false.
            const std::string include = level + 1 < files ? "<xmlfile_actions filename=\"level" +
                                                                 std::to_string(level + 1) + ".xml\"/>"
                                                           : std::string();
            Write("level" + std::to_string(level) + ".xml", kLinkedAB + include);
        }
        return mDir.File("level0.xml");
    };
    const std::size_t limit = WrapperLib::ActionDescription::kMaxIncludeDepth;

    // The limit counts the starting file as well: a chain of exactly limit files passes and yields
    // one action for each file.
    Build(0, writeChain(limit));
    EXPECT_EQ(Actions().size(), limit);
    mController->mSlots[0].mActions.clear();

    // Writes the same names again with one more file. Numbering starts at 0, so the first file
    // beyond the limit is the one numbered limit, and that name appears in the message. The list
    // was emptied before, so its being empty at the end shows that none of the shallower levels'
    // actions stayed.
    const std::string path = writeChain(limit + 1);
    EXPECT_THAT(BuildError([&] { Build(0, path); }),
                StartsWith("xml file 'level" + std::to_string(limit) + ".xml' is nested deeper than " +
                           std::to_string(limit) + " files."));
    EXPECT_TRUE(Actions().empty());
}

TEST_F(ActionDescriptionTest, IncludeOutsideTheInstallationIsRefused)
{
    // A second temporary folder that is not among the resource folders. The file in it exists and
    // is well formed, so a refusal can only come from where it lies.
    CoreTest::TempDir outside;
    CoreTest::WriteFile(outside.File("outside.xml"), std::string("<rootnode>") + kLinkedAB + "</rootnode>");
    Write("inside.xml", kLinkedAB);
    // Climbs one level out of the test's folder and down into the other one, which works because
    // both temporary folders have the same parent.
    const std::string up = "../" + std::filesystem::path(outside.Path()).filename().string() + "/outside.xml";
    struct SCase
    {
        std::string mName;
        bool mAccepted;
    };
    // The last case is an absolute path too, but one leading inside: the place the name resolves
    // to decides, not its form.
    const SCase cases[] = {
        {outside.File("outside.xml"), false},
        {up, false},
        {mDir.File("inside.xml"), true},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mName);
        mController->mSlots[0].mActions.clear();
        // The reseter stands before the include, so a refused build has an action to take back and
        // the list must end empty. An accepted build gives two: the reseter and the link from
        // inside.xml.
        const std::string path =
            Write("plugin_actions.xml", std::string(kReseter) + "<xmlfile_actions filename=\"" + entry.mName + "\"/>");
        const std::string error = BuildError([&] { Build(0, path); });
        if (entry.mAccepted)
        {
            EXPECT_EQ(error, "");
            EXPECT_EQ(Actions().size(), 2u);
            continue;
        }
        EXPECT_THAT(error, StartsWith("xml file '" + entry.mName + "' is outside the installation folders."));
        EXPECT_TRUE(Actions().empty());
    }

    // A part's instrument name cannot lead out either.
    CoreTest::WriteFile(outside.File("evil_actions.xml"), std::string("<rootnode>") + kLinkedAB + "</rootnode>");
    // The file name is made from the instrument's, so ".../evil" leads to the evil_actions.xml
    // written above.
    EXPECT_THAT(BuildError([&] { Build(1, "", outside.File("evil")); }), HasSubstr("is outside the installation folders."));
    EXPECT_TRUE(Actions(1).empty());
}

TEST_F(ActionDescriptionTest, FrameworkErrorsOfTheFileItself)
{
    struct SCase
    {
        std::string mBody;
        std::string mMessagePart;
    };
    const SCase cases[] = {
        {"<xmlfile_actions/>", "Attribute (filename) required not defined"},
        {"<param_reseter/>", "Attribute (src) required not defined"},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mBody);
        // The inner handler checks the text and throws again, because EXPECT_THROW has to see the
        // exception leave its statement.
        EXPECT_THROW(
            try { Build(0, Write("plugin_actions.xml", entry.mBody)); } catch (const CException& error) {
                EXPECT_THAT(error.what(), HasSubstr(entry.mMessagePart));
                throw;
            },
            CException);
    }
    // An included file without "rootnode" is an error, not a skip.
    CoreTest::WriteFile(mDir.File("bad.xml"), "<other/>");
    EXPECT_THROW(Build(0, Write("plugin_actions.xml", "<xmlfile_actions filename=\"bad.xml\"/>")), CException);
}

TEST_F(ActionDescriptionTest, SlotsAboveTwoAreRejectedAndPartSlotsUseTheInstrumentFile)
{
    // Valid slots are 0 to 2, and the double holds just three slot records. Slot 3 therefore has
    // to be turned away before any record is indexed; it is logged, not thrown.
    Build(3, Write("plugin_actions.xml", kLinkedAB));
    EXPECT_THAT(Messages("internal"),
                ElementsAre(HasSubstr("[ CreateAndAddAllParamActions ] Bad slot id 3")));
    EXPECT_TRUE(Actions(0).empty());

    // Slot 1 looks "<instrument>_actions.xml" up in the resource folders; none, no actions.
    Build(1, "", "Other");
    EXPECT_TRUE(Actions(1).empty());
    // A grid without cells touches no parameter, so it needs none in the slot.
    Write("Other_actions.xml", "<modmatrixmanager nb-rows=\"0\" nb-cols=\"0\" engine-src=\"0\" "
                               "engine-dest=\"0\"><first_amount param=\"a\"/><first_gui_src param=\"b\"/>"
                               "<first_gui_dest param=\"c\"/><first_gui_amount param=\"d\"/></modmatrixmanager>");
    // The same call as before now finds a file, since Write puts it into the resources folder. The
    // path argument stays empty because a part slot goes by the instrument name.
    Build(1, "", "Other");
    EXPECT_EQ(Actions(1).size(), 1u);
    EXPECT_EQ(mController->mLastShared.mSlotIndex, 1);
}

TEST_F(ActionDescriptionTest, SamplesManagerGoesToTheSlotRecordAndThePopup)
{
    FakePopup popup;
    mController->mPopup = &popup;
    mController->mSlots[0].mInstrumentIndex = 4;
    // The second element replaces the manager made by the first, which exercises both registering
    // and leaving the popup.
    Build(0, Write("plugin_actions.xml", "<samplesmanager/><samplesmanager/>"));

    // A samples manager is not a parameter action: it goes into the slot's own member and leaves
    // the action list empty.
    EXPECT_TRUE(Actions().empty());
    auto* manager = dynamic_cast<FakeSamplesManager*>(mController->mSlots[0].mSamplesManager.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->mInstrumentIndex, 4);
    EXPECT_THAT(mController->TakeEvents(), ElementsAre("samples SamplesManager 4 1", "samples SamplesManager 4 1"));
    // The first manager is destroyed by now, so its recorded pointer may be compared as an address
    // but not followed.
    ASSERT_EQ(popup.mAdded.size(), 2u);
    EXPECT_EQ(popup.mAdded[1], manager);
    // The replaced manager left the popup before it went.
    EXPECT_THAT(popup.mRemoved, ElementsAre(popup.mAdded[0]));
    EXPECT_EQ(manager->mRefreshes, 1) << "a registered manager announces its samples at once";
}

TEST_F(ActionDescriptionTest, WithoutAPopupTheManagerAnnouncesNothing)
{
    // The double's popup pointer is null by default. The manager is still created and stored; only
    // the announcement depends on the popup.
    Build(0, Write("plugin_actions.xml", "<samplesmanager/>"));
    auto* manager = dynamic_cast<FakeSamplesManager*>(mController->mSlots[0].mSamplesManager.get());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->mRefreshes, 0);
}

TEST_F(ActionDescriptionTest, QuodeckLinkedActionIsKeptAsAnEmptyEntry)
{
    Build(0, Write("plugin_actions.xml",
                   "<param_linked quodeck=\"1\"><param name=\"LinkA\"/><param name=\"LinkB\"/></param_linked>"));
    // The null entry counts towards the size, so code walking a slot's actions has to expect null
    // pointers.
    ASSERT_EQ(Actions().size(), 1u);
    EXPECT_EQ(Actions()[0], nullptr);
    mController->SetParamValue(WrapperLib::kFirstControllerSource, mA, 0.4f);
    EXPECT_FLOAT_EQ(mController->Value(mB), 0.0f);
}

TEST_F(ActionDescriptionTest, DescriptionErrorsNameTheActionClass)
{
    struct SCase
    {
        WrapperLib::ParamActionCreator mCreate;
        std::string mXml;
        std::string mPrefix;
    };
    // The creators are called directly, without a description file, so the prefix must come from
    // the action class itself. Among the cases are a source without items (LinkA is a plain
    // float), a child without a name and a link without parameters.
    const SCase cases[] = {
        {&WrapperLib::ParamReseter::Create, "<param_reseter src=\"LinkA\"/>", "[ParamReseter] "},
        {&WrapperLib::ParamReseter::Create, "<param_reseter src=\"Mode\"><child/></param_reseter>",
         "[ParamReseter] "},
        {&WrapperLib::ParamLinked::Create, "<param_linked/>", "[ParamLinked] "},
        {&WrapperLib::ParamLinked::Create, "<param_linked><other/></param_linked>",
         "[ParamLinked] "},
        {&WrapperLib::ModMatrixManager::Create, "<modmatrixmanager nb-rows=\"1\"/>", "[ModMatrixManager] "},
        {&WrapperLib::XMLDataLoader::Create, "<xml_data_loader src=\"LinkA\" dest=\"LinkB\"/>",
         "[XMLDataLoader] "},
    };
    for (const SCase& entry : cases)
    {
        SCOPED_TRACE(entry.mXml);
        // CreateError gives an empty string when nothing is thrown, which fails the prefix check,
        // so a case that is wrongly accepted shows up here.
        EXPECT_THAT(CreateError(entry.mCreate, entry.mXml), StartsWith(entry.mPrefix));
    }
}
// This creator and the next are never called; the table test compares only their addresses.
std::unique_ptr<WrapperLib::IParamAction> FirstTestAction(const void*, const std::string&, WrapperLib::ParamIdFromName,
                                                         WrapperLib::IBaseController*,
                                                         JuceKelvoraLib::DeclarativeUI::SShared&)
{
    return nullptr;
}

std::unique_ptr<WrapperLib::IParamAction> SecondTestAction(const void*, const std::string&, WrapperLib::ParamIdFromName,
                                                          WrapperLib::IBaseController*,
                                                          JuceKelvoraLib::DeclarativeUI::SShared&)
{
    return nullptr;
}

TEST(ActionDescriptionTable, AddedRowsJoinTheTableWithoutReplacingAnyRow)
{
    using WrapperLib::ActionDescription::FindActionCreator;
    using WrapperLib::ActionDescription::RegisterActionCreator;
    EXPECT_EQ(FindActionCreator("test_row_added"), nullptr);
    // A null creator must not occupy the name. The lookup alone cannot show this, as it gives null
    // either way; the registration that follows succeeding does.
    RegisterActionCreator("test_row_added", nullptr);
    EXPECT_EQ(FindActionCreator("test_row_added"), nullptr);

    // The first creator gets the free name, and the second finds it taken and is ignored.
    RegisterActionCreator("test_row_added", &FirstTestAction);
    RegisterActionCreator("test_row_added", &SecondTestAction);
    EXPECT_EQ(FindActionCreator("test_row_added"), &FirstTestAction);

    // Built-in rows are protected in the same way: an added row cannot take over an element of the
    // framework.
    RegisterActionCreator("param_linked", &SecondTestAction);
    EXPECT_EQ(FindActionCreator("param_linked"), &WrapperLib::ParamLinked::Create);
}
} // namespace
} // namespace ActionTest
