/*
 * Reads a bounded column count from a layout element and tests whether a text can be part of a
 * file name without leading into another folder.
 */
#include "jucekelvoralib/src/widgets/selectors/SelectorAttributes.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"

#include "basictools/Exception.h"

#include <cmath>

namespace JuceKelvoraLib::Selectors
{
namespace
{
constexpr int32_t kMinColumns = 2;
constexpr int32_t kMaxColumns = 24;

std::string Written(double value)
{
    return std::isfinite(value) && std::abs(value) < 1e15 ? std::to_string(static_cast<long long>(std::trunc(value)))
                                                         : std::to_string(value);
}
} // namespace

// Truncates before checking, so 24.9 passes as 24 and 1.9 fails as 1; with zeroAllowed, 0.4 gives
// 0. An absent attribute returns defaultValue unchecked.
int32_t ReadColumnCount(const std::string& name, const XmlTools::Node* node, DeclarativeUI::SShared& shared,
                        int32_t defaultValue, bool zeroAllowed)
{
    const auto [present, value] = DeclarativeUI::UIBuilderUtils::EvaluateNumericAttribute(name, node, nullptr,
                                                                                          shared.mConstants);
    if (!present)
        return defaultValue;
    const double whole = std::isfinite(value) ? std::trunc(value) : value;
    if (zeroAllowed && whole == 0.0)
        return 0;
    // The negated test also refuses NaN; positive infinity passes it and is caught by the next
    // one.
    if (!(whole >= kMinColumns))
        THROW_EXCEPTION("attribute " + name + " too small: " + Written(value) + " (min " +
                        std::to_string(kMinColumns) + ")");
    if (whole > kMaxColumns)
        THROW_EXCEPTION("attribute " + name + " too big: " + Written(value) + " (max " + std::to_string(kMaxColumns) +
                        ")");
    return static_cast<int32_t>(whole);
}

// Empty text passes, so a caller that needs a name must check for that itself.
bool IsSinglePathComponent(const std::string& text)
{
    return text.find_first_of("/\\") == std::string::npos && text != "." && text != "..";
}
} // namespace JuceKelvoraLib::Selectors
