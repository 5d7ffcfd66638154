#pragma once

// Discrete converters: an index (a selected item) becomes a typed value from a table the
// layout gives, emitted as a signal. The signal converter takes its index through a slot, the
// constant converter sends one fixed entry when its output is wired.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <cstdint>
#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;
}

namespace JuceKelvoraLib
{
class DiscreteSignalConverter : public DeclarativeUI::Signals,
                                public DeclarativeUI::Slots,
                                public DeclarativeUI::ISmartComponentListener
{
public:
    enum EType
    {
        e_string = 0,
        e_color = 1,
        e_int = 2,
        e_string_int = 3,
        e_int_int = 4,
    };

    struct SChildInfo
    {
        std::string mString;
        // Eight upper-case hexadecimal digits, alpha first.
        std::string mColour;
        int mInt1 = 0;
        int mInt2 = 0;
        bool mIgnored = false;
    };

    static DiscreteSignalConverter* Create(const XmlTools::Node* element, const std::string& name,
                                           DeclarativeUI::SShared& shared);

    DiscreteSignalConverter(const std::string& name, EType type, const std::vector<SChildInfo>& table);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    // The source's signal into "ConvertVoid" (a void signal) or "Convert"; the connector's result.
    virtual bool ConnectSignal(DeclarativeUI::Signals* source, const std::string& signal);
    // The type's output signal into the destination's slot; the connector's result.
    virtual bool ConnectSlot(DeclarativeUI::Slots* destination, const std::string& slot);

    // Emits the entry at that index; out of range and ignored entries emit nothing.
    void Convert(int index);

    // Raises CException for a value outside the type's range.
    static std::string GetSignalName(EType type);

    EType GetType() const { return mType; }
    const std::vector<SChildInfo>& GetTable() const { return mTable; }

protected:
    EType mType;
    std::vector<SChildInfo> mTable;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int_int> mIntIntChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string_int> mStringIntChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mStringChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_string> mColorChanged;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mIntChanged;
};

class DiscreteConstantConverter : public DiscreteSignalConverter
{
public:
    static DiscreteConstantConverter* Create(const XmlTools::Node* element, const std::string& name,
                                             DeclarativeUI::SShared& shared);

    using DiscreteSignalConverter::DiscreteSignalConverter;

    // Connects, then emits the constant entry once, whatever the connector answered.
    bool ConnectSlot(DeclarativeUI::Slots* destination, const std::string& slot) override;

    int GetConstant() const { return mConstant; }

private:
    int mConstant = -1;
};

// The element's "type" and "child" table, shared by every discrete converter; the messages
// name a parameter converter's element when `paramConverter` is set.
void GetTypeAndChildrenInfo(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared,
                            DiscreteSignalConverter::EType& type,
                            std::vector<DiscreteSignalConverter::SChildInfo>& table, bool paramConverter = false);
} // namespace JuceKelvoraLib
