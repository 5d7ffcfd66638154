#pragma once

// Attribute readers the selectors share: a bounded column count and a file-name suffix that
// must stay a single path component.

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
namespace DeclarativeUI
{
struct SShared;
}

namespace Selectors
{
// The element's own integer attribute (no style): 2..24, or 0 as well when zeroAllowed;
// fails with the builder's "too small" / "too big" texts otherwise.
int32_t ReadColumnCount(const std::string& name, const XmlTools::Node* node, DeclarativeUI::SShared& shared,
                        int32_t defaultValue, bool zeroAllowed);
// No separator, not "." or "..": joined to a folder it names a file inside it.
bool IsSinglePathComponent(const std::string& text);
} // namespace Selectors
} // namespace JuceKelvoraLib
