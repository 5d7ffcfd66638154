#pragma once

// Watches a list of components and reports, as "sendfirstvisible", the index of the first of
// them whose own visible flag is set, whenever one of them changes its visibility.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SShared;

class MultiComponentListener : public ISmartComponentListener, public Signals, public Slots
{
public:
    // Raises CException on a malformed element; the caller owns the result.
    static MultiComponentListener* Create(const XmlTools::Node* element, const std::string& name, SShared& shared);

    explicit MultiComponentListener(const std::string& name);
    ~MultiComponentListener() override;

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentShowingChanged(SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(SmartComponent* component) override;

    const std::vector<SmartComponent*>& GetWatchedComponents() const { return mComponents; }

private:
    // Appends and joins the component.
    void Watch(SmartComponent* component);

    std::vector<SmartComponent*> mComponents;
    SignalOf<e_void_int> mSendFirstVisible;
};
} // namespace JuceKelvoraLib::DeclarativeUI
