/*
 * Builds a multi-sample memory from its XML element, reading the index through the common
 * attribute helper with the build context's constants, and hands the caller sole ownership of the
 * new object.
 */
#include "jucekelvoralib/src/DeclarativeUI/SharedComponents.h"

#include "jucekelvoralib/src/DeclarativeUI/UIBuilderUtils.h"

namespace JuceKelvoraLib
{
std::unique_ptr<MultiSampleMemory> MultiSampleMemory::Create(const XmlTools::Node* element,
                                                             DeclarativeUI::SShared& shared)
{
    auto memory = std::make_unique<MultiSampleMemory>();
    memory->mIndex = DeclarativeUI::UIBuilderUtils::CheckAttributeRange<int>("index", element, nullptr, 0,
                                                                             shared.mConstants, 2147483647);
    return memory;
}
} // namespace JuceKelvoraLib
