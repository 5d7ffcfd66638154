// The samples manager made from its description element: the errors in the order the
// element is read and checked, what the element sets, and what a failed creation leaves.
#include "SamplesManagerTestSupport.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace SamplesTest
{
namespace
{
class SamplesManagerCreationTest : public SamplesFixture
{
};

// Runs one table of elements and instrument ids on a single controller, so the accepted rows at
// the end also show that the refused ones before them left nothing in the way.
TEST_F(SamplesManagerCreationTest, EachFaultOfTheDescriptionGivesItsMessage)
{
    Install("CreationErrors");
    struct SCase
    {
        std::string mElement;
        int32_t mInstrument;
        // The start of the expected error, or empty for a row whose creation must succeed.
        std::string mMessage;
    };
    // Shared by the rows for instruments 16 and 51; the same element is accepted for 0 and 53.
    const std::string usesSamples =
        "[SamplesManager] You need to add the current instrumentId to `JuceKelvoraLib::UsesSamples`";
    const SCase cases[] = {
        {"<samplesmanager><lfo/></samplesmanager>", 0, "[SAMPLES MANAGER] unknown tag name lfo"},
        {"<samplesmanager><indexer/></samplesmanager>", 0, "[SAMPLES MANAGER] missing param id for indexer indexer"},
        {"<samplesmanager><indexer param=\"Indexer0\"/><sample param=\"Sample0\" export-subfolder=\"x\"/>"
         "</samplesmanager>",
         0, "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {"<samplesmanager><indexer param=\"Nope\"/></samplesmanager>", 0, "[SAMPLES MANAGER] unknown parameter Nope"},
        {Element(), 16, usesSamples},
        {Element(), 51, usesSamples},
        // The element is read wholly before the instrument is checked.
        {"<samplesmanager><lfo/></samplesmanager>", 51, "[SAMPLES MANAGER] unknown tag name lfo"},
        {"<samplesmanager><sample param=\"Sample0\" processor_param=\"Path0\"/></samplesmanager>", 0,
         "[SAMPLE MGR] Indexer count insufficient"},
        {Element(), 0, ""},
        {Element(), 53, ""},
    };
    for (const SCase& test : cases)
    {
        const std::string error = CreationError(test.mElement, test.mInstrument);
        // Success needs its own exact comparison: every string starts with the empty one, so
        // StartsWith("") would let any error pass.
        if (test.mMessage.empty())
            EXPECT_EQ(error, "") << test.mElement << " " << test.mInstrument;
        else
            EXPECT_THAT(error, StartsWith(test.mMessage)) << test.mElement << " " << test.mInstrument;
    }
}

// Takes away one thing Create needs at a time: the element, then the controller, then the
// controller's preset manager.
TEST_F(SamplesManagerCreationTest, NoElementNoControllerAndNoPresetManagerAreRefused)
{
    Install("CreationMissing");
    try
    {
        // Reached past this call only if Create does not throw; FAIL then ends the test, as it
        // returns and does not throw into the catch below.
        SamplesManager::Create(nullptr, "SamplesManager", mController->GetFunParamNameToId(0), mController.get(), 0);
        FAIL() << "no exception";
    }
    catch (const CException& error)
    {
        EXPECT_THAT(error.what(), StartsWith("No samplesmanager node."));
    }
    // The parser works in place and its nodes point into this buffer, so the text is kept in a
    // fixture member and must not change while the nodes are used.
    mText = Element();
    mDocument.parse<0>(mText.data());
    // Gives the error's text, or an empty string if nothing was thrown. The parameter ids come
    // from mController even when the controller argument is null, so that argument is all that
    // differs.
    auto create = [&](WrapperLib::IBaseController* controller) {
        try
        {
            SamplesManager::Create(mDocument.first_node(), "SamplesManager", mController->GetFunParamNameToId(0),
                                   controller, 0);
        }
        catch (const CException& error)
        {
            return std::string(error.what());
        }
        return std::string();
    };
    EXPECT_THAT(create(nullptr), StartsWith("[SamplesManager] Controller not initialized"));
    // Last, because the fixture's controller has no preset manager from here on.
    mController->SetPresetManager(nullptr);
    EXPECT_THAT(create(mController.get()), StartsWith("[SamplesManager] Preset Manager not initialized"));
}

// The element names a sample but no indexer, so creation fails on the indexer count. The listener
// set and the two parameters are then looked at for traces of the manager.
TEST_F(SamplesManagerCreationTest, AFailedCreationLeavesNothingRegistered)
{
    Install("CreationUnregisters");
    EXPECT_THAT(CreationError("<samplesmanager><sample param=\"Sample0\" processor_param=\"Path0\"/>"
                              "</samplesmanager>"),
                StartsWith("[SAMPLE MGR] Indexer count insufficient"));
    EXPECT_TRUE(mController->GetPresetManager()->GetListeners().empty());
    // A change of the parameters it had joined reaches nobody freed (AddressSanitizer would tell).
    Set(mPath0, "kick.aiff");
    Set(mSample0, AudioSample("kick.aiff", 0, 0).SaveToString());
    // The relative text stays as it was set. A living manager would have replaced it with a path
    // below the samples folder.
    EXPECT_EQ(Bytes(mPath0), "kick.aiff");
}

// Compares a plain element with one that sets every list, then tries the values of a single flag.
TEST_F(SamplesManagerCreationTest, ExtensionsAndExportSettingsFollowTheElement)
{
    Install("CreationSettings");
    auto manager = Create(Element());
    EXPECT_EQ(manager->GetSupportedExtensions(), std::vector<std::string>{".wav"});
    EXPECT_EQ(manager->GetExportSubfolders(), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(manager->GetSamplesFolder(), mSamples);
    // Destroyed before the next Create: in a plain assignment the right side runs first, and two
    // managers would follow the same parameters for a moment.
    manager.reset();

    manager = Create("<samplesmanager ignore-export-ext=\".txt;;.bak;\" ignore-export-folders=\"tmp\">"
                     "<indexer param=\"Indexer0\" extension=\".wav;.aif\"/>"
                     "<indexer param=\"Indexer1\" extension=\".flac\"/>"
                     "<sample param=\"Sample0\" processor_param=\"Path0\" export-subfolder=\"Kicks\"/>"
                     "</samplesmanager>");
    // The lists of all indexers joined in element order, each split at its semicolons: ".wav;.aif"
    // and ".flac" give three entries.
    EXPECT_EQ(manager->GetSupportedExtensions(), (std::vector<std::string>{".wav", ".aif", ".flac"}));
    // Splitting ".txt;;.bak;" keeps the empty entry between the two semicolons but adds none after
    // the last one, hence three entries and not four.
    EXPECT_EQ(manager->GetIgnoredExportExtensions(), (std::vector<std::string>{".txt", "", ".bak"}));
    EXPECT_EQ(manager->GetIgnoredExportFolders(), std::vector<std::string>{"tmp"});
    EXPECT_EQ(manager->GetExportSubfolders(), std::vector<std::string>{"Kicks"});
    EXPECT_EQ(manager->GetSampleParameters(), std::vector<uint32_t>{mSample0});
    manager.reset();

    // Only a number other than zero switches the flag on: 1 and 7 do, while 0, a text that is no
    // number and a missing attribute leave it off.
    const std::pair<const char*, bool> exports[] = {
        {" full-inapp-export=\"0\"", false}, {" full-inapp-export=\"x\"", false}, {"", false},
        {" full-inapp-export=\"1\"", true},  {" full-inapp-export=\"7\"", true},
    };
    for (const auto& [attribute, expected] : exports)
    {
        // The attribute texts bring their own leading space, so the empty one leaves a plain tag.
        manager = Create(std::string("<samplesmanager") + attribute + "><indexer param=\"Indexer0\"/></samplesmanager>");
        EXPECT_EQ(manager->IsFullInAppExport(), expected) << attribute;
        manager.reset();
    }
}

// Membership in the preset manager's listeners must last exactly as long as the manager, or a
// later preset change would call a destroyed object.
TEST_F(SamplesManagerCreationTest, TheManagerJoinsThePresetManagerUntilItIsDestroyed)
{
    Install("CreationPresetSet");
    auto manager = Create(Element());
    EXPECT_EQ(mController->GetPresetManager()->GetListeners().size(), 1u);
    // Index 0 holds the samples folder from the start.
    ASSERT_EQ(manager->GetIndexers().size(), 2u);
    EXPECT_EQ(manager->GetIndexers()[0]->mPathsCount, 1);
    EXPECT_STREQ(manager->GetIndexers()[0]->mNodes[0].mName, mSamples.c_str());
    // The second index starts without nodes; only index 0 is given the samples folder.
    EXPECT_EQ(manager->GetIndexers()[1]->mPathsCount, 0);
    manager.reset();
    EXPECT_TRUE(mController->GetPresetManager()->GetListeners().empty());
}
} // namespace
} // namespace SamplesTest
