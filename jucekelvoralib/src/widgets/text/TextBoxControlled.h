#pragma once

// A text box bound to one parameter: a data parameter holds the text itself or a 32-bit
// number, a discrete one takes the typed value index. The text follows the parameter; a
// committed text is written back, every write of one editing inside one edit gesture.

#include "jucekelvoralib/src/DeclarativeUI/IViewControlled.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include <cstdint>
#include <string>

namespace JuceKelvoraLib
{
class TextBoxControlled : public TextBox, public DeclarativeUI::IViewControlled
{
public:
    TextBoxControlled(const std::string& name, const STextBoxAttribute& attributes,
                      DeclarativeUI::IParameterControllerGenerator* generator, uint32_t paramId);
    ~TextBoxControlled() override;

    // The factory of "textbox" and "data_message_textbox": a plain TextBox for an element
    // without "param". Raises CException for a parameter the box cannot show.
    static DeclarativeUI::SmartComponent* Create(const XmlTools::Node* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);

    void NotifyEditingEnded(bool validated) override;
    void NotifyTextChanged() override { EncodeText(); }
    void OnParamValueChanged(uint32_t paramId) override;
    // The text from the current parameter; writes nothing back.
    virtual void UpdateViewFromModel(uint32_t paramId);

    bool IsGestureOpen() const { return mGestureOpen; }
    // Shown before the parameter's text and never written back: a committed text that
    // starts with it stores only what follows.
    void SetDisplayPrefix(const std::string& prefix);
    const std::string& GetDisplayPrefix() const { return mDisplayPrefix; }

protected:
    void EndEditGesture() override;

private:
    // Writes the committed text to the parameter.
    void EncodeText();
    // Opens the editing's gesture at its first write.
    void BeginWriteGesture();
    void WriteDiscrete(IParameterController& controller, const std::string& text);
    void WriteData(IParameterController& controller, const std::string& text);
    std::string ReadParameterText(IParameterController& controller);

    bool mGestureOpen = false;
    uint32_t mGestureParamId = DeclarativeUI::kCurrentParamId;
    std::string mDisplayPrefix;
};
} // namespace JuceKelvoraLib
