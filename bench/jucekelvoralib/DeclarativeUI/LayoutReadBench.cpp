// A generated layout read the way the builder reads it (constants, predefined styles, a
// template expanded into elements whose every attribute goes through the readers), against
// the XML parse alone of the same file.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "BenchHeap.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
namespace Utils = JuceKelvoraLib::DeclarativeUI::UIBuilderUtils;

constexpr int kNumericConstants = 300;
constexpr int kStringConstants = 100;
constexpr int kBaseStyles = 100;
constexpr int kElementsPerPass = 50;
constexpr int kPasses = 100; // 50 x 100 = 5000 elements
// Half of these are numbers and half are texts: an element carries n0 to n4 and s0 to s4, and a
// style carries n5 to n9 and s5 to s9.
constexpr int kAttributesOnElement = 10;
constexpr int kAttributesOnStyle = 10;

// Pads the index with zeros to three digits, so Name("NC", 7) is "NC007". Below 1000 the names are
// equally long, and none is the beginning of another. The same call is used to define a constant
// or style and to refer to it, which keeps both ends matching.
std::string Name(const char* prefix, int index)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", prefix, index);
    return text;
}

// The layout file, written once per run.
const std::string& LayoutPath()
{
    static const std::string path = [] {
        std::ostringstream xml;
        xml << "<rootnode>\n<constants>\n";
        for (int i = 0; i < kNumericConstants; ++i)
            xml << "<double name=\"" << Name("NC", i) << "\" value=\"" << i << "*2+1\"/>\n";
        for (int i = 0; i < kStringConstants; ++i)
            xml << "<string name=\"" << Name("SC", i) << "\" value=\"text" << i << "\"/>\n";
        xml << "</constants>\n<predefined-styles>\n";
        // Writes the style's attributes, numbered from 5 up so that they never clash with those on
        // the element. With seed 0 and a = 2 it writes n6="NC002*IDX" and s6="SC002_style". The
        // modulo keeps the names within the defined constants for any seed.
        auto styleAttributes = [&](int seed) {
            for (int a = 0; a < kAttributesOnStyle; a += 2)
                xml << " n" << (kAttributesOnElement / 2 + a / 2) << "=\"" << Name("NC", (seed + a) % kNumericConstants)
                    << "*IDX\" s" << (kAttributesOnElement / 2 + a / 2) << "=\"" << Name("SC", (seed + a) % kStringConstants)
                    << "_style\"";
        };
        for (int i = 0; i < kBaseStyles; ++i)
        {
            xml << "<predefined-style title=\"" << Name("Base", i) << "\"";
            styleAttributes(i);
            xml << "/>\n";
        }
        for (int i = 0; i < kBaseStyles; ++i)
        {
            // The title names the base style after a colon, as in "Derived003:Base003". The
            // shifted seed gives the same attribute names other values: n5 is NC010*IDX here and
            // NC003*IDX in the base.
            xml << "<predefined-style title=\"" << Name("Derived", i) << ":" << Name("Base", i) << "\"";
            styleAttributes(i + 7);
            xml << "/>\n";
        }
        xml << "</predefined-styles>\n<components>\n<for src=\"IDX\" from=\"1\" to=\"" << kPasses << "\">\n";
        for (int e = 0; e < kElementsPerPass; ++e)
        {
            // Even elements use a base style and odd ones a derived style, so both kinds are
            // looked up equally often. IDX in the title takes the loop's value.
            xml << "<knob title=\"Knob" << e << "_IDX\" predefined-style=\"" << Name(e % 2 ? "Derived" : "Base", e)
                << "\"";
            // For element 3 and a = 4 this writes n2="IDX*4+NC007" and s2="SC007_IDX", so both the
            // loop variable and a constant have to be resolved.
            for (int a = 0; a < kAttributesOnElement; a += 2)
                xml << " n" << a / 2 << "=\"IDX*" << a << "+" << Name("NC", (e + a) % kNumericConstants) << "\" s" << a / 2
                    << "=\"" << Name("SC", (e + a) % kStringConstants) << "_IDX\"";
            xml << "/>\n";
        }
        xml << "</for>\n</components>\n</rootnode>\n";
        const std::string file = (std::filesystem::temp_directory_path() / "vexo-layout-bench.xml").string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is returned.
        std::ofstream(file) << xml.str();
        return file;
    }();
    return path;
}

// A builder used for its constant, style and shared state. The controller overrides do nothing, as
// ReadLayout just reads attributes and makes no components itself.
class BenchBuilder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    BenchBuilder() : UIBuilder(nullptr, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()) {}
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, JuceKelvoraLib::DeclarativeUI::SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
};

// Lists n0, s0, n1, s1 up to n9, s9: (10 + 10) / 2 = 10 pairs. ReadLayout relies on the numbers
// standing at even positions and the texts at odd ones. Built once, so the reads do not pay for
// making the names.
const std::vector<std::string>& AttributeNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (int a = 0; a < (kAttributesOnElement + kAttributesOnStyle) / 2; ++a)
        {
            list.push_back("n" + std::to_string(a));
            list.push_back("s" + std::to_string(a));
        }
        return list;
    }();
    return names;
}

// One read of the layout; returns the number of elements read.
size_t ReadLayout(double& checksum)
{
    // A new builder for each read, so that constants and styles do not carry over from the read
    // before.
    BenchBuilder builder;
    XmlTools::Document document;
    std::string text;
    // The nodes belong to document, so it and text stay alive until the reading is over.
    const XmlTools::Node* root = XmlTools::LoadRootNode(LayoutPath(), document, text, false);
    // Constants come first, then styles, then components: style attributes name constants, and
    // elements name both.
    builder.BuildConstantsAndMacrosNode(root->first_node("constants"), true);
    builder.BuildPredefinedStylesNode(root->first_node("predefined-styles"));
    JuceKelvoraLib::DeclarativeUI::SShared& shared = builder.GetShared();
    size_t elements = 0;
    Utils::ForEachChild(
        root->first_node("components"), shared,
        [&](const XmlTools::Node* element) {
            ++elements;
            // The element is passed to the readers together with its style, because it has no n5
            // to n9 or s5 to s9 itself.
            const XmlTools::Node* style = Utils::GetPredefinedStyleNode(element->first_attribute("predefined-style"),
                                                                        shared.mPredefinedStyles, shared.mStringConstants);
            // The checksum takes in every value read, so the work has a result that is used.
            checksum += static_cast<double>(
                Utils::GetStringAttribute("title", element, style, shared.mStringConstants, "").size());
            const std::vector<std::string>& names = AttributeNames();
            // Steps by two: names[i] is read as a number and names[i + 1] as a text.
            for (size_t i = 0; i < names.size(); i += 2)
            {
                checksum += Utils::GetDoubleAttribute(names[i], element, style, shared.mConstants, 0.0, DBL_MAX);
                checksum += static_cast<double>(
                    Utils::GetStringAttribute(names[i + 1], element, style, shared.mStringConstants, "").size());
            }
        },
        Utils::kSetNumericConstants | Utils::kTimeTitledLoops);
    // Comes after the loop, when no element or style node is read any more.
    builder.ReleaseBuildDocuments();
    return elements;
}

void BM_LayoutParseOnly(benchmark::State& state)
{
    // Writes the file before the reset and the timing, so that generating it counts in neither.
    LayoutPath();
    BenchHeap::Reset();
    for (auto _ : state)
    {
        XmlTools::Document document;
        std::string text;
        benchmark::DoNotOptimize(XmlTools::LoadRootNode(LayoutPath(), document, text, false));
    }
    // The count runs over all iterations and is averaged by the counter flag. The peak below is a
    // maximum over the whole run and is not divided.
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
    state.counters["peak_bytes"] = static_cast<double>(BenchHeap::PeakBytesSinceReset());
}

void BM_LayoutReadAll(benchmark::State& state)
{
    LayoutPath();
    BenchHeap::Reset();
    double checksum = 0.0;
    size_t elements = 0;
    // The element count is that of the last read, while the checksum keeps growing over all of
    // them.
    for (auto _ : state)
        elements = ReadLayout(checksum);
    benchmark::DoNotOptimize(checksum);
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(BenchHeap::AllocationsSinceReset()), benchmark::Counter::kAvgIterations);
    state.counters["peak_bytes"] = static_cast<double>(BenchHeap::PeakBytesSinceReset());
}
} // namespace

BENCHMARK(BM_LayoutParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayoutReadAll)->Unit(benchmark::kMillisecond);
