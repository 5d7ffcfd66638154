#pragma once

// The preset widgets under test: a preset manager whose browser answers the menu's queries
// from a small table, a recording menu presenter, the loader built from an element, and the
// log lines.

#include "../UiTestSupport.h"
#include "PresetManagerTestSupport.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/PresetWidgets/PresetLoaderComponent.h"
#include "jucekelvoralib/src/PresetWidgets/PresetPopupMenu.h"
#include "jucekelvoralib/src/Preset/Manager/IPresetBrowserController.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace PresetWidgetTest
{
using JuceKelvoraLib::IPresetBrowserController;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetDataId;
using JuceKelvoraLib::PresetLoaderComponent;
using JuceKelvoraLib::PresetPopupMenu;
using JuceKelvoraLib::SPopupEntry;

inline std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

inline PresetDataId Preset(const std::string& pack, bool factory, const std::string& type, const std::string& name,
                           int32_t instrument = 51, int32_t mode = 0, int32_t hidden = 0)
{
    PresetDataId id;
    id.mPack = pack;
    id.mFactory = factory;
    id.mType = type;
    id.mName = name;
    id.mInstrumentIndex = instrument;
    id.mMode = mode;
    id.mHideInBrowser = hidden;
    return id;
}

// Answers the menu's query from its rows as the database would: mode and instrument as
// asked, by lower-case name. Records every query.
class TableBrowser : public IPresetBrowserController
{
public:
    JuceKelvoraLib::IPlaylistController* GetPlaylistController() override { return nullptr; }

    std::vector<PresetDataId> CountPresetsQuery(int mode, uint32_t instrument) override
    {
        mQueries.push_back("all " + std::to_string(mode) + " " + std::to_string(instrument));
        std::vector<PresetDataId> found;
        for (const PresetDataId& id : mRows)
            if ((mode == 2 || id.mMode == mode) &&
                (instrument == 62 || static_cast<uint32_t>(id.mInstrumentIndex) == instrument))
                found.push_back(id);
        std::stable_sort(found.begin(), found.end(),
                         [](const PresetDataId& a, const PresetDataId& b) { return Lower(a.mName) < Lower(b.mName); });
        return found;
    }
    std::vector<PresetDataId> GetResultPresets() const override { return mResults; }
    std::set<std::string> GetSelectedTypeNames() const override { return mTypeFilter; }

    std::vector<PresetDataId> mRows;
    std::vector<PresetDataId> mResults;
    std::set<std::string> mTypeFilter;
    std::vector<std::string> mQueries;
};

// The table of the menu tests: "Factory A" (Bass: Deep, Sub; Lead: Saw Lead) and the user pack
// "Mine" (Pad: Warm, and Old hidden in the browser), single presets of this product; the
// current preset is Sub of Factory A.
class PresetWidgetFixture : public UiTest::JuceUiTest
{
protected:
    void SetUp() override
    {
        JuceUiTest::SetUp();
        Configure("LogInRelease 1\ngui debug\n");
        auto browser = std::make_unique<TableBrowser>();
        mBrowser = browser.get();
        mBrowser->mRows = {Preset("Factory A", true, "Bass", "Sub"), Preset("Factory A", true, "Bass", "Deep"),
                           Preset("Factory A", true, "Lead", "Saw Lead"), Preset("Mine", false, "Pad", "Warm"),
                           Preset("Mine", false, "Pad", "Old", 51, 0, 1)};
        mManager.SetPresetBrowserController(std::move(browser));
        PresetData edited;
        edited.mId = Preset("Factory A", true, "Bass", "Sub");
        mManager.Take(edited);
    }

    // A loader of the element's attributes, named "loader", with the recording presenter.
    std::unique_ptr<PresetLoaderComponent> Loader(const std::string& attributes = "")
    {
        std::string text = "<presetloader " + attributes + "/>";
        XmlTools::Document document;
        document.parse<0>(text.data());
        std::unique_ptr<PresetLoaderComponent> loader(
            PresetLoaderComponent::Create(document.first_node(), "loader", mManager));
        loader->SetMenuPresenter(mPresenter);
        loader->setBounds(0, 0, 120, 20);
        loader->GetPopupMenu().SetShowFilterMenu(false);
        loader->SetCurrentPreset({Preset("Factory A", true, "Bass", "Sub"), 0}, false);
        return loader;
    }

    // The "gui" lines of that level whose text holds the piece.
    int CountGui(const std::string& level, const std::string& piece) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mLevel == level && line.mText.find(piece) != std::string::npos)
                ++count;
        return count;
    }

    PresetManagerTest::TestManager mManager;
    TableBrowser* mBrowser = nullptr;
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
};

// A left-button event on the component.
inline juce::MouseEvent MouseOn(juce::Component& component)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, {1, 1}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                            0.0f, 0.0f, 0.0f, &component, &component, now, {1, 1}, now, 1, false);
}

// Records the texts a string signal of the component carries.
class SignalRecorder
{
public:
    SignalRecorder(JuceKelvoraLib::DeclarativeUI::Signals& owner, const std::string& name)
    {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        if (!owner.GetSignal(name, entry))
            return;
        using Signal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_string>;
        auto* signal = boost::any_cast<Signal*>(entry.object);
        mConnection = signal->connect([this](const std::string& text) { mTexts.push_back(text); });
    }
    ~SignalRecorder() { mConnection.disconnect(); }

    std::vector<std::string> mTexts;

private:
    boost::signals2::connection mConnection;
};
} // namespace PresetWidgetTest
