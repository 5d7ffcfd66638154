// A tutorial screen calls a named slot of any component or action: the action connects its
// own signal of the slot's signature to it, emits the converted values once and disconnects.

#include "jucekelvoralib/src/Tutorials/TutorialAction.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Log.h"

#include <array>
#include <tuple>

namespace JuceKelvoraLib
{
namespace
{
using namespace DeclarativeUI;

// The pieces each signature reads; the whole text for a single string.
constexpr std::array<size_t, kFunctionTypeCount> kPiecesNeeded = {0, 1, 2, 2, 0, 2, 2, 3, 1, 2, 2};

std::vector<std::string> SplitDroppingEmpty(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size())
    {
        size_t cut = text.find('|', start);
        if (cut == std::string::npos)
            cut = text.size();
        if (cut > start)
            pieces.push_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return pieces;
}

// The slot's arguments from the pieces, in the standard decimal conversions.
template <FunctionType kType>
auto ReadArguments(const std::vector<std::string>& p, const std::string& whole)
{
    if constexpr (kType == e_void_void)
        return std::tuple<>();
    else if constexpr (kType == e_void_int)
        return std::make_tuple(std::stoi(p[0]));
    else if constexpr (kType == e_void_int_int)
        return std::make_tuple(std::stoi(p[0]), std::stoi(p[1]));
    else if constexpr (kType == e_void_int_float)
        return std::make_tuple(std::stoi(p[0]), std::stof(p[1]));
    else if constexpr (kType == e_void_string)
        return std::tuple<const std::string&>(whole);
    else if constexpr (kType == e_void_string_string)
        return std::tuple<const std::string&, const std::string&>(p[0], p[1]);
    else if constexpr (kType == e_void_string_int)
        return std::tuple<const std::string&, int>(p[0], std::stoi(p[1]));
    else if constexpr (kType == e_void_string_int_int)
        return std::tuple<const std::string&, int, int>(p[0], std::stoi(p[1]), std::stoi(p[2]));
    else if constexpr (kType == e_void_double)
        return std::make_tuple(std::stod(p[0]));
    else if constexpr (kType == e_void_double_double)
        return std::make_tuple(std::stod(p[0]), std::stod(p[1]));
    else
        return std::make_tuple(std::stod(p[0]), std::stoi(p[1]));
}
} // namespace

void TutorialAction::CallSlot(const TutorialSlotCall& call)
{
    Slots* target = UIBuilderUtils::FindSlotTarget(*mShared, call.dest);
    const std::vector<std::string> p = SplitDroppingEmpty(call.value);
    const FunctionType type = target->GetSlotType(call.slot);
    if (static_cast<int>(type) < 0 || static_cast<int>(type) >= kFunctionTypeCount)
        return;
    if (p.size() < kPiecesNeeded[static_cast<size_t>(type)])
    {
        CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kWarning, "Tutorials : slot call to ", call.dest,
                                          " skipped: not enough values in \"", call.value, "\"");
        return;
    }
    VisitFunctionType(type, [&](auto kind) {
        constexpr FunctionType kType = decltype(kind)::value;
        // The values are read before anything is connected: a piece that is no number
        // (std::invalid_argument, std::out_of_range) leaves no connection behind.
        const auto arguments = ReadArguments<kType>(p, call.value);
        const std::string name = std::string(kPreActionPrefix) + kPreActionSuffixes[static_cast<size_t>(kType)];
        SignalConnector connector(this, target);
        if (!connector.Connect(name, call.slot))
        {
            CSingleton<CLog>::Instance()->Log("Tutorials", CLog::kError, "Tutorials : slot call to ", call.dest,
                                              " could not connect to ", call.slot);
            return;
        }
        // The slot may throw: the connection goes all the same.
        struct SDisconnect
        {
            ~SDisconnect() { connector.Disconnect(name, slot); }
            SignalConnector& connector;
            const std::string& name;
            const std::string& slot;
        } disconnect{connector, name, call.slot};
        auto& signal = *std::get<kType>(mPreActionSignals);
        std::apply([&](const auto&... values) { signal(values...); }, arguments);
    });
}
} // namespace JuceKelvoraLib
