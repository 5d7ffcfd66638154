/*
 * Creates curves from type numbers or from text tags, and gives access to the stores that keep
 * them. A tag is split into a name and up to two numbers; the name picks the class and the numbers
 * become its constructor arguments. Curves made from tags are kept in NamedCurveRegistry, and
 * tables in TableCurveRegistry. Type numbers and tag names lead to the same classes through
 * separate lists, so a new curve needs an entry in both to be reachable both ways.
 */
#include "basictools/math/mapping/PotardMappingUtils.h"

#include "basictools/Exception.h"
#include "basictools/math/mapping/BipolarPolynomialPotardMapping.h"
#include "basictools/math/mapping/ExponentialPotardMapping.h"
#include "basictools/math/mapping/HarmonicMapping.h"
#include "basictools/math/mapping/InversePotardMapping.h"
#include "basictools/math/mapping/LinearPotardMapping.h"
#include "basictools/math/mapping/MappingNumbers.h"
#include "basictools/math/mapping/NamedCurveRegistry.h"
#include "basictools/math/mapping/PiecewiseLinearPotardMapping.h"
#include "basictools/math/mapping/PolynomialPotardMapping.h"
#include "basictools/math/mapping/SemiToneToFreqMapping.h"
#include "basictools/math/mapping/TableCurveRegistry.h"
#include "basictools/math/mapping/TimeTableMapping.h"
#include "basictools/math/mapping/VuMeterMapping.h"

namespace Kelvora::MappingTools
{
namespace
{
// The fixed exponential of the "PotA" knob law; the scale is 1 / (e^k - 1).
constexpr float kPotAK = 4.4294891357421875f;
// Tied to kPotAK: a new k needs a new scale.
constexpr float kPotAScale = 0.012064392678439617f;

// "X(2)" gives "X". Names are compared exactly, so "X (2)" gives "X " with its space and matches
// no curve.
std::string CurveName(const std::string& tag)
{
    const size_t open = tag.rfind('(');
    return open == std::string::npos ? tag : tag.substr(0, open);
}

// The curves whose names take no parameters; their tags are never parsed.
std::unique_ptr<IPotardMapping> CreateFixedCurve(const std::string& name)
{
    if (name == "PotA")
        return std::make_unique<ExponentialPotardMapping>(kPotAK, kPotAScale);
    if (name == "EnveloppeTime")
        return std::make_unique<EnveloppeTimeMapping>();
    if (name == "MixerTime")
        return std::make_unique<MixerTimeMapping>();
    if (name == "VuMeter")
        return std::make_unique<VuMeterMapping>();
    return nullptr;
}

// The two numbers mean what the chosen class makes of them; for PiecewiseLinear, order is the
// knee. Linear and reverse ignore both. Null tells the caller that the name is unknown.
std::unique_ptr<IPotardMapping> CreateCurveWithParameters(const std::string& name, float order,
                                                          float centre)
{
    if (name == "linear")
        return std::make_unique<LinearPotardMapping>();
    if (name == "reverse")
        return std::make_unique<ReversePotardMapping>();
    if (name == "X")
        return std::make_unique<PolynomialPotardMapping>(order);
    if (name == "InvX")
        return std::make_unique<InvPolynomialPotardMapping>(order);
    if (name == "Exp")
        return std::make_unique<ExponentialPotardMapping>(order);
    if (name == "BipolarExp")
        return std::make_unique<BipolarExpPotardMapping>(order);
    if (name == "BipolarX")
        return std::make_unique<BipolarPolynomialPotardMapping>(order);
    if (name == "BipolarVariableCenterInvPow")
        return std::make_unique<BipolarVariableCenterInvPowPotardMapping>(order, centre);
    if (name == "Harmonic")
        return std::make_unique<HarmonicMapping>(order);
    if (name == "PiecewiseLinear")
        return std::make_unique<PiecewiseLinearPotardMapping>(order);
    if (name == "Inverse")
        return std::make_unique<InversePotardMapping>(order, centre);
    // The second number of the tag is the span plus one: "StToFreq(440,13)" spans 12 semitones and
    // runs from 440 to 880.
    if (name == "StToFreq")
        return std::make_unique<SemiToneToFreqMapping>(order, centre - 1.0f);
    return nullptr;
}

std::unique_ptr<IPotardMapping> CreateCurveForTag(const std::string& tag)
{
    const std::string name = CurveName(tag);
    // Fixed names come before parsing, so "PotA()" is accepted while "X()" throws for its missing
    // number.
    if (std::unique_ptr<IPotardMapping> fixed = CreateFixedCurve(name))
        return fixed;
    float order = 1.0f;
    float centre = 0.5f;
    // Parsing comes before the name check, so an unknown name with unreadable numbers is reported
    // as a badly formed tag.
    ParseMappingTag(tag, order, centre);
    if (std::unique_ptr<IPotardMapping> curve = CreateCurveWithParameters(name, order, centre))
        return curve;
    THROW_EXCEPTION("Potard Mapping not found " + tag);
}

bool ReadTagNumber(const std::string& text, float& value)
{
    size_t position = 0;
    // Text behind the number is ignored, but an empty text fails.
    return ReadLeadingFloat(text, position, value);
}
} // namespace

std::unique_ptr<IPotardMapping> CreatePotardMapping(uint32_t type, float p1, float p2)
{
    switch (type)
    {
    // Both types build the same curve; the PotardMapping constructor makes the difference by
    // forcing the range of type 0.
    case 0:
    case 1:
        return std::make_unique<LinearPotardMapping>();
    case 2:
        return std::make_unique<PolynomialPotardMapping>(p1);
    case 3:
        return std::make_unique<InvPolynomialPotardMapping>(p1);
    case 4:
        return std::make_unique<ExponentialPotardMapping>(p1);
    case 5:
        return std::make_unique<BipolarExpPotardMapping>(p1);
    case 6:
        return std::make_unique<BipolarPolynomialPotardMapping>(p1);
    case 7:
        return std::make_unique<BipolarVariableCenterInvPowPotardMapping>(p1, p2);
    case 8:
        // The parameters are ignored here, yet they are still part of the cache key.
        return std::make_unique<ExponentialPotardMapping>(kPotAK, kPotAScale);
    case 9:
        return std::make_unique<EnveloppeTimeMapping>();
    case 10:
        return std::make_unique<MixerTimeMapping>();
    case 11:
        return std::make_unique<VuMeterMapping>();
    case 12:
        return std::make_unique<HarmonicMapping>(p1);
    case 13:
        return std::make_unique<ReversePotardMapping>();
    case 14:
        return std::make_unique<PiecewiseLinearPotardMapping>(p1);
    case 15:
        return std::make_unique<InversePotardMapping>(p1, p2);
    case 16:
        // Takes the span plus one, like the StToFreq tag.
        return std::make_unique<SemiToneToFreqMapping>(p1, p2 - 1.0f);
    default:
        THROW_EXCEPTION("Potard Mapping not found.");
    }
}

// For "X(2,0.25)" the parenthesis is at 1 and the size is 9, so the arguments are the 6 characters
// from 2 on, "2,0.25". The comma splits them into order 2 and centre 0.25.
void ParseMappingTag(const std::string& tag, float& order, float& centre)
{
    const size_t open = tag.rfind('(');
    if (open == std::string::npos)
    {
        order = 1.0f;
        centre = 0.5f;
        return;
    }
    // Up to the last character, which stands for the closing parenthesis.
    const size_t argumentStart = open + 1;
    const size_t argumentEnd = tag.size() - 1;
    // The test keeps the unsigned length from wrapping: for "X(" the start is 2 and the end is 1,
    // which gives empty arguments.
    const std::string arguments =
        argumentEnd > argumentStart ? tag.substr(argumentStart, argumentEnd - argumentStart) : "";

    // Parsed into locals so that a failure on the second number cannot leave the caller with only
    // the first one changed.
    float parsedOrder = 1.0f;
    float parsedCentre = 0.5f;
    const size_t comma = arguments.rfind(',');
    // A single number leaves the centre at 0.5. Once there is a comma both sides must be readable,
    // so "X(2,)" throws.
    const bool readable = comma == std::string::npos
                              ? ReadTagNumber(arguments, parsedOrder)
                              : ReadTagNumber(arguments.substr(0, comma), parsedOrder) &&
                                    ReadTagNumber(arguments.substr(comma + 1), parsedCentre);
    if (!readable)
        THROW_EXCEPTION("Not well formed mapping tag " + tag +
                        " - Expected: Type(Order,Center), where order is a float and type can be "
                        "X,InvX,Exp,BipolarExp,BipolarX");
    order = parsedOrder;
    centre = parsedCentre;
}

void GetPotardMapping(PotardMapping& mapping, const std::string& tag, int32_t precision, float min,
                      float max)
{
    NamedCurveRegistry& registry = NamedCurveRegistry::Instance();
    // The whole tag is the key, so "X(2)" and "X(2.0)" are kept as two equal curves.
    const IPotardMapping* curve = registry.Find(tag);
    if (curve == nullptr)
        curve = registry.Store(tag, CreateCurveForTag(tag));
    mapping.min = min;
    mapping.max = max;
    mapping.precision = precision;
    mapping.precisionFineTune = precision;
    mapping.curve = curve;
    mapping.flipped = false;
}

void RegisterMappingTable(const std::string& name, const std::vector<float>& values)
{
    // The table is built before the name is checked, so a bad list throws std::invalid_argument
    // even when the name is taken.
    if (!TableCurveRegistry::Instance().Insert(name, std::make_unique<TablePotardMapping>(values)))
        THROW_EXCEPTION("TablePotardMapping '" + name + "' already exists.");
}

const TablePotardMapping* FindMappingTable(const std::string& name)
{
    return TableCurveRegistry::Instance().Find(name);
}
} // namespace Kelvora::MappingTools
