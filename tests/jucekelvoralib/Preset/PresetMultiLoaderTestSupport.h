/*
 * Runs a multi loader against a manager, an undo history and a browser that tests can steer and
 * read. SetUp writes single presets to disk and gives the manager a Multi of four of them. A test
 * then calls Build or BuildRows, which writes a layout as XML, builds it and keeps the loader it
 * finds in mMulti. Click drives that loader's handler, and the effects are read back from the
 * manager's edited preset, the wrapper's cutoffs, the row texts and the log. The row helpers and
 * Click go through mMulti, so a build must have succeeded before them.
 */
#pragma once

// The multi loader under test: a preset manager of a four-voice instrument with a real undo
// system on a clock of its own, whose parameter writes are recorded as undoable changes; a
// browser with presets on disk; the loader built from a layout with its rows, the save popup
// placeholder and a message popup; the recording menu presenter and signal recorders.

#include "../DeclarativeUI/MessagePopupFixture.h"
#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "PresetWidgetTestSupport.h"

#include "RecordingPresetSavePopup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/Preset/Files/PresetFile.h"
#include "jucekelvoralib/src/PresetWidgets/PresetMultiLoaderComponent.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace MultiLoaderTest
{
using JuceKelvoraLib::Button;
using JuceKelvoraLib::MessagePopup;
using JuceKelvoraLib::PresetData;
using JuceKelvoraLib::PresetDataId;
using JuceKelvoraLib::PresetLoaderComponent;
using JuceKelvoraLib::PresetMultiLoaderComponent;
using SaveTest::RecordingPresetSavePopup;
using JuceKelvoraLib::DeclarativeUI::SmartComponent;

// The voices' instrument: single i has the parameter "Voice<i + 1>_Cutoff".
constexpr int32_t kVoices = 13;

// Mode 0 makes the id of a Single and mode 1 that of a Multi, as in Id("Whole", 1).
inline PresetDataId Id(const std::string& name, int32_t mode = 0, const std::string& pack = "Bank")
{
    return PresetWidgetTest::Preset(pack, false, "Keys", name, kVoices, mode);
}

class Builder : public JuceKelvoraLib::DeclarativeUI::UIBuilder
{
public:
    // The slot is passed on to UIBuilder, and the elements come from the built-in catalogue.
    Builder(JuceKelvoraLib::IPresetManager* presets, SmartComponent* root, int32_t slot)
        : UIBuilder(presets, nullptr, root, slot, &JuceKelvoraLib::Catalogue::BuiltInElements())
    {
    }
    // Null for every request: no control built here is tied to a parameter, so parameter values
    // change through the manager's wrapper alone.
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t, SmartComponent*,
                                                                    JuceKelvoraLib::DeclarativeUI::IViewControlled*) override
    {
        return nullptr;
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController*, uint32_t) override {}
    // The save popup stands in for the real one, which needs its children and a browser.
    SmartComponent* CreateCustomWidget(const XmlTools::Node* element, const std::string& name) override
    {
        // The match is on the XML element's name, not on its title; other elements go on to
        // UIBuilder. LayoutXml writes the same element name, so the two must change together.
        if (JuceKelvoraLib::DeclarativeUI::LayoutXml::NameOf(element) == "recording-save-popup")
            return new RecordingPresetSavePopup(name);
        return UIBuilder::CreateCustomWidget(element, name);
    }
};

// The first file under the folder whose name begins with the text, or "".
inline std::string FileNamed(const std::string& folder, const std::string& name)
{
    // The error code overloads turn a missing or unreadable folder into an empty result instead of
    // an exception.
    std::error_code error;
    if (!std::filesystem::exists(folder, error))
        return {};
    // rfind from position 0 is a prefix test, so "Pad" also finds "Pad (live)". Directory order is
    // unspecified: where several files share the prefix, which one comes first is not fixed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().filename().string().rfind(name, 0) == 0)
            return entry.path().string();
    return {};
}

// Finds preset files by name, as the database would: those it was told of, then those saved
// under the preset tree.
class DiskBrowser : public PresetWidgetTest::TableBrowser
{
public:
    // Only the name is looked up, not the pack or the mode. A path in mPaths wins over a file in
    // the tree, so a preset saved under a name already told keeps resolving to the told path.
    std::string FindPresetPath(const PresetDataId& id, bool) const override
    {
        const auto it = mPaths.find(id.mName);
        return it != mPaths.end() ? it->second : FileNamed(mTree, id.mName);
    }
    std::map<std::string, std::string> mPaths;
    std::string mTree;
};

class Manager;

// Every parameter the manager writes is an undoable change, as the controller's are.
class UndoableWrapper : public PresetManagerTest::FakeWrapper
{
public:
    void ApplyParameterFromPreset(const PresetData& preset, unsigned paramId) override;
    // Not owned. While it is null, parameters are written without being recorded.
    JuceKelvoraLib::IPresetManager::IUndoSystem* mUndo = nullptr;
};

class Manager : public PresetManagerTest::TestManager
{
public:
    Manager() : TestManager(false)
    {
        // The pointers are taken before the move, since the unique_ptr is empty once the manager
        // has the wrapper.
        auto wrapper = std::make_unique<UndoableWrapper>();
        wrapper->mUndo = &mUndo;
        mWrapper = wrapper.get();
        SetPresetParamWrapper(std::move(wrapper));
        // The history's time stands still within a step; Later() starts the next one.
        mUndo.SetTiming([this] { return mNow; },
                        [](std::function<void()> call) {
                            call();
                            return true;
                        });
    }
    IUndoSystem* GetUndoSystem() override { return &mUndo; }
    void Later() { mNow += 1000000000LL; }
    // The clock moves first, so the undo falls in a later step than the change before it.
    void Undo()
    {
        Later();
        mUndo.Undo();
    }
    void Redo()
    {
        Later();
        mUndo.Redo();
    }

    // Transactions are numbered from 1, so the loop includes the count itself; the names come in
    // that numbering's order.
    std::vector<std::string> Transactions() const
    {
        std::vector<std::string> names;
        for (unsigned t = 1; t <= mUndo.GetNumberOfTransactions(); ++t)
            names.push_back(mUndo.GetTransactionDescription(t));
        return names;
    }

    int64_t mNow = 100000000000LL;
    // Being a member of the derived class, it is destroyed before the base class, so the recorded
    // changes go before the base's own members do.
    WrapperLib::UndoSystem mUndo;
};

// The value is read on both sides of the base call, and a change is added only where the two
// differ. A cutoff going from 0.05 to 0.11 is recorded; loading 0.11 over 0.11 leaves no entry.
inline void UndoableWrapper::ApplyParameterFromPreset(const PresetData& preset, unsigned paramId)
{
    const float before = mParams.at(paramId).mValue;
    FakeWrapper::ApplyParameterFromPreset(preset, paramId);
    const float after = mParams.at(paramId).mValue;
    // IsBusy keeps a write made during an undo or redo from being recorded as a new change.
    if (mUndo != nullptr && !mUndo->IsBusy() && before != after)
    {
        // The change keeps a pointer into mParams, so the parameter must stay in place as long as
        // the history can replay it. The replay sets mValue directly and does not come back
        // through this function.
        SParam* param = &mParams.at(paramId);
        mUndo->AddLambdaChange([param, after] { param->mValue = after; return true; },
                               [param, before] { param->mValue = before; return true; }, param->mName);
    }
}

// Records an (int, int) signal.
class PairRecorder
{
public:
    // An unknown signal name leaves the recorder unconnected and mPairs empty. The cast needs the
    // signal's exact type: a signal of another signature throws boost::bad_any_cast.
    PairRecorder(JuceKelvoraLib::DeclarativeUI::Signals& owner, const std::string& name)
    {
        JuceKelvoraLib::DeclarativeUI::SignalSlotEntry entry;
        if (!owner.GetSignal(name, entry))
            return;
        using Signal = JuceKelvoraLib::DeclarativeUI::SignalOf<JuceKelvoraLib::DeclarativeUI::e_void_int_int>;
        // The slot captures this, so a recorder has to stay where it was constructed; the
        // destructor disconnects before mPairs goes.
        mConnection = boost::any_cast<Signal*>(entry.object)->connect([this](int a, int b) {
            mPairs.emplace_back(a, b);
        });
    }
    ~PairRecorder() { mConnection.disconnect(); }
    std::vector<std::pair<int, int>> mPairs;

private:
    boost::signals2::connection mConnection;
};

// What one row of the layout holds.
struct SRow
{
    // A false flag leaves that element out of RowXml; the Single, previous, next and save buttons
    // are written for every row.
    bool mLoader = true;
    bool mGroup = true;
    bool mReset = true;
};

class PresetMultiLoaderFixture : public UiTest::JuceUiTest
{
public:
    // The browser comes before WriteSingle, which enters paths in it, and the root folder is set
    // before the browser's tree is read back from the manager.
    void SetUp() override
    {
        JuceUiTest::SetUp();
        Configure("LogInRelease 1\ngui debug\npreset debug\n");
        auto browser = std::make_unique<DiskBrowser>();
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mManager.SetRootFolder(mDir.Path() + "/presets");
        mBrowser->mTree = mManager.GetRootFolder();
        // Singles 0 to 11 start at 0.05, 0.10 and so on up to 0.60. None of these equals a value
        // in the presets below, so a loaded cutoff can be told from an untouched one.
        for (int v = 0; v < 12; ++v)
            mManager.mWrapper->Add(CutoffName(v), 0, v, 0.05f * static_cast<float>(v + 1));
        // Index -1 where the cutoffs carry their single's number: this parameter belongs to no
        // single.
        mManager.mWrapper->Add("Master", 0, -1, 0.5f);
        for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{{"A", 0.11f}, {"B", 0.22f}, {"C", 0.33f},
                                                                                  {"Pad (live)", 0.44f}, {"Init", 0.01f}})
            WriteSingle(name, value);
        // "Pad (live)" and "Init" have files and paths but no row, so they can be found by name
        // without being listed. "Whole" is the reverse: listed, with no file written.
        mBrowser->mRows = {Id("A"), Id("B"), Id("C"), Id("Whole", 1)};
        // "A" stands in the first and third place, so the Multi holds the same single twice.
        TakeMulti({"A", "B", "A", "C"});
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
    }

    void TearDown() override
    {
        // The builder holds a raw pointer to the root and has to go first.
        mBuilder.reset();
        mRoot.reset();
        JuceUiTest::TearDown();
    }

    // A Single preset file whose single 0 has the cutoff, known to the browser.
    void WriteSingle(const std::string& name, float cutoff, const std::string& pack = "Bank")
    {
        // The file lies under "files", outside the manager's "presets" tree, so it is found
        // through mPaths. That map is keyed by name: the same name in a second pack replaces the
        // first path.
        PresetData preset;
        preset.mId = Id(name, 0, pack);
        preset.mValues = {{CutoffName(0), cutoff}};
        const std::string path = mDir.Path() + "/files/" + pack + "/" + name;
        ASSERT_TRUE(JuceKelvoraLib::WritePresetFile(path, preset));
        mBrowser->mPaths[name] = path;
    }

    // The edited preset: a Multi "Four" of these singles.
    void TakeMulti(const std::vector<std::string>& names)
    {
        PresetData multi;
        multi.mId = Id("Four", 1);
        for (const std::string& name : names)
            multi.mSlotIds.push_back(Id(name));
        mManager.Take(multi);
        // Cleared after Take, so the test starts from an unmodified preset.
        mManager.SetEditedPresetModified(false);
    }

    // Numbers start at 1 and end each title, as in "PresetMultiLoader_Button_Single1"; y is 20
    // times the number, so row 1 lies at 20 and row 2 at 40.
    static std::string RowXml(int number, const SRow& row)
    {
        const std::string n = std::to_string(number);
        const std::string y = std::to_string(number * 20);
        const auto button = [&](const std::string& name, bool toggle) {
            return "<button title=\"PresetMultiLoader_Button_" + name + n + "\" monostable=\"" + (toggle ? "0" : "1") +
                   "\" x=\"0\" y=\"" + y + "\" w=\"10\" h=\"10\"/>";
        };
        std::string xml = button("Single", true) + button("previous", false) + button("next", false) +
                          button("save", false);
        if (row.mReset)
            xml += button("reset", false);
        if (row.mLoader)
            xml += "<presetloader title=\"PresetMultiLoader_Preset_Single" + n + "\" mode=\"single\" x=\"20\" y=\"" + y +
                   "\" w=\"100\" h=\"20\"/>";
        if (row.mGroup)
            xml += "<label title=\"PresetMultiLoader_SC_Group" + n + "\" x=\"130\" y=\"" + y + "\" w=\"20\" h=\"20\"/>";
        return xml;
    }

    static std::string LayoutXml(const std::vector<SRow>& rows, bool savePopup = true, bool messagePopup = true,
                                 const std::string& attributes = "")
    {
        // nb-child is the number of rows, and the loop numbers them from 1 to match. The popups
        // follow the closing tag, as siblings of the loader and not its children.
        std::string xml = "<presetmultiloader title=\"Multi\" nb-child=\"" + std::to_string(rows.size()) + "\" " +
                          attributes + " x=\"0\" y=\"0\" w=\"400\" h=\"300\">";
        for (size_t r = 0; r < rows.size(); ++r)
            xml += RowXml(static_cast<int>(r) + 1, rows[r]);
        xml += "</presetmultiloader>";
        if (savePopup)
            xml += "<recording-save-popup title=\"PresetSavePopup\" x=\"0\" y=\"300\" w=\"100\" h=\"50\"/>";
        if (messagePopup)
            xml += MessagePopupFixture::PopupElement("MessagePopup", 100, 300, 300, 150);
        return xml;
    }

    // Builds the layout on a new builder; the multi loader's menus go to the recorder.
    bool Build(const std::string& body, int32_t slot = 0)
    {
        // The old builder goes before the root it points to is replaced, and mMulti is cleared so
        // that no stale loader outlives a failed build.
        mMulti = nullptr;
        mBuilder.reset();
        mRoot = std::make_unique<SmartComponent>("root");
        mRoot->setSize(800, 600);
        mBuilder = std::make_unique<Builder>(&mManager, mRoot.get(), slot);
        mBuilder->SetResourcesPath(mDir.Path() + "/");
        const std::string path = mDir.Path() + "/main_gui.xml";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // BuildUI reads it.
        std::ofstream(path) << "<rootnode><components x=\"0\" y=\"0\" w=\"800\" h=\"600\">" << body
                            << "</components></rootnode>";
        const bool built = mBuilder->BuildUI(path, "", false);
        mMulti = dynamic_cast<PresetMultiLoaderComponent*>(mBuilder->FindComponent("Multi"));
        if (mMulti != nullptr)
            mMulti->SetMenuPresenter(mPresenter);
        return built;
    }
    bool BuildRows(int count = 4) { return Build(LayoutXml(std::vector<SRow>(static_cast<size_t>(count)))); }

    // Index 0 is the row whose titles end in 1; an index past the last row throws.
    const PresetMultiLoaderComponent::SingleControls& Row(int index) const
    {
        return mMulti->GetSingles().at(static_cast<size_t>(index));
    }
    // Needs a row that has a loader; one built with mLoader false has nothing to read.
    std::string Shown(int index) const { return Row(index).mLoader->GetText(); }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> labels;
        // A row without a label gives "-", so positions in the result still match the row indexes.
        for (const auto& row : mMulti->GetSingles())
            labels.push_back(row.mGroupComponent != nullptr ? row.mGroupComponent->GetText() : "-");
        return labels;
    }
    std::vector<int> Groups() const
    {
        std::vector<int> groups;
        for (const auto& row : mMulti->GetSingles())
            groups.push_back(row.mGroupId);
        return groups;
    }
    std::vector<std::string> EditedSingles() const
    {
        std::vector<std::string> names;
        for (const PresetDataId& id : mManager.GetEditedPreset().mPreset.mSlotIds)
            names.push_back(id.mName);
        return names;
    }
    // Time moves on first, so each click is an undo step of its own. The call goes straight to the
    // multi loader's handler and bypasses the control's own mouse handling.
    void Click(SmartComponent* control)
    {
        ASSERT_NE(control, nullptr);
        mManager.Later();
        mMulti->onSmartComponentClicked(control, PresetWidgetTest::MouseOn(*control));
    }
    static std::string CutoffName(int single) { return "Voice" + std::to_string(single + 1) + "_Cutoff"; }
    float Cutoff(int single) const { return mManager.mWrapper->Value(CutoffName(single)); }
    void SetCutoff(int single, float value) { mManager.mWrapper->Set(CutoffName(single), value); }
    // Counts log lines, not occurrences: a line holding the piece twice counts once.
    int CountGui(const std::string& piece) const
    {
        int count = 0;
        for (const UiTest::SLogLine& line : Logged())
            if (line.mCategory == "gui" && line.mText.find(piece) != std::string::npos)
                ++count;
        return count;
    }

    // Declared first and so destroyed last, after the builder that was given its address.
    Manager mManager;
    DiskBrowser* mBrowser = nullptr;
    std::unique_ptr<SmartComponent> mRoot;
    std::unique_ptr<Builder> mBuilder;
    PresetMultiLoaderComponent* mMulti = nullptr;
    // One presenter serves every loader built in a test, so its record carries on across calls of
    // Build.
    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
};
} // namespace MultiLoaderTest
