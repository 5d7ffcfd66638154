#pragma once

// Tabs made of toggle buttons and pages: one connection (button and page) is active at a
// time, its button on and its page shown, every other button off and page hidden. A group of
// exactly one connection is a single toggle between its page and an optional off page.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/ISmartComponentListener.h"
#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/Signals.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/XmlTools.h"

#include <string>
#include <vector>

namespace JuceKelvoraLib
{
class Button;

namespace DeclarativeUI
{
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    struct SConnection
    {
        Button* mButton = nullptr;
        DeclarativeUI::SmartComponent* mPage = nullptr;
    };

    static TabbedGroup* Create(const XmlTools::Node* element, const std::string& name,
                               DeclarativeUI::SShared& shared);

    explicit TabbedGroup(const std::string& name);
    ~TabbedGroup() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    // Whichever connected component goes, the group forgets every connection.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // Throws CException when the connections do not suit the group.
    virtual void CheckConnections() {}
    virtual void SetSelectedIndex(int index, bool byClick);
    virtual void SelectByButton(DeclarativeUI::SmartComponent* component);
    virtual void SetToggle(bool on);
    virtual void InitFromXml(const XmlTools::Node* element, const std::string& name, DeclarativeUI::SShared& shared);

    // Throws CException for a connection after one with an off page (the connection stays).
    void AddConnection(Button* button, DeclarativeUI::SmartComponent* page, DeclarativeUI::SmartComponent* offPage);
    // Throws CException "Idx ..." for an index outside the tabs (single-toggle groups excepted).
    void SelectIndex(int index, bool byClick);
    void SetActiveComponent(DeclarativeUI::SmartComponent* page);
    bool IsSetActiveOnShow() const { return mSetActiveOnShow; }
    // Shows or hides one tab's button and page; the selection stays.
    void ShowPage(int index);
    void HidePage(int index);
    void AllVisible();

    const std::vector<SConnection>& GetConnections() const { return mConnections; }
    DeclarativeUI::SmartComponent* GetOffPage() const { return mOffPage; }
    const std::string& GetName() const { return mListenerName; }
    bool IsSingleToggle() const { return mConnections.size() == 1; }
    // Unregisters from every connected component but the dying one and forgets them all.
    void ForgetConnections(DeclarativeUI::SmartComponent* dying);
    // The page of a connection; null outside the connections.
    DeclarativeUI::SmartComponent* PageOf(int index) const;

protected:
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mSwitchVisible;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mSwitchVisibleByClick;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_void> mChangeFinished;
    DeclarativeUI::SignalOf<DeclarativeUI::e_void_int> mChangeFinishedForComponent;

    std::vector<SConnection> mConnections;
    DeclarativeUI::SmartComponent* mOffPage = nullptr;
    bool mSelectOnMouseEntry = false;
    int mAllOffIdx = -1;
    bool mSetActiveOnShow = true;

private:
    void LogBadIndex(const char* operation, int line, int index) const;
};
} // namespace JuceKelvoraLib
