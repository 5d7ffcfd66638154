// The product's first start on an empty home installs the shipped factory presets: the
// browser lists them and "Default" is the preset the instrument starts with. The shipped
// library itself: banks, types, designers, comments, featured presets, macros, descriptions
// and bank pictures.

#include "VexoPluginTestSupport.h"

#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Records/MappedParameterBytes.h"
#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/Preset/Files/PresetFolders.h"
#include "jucekelvoralib/src/Preset/Records/PresetVocabulary.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"

#include "CoreTestSupport.h"
#include "Waits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#if defined(VEXO_TEST_INSTALLATION_DIR)
namespace
{
namespace fs = std::filesystem;

std::string FactoryFolder()
{
    return JuceKelvoraLib::GetUserPresetsFolder() + "/" +
           JuceKelvoraLib::GetInstrumentFullName(JuceKelvoraLib::kThisInstrumentId) + "/Factory";
}

class FactoryPresetsTest : public VexoTest::VexoPluginFixture
{
protected:
    void PrepareResources(const std::string& resources) override
    {
        fs::copy(fs::path(VEXO_RESOURCES_DIR) / "presets", fs::path(resources) / "presets",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The macros' targets, as the bundle ships them.
        fs::copy_file(fs::path(VEXO_RESOURCES_DIR) / "mapping.pref.xml", fs::path(resources) / "mapping.pref.xml",
                      fs::copy_options::overwrite_existing);
        if (!mUserChange.empty())
        {
            fs::create_directories(FactoryFolder() + "/Basics");
            CoreTest::WriteFile(FactoryFolder() + "/Basics/Sub Bass", mUserChange);
        }
    }
    JuceKelvoraLib::PresetBrowserController& Browser()
    {
        return dynamic_cast<JuceKelvoraLib::PresetBrowserController&>(Presets().GetPresetBrowserController());
    }

    std::string mUserChange;
};

// The shipped factory presets read from the resources, by their path under the Factory folder.
std::map<std::string, JuceKelvoraLib::PresetData> ShippedPresets()
{
    std::map<std::string, JuceKelvoraLib::PresetData> presets;
    const fs::path root = fs::path(VEXO_RESOURCES_DIR) / "presets" / "Vexo V" / "Factory";
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
        {
            JuceKelvoraLib::PresetData preset;
            EXPECT_TRUE(JuceKelvoraLib::ReadPresetFile(entry.path().string(), preset, false, false, true))
                << entry.path();
            presets[entry.path().lexically_relative(root).generic_string()] = preset;
        }
    return presets;
}

// The value of an attribute of each "item" of a shipped XML list, with another attribute.
std::vector<std::pair<std::string, std::string>> ListItems(const std::string& file, const char* first,
                                                           const char* second)
{
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root = XmlTools::LoadRootNode(file, document, text, false);
    std::vector<std::pair<std::string, std::string>> items;
    EXPECT_NE(root, nullptr) << file;
    for (const XmlTools::Node* item = root == nullptr ? nullptr : root->first_node("item"); item != nullptr;
         item = item->next_sibling("item"))
        items.emplace_back(XmlTools::GetRequiredAttributeValue(item, first),
                           second == nullptr ? std::string() : XmlTools::GetRequiredAttributeValue(item, second));
    return items;
}

// The parameters the macros may drive: the "dest" names of the shipped mapping file's macro
// block.
std::vector<std::string> MacroDestNames()
{
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root =
        XmlTools::LoadRootNode(std::string(VEXO_RESOURCES_DIR) + "/mapping.pref.xml", document, text, false);
    std::vector<std::string> names;
    const XmlTools::Node* block = root == nullptr ? nullptr : root->first_node("block");
    const XmlTools::Node* param = block == nullptr ? nullptr : block->first_node("param");
    for (const XmlTools::Node* dest = param == nullptr ? nullptr : param->first_node("dest"); dest != nullptr;
         dest = dest->next_sibling("dest"))
        names.push_back(XmlTools::GetRequiredAttributeValue(dest, "name"));
    return names;
}

// A host parameter's id: its place in the description's list.
uint32_t HostIndexOf(const std::string& name)
{
    XmlTools::Document document;
    std::string text;
    const XmlTools::Node* root =
        XmlTools::LoadRootNode(std::string(VEXO_RESOURCES_DIR) + "/Vexo V.xml", document, text, false);
    const XmlTools::Node* vst = root == nullptr ? nullptr : root->first_node("vst");
    uint32_t index = 0;
    for (const XmlTools::Node* param = vst == nullptr ? nullptr : vst->first_node("param"); param != nullptr;
         param = param->next_sibling("param"), ++index)
        if (const XmlTools::Attribute* attribute = param->first_attribute("name"); attribute != nullptr &&
                                                                                   name == attribute->value())
            return index;
    ADD_FAILURE() << "no host parameter " << name;
    return 0xFFFFFFFFu;
}

class ChangedFactoryPresetTest : public FactoryPresetsTest
{
protected:
    void SetUp() override
    {
        // The user's own edit of the shipped preset, which reads as a preset.
        JuceKelvoraLib::PresetData preset;
        ASSERT_TRUE(JuceKelvoraLib::ReadPresetFile(
            (fs::path(VEXO_RESOURCES_DIR) / "presets/Vexo V/Factory/Basics/Sub Bass").string(), preset, false, false,
            false));
        preset.mValues["Cutoff"] = 0.125f;
        std::ostringstream bytes;
        JuceKelvoraLib::SavePresetDataToStream(bytes, preset);
        mUserChange = bytes.str();
        FactoryPresetsTest::SetUp();
    }
};
} // namespace

TEST_F(FactoryPresetsTest, AFirstStartInstallsAndListsTheFactoryPresets)
{
    // Every shipped file is installed: the presets of the Factory folder, each listed once.
    std::set<std::string> shipped;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VEXO_RESOURCES_DIR) / "presets" / "Vexo V" /
                                                              "Factory"))
        if (entry.is_regular_file())
            shipped.insert(entry.path().filename().string());
    ASSERT_GE(shipped.size(), 48u) << "the factory library";
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(FactoryFolder()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, shipped.size());
    // The library scan runs as a task whose end a timer hands to the message thread.
    TestWaits::PumpUntil([&] { return Browser().GetModel().mEntries.size() >= shipped.size(); });
    std::set<std::string> names;
    for (const JuceKelvoraLib::PresetBrowserEntry& entry : Browser().GetModel().mEntries)
        names.insert(entry.id.mName);
    EXPECT_EQ(names, shipped) << LoggedText();
    for (const char* name : {"Dark Sweep", "Default", "Saw Lead", "Slow Strings", "Soft Pluck", "Square Keys",
                             "Sub Bass", "Wide Pad"})
        EXPECT_EQ(names.count(name), 1u) << name;
    EXPECT_EQ(Presets().GetEditedPreset().mPreset.mId.mName, "Default");
    EXPECT_EQ(Browser().GetDefaultPresetPath(), FactoryFolder() + "/Factory/Default");
}

// What the library ships: at least 48 presets in three banks beside the template's, every
// type the browser orders, each sound its own (no two with the same values) with a designer
// and a comment and, but for the template, four named macros each bound to a parameter of its own.
TEST(FactoryLibrary, ThreeBanksEveryTypeAndDistinctSoundsWithTheirDesignersCommentsAndMacros)
{
    const std::map<std::string, JuceKelvoraLib::PresetData> presets = ShippedPresets();
    ASSERT_GE(presets.size(), 48u);
    std::set<std::string> banks;
    std::set<std::string> types;
    std::set<std::map<std::string, float>> sounds;
    std::map<std::string, int> designers;
    // The parameters a macro may drive, as the mapping file lists them, by their host ids.
    std::set<uint32_t> targets;
    for (const std::string& name : MacroDestNames())
        targets.insert(HostIndexOf(name));
    ASSERT_EQ(targets.size(), 8u);
    for (const auto& [path, preset] : presets)
    {
        const JuceKelvoraLib::PresetDataId& id = preset.mId;
        EXPECT_EQ(path, id.mPack + "/" + id.mName) << "a file under its bank and name";
        EXPECT_TRUE(id.mFactory) << path;
        EXPECT_FALSE(id.mSoundDesigner.empty()) << path;
        EXPECT_FALSE(id.mComment.empty()) << path;
        banks.insert(id.mPack);
        types.insert(id.mType);
        ++designers[id.mSoundDesigner];
        EXPECT_TRUE(sounds.insert(preset.mValues).second) << path << " sounds like another preset";
        if (id.mPack == "Factory")
            continue;
        EXPECT_EQ(JuceKelvoraLib::FindTypeOfSubtype(id.mSubtype), id.mType) << path << ": a subtype of its type";
        // Each of the four macros under a name of its own, driving a parameter of its own (one
        // a macro may drive) by an amount that moves it.
        std::set<std::string> macroNames;
        std::set<uint32_t> macroTargets;
        for (int n = 1; n <= 4; ++n)
        {
            const std::string macro = "Macro" + std::to_string(n) + "_";
            const auto name = preset.mStringValues.find(macro + "Name");
            ASSERT_NE(name, preset.mStringValues.end()) << path << " " << macro;
            EXPECT_NE(name->second.c_str(), std::string()) << path << ": macro " << n << "'s name";
            macroNames.insert(name->second.c_str());
            const auto target = preset.mStringValues.find(macro + "Mapped1");
            ASSERT_NE(target, preset.mStringValues.end()) << path << " " << macro;
            const std::optional<uint32_t> id = JuceKelvoraLib::ReadMappedBytes(target->second);
            ASSERT_TRUE(id.has_value()) << path << " " << macro;
            EXPECT_EQ(targets.count(*id), 1u) << path << ": macro " << n << " drives " << *id;
            macroTargets.insert(*id);
            const auto amount = preset.mValues.find(macro + "Amount1");
            ASSERT_NE(amount, preset.mValues.end()) << path << " " << macro;
            EXPECT_GE(std::abs(amount->second - 0.5f), 0.1f) << path << ": macro " << n << " moves its target";
        }
        EXPECT_EQ(macroNames.size(), 4u) << path << ": four names";
        EXPECT_EQ(macroTargets.size(), 4u) << path << ": four targets";
    }
    banks.erase("Factory");
    EXPECT_GE(banks.size(), 3u);
    for (const std::string& type : JuceKelvoraLib::kPresetTypeOrder)
        EXPECT_EQ(types.count(type), 1u) << type;
    // The browser lists a designer only with more than ten presets.
    for (const auto& [designer, count] : designers)
        EXPECT_GT(count, 10) << designer;

    // Some presets are featured, each one shipped.
    const std::vector<std::pair<std::string, std::string>> featured =
        ListItems(std::string(VEXO_RESOURCES_DIR) + "/presets/Vexo V/presets.featured.xml", "path", nullptr);
    EXPECT_GE(featured.size(), 3u);
    EXPECT_LT(featured.size(), presets.size());
    for (const auto& [path, unused] : featured)
        EXPECT_EQ(path.rfind("/Vexo V/Factory/", 0) == 0 && presets.count(path.substr(16)) == 1, true) << path;

    // A sentence for each bank and type, and each bank's picture.
    std::set<std::pair<std::string, std::string>> described;
    for (const auto& [category, name] :
         ListItems(std::string(VEXO_RESOURCES_DIR) + "/descriptions.xml", "table_display_name", "name"))
        described.emplace(category, name);
    banks.insert("Factory");
    for (const std::string& bank : banks)
    {
        EXPECT_EQ(described.count({"Banks", bank}), 1u) << bank;
        EXPECT_TRUE(fs::is_regular_file(fs::path(VEXO_RESOURCES_DIR) / "images" / "banks" / (bank + ".png"))) << bank;
    }
    for (const std::string& type : types)
        EXPECT_EQ(described.count({"Types", type}), 1u) << type;
}

// A factory preset brings its macro's target: after "Square Keys" the first macro drives its
// Resonance, after "Soft Pluck" its Decay, each as the maker wrote it.
TEST_F(FactoryPresetsTest, AFactoryPresetsMacroDrivesTheParameterItNames)
{
    ASSERT_TRUE(TestWaits::PumpUntil([this] { return Browser().GetModel().mEntries.size() >= 48; }));
    const std::map<std::string, JuceKelvoraLib::PresetData> shipped = ShippedPresets();
    for (const auto& [path, target] : {std::pair<std::string, std::string>{"Basics/Square Keys", "Resonance"},
                                       std::pair<std::string, std::string>{"Basics/Soft Pluck", "Decay"}})
    {
        const std::optional<uint32_t> written =
            JuceKelvoraLib::ReadMappedBytes(shipped.at(path).mStringValues.at("Macro1_Mapped1"));
        ASSERT_TRUE(written.has_value()) << path;
        EXPECT_EQ(*written, IdOf(target)) << path << ": the id of the host's " << target;
        ASSERT_TRUE(Browser().LoadPresetFile(0, FactoryFolder() + "/" + path, false)) << path;
        ASSERT_TRUE(TestWaits::PumpUntil([&] { return !mController->IsPresetLoading(); }));
        uint32_t mapped = 0;
        EXPECT_TRUE(TestWaits::PumpUntil([&, target = target] {
            return mController->GetParamMappingMgr().GetMappedParamIdByName("Macro 1", mapped, 0) &&
                   mapped == IdOf(target);
        })) << path << ": Macro 1 drives " << mapped;
        // The other three drive what the file names, under its names.
        for (int n = 2; n <= 4; ++n)
        {
            const std::string macro = "Macro" + std::to_string(n) + "_";
            const std::optional<uint32_t> other =
                JuceKelvoraLib::ReadMappedBytes(shipped.at(path).mStringValues.at(macro + "Mapped1"));
            ASSERT_TRUE(other.has_value()) << path << " " << n;
            EXPECT_TRUE(mController->GetParamMappingMgr().GetMappedParamIdByName("Macro " + std::to_string(n),
                                                                                 mapped, 0) &&
                        mapped == *other)
                << path << ": Macro " << n << " drives " << mapped;
        }
    }
}

TEST_F(ChangedFactoryPresetTest, AFactoryFileTheUserChangedIsKept)
{
    EXPECT_EQ(CoreTest::ReadFile(FactoryFolder() + "/Basics/Sub Bass"), mUserChange);
    EXPECT_TRUE(fs::exists(FactoryFolder() + "/Factory/Default"));
}
#endif
