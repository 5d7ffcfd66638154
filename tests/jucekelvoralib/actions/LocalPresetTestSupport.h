/*
 * Stands up a small plug-in editor around a local preset manager. The fixture prepares folders and
 * parameters, views and browsers are registered by name in the builder's shared state, and Make
 * then creates the manager from XML text with that state. Writes through the controllers land in
 * the model of one SRig and are recorded in its undo system, which the fake preset manager hands
 * out too. Views and browsers have to be added before Make if the manager is to find them while it
 * is created.
 */
#pragma once

// The rig of an editor's local presets: a home folder of the test's own (the user's data
// below it), a resources tree with the presets' bundle folder, the fake parameter model with
// numbers 40 ... 44 (defaults 0.1 ... 0.5), a 4-byte data parameter 45, a number 46 that is not
// savable and a 16-byte name parameter 47; controllers that record every write in the plug-in's
// undo system, views that bind several of them, and a recording browser.

#include "jucekelvoralib/src/Catalogue/BuiltInElements.h"
#include "FakeParamModel.h"

#include "jucekelvoralib/src/actions/localpresets/LocalPresetFiles.h"
#include "jucekelvoralib/src/actions/localpresets/LocalPresetManager.h"
#include "wrapperlib/src/Undo/UndoSystem.h"

#include "basictools/Resources.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace LocalPresetTest
{
using namespace DispatchersTest;
using JuceKelvoraLib::LocalPresetManager;
namespace fs = std::filesystem;

constexpr uint32_t kData = 45, kUnsaved = 46, kName = 47;

// Hands out the rig's own history, so code that asks the preset manager for an undo system gets
// the one the controllers record in. The history is only referenced and has to outlive this
// object.
class HistoryPresets : public UITest::FakePresetManager
{
public:
    explicit HistoryPresets(WrapperLib::UndoSystem& history) : mHistory(history) {}
    IUndoSystem* GetUndoSystem() override { return &mHistory; }

private:
    WrapperLib::UndoSystem& mHistory;
};

// The state shared by controllers, builder and test. The history's callbacks capture this rig's
// address, so a rig has to stay where it was constructed.
struct SRig
{
    FakeParamModel mModel;
    // The clock the history reads; it stands still until a test changes it.
    int64_t mNow = 1000000LL * 1000000LL;
    std::deque<std::function<void()>> mQueue;
    WrapperLib::UndoSystem mHistory{[this] { return mNow; },
                                    [this](std::function<void()> work) {
                                        // The work is only queued, so a test decides when it runs
                                        // by calling the entries itself.
                                        mQueue.push_back(std::move(work));
                                        return true;
                                    }};
    // Ids whose SetValue throws; SetData does not look at this set.
    std::set<uint32_t> mThrowing;
};

// Writes through the model and records each write as one change of the history, as the
// plug-in's controllers do.
class HistoryController : public FakeController
{
public:
    HistoryController(SRig& rig, uint32_t id, IViewControlled* view) : FakeController(rig.mModel, id, view), mRig(rig)
    {
    }
    void SetValue(float value, bool notify) override
    {
        // Checked before anything is touched, so a refused write leaves both the value and the
        // history as they were.
        if (mRig.mThrowing.count(mParamId) != 0)
            throw std::runtime_error("the parameter refused the value");
        // Read before the base class writes, since afterwards the old value is gone.
        const float old = mRig.mModel.mParams[mParamId].mValue;
        FakeController::SetValue(value, notify);
        // A change from 0.9 to 0.3 records a redo that writes 0.3 and an undo that writes 0.9.
        // Both lambdas hold copies, because they run long after this call has returned.
        Record([=](SFakeParam& param) { param.mValue = value; }, [=](SFakeParam& param) { param.mValue = old; });
    }
    void SetData(const void* bytes, uint32_t size, bool notify) override
    {
        // A copy and not a reference, as the write below replaces the stored bytes.
        const std::vector<uint8_t> old = mRig.mModel.mParams[mParamId].mData;
        FakeController::SetData(bytes, size, notify);
        // Read back from the model, so that redo restores what was really stored even if that
        // differs from the bytes passed in.
        const std::vector<uint8_t> now = mRig.mModel.mParams[mParamId].mData;
        Record([=](SFakeParam& param) { param.mData = now; }, [=](SFakeParam& param) { param.mData = old; });
    }
    // Ends the text at the first zero byte. Without one, find gives npos and the whole data is
    // returned; sixteen zero bytes give an empty text.
    std::string GetDataAsString() override
    {
        const std::vector<uint8_t>& data = mRig.mModel.mParams[mParamId].mData;
        std::string text(data.begin(), data.end());
        return text.substr(0, text.find('\0'));
    }
    bool IsSavable() const override { return mParamId != kUnsaved; }

private:
    void Record(std::function<void(SFakeParam&)> redo, std::function<void(SFakeParam&)> undo)
    {
        // A write that arrives while the history is busy adds no change of its own.
        if (mRig.mHistory.IsBusy())
            return;
        // The change captures the model and a copy of the id, not the controller, so it still
        // works after the controller is deleted or rebound. Replaying writes straight into the
        // model's entry and does not pass through SetValue or SetData.
        FakeParamModel& model = mRig.mModel;
        const uint32_t id = mParamId;
        // The comma expression runs the void function and then reports true as the change's
        // result.
        mRig.mHistory.AddLambdaChange([&model, id, redo] { return redo(model.mParams[id]), true; },
                                      [&model, id, undo] { return undo(model.mParams[id]), true; },
                                      "edit " + std::to_string(id));
    }

    SRig& mRig;
};

class HistoryBuilder : public UIBuilder
{
public:
    HistoryBuilder(SRig& rig, JuceKelvoraLib::IPresetManager* presets)
        : UIBuilder(presets, nullptr, nullptr, 0, &JuceKelvoraLib::Catalogue::BuiltInElements()), mRig(rig)
    {
    }
    JuceKelvoraLib::IParameterController* CreateParameterController(uint32_t id, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        return new HistoryController(mRig, id, view);
    }
    void RebindParameterController(JuceKelvoraLib::IParameterController* controller, uint32_t id) override
    {
        // The controller object stays the same and only its id moves. Later writes are recorded
        // under the new id, while changes already recorded keep the old one.
        controller->mParamId = id;
    }

private:
    SRig& mRig;
};

// A component bound to several parameters, as the editors are.
class BoundView : public SmartComponent, public IViewControlled
{
public:
    // SmartComponent has to remain the first base: it is complete by the time this is passed on to
    // IViewControlled.
    BoundView(const std::string& name, IParameterControllerGenerator* generator, const std::vector<uint32_t>& ids)
        : SmartComponent(name), IViewControlled(generator, ids, this)
    {
    }
    void OnParamValueChanged(uint32_t) override {}
};

// A browser: every name change it hears of, as "<block>:<name>".
class RecordingBrowser : public SmartComponent, public LocalPresetManager::GuiHandler
{
public:
    explicit RecordingBrowser(const std::string& name) : SmartComponent(name) {}
    void OnPresetNameChanged(size_t block, const std::string& name) override
    {
        mHeard.push_back(std::to_string(block) + ":" + name);
    }
    std::vector<std::string> mHeard;
};

class LocalPresetTestBase : public DispatchersTest::ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        mHome = mDir.Path() + "/home";
        fs::create_directories(mHome);
        // Both variables are set before a manager is made, because UserFolder derives its path
        // from the user's data folder.
        mHomeEnv = std::make_unique<CoreTest::ScopedEnv>("HOME", mHome);
        mDataEnv = std::make_unique<CoreTest::ScopedEnv>("XDG_DATA_HOME", mHome + "/.local/share");
        // The closing slash matters, as FactoryFolder appends its part without a separator.
        mBundle = mDir.Path() + "/bundle/Resources/";
        fs::create_directories(mBundle);
        // The value 0.9 differs from each default, so a reset shows up: parameter 42 starts at 0.9
        // and has the default 0.1 * (42 - 39) = 0.3.
        for (uint32_t id = 40; id <= 44; ++id)
            Model().mParams[id] = {"N" + std::to_string(id), {}, 0.9f, false, {}, 0.1f * static_cast<float>(id - 39)};
        Model().mParams[kData] = {"Data", {}, 0.0f, true, {1, 2, 3, 4}, 0.0f};
        Model().mParams[kUnsaved] = {"Unsaved", {}, 0.9f, false, {}, 0.25f};
        Model().mParams[kName] = {"Name", {}, 0.0f, true, std::vector<uint8_t>(16, 0), 0.0f};
        Shared().mResourcesPath = mBundle;
    }
    void TearDown() override
    {
        // The manager goes first, while the views and browsers still exist; the environment is
        // released after all of them.
        mManager.reset();
        mViews.clear();
        mBrowsers.clear();
        mDataEnv.reset();
        mHomeEnv.reset();
        ActionTest::TearDown();
    }

    FakeParamModel& Model() { return mRig.mModel; }
    SShared& Shared() { return mBuilder.GetShared(); }
    std::string FactoryFolder() const { return mBundle + "env/Factory/"; }
    std::string UserFolder() const { return Kelvora::UserDataFolder() + "/resources/env/User/"; }

    static void Write(const std::string& path, const std::string& text)
    {
        // Parent folders are made on demand and an existing file is replaced. The temporary stream
        // closes at the end of its statement, so the file is complete on return.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as an empty text.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A preset file of "param" elements (each "id,value"; an empty id leaves the attribute out).
    static std::string PresetText(const std::vector<std::pair<std::string, std::string>>& params,
                                  const std::string& flag = "User", long count = -1)
    {
        // A negative count writes the true number of elements. Any other count is written as
        // given: two elements with count 5 yield nb-params="5", a header that contradicts its
        // content.
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n\t<protection flag=\"" + flag +
                           "\"/>\n\t<size nb-params=\"" +
                           std::to_string(count < 0 ? static_cast<long>(params.size()) : count) + "\"/>\n";
        for (const auto& [id, value] : params)
            text += "\t<param" + (id.empty() ? std::string() : " id=\"" + id + "\"") + " value=\"" + value + "\"/>\n";
        return text + "</rootnode>\n";
    }

    BoundView& View(const std::string& name, const std::vector<uint32_t>& ids)
    {
        // Held by pointer, so the returned reference stays valid as the list grows. A second view
        // of the same name takes over the registration, and the first one lives on unregistered.
        mViews.push_back(std::make_unique<BoundView>(name, &mBuilder, ids));
        Shared().mComponents[name] = mViews.back().get();
        return *mViews.back();
    }
    RecordingBrowser& Browser(const std::string& name)
    {
        mBrowsers.push_back(std::make_unique<RecordingBrowser>(name));
        Shared().mComponents[name] = mBrowsers.back().get();
        return *mBrowsers.back();
    }

    // The manager of the element's attributes and children; extension "env", path "env".
    LocalPresetManager& Make(const std::string& children, const std::string& attributes = "")
    {
        // Two managers never exist side by side, and if creation throws, none is left.
        mManager.reset();
        const std::string path = attributes.find("path=") == std::string::npos ? "path=\"env\" " : "";
        UITest::Xml xml(R"(<localpresetmanager extension="env" )" + path + attributes + ">" + children +
                        "</localpresetmanager>");
        mManager.reset(LocalPresetManager::Create(xml.Root(), "LP", Shared()));
        // Discards the writes made during creation, so a test sees only those it causes itself.
        Model().TakeWrites();
        return *mManager;
    }
    std::string Refusal(const std::string& children, const std::string& attributes = "")
    {
        // Afterwards there is no manager when creation threw, so Load needs a successful Make
        // first.
        return UITest::MessageOf(UITest::ThrownText<CException>([&] { Make(children, attributes); }));
    }
    // A block of these parameters, with its name parameter when one is given.
    static std::string Params(const std::vector<uint32_t>& ids, const std::string& nameParam = "")
    {
        std::string text = "<controlled-block" + (nameParam.empty() ? std::string() : " preset-name-param=\"" + nameParam + "\"") + ">";
        for (uint32_t id : ids)
            text += "<controlled param=\"" + std::to_string(id) + "\"/>";
        return text + "</controlled-block>";
    }
    std::string Values(const std::vector<uint32_t>& ids)
    {
        std::string text;
        for (uint32_t id : ids)
            text += (text.empty() ? "" : " ") + Number(Model().Param(id).mValue);
        return text;
    }
    std::vector<std::string> ManagerErrors() const { return LoggedTexts("Local Preset Manager", "error"); }
    // The logged texts without the source line: "[ operation ] message".
    std::vector<std::string> ManagerErrorsWithoutLines() const
    {
        std::vector<std::string> texts;
        for (const std::string& text : ManagerErrors())
        {
            // Keeps the text from the bracket on: "12 [ Load ] failed" becomes "[ Load ] failed".
            // A text without the mark is kept whole.
            const size_t at = text.find(" [ ");
            texts.push_back(at == std::string::npos ? text : text.substr(at + 1));
        }
        return texts;
    }
    bool Load(size_t preset, size_t block = 0) { return mManager->LoadPreset(preset, block); }

    // Declared ahead of the preset manager, builder and views that refer to it, and therefore
    // destroyed after them.
    SRig mRig;
    HistoryPresets mPresets{mRig.mHistory};
    HistoryBuilder mBuilder{mRig, &mPresets};
    std::string mHome;
    std::string mBundle;
    std::unique_ptr<CoreTest::ScopedEnv> mHomeEnv;
    std::unique_ptr<CoreTest::ScopedEnv> mDataEnv;
    std::vector<std::unique_ptr<BoundView>> mViews;
    std::vector<std::unique_ptr<RecordingBrowser>> mBrowsers;
    std::unique_ptr<LocalPresetManager> mManager;
};
} // namespace LocalPresetTest
