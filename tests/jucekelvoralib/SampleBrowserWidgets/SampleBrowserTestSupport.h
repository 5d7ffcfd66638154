/*
 * Gives the browser tests a whole working setup in which a test drives the browser and reads back
 * what it did. A pick or a slot makes the browser write through a controller into mParams; the
 * notification leads it back to read that value, and its signals end up as text in mSignals. A
 * test first fills mParams, the manager or the folders and then calls BuildBrowser, since creation
 * reads them. Recording starts after a successful build, so signals sent during creation are not
 * seen. The parameter state sits in the fixture, not in the controllers.
 */
#pragma once

// The sample browser built from a small layout through the registry: a browser "SB" with its
// three lists (each in a zoomable component), its three buttons, the layout's "MessagePopup"
// and a sample loader wired to the removal signals; data parameters whose writes come back to
// the browser as the parameter model's notifications do; a samples manager that reports the
// root and keeps the loader's samples; a samples tree below the temporary HOME; and a recorder
// of the browser's signals.

#include "SampleListsTestSupport.h"

#include "SamplesManagerWithoutSamples.h"
#include "jucekelvoralib/src/widgets/samplebrowser/SampleBrowser.h"
#include "jucekelvoralib/src/widgets/samples/SampleLoader.h"
#include "tests/support/StubParameterController.h"

#include <map>
#include <stdexcept>

namespace SampleBrowserSupport
{
using namespace SampleListsSupport;
using JuceKelvoraLib::SampleBrowser;
using JuceKelvoraLib::SampleLoader;
namespace UI = JuceKelvoraLib::DeclarativeUI;

// These numbers are repeated as text in the layouts: 1 and 5 in BuildBrowser, and 10 to 13 in the
// multi-slot parameter list of the browser tests. The two have to change together.
constexpr uint32_t kSampleParam = 1;
constexpr uint32_t kSelectorParam = 10;
constexpr uint32_t kSlotParam0 = 11;
constexpr uint32_t kLoaderParam = 5;

// One parameter as its controller presents it. A sample parameter needs mIsData true; a slot
// selector sets it to false and uses mItemCount and mItemIndex. mWrites holds the accepted writes
// in order; a value set directly by a test is not in it.
struct SBrowserParam
{
    bool mIsData = true;
    std::string mValue;
    int32_t mItemCount = 0;
    int32_t mItemIndex = 0;
    std::vector<std::string> mWrites;
    bool mThrowOnWrite = false;
    // Runs after each write, before the notification.
    std::function<void()> mOnWrite;
};

// The root of the tree and the loader's sample references; nothing is resolved below a root.
class RootSamples : public TestStubs::SamplesManagerWithoutSamples
{
public:
    std::string GetSampleName(const void*, uint64_t) const override { return {}; }
    std::string GetSamplesFolder() const override { return mRoot; }
    // An empty path is stored too: that is how an emptied slot looks to the removal tests, which
    // read it back from mSamples.
    int SetSample(const std::string& path, uint32_t paramId, bool) override
    {
        mSamples[paramId].mName = path;
        return path.empty() ? kSampleEmpty : kSampleOk;
    }
    AudioSample GetSample(uint32_t paramId) const override
    {
        const auto found = mSamples.find(paramId);
        return found == mSamples.end() ? AudioSample{} : found->second;
    }
    int ResolveSamplePath(const AudioSample& sample, std::string& path) const override
    {
        path = sample.mName;
        return sample.mName.empty() ? kSampleEmpty : kSampleOk;
    }
    std::vector<uint32_t> GetSampleParameters() const override { return {kLoaderParam}; }

    std::string mRoot;
    std::map<uint32_t, AudioSample> mSamples;
};

class BrowserFixture : public ListFixture
{
protected:
    class Controller : public TestStubs::StubParameterController
    {
    public:
        Controller(uint32_t id, BrowserFixture& owner) : StubParameterController(id, "P"), mId(id), mOwner(owner) {}
        std::string GetDataAsString() override { return Param().mValue; }
        // at() throws when the id has no entry, so a test creates the entries of the parameters
        // its layout names before it builds, if need be with a bare mParams[13].
        int32_t GetItemCount() const override { return mOwner.mParams.at(mId).mItemCount; }
        int32_t GetItemIndex() override { return Param().mItemIndex; }
        bool IsDataParameter() const override { return mOwner.mParams.at(mId).mIsData; }
        void SetData(const void* bytes, uint32_t size, bool notify) override
        {
            // A refused write throws before the value or mWrites changes, so a test can tell that
            // it left nothing behind.
            if (Param().mThrowOnWrite)
                throw std::runtime_error("parameter refused");
            // size decides the length, so the bytes need no terminator. The value is stored before
            // mOnWrite runs and before the browser is notified, so both meet the new one.
            Param().mValue.assign(static_cast<const char*>(bytes), size);
            Param().mWrites.push_back(Param().mValue);
            if (Param().mOnWrite)
                Param().mOnWrite();
            if (notify)
                mOwner.Notify(mId);
        }

    private:
        SBrowserParam& Param() { return mOwner.mParams.at(mId); }
        uint32_t mId;
        BrowserFixture& mOwner;
    };

    void SetUp() override
    {
        ListFixture::SetUp();
        mManager.mRoot = mSamples;
        MakeFiles("Factory/Basic", {"b1.wav", "b2.wav", "b3.wav"});
        MakeFiles("Factory/Pads", {"a.wav", "p2.wav"});
        // Zero and My Bank hold no files: stepping has to skip the first, and imports into the
        // second start from an empty listing.
        MakeFolders("Factory", {"Zero"});
        MakeFolders("User", {"My Bank"});
        MakeFiles("User/Kicks", {"kick 01.wav"});
        mParams[kSampleParam];
        mParams[kLoaderParam];
    }

    // As the parameter model tells a bound view of a change.
    void Notify(uint32_t id)
    {
        if (SampleBrowser* browser = Browser())
            browser->OnParamValueChanged(id);
    }

    // The value set from elsewhere (a preset load), then notified.
    void SetFromElsewhere(uint32_t id, const std::string& value)
    {
        // Written past SetData, so mOnWrite, mThrowOnWrite and mWrites play no part.
        mParams[id].mValue = value;
        Notify(id);
    }

    static std::string BrowserChildren()
    {
        // attached_comp has to repeat the title of the inner list. The titles start with the
        // browser's own, SB, by which the browser finds its parts.
        const auto zoomed = [](const char* zoom, int x, const char* element, const char* list) {
            return std::string(R"(<zoomablecomponent title=")") + zoom + R"(" x=")" + std::to_string(x) +
                   R"(" y="0" w="200" h="300" attached_comp=")" + list + R"(" show-scrollbar="0"><)" + element +
                   R"( title=")" + list + R"(" x="0" y="0" w="200" h="100" text-color="0xFFFFFFFF"/></zoomablecomponent>)";
        };
        return zoomed("ZF", 0, "samplebanklist", "SB_FactoryBankList") +
               zoomed("ZU", 200, "samplebanklist", "SB_UserBankList") + zoomed("ZS", 400, "samplelist", "SB_SampleList");
    }

    static std::string Buttons(bool withImportSample = true)
    {
        return std::string(R"(<button title="SB_Close" x="0" y="300" w="40" h="20"/>)") +
               R"(<button title="SB_ImportFolder" x="40" y="300" w="40" h="20"/>)" +
               (withImportSample ? R"(<button title="SB_ImportSample" x="80" y="300" w="40" h="20"/>)" : "");
    }

    // The browser element's attributes beside the defaults below; params replaces param="1".
    bool BuildBrowser(const std::string& attributes = "", const std::string& params = R"(param="1")",
                      bool withPopup = true, bool withImportSample = true, const std::string& children = "")
    {
        NewBuilder();
        // The manager and the controller factory have to be in place before Build, as the browser
        // asks for the root and its parameters while it is created.
        mLayout->SetSamplesManager(&mManager);
        mLayout->mCreateController = [this](uint32_t id) -> JuceKelvoraLib::IParameterController* {
            return new Controller(id, *this);
        };
        // An attribute may stand once in an element, so a default is left out when the test gives
        // its own. With default-sample="" the element gets Basic and My Bank from here and the
        // empty sample from the test.
        const std::string defaults =
            ValueOr(attributes, "default-bank", "Basic") + ValueOr(attributes, "default-sample", "Init") +
            ValueOr(attributes, "default-user-bank", "My Bank");
        const std::string body =
            R"(<components x="0" y="0" w="PW" h="PH"><samplebrowser title="SB" x="0" y="0" w="600" h="330" )" +
            params + " " + defaults + attributes + ">" + children + BrowserChildren() + Buttons(withImportSample) +
            "</samplebrowser>" +
            R"(<sampleloader title="Loader" x="0" y="340" w="40" h="20" param="5" show-message-popup="0"/>)" +
            (withPopup ? MessagePopupFixture::PopupElement("MessagePopup", 100, 100, 400, 200, "hide=\"1\"") : "") +
            R"(</components><actions>)"
            R"(<connect title="c1" src="SB" signal="RemovedSample" dest="Loader" slot="ClearIfMatchAny"/>)"
            R"(<connect title="c2" src="SB" signal="RemovedFolder" dest="Loader" slot="ClearIfMatchAnyFolder"/>)"
            R"(</actions>)";
        const bool built = Build(body);
        // A build can fail with the browser in place, as it does without the popup; nothing is
        // recorded then.
        if (built && Browser() != nullptr)
            Record();
        return built;
    }

    static std::string ValueOr(const std::string& attributes, const char* name, const char* value)
    {
        // The search includes the equals sign. "default-bank=" does not occur inside
        // "default-user-bank=", so one attribute does not hide the default of the other.
        if (attributes.find(std::string(name) + "=") != std::string::npos)
            return "";
        return std::string(name) + "=\"" + value + "\" ";
    }

    // Every signal of the browser, as text, in emission order.
    void Record()
    {
        SampleBrowser& browser = *Browser();
        const auto text = [&](const char* name) {
            UI::SignalSlotEntry entry;
            ASSERT_TRUE(browser.GetSignal(name, entry)) << name;
            auto* signal = boost::any_cast<UI::SignalOf<UI::e_void_string>*>(entry.object);
            // The connected lambda outlives Record, so it holds this and the pointer to the
            // literal by value and none of the locals.
            signal->connect([this, name](const std::string& value) { mSignals.push_back(std::string(name) + " " + value); });
        };
        const auto none = [&](const char* name) {
            UI::SignalSlotEntry entry;
            ASSERT_TRUE(browser.GetSignal(name, entry)) << name;
            auto* signal = boost::any_cast<UI::SignalOf<UI::e_void_void>*>(entry.object);
            signal->connect([this, name] { mSignals.push_back(name); });
        };
        text("FileNameChanged");
        text("RemovedSample");
        text("RemovedFolder");
        none("OpenFolderNavigator");
        none("OpenFileNavigator");
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(browser.GetSignal("SwitchedToFactoryBankList", entry));
        auto* switched = boost::any_cast<UI::SignalOf<UI::e_void_int>*>(entry.object);
        switched->connect([this](int value) {
            mSignals.push_back("SwitchedToFactoryBankList " + std::to_string(value));
            // Looked up when the signal comes, after the recording, so a test can set it once the
            // browser is built.
            if (mOnSwitched)
                mOnSwitched(value);
        });
    }

    // Calls one of the browser's slots by name, as a connection would.
    void CallSlot(const std::string& name, const std::string& text)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(Browser()->GetSlot(name, entry)) << name;
        // The type of the argument picks the overload, and it has to be the slot's own type:
        // any_cast throws bad_any_cast on another one.
        boost::any_cast<UI::SlotOf<UI::e_void_string>>(entry.object)(text);
    }
    void CallSlot(const std::string& name, int value)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(Browser()->GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<UI::e_void_int>>(entry.object)(value);
    }
    void CallSlot(const std::string& name)
    {
        UI::SignalSlotEntry entry;
        ASSERT_TRUE(Browser()->GetSlot(name, entry)) << name;
        boost::any_cast<UI::SlotOf<UI::e_void_void>>(entry.object)();
    }

    // Null before a build and after the layout is reset. The list getters below dereference
    // without a check and need a built browser.
    SampleBrowser* Browser() const { return mLayout == nullptr ? nullptr : dynamic_cast<SampleBrowser*>(Find("SB")); }
    SampleBankList& FactoryBanks() const { return *dynamic_cast<SampleBankList*>(Find("SB_FactoryBankList")); }
    SampleBankList& UserBanks() const { return *dynamic_cast<SampleBankList*>(Find("SB_UserBankList")); }
    SampleList& SampleRows() const { return *dynamic_cast<SampleList*>(Find("SB_SampleList")); }

    // "folder/bank/name" of the loaded sample.
    std::string Loaded() const
    {
        const SampleBrowser& b = *Browser();
        // With User/Kicks/kick 01.wav loaded this reads "User/Kicks/kick 01", without the
        // extension. An empty name leaves the text ending in a slash.
        return b.GetLoadedBankFolder() + "/" + b.GetLoadedBankName() + "/" + b.GetLoadedSampleName();
    }
    std::string Shown() const { return Browser()->GetShownBankFolder() + "/" + Browser()->GetShownBankName(); }
    // The highlighted row's name in the sample list, or "(none)".
    std::string Highlighted() const
    {
        const SampleList& list = SampleRows();
        // The index is signed and negative when no row is selected, so it is tested before the
        // cast to size_t.
        const int64_t at = list.mSelectedIndex;
        return at < 0 ? std::string("(none)") : list.GetItem(static_cast<size_t>(at))->getName().toStdString();
    }
    std::string Path(const std::string& relative) const { return mSamples + "/" + relative; }
    // Creates an empty entry for an unknown id, which is why it is not const. The reference
    // follows later writes.
    const std::string& Value(uint32_t id = kSampleParam) { return mParams[id].mValue; }

    // The row of that name in a list, or null.
    static SampleBrowserItem* Row(const SampleBrowserList& list, const std::string& name)
    {
        // Bank rows carry the bank's name and sample rows their full path, apart from the default
        // entry, which carries the name from default-sample. The comparison is exact and the first
        // match is returned.
        for (size_t i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItem(i)->getName().toStdString() == name)
                return list.GetItem(i);
        return nullptr;
    }

    RootSamples mManager;
    std::map<uint32_t, SBrowserParam> mParams;
    std::vector<std::string> mSignals;
    std::function<void(int)> mOnSwitched;
};
} // namespace SampleBrowserSupport
