#pragma once

// The save popup built by hand as the layout builds it, over a browser controller on real
// SQLite whose tree holds two user banks ("Mine" with "Lead", "Drafts" with "Idea") and one
// factory bank ("Basics" with "Sub Bass"), with a recording listener and a menu presenter
// that answers when the test says.

#include "../../DeclarativeUI/MessagePopupFixture.h"
#include "RecordingMenuPresenter.h"
#include "ViewsTestSupport.h"

#include "jucekelvoralib/src/Preset/Manager/SavePopupListener.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/BrowserCombobox.h"
#include "jucekelvoralib/src/PresetBrowserViews/Views/PresetSavePopup.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

namespace SaveTest
{
using namespace ViewsTest;
using JuceKelvoraLib::BrowserCombobox;
using JuceKelvoraLib::PresetSavePopup;
using JuceKelvoraLib::SavePopupListener;
using JuceKelvoraLib::TextBox;

class RecordingSaveListener : public SavePopupListener
{
public:
    bool PopupSaveOk(const PresetDataId& id) override
    {
        mIds.push_back(id);
        mEvents.push_back("ok " + id.mPack + "/" + id.mName);
        return mSaves;
    }
    void PopupSaveClosed() override { mEvents.push_back("closed"); }
    std::vector<PresetDataId> mIds;
    std::vector<std::string> mEvents;
    // What the save answers.
    bool mSaves = true;
};

class SaveDialogFixture : public ViewsFixture
{
protected:
    void WritePresetFiles() override
    {
        mScan = true;
        SPresetFields user;
        user.mType = "Lead";
        user.mSubtype = "Mono Lead";
        mLeadPath = WritePreset("Mine", "Lead", user);
        WritePreset("Drafts", "Idea", user);
        SPresetFields factory;
        factory.mFactory = true;
        mSubBassPath = WritePreset("Basics", "Sub Bass", factory);
    }

    static TextBox* Box(const std::string& name, bool editable = true)
    {
        TextBox::STextBoxAttribute attributes;
        attributes.editable = editable;
        auto* box = new TextBox(name, attributes);
        box->setBounds(0, 0, 120, 20);
        return box;
    }
    BrowserCombobox* Combo(SmartComponent& parent, const std::string& name, BrowserCombobox::EMode mode,
                           bool withText = true, bool withButton = true)
    {
        auto* combo = Add(parent, new BrowserCombobox(name, mManager, *mController, mode, false));
        combo->setBounds(0, 0, 150, 20);
        if (withText)
            Add(*combo, Box(name + " text", mode == BrowserCombobox::EMode::kPacks));
        if (withButton)
            Add(*combo, new Button(name + " button", false))->setBounds(130, 0, 20, 20);
        combo->SetMenuPresenter(mPresenter);
        return combo;
    }

    // The popup as the layout gives it; a name in `leaveOut` is not built. The hooks run in
    // the builder's order: children first, then the whole tree.
    void BuildPopup(const std::set<std::string>& leaveOut = {}, bool withMessagePopup = true)
    {
        mRoot = std::make_unique<Root>();
        mRoot->setBounds(0, 0, 900, 540);
        if (withMessagePopup)
        {
            mMessage = MessagePopupFixture::AddMessagePopup(*mRoot, {250, 170, 400, 200});
        }
        mPopup = Add(*mRoot, new PresetSavePopup("PresetSavePopup", mManager));
        mPopup->setBounds(270, 120, 360, 300);
        mPopup->setVisible(false);
        const auto wanted = [&](const std::string& name) { return leaveOut.count(name) == 0; };
        for (const char* name : {"Save Preset Name Editor", "Save Author Name Editor", "Save Comment Name Editor"})
            if (wanted(name))
                Add(*mPopup, Box(name));
        if (wanted("Save Pack Selector"))
            mPacks = Combo(*mPopup, "Save Pack Selector", BrowserCombobox::EMode::kPacks);
        if (wanted("Save Type Selector"))
            mTypes = Combo(*mPopup, "Save Type Selector", BrowserCombobox::EMode::kTypes);
        for (const char* name : {"Save Buttons Cancel", "Save Buttons Ok", "Toolbar_Save_Title"})
            if (wanted(name))
                Add(*mPopup, new Button(name, false));
        for (BrowserCombobox* combo : {mPacks, mTypes})
            if (combo != nullptr)
                combo->UpdateAfterChildrenLoading();
        mPopup->UpdateAfterChildrenLoading();
        mPopup->InitAfterAllGUILoaded(mRoot.get());
        mPopup->SetListener(&mListener);
        PresetDataId base;
        base.mInstrumentIndex = static_cast<int32_t>(kThisInstrumentId);
        mPopup->SetBaseId(base);
    }

    // Fills the fields as an opener does and opens the popup.
    void Fill(const std::string& name, const std::string& author, const std::string& bank, const std::string& subtype,
              const std::string& type = "")
    {
        mPopup->GetNameEditor()->SetText(name);
        mPopup->GetAuthorEditor()->SetText(author);
        mPacks->SetText(bank);
        mTypes->SetText(subtype);
        mTypes->SetChosenType(type);
        mTypes->SetPreviousType("");
    }
    // A click as the popup hears it from one of its children.
    void Click(SmartComponent* component)
    {
        ASSERT_NE(component, nullptr);
        mPopup->onSmartComponentClicked(component, SmartTest::MouseAt(*component, 1, 1));
    }
    // The message popup's button n, clicked.
    void Answer(size_t index)
    {
        SmartComponent* button = mMessage->GetButton(index);
        ASSERT_NE(button, nullptr);
        button->mouseUp(SmartTest::MouseAt(*button, 1, 1));
    }

    std::shared_ptr<MenuTest::RecordingPresenter> mPresenter = std::make_shared<MenuTest::RecordingPresenter>();
    RecordingSaveListener mListener;
    MessagePopup* mMessage = nullptr;
    PresetSavePopup* mPopup = nullptr;
    BrowserCombobox* mPacks = nullptr;
    BrowserCombobox* mTypes = nullptr;
    std::string mLeadPath;
    std::string mSubBassPath;
};
} // namespace SaveTest
