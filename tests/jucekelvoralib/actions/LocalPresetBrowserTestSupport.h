#pragma once

// A local preset browser in a small hand-built interface: a root holding the save popup (a
// name field of the test's, Ok and Cancel buttons), the real message popup and the browser,
// adopted by a manager of the local presets rig; menus go to a recording presenter.

#include "../DeclarativeUI/MessagePopupFixture.h"
#include "LocalPresetTestSupport.h"
#include "RecordingMenuPresenter.h"

#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/ITextField.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetComboboxBrowserControlled.h"
#include "jucekelvoralib/src/widgets/localpresets/LocalPresetPopupItem.h"

namespace LocalPresetTest
{
using JuceKelvoraLib::LocalPresetComboboxBrowser;
using JuceKelvoraLib::LocalPresetPopupItem;
using JuceKelvoraLib::MessagePopup;

class TestField : public SmartComponent, public JuceKelvoraLib::ITextField
{
public:
    using SmartComponent::SmartComponent;
    std::string GetFieldText() const override { return mField; }
    void SetFieldText(const std::string& text) override { mField = text; }
    std::string mField;
};

inline juce::MouseEvent PressAt(juce::Component& component, float x, float y)
{
    const juce::Time now = juce::Time::getCurrentTime();
    const juce::Point<float> position(x, y);
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position,
                            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, position, now, 1, false);
}

class LocalPresetBrowserTestBase : public LocalPresetTestBase
{
protected:
    void SetUp() override
    {
        LocalPresetTestBase::SetUp();
        mRoot = std::make_unique<SmartComponent>("Root");
        mRoot->setSize(600, 400);
        // The root owns its named children, as a built interface does.
        mSavePopup = new SmartComponent("LocalPresetSavePopup");
        mRoot->AddChildWithRelativeBounds(mSavePopup);
        mField = new TestField("Save LocalPreset Name Editor");
        mOk = new JuceKelvoraLib::Button("LocalPreset Save Buttons Ok", false);
        mCancel = new JuceKelvoraLib::Button("LocalPreset Save Buttons Cancel", false);
        for (SmartComponent* child : {static_cast<SmartComponent*>(mField), static_cast<SmartComponent*>(mOk),
                                      static_cast<SmartComponent*>(mCancel)})
            mSavePopup->AddChildWithRelativeBounds(child);
        mMessages = MessagePopupFixture::AddMessagePopup(*mRoot);
    }
    void TearDown() override
    {
        mBrowser.reset();
        mRoot.reset();
        LocalPresetTestBase::TearDown();
    }

    void Factory(const std::vector<std::string>& names)
    {
        for (size_t n = 0; n < names.size(); ++n)
            Write(FactoryFolder() + names[n] + ".env", PresetText({{"0", "0." + std::to_string(n)}}, "Factory"));
    }
    void User(const std::string& name, const std::string& value = "0.9", const std::string& flag = "User")
    {
        Write(UserFolder() + name + ".env", PresetText({{"0", value}}, flag));
    }

    // The browser of these attributes, adopted by a manager of parameter 40 named by 47.
    LocalPresetComboboxBrowser& Build(const std::string& attributes = R"(show-save="1" show-preset-name="1")",
                                      const std::string& managerAttributes = "")
    {
        mBrowser.reset();
        UITest::Xml xml("<localpresetcombobrowser " + attributes + "/>");
        mBrowser.reset(LocalPresetComboboxBrowser::Create(xml.Root(), "Browser", Shared()));
        Adopt(managerAttributes);
        return *mBrowser;
    }
    void Adopt(const std::string& managerAttributes = "")
    {
        mBrowser->setSize(200, 24);
        mRoot->addAndMakeVisible(*mBrowser);
        Shared().mComponents["Browser"] = mBrowser.get();
        Make(Params({40}, std::to_string(kName)), R"(handler="Browser" )" + managerAttributes);
        mBrowser->SetMenuPresenter(mMenus);
        mBrowser->UpdateAfterChildrenLoading();
        mBrowser->InitAfterAllGUILoaded(mRoot.get());
    }
    // Opens the menu and answers it with the id, as a click on the row's name would.
    std::vector<std::string> Open()
    {
        mBrowser->OpenMenu();
        return mMenus->Rows();
    }
    void Choose(int id, bool onGlyph = false)
    {
        if (onGlyph)
            for (const auto& item : mMenus->mItems)
                if (item.mId == id && item.mCustomComponent != nullptr)
                    item.mCustomComponent->mouseDown(PressAt(*item.mCustomComponent, 190.0f, 10.0f));
        mMenus->Choose(id);
    }
    // Answers the menu with the row of that text ("Save As"): its id moves with the rows above.
    void Choose(const std::string& text)
    {
        for (const auto& item : mMenus->mItems)
            if (item.mText == text && item.mKind != JuceKelvoraLib::SMenuItem::kSectionHeader)
            {
                mMenus->Choose(item.mId);
                return;
            }
        ADD_FAILURE() << "no row " << text;
    }
    LocalPresetPopupItem* Row(int id) const
    {
        for (const auto& item : mMenus->mItems)
            if (item.mId == id && item.mKind == JuceKelvoraLib::SMenuItem::kCustom)
                return dynamic_cast<LocalPresetPopupItem*>(item.mCustomComponent);
        return nullptr;
    }
    // The message popup's title and message, "" when it is closed.
    std::string Message() const
    {
        return mMessages->isVisible() ? mMessages->GetTitleText() + " / " + mMessages->GetMessageText() : "";
    }
    void PressMessageButton(size_t index)
    {
        SmartComponent* button = mMessages->GetButton(index);
        ASSERT_NE(button, nullptr);
        mMessages->onSmartComponentClicked(button, PressAt(*button, 2.0f, 2.0f));
    }
    std::string Shown() const { return mBrowser->GetText(); }

    std::shared_ptr<MenuTest::RecordingPresenter> mMenus = std::make_shared<MenuTest::RecordingPresenter>();
    std::unique_ptr<SmartComponent> mRoot;
    SmartComponent* mSavePopup = nullptr;
    TestField* mField = nullptr;
    JuceKelvoraLib::Button* mOk = nullptr;
    JuceKelvoraLib::Button* mCancel = nullptr;
    MessagePopup* mMessages = nullptr;
    std::unique_ptr<LocalPresetComboboxBrowser> mBrowser;
};
} // namespace LocalPresetTest
