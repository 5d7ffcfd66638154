// Writes the seed corpus of every target into the folder given (fuzz/corpus/ in the source
// tree): presets, side files, states, chunks and bundles as the product saves and exports
// them, and descriptions written the way the product's own are.
//
//   vexo_fuzz_corpus <folder>

#include "DatabaseRows.h"
#include "FuzzSupport.h"
#include "PortableRecord.h"

#include "jucekelvoralib/src/Preset/Records/PresetArchive.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"
#include "jucekelvoralib/src/Preset/Records/InstrumentCatalogue.h"
#include "jucekelvoralib/src/Preset/Files/PresetBundle.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetBrowser/Controller/PresetBrowserController.h"
#include "jucekelvoralib/src/SampleBrowser/ISamplesManager.h"
#include "jucekelvoralib/src/widgets/curves/NoteCurveData.h"
#include "jucekelvoralib/src/widgets/klavrov1/VelocityCurveFiles.h"

#include <juce_graphics/juce_graphics.h>

#include "enginelib/src/KelvoraProcessor/FilePathIndexer.h"

#include "basictools/ipc/SocketFrame.h"
#include "basictools/portable_binary_oarchive.h"
#include "ziptool/src/ZipFile.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using JuceKelvoraLib::PresetData;

// Set once in main from the command line, before the first seed function runs. Seed is the one
// place that reads it, so the seed functions name a target and never a full path.
fs::path gRoot;

// Each target gets its own folder below the root, and name is the whole file name, without an
// extension added. Two calls with the same target and name would leave just the later bytes, so
// names must differ within a target.
void Seed(const std::string& target, const std::string& name, const std::string& bytes)
{
    const fs::path folder = gRoot / target;
    fs::create_directories(folder);
    // Binary mode keeps line feeds and zero bytes as they are on every platform. Truncation lets a
    // second run over the same folder replace a longer old seed without leaving its tail behind.
    // Seeds of names no longer written stay in the folder.
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Takes the preset by value, so whatever the writer does to its argument, the caller's preset
// stays as it was and can be archived again or changed further.
std::string Archive(PresetData preset)
{
    std::ostringstream text;
    JuceKelvoraLib::SavePresetDataToStream(text, preset);
    return text.str();
}

// The base that the other preset builders and most rule seeds start from. Every call builds a
// fresh preset, so callers may change the result freely, but a change made here reaches many seeds
// at once.
PresetData SmallPreset()
{
    PresetData preset;
    // BundleSeeds compares against this name to choose the preset that gets the additional file.
    // Renaming it here alone would leave the exported bundle without that file, and nothing would
    // report it.
    preset.mId.mName = "Warm Pad";
    preset.mId.mPack = "User";
    preset.mId.mInstrumentIndex = 51;
    preset.mId.mSoundDesigner = "Someone";
    preset.mId.mCharacteristicList = {"Warm", "Soft"};
    preset.mId.mComment = "Slow attack";
    preset.mId.mProductIds = {1, 7};
    preset.mId.mTags = {"pad", "evolving"};
    preset.mId.mMetadata = {{"Type", "Pad"}, {"Modified", "1"}};
    preset.mValues = {{"Volume", 0.7f}, {"Cutoff", 0.45f}, {"Resonance", 0.2f}, {"Release", 0.8f}};
    preset.mStringValues = {{"SampleName", "Strings/Low.wav"}};
    return preset;
}

// Fills the slot members that SmallPreset leaves alone, so archives made from it carry nested
// preset ids as well as flat values.
PresetData MultiPreset()
{
    PresetData preset = SmallPreset();
    preset.mId.mName = "Layered";
    preset.mId.mInstrumentIndex = 60;
    preset.mId.mMode = 1;
    preset.mSlotIds = {SmallPreset().mId, SmallPreset().mId};
    // Both slots start as copies of the same id. Renaming the second one makes them
    // distinguishable in the archive.
    preset.mSlotIds[1].mName = "Bass";
    // One list of children per slot: the first holds a single id and the second is empty, so both
    // a filled and an empty inner list are written.
    preset.mSlotChildren = {{SmallPreset().mId}, {}};
    return preset;
}

// Adds 5000 values to the four of SmallPreset, 5004 in all. That is above the limit of 100 in
// PresetSeeds, which keeps this preset out of the two state targets.
PresetData LargePreset()
{
    PresetData preset = SmallPreset();
    preset.mId.mName = "Five Thousand";
    // The values repeat every hundred names and stay between 0 and 0.99: Param7 gets 0.07, and
    // Param257 gets 57 / 100 = 0.57.
    for (int i = 0; i < 5000; ++i)
        preset.mValues["Param" + std::to_string(i)] = static_cast<float>(i % 100) / 100.0f;
    return preset;
}

// Builds a header of two 64-bit lengths followed by two states, here the same state twice. For a
// state of 300 bytes the header says 300 and 300, and the chunk is 16 + 600 = 616 bytes long.
std::string Vst2Chunk(const std::string& state)
{
    std::string chunk(16, '\0');
    // Writes each length lowest byte first by shifting, so the result does not depend on the byte
    // order of the machine. 300 is 0x012C and becomes 2C 01 followed by six zeros, at offset 0 and
    // again at offset 8. The size is widened to 64 bits first because shifts of up to 56 bits
    // would be undefined on a 32-bit size_t.
    for (int part = 0; part < 2; ++part)
        for (int i = 0; i < 8; ++i)
            chunk[static_cast<size_t>(part * 8 + i)] = static_cast<char>((uint64_t(state.size()) >> (8 * i)) & 0xFF);
    return chunk + state + state;
}

// Reads the whole file byte for byte. A file that cannot be opened gives an empty string and no
// error, so a caller that must tell the two apart has to check before calling.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void PresetSeeds()
{
    // The pair deduces const char* for each name whatever its length, so the three entries share
    // one type and can stand in a single braced list.
    for (const auto& [name, preset] : {std::pair{"small", SmallPreset()}, std::pair{"multi", MultiPreset()},
                                       std::pair{"values5000", LargePreset()}})
    {
        // Archived once and reused, so the archive, host state and chunk seeds of one name hold
        // the same state bytes.
        const std::string bytes = Archive(preset);
        Seed("preset_archive", name, bytes);
        // The states stay small: the largest seed sets the fuzzer's input length, and a host
        // state goes through the reader several times per input.
        if (preset.mValues.size() > 100)
            continue;
        Seed("host_state", name, bytes);
        // The only difference from the host state seed is the wrapping: a 16-byte header and the
        // state written twice.
        Seed("vst2_chunk", name, Vst2Chunk(bytes));
    }
    // The info_file target gets two kinds of side file: the user's changes to a factory preset,
    // here just the favourite mark, and below it a list of files to import with their contents.
    JuceKelvoraLib::PresetDataFactoryModified info;
    info.mFavorite = true;
    std::ostringstream side;
    JuceKelvoraLib::SaveFactoryModifiedToStream(side, info);
    Seed("info_file", "favourite", side.str());
    std::ostringstream files;
    JuceKelvoraLib::SaveFilesToImportToStream(files, {{"Samples/a.wav", "RIFF0000WAVE"}, {"Samples/b.txt", "b"}});
    Seed("info_file", "files", files.str());
}

// Makes one archive directly with the zip library and two through the product's exporter. The
// exporter works on files, so its results go to the scratch folder first and are read back as
// bytes.
void BundleSeeds(const fs::path& scratch)
{
    ZipFile zip;
    // The second text is spelled as std::string so that both pairs have the same type as the one
    // holding the archive. A bare literal would not compile in this list.
    for (const auto& [name, bytes] : {std::pair{"Vexo V/User/User/Warm Pad", Archive(SmallPreset())},
                                      std::pair{"notes.txt", std::string("two entries")}})
    {
        std::istringstream entry(bytes);
        zip.AddFile(name, entry);
    }
    std::ostringstream written;
    zip.Write(written);
    Seed("zip_container", "two_entries", written.str());

    // Two presets, one with an additional file, as the product exports them.
    const fs::path sample = scratch / "Low.wav";
    // The unnamed stream is destroyed at the end of this statement, which closes the file. Its
    // contents are therefore complete on disk before the exports below use it.
    std::ofstream(sample, std::ios::binary) << "RIFF....WAVEfmt ";
    std::vector<PresetData> presets = {SmallPreset(), MultiPreset()};
    const fs::path bundle = scratch / "export.vexobank";
    // The callback is asked about the presets and adds the sample for "Warm Pad" alone, so the
    // bundle holds one preset with a file and one without. Each added file names its path on disk
    // first and its place in the bundle second.
    JuceKelvoraLib::PresetBundle::Export(bundle.string(), presets,
                                         [&](PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files) {
                                             if (preset.mId.mName == "Warm Pad")
                                                 files.push_back({sample.string(), "Samples/Low.wav", ""});
                                         });
    Seed("bundle_import", "two_presets", ReadFile(bundle));

    // A preset whose sample names its entry, and one whose sample climbs out.
    const fs::path sampled = scratch / "sampled.vexobank";
    std::vector<PresetData> sampledPresets = {SmallPreset()};
    // The callback receives the preset by reference and sets its sample values there. Sample1 uses
    // exactly the name under which the file is added below, so the two strings must be changed
    // together. Sample2 has no added file to match it.
    JuceKelvoraLib::PresetBundle::Export(
        sampled.string(), sampledPresets, [&](PresetData& preset, std::vector<JuceKelvoraLib::FileToExport>& files) {
            preset.mStringValues["Sample1"] =
                JuceKelvoraLib::ISamplesManager::AudioSample("User/Kits/Pads/Low.wav", 0, 0).SaveToString();
            preset.mStringValues["Sample2"] =
                JuceKelvoraLib::ISamplesManager::AudioSample("../Low.wav", 0, 0).SaveToString();
            files.push_back({sample.string(), "User/Kits/Pads/Low.wav", ""});
        });
    Seed("sample_import", "one_sample", ReadFile(sampled));
    // The same bundle bytes serve the container target too, next to the small hand-built archive,
    // so that target also starts from an archive with the exporter's own layout.
    Seed("zip_container", "bundle", ReadFile(bundle));
}

// Every field gets a value other than zero or empty, and the numbers are chosen to show their
// width and sign: 513 is 0x0201, which reads as 258 with its bytes swapped, -70000 does not fit 16
// bits, and 1 << 40 does not fit 32.
void PortableSeeds()
{
    VexoFuzz::SPortableRecord record;
    record.mFlag = true;
    record.mSmall = -3;
    record.mShort = 513;
    record.mInt = -70000;
    record.mLong = 1ull << 40;
    record.mFloat = 0.5f;
    record.mDouble = -2.25;
    record.mText = "text";
    record.mNumbers = {1, -2, 300};
    record.mTexts = {"a", "bc"};
    record.mValues = {{"Volume", 0.5f}};
    // One block of three bytes and one empty block, so a length of zero also appears inside the
    // nested list.
    record.mBlocks = {{1, 2, 3}, {}};
    // Writes the same records under three sets of archive flags. The lead byte is 1 only for the
    // archive without a header, since its bytes cannot announce how they were written.
    for (const auto& [name, flags, lead] : {std::tuple{"header_little", 0u, '\0'},
                                            std::tuple{"header_big", unsigned(boost::archive::endian_big), '\0'},
                                            std::tuple{"no_header", unsigned(boost::archive::no_header), '\1'}})
    {
        std::ostringstream stream;
        {
            // The inner braces end the archive's life before the stream's text is taken, so
            // anything it still has to write is in the seed.
            boost::archive::portable_binary_oarchive archive(stream, flags);
            archive << record;
            // A list of two copies follows the single record, so each seed holds three records and
            // the reader must take both a bare one and a counted list.
            std::vector<VexoFuzz::SPortableRecord> more = {record, record};
            archive << more;
        }
        Seed("portable_binary", name, std::string(1, lead) + stream.str());
    }
}

// The defaults the loader gives indexer parameters of 16 and 3 slots and sample parameters,
// and a reference with a name; the lead byte chooses the reader.
void SampleRecordSeeds()
{
    // A lead byte of 0 stands before an index and 1 before a sample reference. It is built by
    // count and character because a literal "\0" would convert to an empty string and the byte
    // would be lost.
    Seed("sample_records", "index_16", std::string(1, '\0') + WrapperLib::FilePathIndexer(-1, -1, 16).SaveToString());
    Seed("sample_records", "index_3", std::string(1, '\0') + WrapperLib::FilePathIndexer(-1, -1, 3).SaveToString());
    using Sample = JuceKelvoraLib::ISamplesManager::AudioSample;
    // A default-built reference, as opposed to the next one, which carries a file name.
    Seed("sample_records", "sample_default", std::string(1, '\1') + Sample().SaveToString());
    Seed("sample_records", "sample_named", std::string(1, '\1') + Sample("Drums/kick.wav", 0, 0).SaveToString());
}

// A preset's samples values: two indexes, the second under the first, a reference into each
// and their processor paths.
void SamplesManagerSeeds()
{
    using Sample = JuceKelvoraLib::ISamplesManager::AudioSample;
    // The second constructor argument links an index to its parent: -1 here, and 0 for the second
    // index, which points back at this one.
    WrapperLib::FilePathIndexer first(0, -1, 16);
    // The name goes into a fixed array, so snprintf is given the array's size and always ends the
    // text with a zero. The "%s" keeps a percent sign in a name from being read as a format.
    std::snprintf(first.mNodes[0].mName, WrapperLib::FilePathIndexer::kNameSize, "%s", "/Other/Samples");
    // The node above was filled directly, so the number of used paths has to be raised by hand to
    // match.
    first.mPathsCount = 1;
    WrapperLib::FilePathIndexer second(1, 0, 4);
    std::snprintf(second.mNodes[0].mName, WrapperLib::FilePathIndexer::kNameSize, "%s", "Drums");
    second.mNodes[0].mParentIndex = 0;
    second.mPathsCount = 1;
    const std::string separator = VexoFuzz::kPartSeparator;
    // Six parts in a fixed order: two indexes, two references, two paths. Both references lead to
    // the same file: "Drums/kick.wav" below /Other/Samples, and "kick.wav" below Drums, whose
    // parent is /Other/Samples. Joined either way they give /Other/Samples/Drums/kick.wav, the
    // fifth part.
    Seed("samples_manager", "two_indexes",
         first.SaveToString() + separator + second.SaveToString() + separator +
             Sample("Drums/kick.wav", 0, 0).SaveToString() + separator + Sample("kick.wav", 1, 0).SaveToString() +
             separator + "/Other/Samples/Drums/kick.wav" + separator + "Drums/kick.wav");
}

// sourceRoot must be the top of the source tree, because the product's descriptions are read from
// its resources folder. The rest is written inline, and a seed that needs an included document
// carries it as a second part after the separator.
void DescriptionSeeds(const fs::path& sourceRoot)
{
    const std::string separator = VexoFuzz::kPartSeparator;
    Seed("content_description", "product", ReadFile(sourceRoot / "resources" / "Vexo V.xml"));
    // The parts of this description refer to each other, so names must be kept in step. The Env
    // block takes its count from the constant NB, whose value is the expression 2*2, Attack uses
    // the table "curve", and Shape uses the list "Shapes". Adjacent literals are joined before the
    // plus signs apply, so the separator falls exactly between the two documents.
    Seed("content_description", "included",
         "<?xml version=\"1.0\"?>\n<rootnode version=\"1.2.3\" instrument_version_generated=\"7\">"
         "<processor instance=\"synth\" libname=\"refsynth\" libpath=\"processors\"/>"
         "<constants><double name=\"NB\" value=\"2*2\"/><string name=\"PFX\" value=\"Osc\"/></constants>"
         "<item_list name=\"Shapes\"><item name=\"Saw\"/><item name=\"Square\"/><item from=\"1\" to=\"3\" "
         "name=\"Wave\"/></item_list>"
         "<mapping-table name=\"curve\" values=\"0 0.25 1\"/>"
         "<vst><param name=\"VST3_CtrlAllSoundsOff\"/><param name=\"VST3_CtrlAllNotesOff\"/>"
         "<param name=\"Volume\" default=\"0.5\" mapping=\"exp\" mapping-min=\"0\" mapping-max=\"10\"/>"
         "<block name=\"Env\" count=\"NB\"><param name=\"Attack\" mapping-table=\"curve\"/></block>"
         "<xmlfile_parameters filename=\"included.xml\"/></vst>"
         "<internal><param name=\"Shape\" item_list=\"Shapes\"/></internal></rootnode>\n" +
             separator +
             "<?xml version=\"1.0\"?>\n<rootnode><constants><double name=\"INC\" value=\"3\"/></constants>"
             "<param name=\"Included\" default=\"1\"/></rootnode>\n");
    Seed("param_actions", "product", ReadFile(sourceRoot / "resources" / "Vexo V_actions.xml"));
    // The product's own parameters: every action kind of the framework's table, on discrete,
    // continuous and data parameters, one of them through an included file.
    Seed("param_actions", "included",
         "<rootnode><param_linked><param name=\"Attack\"/><param name=\"Release\"/></param_linked>"
         "<xmlfile_actions filename=\"included_actions.xml\"/></rootnode>" +
             separator + "<rootnode><param_reseter src=\"Waveform\"><child name=\"Additive\">"
                         "<param name=\"Harmonics\"/></child><child name=\"Saw\" all=\"1\"/></param_reseter>"
                         "</rootnode>");
    Seed("param_actions", "kinds",
         "<rootnode><param_info_modifier src=\"Unison\" dest=\"Detune\"><child name=\"1\" unit=\"-\" "
         "defaultvalnorm=\"0\"/><child name=\"4\" defaultvalmapped=\"25\" reset_on_change=\"1\"/>"
         "</param_info_modifier>"
         "<param_linked link=\"Macro Edited\" reverse=\"1\"><param name=\"Cutoff\"/>"
         "<param name=\"Resonance\"/></param_linked>"
         "<xml_data_loader src=\"Waveform\" dest=\"Harmonics\"><child path=\"included_actions.xml\"/>"
         "</xml_data_loader>"
         "<modmatrixmanager nb-rows=\"1\" nb-cols=\"1\" engine-src=\"2\" engine-dest=\"2\">"
         "<first_amount param=\"Macro 1\"/><first_gui_src param=\"Waveform\"/>"
         "<first_gui_dest param=\"Unison\"/><first_gui_amount param=\"Volume\"/></modmatrixmanager>"
         "</rootnode>");
    // Covers the forms a saved entry takes: a parameter with a number, interface settings with a
    // number and with text, and a parameter that stores data instead of a value.
    Seed("preferences", "saved",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rootnode>\n  <param name=\"Volume\" value=\"0.500000\"/>\n"
         "  <gui name=\"Zoom\" value=\"1.250000\"/>\n  <guiStr name=\"Skin\" value=\"Dark\"/>\n"
         "  <param name=\"Routing\" data=\"AQIDBAUG\"/>\n</rootnode>\n");
    // Two paths that begin with the product's name and one that starts by leaving the folder.
    Seed("featured_list", "featured",
         "<?xml version=\"1.0\"?>\n<rootnode><item path=\"Vexo V/Factory/Pads/First Pad\"/>"
         "<item path=\"Vexo V/Factory/Leads/Lead\"/><item path=\"../outside\"/></rootnode>\n");
    Seed("featured_import", "exported",
         "<rootnode>\n\t<item path=\"/Vexo V/Factory/Basics/Sub Bass\"/>\n"
         "\t<item path=\"/Vexo V/Factory/Basics/Saw Lead\"/>\n\t<item path=\"/Vexo V/User/Basics/Gone\"/>\n</rootnode>\n");
    // Uses other tag names than the exported list above, and adds an entry without a path and a
    // path that climbs upward.
    Seed("featured_import", "other_names", "<list><entry path=\"/Vexo V/Factory/Basics/Soft Pluck\"/><entry/>"
                                           "<entry path=\"/../../etc/passwd\"/></list>");
    // The apostrophes matter because that character also ends quoted text in SQL and XML. The
    // other items have an empty description and no attributes at all.
    Seed("browser_lists", "lists",
         "<?xml version=\"1.0\"?>\n<rootnode><item path=\"/Vexo V/Factory/Pads/First\" table_display_name=\"Banks\" "
         "name=\"Pad's\" description=\"It's soft\"/><item path=\"/gone\" table_display_name=\"Types\" name=\"Bass\" "
         "description=\"\"/><item/></rootnode>\n");
    // One parameter for each way to map: an exponential curve with both ends above zero, a shared
    // table read in reverse, and a polynomial whose range crosses zero. The table comes before the
    // parameter that names it.
    Seed("mapping", "mappings",
         "<rootnode><mapping-table name=\"t\" values=\"0 0.1 0.5 1\"/>"
         "<param name=\"a\" mapping=\"exp\" mapping-min=\"20\" mapping-max=\"20000\" mapping-precision=\"0\"/>"
         "<param name=\"b\" mapping-table=\"t\" mapping-flipped=\"1\"/>"
         "<param name=\"c\" mapping=\"poly(2)\" mapping-min=\"-1\" mapping-max=\"1\" "
         "mapping-precision-finetune=\"3\"/></rootnode>");
    // The doubled backslash is one backslash in the seed, so the text is NB_VOICES\3 M NB. The
    // third expression puts two signs before a name and one before a bracket.
    for (const auto& [name, text] : {std::pair{"arith", "(1+2)*3-4/5%2"}, std::pair{"constants", "NB_VOICES\\3 M NB"},
                                     std::pair{"signs", "--PI m -(ZERO+1)"}})
        Seed("expression", name, text);
}

// Pairs the product's own mapping file with a compact one that nests destinations, loops,
// conditions, layouts, links and macros.
void MappingSeeds(const fs::path& sourceRoot)
{
    Seed("mapping_xml", "product", ReadFile(sourceRoot / "resources" / "mapping.pref.xml"));
    // The inner loop derives a second index from the first: with IDX at 1, idx2 gives 2 and the
    // condition reads "Osc 2". The three parameters differ in dest_slot, which is a word for the
    // first two, "current" and "any", and a number for the last.
    Seed("mapping_xml", "families",
         "<?xml version=\"1.0\"?>\n<rootnode><block name=\"Env\" nbblock=\"2\"><param name=\"Attack\" "
         "dest_slot=\"current\"><dest name=\"A\" env_step1=\"0\"><for from=\"0\" to=\"2\" idx2=\"IDX*2\">"
         "<condition if=\"Osc IDX2\" param=\"B\" value=\"1\" and_if=\"C\" and_less_than=\"0.5\"/></for>"
         "<layout name=\"Keys\" param=\"D\"/></dest><link name=\"L\" linked_param=\"M\" linked_value=\"1\"/>"
         "<for from=\"1\" to=\"2\"><bipolar name=\"P IDX\"/></for></param></block>"
         "<param name=\"Macro1_Mapped\" dest_slot=\"any\"><slot id=\"0\"><dest name=\"Cutoff\"/></slot></param>"
         "<param name=\"Hw\" dest_slot=\"0\"><instrument name=\"Vexo\"><dest name=\"E\"/>"
         "<defaultmappingmacro name=\"m\"><macro name=\"One\"><dest name=\"F\"/></macro></defaultmappingmacro>"
         "</instrument></param></rootnode>\n");
}

// Whole layouts: the product's own, one with every section, templates and includes, and the
// two keyboards with the numbers they read.
void LayoutFileSeeds(const fs::path& sourceRoot)
{
    const std::string separator = VexoFuzz::kPartSeparator;
    // The first keyboard starts at note 60 but is active from 64, and handles 24 keys while
    // showing 12, so the two pairs of numbers cannot be mistaken for each other. The second one
    // sits at y 100, just below the first one's height of 96.
    Seed("layout_file", "keyboards",
         "<rootnode>\n<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">\n"
         "<soft-keyboard title=\"Soft\" param=\"1\" x=\"0\" y=\"0\" w=\"700\" h=\"96\" first-midi-note=\"60\" "
         "first-active-midi-note=\"64\" start-note-offset=\"0\" nb-keys=\"12\" nb-keys-handled=\"24\" "
         "white-margin=\"1\" white-released=\"w.png\" white-pressed=\"wp.png\" black-released=\"b.png\" "
         "black-pressed=\"bp.png\"/>\n"
         "<keyboard title=\"Bitmap\" param=\"1\" x=\"0\" y=\"100\" w=\"700\" h=\"96\" img-path=\"kbd\" "
         "midi-first=\"60\" nb-keys=\"2\" scale-keys-pos-x=\"0.5\" adjust-spacing=\"1\" minimal-spacing=\"2\"/>\n"
         "</components>\n</rootnode>\n");
    Seed("layout_file", "product", ReadFile(sourceRoot / "resources" / "Vexo V_gui.xml"));
    // included.xml is named twice, in the constants and as the component "Panel", so the one
    // second part supplies constants and a label. INC_LABEL in the title comes from there. In the
    // loops COL 2 puts a knob at x 80, and IDX 1 puts a row at y 1*25+80 = 105. The style
    // "Knob:Base" follows "Base", whose name it carries.
    Seed("layout_file", "sections",
         "<rootnode>\n<constants><double name=\"GAP\" value=\"4\"/><xmlfile filename=\"included.xml\"/></constants>\n"
         "<predefined-styles><predefined-style title=\"Base\" bg-color=\"ff202020\" w=\"30\"/>"
         "<predefined-style title=\"Knob:Base\" h=\"30\"/></predefined-styles>\n"
         "<sharedcomponents><messagemanager/><text_tooltip/></sharedcomponents>\n"
         "<components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\">\n"
         "<label title=\"Title\" x=\"GAP\" y=\"GAP\" w=\"200\" h=\"20\" text=\"INC_LABEL\" tooltip=\"hi\"/>\n"
         "<for src=\"COL\" from=\"1\" to=\"3\"><knob title=\"Knob_COL\" predefined-style=\"Knob\" "
         "x=\"COL*40\" y=\"40\"/></for>\n"
         "<replace src=\"IDX\" from=\"1\" to=\"2\"><label title=\"Row_IDX\" x=\"0\" y=\"IDX*25+80\" "
         "w=\"FILL\" h=\"20\"/></replace>\n"
         "<xmlfile_component title=\"Panel\" filename=\"included.xml\"/>\n</components>\n</rootnode>\n" +
             separator +
             "<rootnode><constants><double name=\"INC_W\" value=\"1000\"/><string name=\"INC_LABEL\" "
             "value=\"included\"/></constants><resolutions><resolution name=\"100%\" path=\"big\" w=\"INC_W\" "
             "h=\"INC_W/2\"/></resolutions><components><label title=\"Inner\" x=\"3\" y=\"4\" w=\"10\" "
             "h=\"10\"/></components></rootnode>\n");
}

// The rows of a database the browser filled itself: two presets of the product with their
// characteristics, tags and metadata, and a playlist holding one of them.
void DatabaseSeeds(const fs::path& scratch)
{
    using namespace JuceKelvoraLib;
    const std::string product = GetInstrumentFullName(kThisInstrumentId);
    SBrowserControllerOptions options;
    options.mSharedDataFolder = (scratch / "rows-seed/shared").string();
    options.mUserDataFolder = (scratch / "rows-seed/data" / product).string();
    // The folder of the database file and the user data folder are made before the browser is
    // built on them.
    fs::create_directories(scratch / "rows-seed/presets");
    fs::create_directories(*options.mUserDataFolder);
    PresetBrowserController browser((scratch / "rows-seed/presets/db.db3").string(), nullptr,
                                    std::vector<std::string>{product}, options);
    // A reference into the browser's own model, so the browser has to stay alive until the rows
    // have been dumped.
    Database& database = browser.GetModel().mDatabase;
    PresetData pad = SmallPreset();
    // Replaces the index 51 that SmallPreset sets, so both rows belong to this product, the one
    // the browser was opened for.
    pad.mId.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    pad.mId.mFactory = true;
    pad.mId.mVariationIndex = 0;
    PresetDataId lead("User", "Bright Lead", "Lead", "Me", 0);
    lead.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
    lead.mFavorite = true;
    const std::string folder = (scratch / "rows-seed/presets" / product).string();
    // The modification times are fixed numbers, 100 seconds apart, so repeated runs do not change
    // the rows through the clock. The first preset is marked factory and sits below Factory, the
    // second lies below User.
    browser.AddOrUpdatePresetRow(database, pad.mId, folder + "/Factory/User/Warm Pad", 1700000000, true);
    browser.AddOrUpdatePresetRow(database, lead, folder + "/User/Bright Lead", 1700000100, true);
    // The rows name the presets below a library folder of no particular process.
    std::string rows = VexoFuzz::DumpDatabaseRows(database);
    // Turns "<folder>/User/Bright Lead" into "/Library/Vexo V/User/Bright Lead" wherever it
    // occurs. The search resumes at the replaced spot, and the loop ends because the new text does
    // not contain the scratch folder's path.
    for (size_t at = rows.find(folder); at != std::string::npos; at = rows.find(folder, at))
        rows.replace(at, folder.size(), "/Library/Vexo V");
    // The playlist rows are added by hand in the dump's form, table name first and fields parted
    // by tabs, since no playlist was created in the browser above.
    Seed("database_rows", "browser",
         rows + "Playlists\t1\tLive\t0\t" + std::to_string(kThisInstrumentId) +
             "\t0\tset one\nPreset_Playlists\t1\t1\t1\t0\n");
}

// An envelope shape as the local presets' writer prints it, and a hand-made one with a missing
// id, a data value and a count that does not match.
void LocalPresetSeeds()
{
    using JuceKelvoraLib::LocalPresets::PrintPreset;
    Seed("local_preset", "written", PrintPreset({{0, "0.000000"}, {1, "0.500000"}, {2, "1.000000"}, {3, "AQIDBA=="}}));
    // The size agrees with its two parameters here. What is unusual is the parameters: one has a
    // value but no id, the other the id 9 and "nan" as its value.
    Seed("local_preset", "handmade",
         "<rootnode><protection flag=\"Factory\"/><size nb-params=\"2\"/><param value=\"7.5\"/>"
         "<param id=\"9\" value=\"nan\"/></rootnode>");
    // Announces three parameters but lists one, and that one has no value.
    Seed("local_preset", "inconsistent", "<rootnode><size nb-params=\"3\"/><param id=\"0\"/></rootnode>");
}

// One command of each family per seed, lines of the console's own examples.
void ConsoleSeeds()
{
    // Each line of a seed is one command. This one varies the same word with a topic, an empty
    // quoted argument, blanks around it and capitals.
    Seed("console_command", "help", "help\nhelp cc\nhelp \"\"\n  help HELP  ");
    // 0x1p-1 is hexadecimal floating-point notation for 0.5, so it gives the number of the earlier
    // 0.5n in another spelling. 3e9 is larger than a signed 32-bit integer can hold.
    Seed("console_command", "parameters",
         "set Cutoff 240 Mode 2\nset Cutoff 0.5n \"Data\" 1\nget Cutoff Mode Internal\nset1 Level 5\n"
         "set _Slot1_Depth 0x1p-1n\nset Mode 3e9");
    // The midi lines are hexadecimal bytes: 90 3c 40 is a note on for note 60 with velocity 64,
    // and f0 to f7 encloses a SysEx message. The last line holds a digit that is not hexadecimal.
    Seed("console_command", "midi",
         "note on 0 C3 100 E3 100\nnote off 0 all\ncc 0 74 64 71 0\nmidi 90 3c 40 f0 01 02 f7\nmidi 9g");
    Seed("console_command", "loads", "load Saw\nload1 Saw Beta\nload2 \"Host Set\"\nload1 \"\"\nload Saw \"\" Vexo");
    // After C++ escaping the first line contains a backslash before a blank and a backslash before
    // the letter n, and the real line feed comes after them. The --complete option then appears
    // amid a command, alone with a number, and before a word.
    Seed("console_command", "words", "get a\\ b\\n\nget a\\q\nset Cut --complete 1\n--complete 0\nget --complete x");
}

// Frames as the messaging library's client and server write them: a header body alone for
// the header reader, and streams of several frames, one of them cut short, for the session.
void IpcSeeds()
{
    using namespace Kelvora::IPC;
    const std::string request = BuildRequestFrame("cli", true, "get Cutoff");
    // Dropping the first four bytes leaves what the header reader takes. The stream seeds below
    // keep them, because a session needs them to tell one frame from the next.
    Seed("ipc_frame", "request", request.substr(4));
    // The message starts with blank lines and has another in the middle, so the reader must not
    // take a blank line inside the message for the end of the header.
    Seed("ipc_frame", "notification", BuildServerFrame("Vexo V.control", kNotificationKind, "\n\nline\n\nnext\n").substr(4));
    Seed("ipc_frame", "odd_source", "sourceXabc\nreply:0\nmessage:a:b");
    Seed("ipc_stream", "two_requests", request + BuildRequestFrame("cli", false, "note 60 100"));
    // An empty frame comes first, so the session has to get past a frame with no content and still
    // find the request behind it.
    Seed("ipc_stream", "empty_then_request", BuildFrame("") + request);
    // The second request stops after nine bytes, which is inside the frame, so the stream ends
    // while the session still waits for the rest.
    Seed("ipc_stream", "cut_short", request + request.substr(0, 9));
}

// Records that meet the sound-design rules: modulation slots, matrix connections, mixer
// levels and styles, under the instruments whose rules read them.
void SoundDesignRuleSeeds()
{
    PresetData quorrel = SmallPreset();
    quorrel.mId.mInstrumentIndex = 13;
    // The fractions bring step numbers into the range 0 to 1: 11 / 27 is about 0.407, and
    // multiplied by 27 it gives 11 back. Slot 1 has a source and a destination, while slot 2 gets
    // a source alone.
    quorrel.mValues["Voice1_ModSlot1_src"] = 11.0f / 27.0f;
    quorrel.mValues["Voice1_ModSlot1_dest"] = 7.0f / 47.0f;
    quorrel.mValues["Voice1_ModSlot2_src"] = 16.0f / 27.0f;
    quorrel.mValues["Voice1_Lag_In"] = 12.0f / 27.0f;
    Seed("sound_design_rules", "modulation_slots", Archive(quorrel));

    PresetData editor = SmallPreset();
    editor.mId.mInstrumentIndex = 48;
    // Two characteristics that differ only in their first letter's case.
    editor.mId.mCharacteristics = {{"Characteristics", {"Dark", "dark"}}};
    // Packs two numbers into one value above the middle: 9 * 128 + 3 = 1155, and 0.5 + 1155 /
    // 16384 is about 0.5705. Taking off the half and multiplying by 16384 gives 1155 again, which
    // splits into 9 and 3. The divisor is a power of two, so the float holds this exactly.
    editor.mValues["Matrix_ConnectionMap_5"] = 0.5f + (9.0f * 128.0f + 3.0f) / 16384.0f;
    editor.mValues["Matrix_ConnectionMap_6"] = 0.99f;
    // Far beyond 1: decodes to no integer.
    editor.mValues["Matrix_ConnectionMap_7"] = 1e30f;
    editor.mValues["ModWheel_Dest"] = 0.0f;
    editor.mValues["MorphCtrl_Dest"] = 0.0f;
    editor.mValues["Vcfs_MasterCutoff_A"] = 0.3f;
    editor.mValues["Mixer_Vco1_ToSteiner_A"] = 0.26f;
    editor.mValues["Mixer_Vco1_ToLadder_A"] = 0.0f;
    Seed("sound_design_rules", "matrix_and_mixer", Archive(editor));

    // The names matter as much as the values here: they mix capitals, underscores, blanks and
    // numbers with and without a leading zero, and a rule finds its parameter by the exact
    // spelling.
    PresetData controllers = SmallPreset();
    controllers.mId.mInstrumentIndex = 3;
    controllers.mValues["MODULATION03_INPUT"] = 0.8f;
    controllers.mValues["MODULATION01_INPUT"] = 8.0f / 15.0f;
    controllers.mValues["Modulation 1 Source"] = 0.5f;
    controllers.mValues["VST3_CtrlModWheel"] = 0.25f;
    controllers.mValues["SYNTH_MODE"] = 1.0f;
    controllers.mValues["FX 1"] = 0.75f;
    Seed("sound_design_rules", "controllers", Archive(controllers));

    // The organ's slots, the equalizer, part slots, highlighted names with a version, macro
    // metadata and a comment and names for the metadata checks.
    PresetData sections = SmallPreset();
    sections.mId.mInstrumentIndex = 14;
    sections.mId.mInstrumentVersion = "1.2.0";
    // Blanks and a tab surround the text, and the byte A0 near the end is not valid UTF-8 on its
    // own. The blank after it also ends the hexadecimal escape.
    sections.mId.mComment = " \t a comment without an end \xA0 ";
    sections.mId.mPack = "Deep of night_";
    sections.mId.mName = "pad ( One )";
    sections.mId.mType = "Bass";
    sections.mId.mMetadata = {{"Highlight_1", "Cutoff"}, {"__Macro2_Name", ""}, {"Macro2_Mapped3", "x"},
                              {"Macro 3 Name", "Carr Env RM"}};
    // Assigns the whole map, so the values from SmallPreset are gone, unlike in the seeds above,
    // which add to them. One name contains a line feed, and two values, 1e30 and -1, lie outside
    // the range 0 to 1.
    sections.mValues = {{"FX 1", 0.0f},
                        {"FX 5", 0.75f},
                        {"Delay On/Off", 1.0f},
                        {"Equalizer Band 2 Gain", 0.5f},
                        {"Polyphony", 1e30f},
                        {"Modulations_A\n_Macro 2_Amount", 0.0f},
                        {"Modulations_LFO_SideChain", 0.7f},
                        {"Combinate1_Source", -1.0f}};
    // Extends the preset to ten slots, all with default ids.
    sections.mSlotIds.resize(10);
    Seed("sound_design_rules", "sections_and_metadata", Archive(sections));
}

// Hardware controllers descriptions: every action kind and attribute, and one with the numbers
// that must not reach a message.
void ControllersSeeds()
{
    // Leaves the root element open on purpose. Each description that starts with this text must
    // close it, and "Pads" must match the name of a controller that follows.
    const std::string head = "<?xml version=\"1.0\"?>\n<rootnode>\n  <defaultcontroller name=\"Pads\"/>\n"
                             "  <defaultmidiconfig name=\"\"/>\n";
    // Two attributes, midiname and inputname, are each given twice in one tag, which a strict XML
    // parser rejects, so this seed depends on a reader that accepts repeats. The on values 0x7f
    // and 0177 are both 127 in C notation, one hexadecimal and one octal.
    Seed("controllers_description", "every_action",
         head +
             "  <controller name=\"Pads\" midiname=\"Pads MIDI\" midiname=\"Pads DIN\" inputname=\"In 1\" "
             "inputname=\"In 2\" openoutput=\"1\" synth=\"0\" midiforward=\"0\">\n"
             "    <action type=\"set_value\" version=\"1\" param=\"Cutoff\" itemid=\"5\" transmitfromcc=\"1\"/>\n"
             "    <action type=\"rpn\" init=\"1\" itemid=\"16389\" onvalue=\"0x7f\"/>\n"
             "    <actions type=\"set_led\" version=\"2\">\n"
             "      <param param=\"Cutoff\" onvalue=\"0177\"><item itemid=\"3\"/><item all_items_off=\"1\"/></param>\n"
             "      <init itemid=\"9\" onlyfromcc=\"1\"/>\n"
             "    </actions>\n"
             "    <actions type=\"lcd\" version=\"2\"><param param=\"Hardware Display\"/></actions>\n"
             "    <action type=\"nrpn\" param=\"Cutoff\" itemid=\"300\"/>\n"
             "    <actions type=\"cc\"><param param=\"Cutoff\" itemid=\"22\"/></actions>\n"
             "    <action type=\"send_current_values\" init=\"1\"/>\n"
             "    <flags display_values=\"1\"/>\n"
             "  </controller>\n"
             "  <controller name=\"Keys\" midiname=\"Keys\" substr=\"1\"/>\n</rootnode>\n");
    // A MIDI data byte goes from 0 to 127, so 200 and 128 are too large and -5 is too small.
    // 262144 is 2 to the 18th, beyond the 14 bits that two data bytes can carry.
    Seed("controllers_description", "numbers_out_of_range",
         head +
             "  <controller name=\"Pads\" midiname=\"Pads MIDI\">\n"
             "    <action type=\"set_value\" version=\"2\" param=\"Cutoff\" itemid=\"200\"/>\n"
             "    <action type=\"rpn\" param=\"Cutoff\" itemid=\"262144\"/>\n"
             "    <action type=\"set_led\" version=\"1\" param=\"Cutoff\" itemid=\"-5\" onvalue=\"128\"/>\n"
             "  </controller>\n</rootnode>\n");
}

// Identity replies: a good one of the maker's, a foreign maker's, and one cut short after byte 4.
void IdentityReplySeeds()
{
    // The length is passed because the sixth byte is zero. Without it the string would end after
    // five bytes.
    const std::string good("\xF0\x7E\x05\x06\x02\x00\x7F\x56\x01\x02\x03\x04\x0C\x0D\x0E\x0F\xF7", 17);
    Seed("identity_reply", "good", good);
    // Bytes 6 and 7, counted from zero, complete the maker's id that the zero at byte 5 begins.
    // Only they change, in a copy, so everything else still matches the good reply.
    Seed("identity_reply", "foreign_maker", std::string(good).replace(6, 2, "\x20\x29"));
    // Keeps the first 12 of 17 bytes, so the last four data bytes and the closing F7 are missing.
    Seed("identity_reply", "short", good.substr(0, 12));
}

// A playlist archive as the toolbar exports one: the playlist file and a preset of each
// playlist below the archive's top folder, named as the import reads it.
void PlaylistArchiveSeeds(const fs::path& scratch)
{
    // Carries its own slash, because every entry name below is joined straight onto it.
    const std::string top = "Gig.qdplaylist/";
    // An entry's name is the top folder, the playlist's name and the path given here: "Set 1" and
    // "0000000010/User/Live/Warm Pad" give the first preset entry below. A change to either side
    // has to be made on both, or the import will not find the preset.
    const std::string concert =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><playlist name=\"Set 1\" notes=\"warm up\">"
        "<preset name=\"Warm Pad\" path=\"0000000010/User/Live/Warm Pad\"/></playlist><playlist name=\"Set 2\" "
        "notes=\"\"><preset name=\"Layered\" path=\"0000000011/User/Live/Layered\" samples=\"1\"/></playlist>"
        "</rootnode>\n";
    // All presets go through one scratch file, which works because each is read back before the
    // next is written. If writing fails, the entry gets empty contents.
    const auto presetFile = [&](PresetData preset) {
        const fs::path path = scratch / "playlist_preset";
        if (!JuceKelvoraLib::WritePresetFile(path.string(), preset))
            return std::string();
        return ReadFile(path);
    };
    // The files that belong to "Layered" form an entry of their own, named like the preset with
    // .SampleExport added. The playlist marks that preset with samples="1".
    std::ostringstream files;
    JuceKelvoraLib::SaveFilesToImportToStream(files, {{"Samples/Low.wav", "RIFF....WAVEfmt "}});
    ZipFile zip;
    for (const auto& [name, bytes] :
         {std::pair{top + "plugin.concert.xml", concert},
          std::pair{top + "Set 1/0000000010/User/Live/Warm Pad", presetFile(SmallPreset())},
          std::pair{top + "Set 2/0000000011/User/Live/Layered", presetFile(MultiPreset())},
          std::pair{top + "Set 2/0000000011/User/Live/Layered.SampleExport", files.str()}})
    {
        std::istringstream entry(bytes);
        zip.AddFile(name, entry);
    }
    std::ostringstream written;
    zip.Write(written);
    Seed("playlist_archive", "two_playlists", written.str());
}

// Images as the toolkit writes them (a skin's bitmaps), and the product's own small strips.
void ImageSeeds(const fs::path& sourceRoot)
{
    // Starts fully transparent, and a single orange pixel is set, so the image has both clear and
    // opaque parts.
    juce::Image image(juce::Image::ARGB, 12, 7, true);
    image.setPixelAt(3, 2, juce::Colours::orange);
    // Both writers are created before the loop begins. Each iteration hands its own to the
    // unique_ptr, which frees it whether or not the image could be written.
    for (auto& [name, format] : std::initializer_list<std::pair<const char*, juce::ImageFileFormat*>>{
             {"written_png", new juce::PNGImageFormat()}, {"written_jpeg", new juce::JPEGImageFormat()}})
    {
        std::unique_ptr<juce::ImageFileFormat> owned(format);
        juce::MemoryOutputStream out;
        // A seed is written only when the encoder succeeds. The size is passed along with the data
        // because encoded images contain zero bytes.
        if (owned->writeImageToStream(image, out))
            Seed("image_file", name, std::string(static_cast<const char*>(out.getData()), out.getDataSize()));
    }
    Seed("image_file", "ribbon_cursor", ReadFile(sourceRoot / "resources" / "images" / "ribbon_cursor.png"));
}

// The fonts the bundle ships, as the build made them (none when the folder is not given).
void FontSeeds(const fs::path& fonts)
{
    std::error_code error;
    for (const char* name : {"Kelvora.ttf"})
        if (fs::is_regular_file(fonts / name, error))
            Seed("font_file", name, ReadFile(fonts / name));
}

// The port choices as the output MIDI manager writes them, and the velocity curves, note
// curves and algorithm files as their writers make them.
void WidgetFileSeeds(const fs::path& scratch)
{
    Seed("midi_ports", "two_choices",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<midiports>\n  <port controller=\"Pads\" name=\"Pads MIDI 2\"/>\n"
         "  <port controller=\"Keys\" name=\"Keys Port\"/>\n</midiports>\n");
    namespace Curves = JuceKelvoraLib::VelocityCurveFiles;
    const Curves::SFolders folders{(scratch / "vel/Factory").string(), (scratch / "vel/User").string()};
    // The curve's file is looked for in the user folder, named after the curve with .vel added. It
    // is read back only if the writer reports success.
    if (Curves::WriteCurve(folders, "Soft", {{0.0f, 0.0f}, {0.25f, 0.5f}, {1.0f, 1.0f}}))
        Seed("velocity_curve", "soft", ReadFile(fs::path(folders.mUser) / "Soft.vel"));
    JuceKelvoraLib::SNoteCurveData record;
    // Points 1 and 2 are set below, while point 0 keeps the coordinates the record starts with.
    // The count has to cover all three.
    record.nbPoints = 3;
    record.x[1] = 0.5f;
    record.x[2] = 1.0f;
    record.y[1] = 0.25f;
    record.y[2] = 1.0f;
    record.bend[0] = 0.5f;
    // The array has exactly the encoded size, and sizeof passes that size on when the string is
    // made, so zero bytes inside the record are kept.
    unsigned char bytes[JuceKelvoraLib::SNoteCurveData::kBytes];
    JuceKelvoraLib::NoteCurveData::Encode(record, bytes);
    // The lead byte: 32 points, a bend range of 1.
    Seed("note_curve", "three_points", std::string(1, '\x68') + std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    // Destination 0 has two sources and destination 7 has one, so the ids are neither consecutive
    // nor equally filled.
    Seed("xml_data", "routes",
         "<rootnode><dest id=\"0\"><src id=\"1\"/><src id=\"6\"/></dest><dest id=\"7\"><src id=\"2\"/></dest>"
         "</rootnode>");
}

// A host's MIDI for two blocks: notes, a controller, pitch bend, a program change and a SysEx
// dump, then a value the host set (the event input target's records).
void HostEventSeeds()
{
    // A record is eight bytes: the kind 0, status, two data bytes, the frame with its low byte
    // first, and two zeros. midi(0xB0, 3, 64, 10) gives 00 B0 03 40 0A 00 00 00. Braces are used
    // because a string built from a literal would stop at the first zero.
    const auto midi = [](int status, int first, int second, int frame) {
        return std::string{'\0', static_cast<char>(status), static_cast<char>(first), static_cast<char>(second),
                           static_cast<char>(frame & 0xff), static_cast<char>(frame >> 8), '\0', '\0'};
    };
    // The universal identity request of the MIDI standard, six bytes long. Both event seeds carry
    // it as their dump.
    const std::string dump("\xF0\x7E\x7F\x06\x01\xF7", 6);
    // The order of the records is the order of events, and the frames rise from 0 to 30 before the
    // dump. The pitch bend sends 0 and 64, which is 64 * 128 = 8192, the centre. A program change
    // has one data byte, so its third argument is only filler.
    std::string records = midi(0x90, 60, 100, 0) + midi(0xB0, 3, 64, 10) + midi(0xE1, 0, 64, 20) +
                          midi(0xC0, 5, 0, 30) + std::string{'\1', '\3', '\0', '\40', '\0'} + dump +
                          std::string{'\3', '\0', '\2'} + midi(0x80, 60, 0, 5) + std::string{'\2', '\x60', '\x80'};
    Seed("vst2_events", "two_blocks", records);
    // The same as a VST3 host gives them: a note on and off, key pressure and a SysEx dump.
    const auto event = [](int kind, int channel, int pitch, int amount, int frame) {
        return std::string{static_cast<char>(kind), static_cast<char>(frame), '\0', static_cast<char>(channel), '\0',
                           static_cast<char>(pitch), '\0', static_cast<char>(amount)};
    };
    // The dump follows its event as one length byte, here 6, and then the bytes themselves, so a
    // dump used here must be shorter than 256 bytes.
    Seed("host_events", "notes_and_sysex",
         event(0, 0, 60, 50, 0) + event(3, 0, 60, 32, 10) + event(1, 1, 60, 0, 20) + event(16 | 2, 0, 0, 0, 30) +
             std::string(1, static_cast<char>(dump.size())) + dump);
}

// The component's state and the controller's, as the plug-in writes its host state.
void ComponentStateSeeds()
{
    // The component's state comes first and the controller's second. They are different presets,
    // so a reader that mixed up the two parts would show it.
    Seed("component_state", "small_then_multi", Archive(SmallPreset()) + VexoFuzz::kPartSeparator + Archive(MultiPreset()));
}
} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument is accepted. Anything else ends with status 2 before a folder is
    // created.
    if (argc != 2)
    {
        std::cerr << "usage: vexo_fuzz_corpus <corpus folder>\n";
        return 2;
    }
    gRoot = argv[1];
    VexoFuzz::QuietEnvironment();
    // One scratch folder serves all functions that need files. They share it without clashing
    // because each uses its own file or folder names in it.
    const fs::path scratch = VexoFuzz::ScratchFolder();
    PresetSeeds();
    BundleSeeds(scratch);
    PortableSeeds();
    // The source tree is found from a path set at build time, not from the argument, so the corpus
    // can be written anywhere. Two steps up lead from /src/fuzz/corpus to /src. The path must not
    // end in a slash, because the first step would then remove only the slash.
    DescriptionSeeds(fs::path(VEXO_FUZZ_CORPUS).parent_path().parent_path());
    MappingSeeds(fs::path(VEXO_FUZZ_CORPUS).parent_path().parent_path());
    LayoutFileSeeds(fs::path(VEXO_FUZZ_CORPUS).parent_path().parent_path());
    DatabaseSeeds(scratch);
    LocalPresetSeeds();
    SampleRecordSeeds();
    SamplesManagerSeeds();
    ConsoleSeeds();
    IpcSeeds();
    SoundDesignRuleSeeds();
    ControllersSeeds();
    IdentityReplySeeds();
    PlaylistArchiveSeeds(scratch);
    ImageSeeds(fs::path(VEXO_FUZZ_CORPUS).parent_path().parent_path());
    // The fonts folder is also set at build time, apart from the source tree, because the fonts
    // are made by the build.
    FontSeeds(VEXO_FUZZ_FONTS);
    WidgetFileSeeds(scratch);
    HostEventSeeds();
    ComponentStateSeeds();
    std::cout << "corpus written to " << gRoot << "\n";
    return 0;
}
