/*
 * Declares the fuzz entries under one shared signature and lists them in a table that pairs each
 * with a name. A libFuzzer binary reaches a single entry directly, through the identifier that
 * VEXO_FUZZ_ENTRY puts after the namespace, while code that walks the table calls entries through
 * their pointers. A new target therefore needs both a declaration and a table row, and its
 * definition must be linked wherever the table is used.
 */
#pragma once

// One entry per reader of outside input. Each takes one input as libFuzzer hands it over and
// returns 0; a reader's own error is an expected outcome, anything else (a crash, a
// sanitizer report, a broken invariant that aborts) is a finding. Kept apart from libFuzzer
// so that the benchmark runs the same entries over the seed corpus.

#include <cstddef>
#include <cstdint>

namespace VexoFuzz
{
using Entry = int (*)(const uint8_t* data, size_t size);

// For each entry, data is a plain run of size bytes with no terminator, so reads must be bounded
// by size. libFuzzer calls an entry many times in one process: whatever one input leaves in static
// state or in the scratch folder is still there for the next. An exception that escapes an entry
// ends the run as a crash, so expected errors have to be caught inside it.
int PresetArchive(const uint8_t* data, size_t size);
int InfoFile(const uint8_t* data, size_t size);
int HostState(const uint8_t* data, size_t size);
int Vst2Chunk(const uint8_t* data, size_t size);
int ZipContainer(const uint8_t* data, size_t size);
int BundleImport(const uint8_t* data, size_t size);
int SampleImport(const uint8_t* data, size_t size);
int PortableBinary(const uint8_t* data, size_t size);
int ContentDescription(const uint8_t* data, size_t size);
int ParamActions(const uint8_t* data, size_t size);
int Preferences(const uint8_t* data, size_t size);
int FeaturedList(const uint8_t* data, size_t size);
int FeaturedImport(const uint8_t* data, size_t size);
int Mapping(const uint8_t* data, size_t size);
int Expression(const uint8_t* data, size_t size);
int BrowserLists(const uint8_t* data, size_t size);
int DatabaseRows(const uint8_t* data, size_t size);
int MidiConfig(const uint8_t* data, size_t size);
int MappingXml(const uint8_t* data, size_t size);
int Layout(const uint8_t* data, size_t size);
int LayoutFile(const uint8_t* data, size_t size);
int PlaylistFile(const uint8_t* data, size_t size);
int LegacyPlaylist(const uint8_t* data, size_t size);
int ProjectInfo(const uint8_t* data, size_t size);
int ProjectArchive(const uint8_t* data, size_t size);
int LocalPreset(const uint8_t* data, size_t size);
int SampleRecords(const uint8_t* data, size_t size);
// Its table row is named "samples_manager", without the last word of the function name, so a row's
// name cannot be derived from the identifier.
int SamplesManagerValues(const uint8_t* data, size_t size);
int ConsoleCommand(const uint8_t* data, size_t size);
int IpcFrame(const uint8_t* data, size_t size);
int IpcStream(const uint8_t* data, size_t size);
// The table spells this one "xpclite_decoder", with no underscore between xpc and lite.
int XpcLiteDecoder(const uint8_t* data, size_t size);
int TutorialFile(const uint8_t* data, size_t size);
int SoundDesignRules(const uint8_t* data, size_t size);
int ControllersDescription(const uint8_t* data, size_t size);
int IdentityReply(const uint8_t* data, size_t size);
int SampleFile(const uint8_t* data, size_t size);
int NksVendor(const uint8_t* data, size_t size);
int PlaylistArchive(const uint8_t* data, size_t size);
int ImageFile(const uint8_t* data, size_t size);
int FontFile(const uint8_t* data, size_t size);
int MidiPorts(const uint8_t* data, size_t size);
int VelocityCurve(const uint8_t* data, size_t size);
int NoteCurve(const uint8_t* data, size_t size);
int XmlData(const uint8_t* data, size_t size);
int Vst2Events(const uint8_t* data, size_t size);
int HostEvents(const uint8_t* data, size_t size);
int ComponentState(const uint8_t* data, size_t size);

// An aggregate of two pointers, which lets the table be constexpr. Rows are filled by position,
// name first and entry second, so the member order and the rows must change together.
struct STarget
{
    // Renaming a row means renaming its corpus folder too. The pointer refers to a string literal
    // in the table, so nothing owns or frees it.
    const char* mName; // also the corpus folder's name
    // The type is checked when the table is compiled: a function with another parameter list or
    // return type cannot be put in a row.
    Entry mEntry;
};

// Every target, in the order scripts/fuzz runs them.
inline constexpr STarget kTargets[] = {
    {"preset_archive", &PresetArchive},
    {"info_file", &InfoFile},
    {"host_state", &HostState},
    {"vst2_chunk", &Vst2Chunk},
    {"zip_container", &ZipContainer},
    {"bundle_import", &BundleImport},
    {"sample_import", &SampleImport},
    {"portable_binary", &PortableBinary},
    {"content_description", &ContentDescription},
    {"param_actions", &ParamActions},
    {"preferences", &Preferences},
    {"featured_list", &FeaturedList},
    {"featured_import", &FeaturedImport},
    {"mapping", &Mapping},
    {"expression", &Expression},
    {"browser_lists", &BrowserLists},
    {"database_rows", &DatabaseRows},
    {"midi_config", &MidiConfig},
    {"mapping_xml", &MappingXml},
    {"layout", &Layout},
    {"layout_file", &LayoutFile},
    {"playlist_file", &PlaylistFile},
    {"legacy_playlist", &LegacyPlaylist},
    {"project_info", &ProjectInfo},
    {"project_archive", &ProjectArchive},
    {"local_preset", &LocalPreset},
    {"sample_records", &SampleRecords},
    {"samples_manager", &SamplesManagerValues},
    {"console_command", &ConsoleCommand},
    {"ipc_frame", &IpcFrame},
    {"ipc_stream", &IpcStream},
    {"xpclite_decoder", &XpcLiteDecoder},
    {"tutorial_file", &TutorialFile},
    {"sound_design_rules", &SoundDesignRules},
    {"controllers_description", &ControllersDescription},
    {"identity_reply", &IdentityReply},
    {"sample_file", &SampleFile},
    {"nks_vendor", &NksVendor},
    {"playlist_archive", &PlaylistArchive},
    {"image_file", &ImageFile},
    {"font_file", &FontFile},
    {"midi_ports", &MidiPorts},
    {"velocity_curve", &VelocityCurve},
    {"note_curve", &NoteCurve},
    {"xml_data", &XmlData},
    {"vst2_events", &Vst2Events},
    {"host_events", &HostEvents},
    {"component_state", &ComponentState},
};
} // namespace VexoFuzz
