#pragma once

// A passive text that shows one parameter's display text, or the text a data parameter holds,
// and follows every change of it.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class ParamTextDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ParamTextDisplay(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                     uint32_t paramId);

    // Bound and showing its parameter's text before the first paint.
    static ParamTextDisplay* Create(const XmlTools::Node* node, const std::string& name,
                                    DeclarativeUI::SShared& shared);

    void OnParamValueChanged(uint32_t paramId) override;
    virtual void UpdateText();

    // A data parameter's bytes as text: up to the first zero byte or the size, whichever
    // comes first, invalid UTF-8 replaced by U+FFFD.
    static std::string TextOfData(const void* bytes, uint64_t size);
};
} // namespace JuceKelvoraLib
