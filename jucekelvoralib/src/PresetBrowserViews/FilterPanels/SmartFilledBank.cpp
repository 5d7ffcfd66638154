// Bank items: a left click selects as any smart panel item; the right button opens the
// bank's menu. The menu and the deletion's confirmation answer later, so each keeps only a
// weak pointer to the panel and the bank's name as it was when the menu opened.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledBank.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KLookAndFeel.h"
#include "jucekelvoralib/src/PresetBrowser/Filters/SmartFilledController.h"
#include "jucekelvoralib/src/dialogs/MessagePopup.h"
#include "jucekelvoralib/src/widgets/lists/EditableButton.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

namespace
{
juce::Font IconFont()
{
    juce::Font font;
    // Without the shipped face the glyphs fall back to the default one.
    LoggedFailureOf("SmartFilledBank", "icon font", [&] { font = KFont::Instance()->GetFont("Kelvora.ttf"); });
    return font;
}

void MakeGlyph(juce::DrawableText& glyph, const juce::Font& font, juce::juce_wchar code)
{
    glyph.setFont(font, true);
    glyph.setBoundingBox(juce::Parallelogram<float>(juce::Rectangle<float>(0, 0, 16, 16)));
    glyph.setFontHeight(14.0f);
    glyph.setJustification(juce::Justification(36));
    glyph.setText(juce::String::charToString(code));
    glyph.setColour(juce::Colours::white);
}

std::shared_ptr<const juce::Drawable> CopyOf(const juce::DrawableText& glyph)
{
    return std::shared_ptr<const juce::Drawable>(glyph.createCopy().release());
}
} // namespace

SmartFilledBank::SmartFilledBank(const std::string& name, const SFilledComponentData& data,
                                 const SImageAttributes& image)
    : SmartFilledWithImage(name, data, image),
      mExportPackSignal(std::make_shared<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>>())
{
    RegisterSignal("ExportPack", DeclarativeUI::e_void_string, mExportPackSignal.get());
    const juce::Font font = IconFont();
    MakeGlyph(mDeleteIcon, font, kDeleteGlyph);
    MakeGlyph(mExportIcon, font, kExportGlyph);
}

SmartFilledBank::~SmartFilledBank()
{
    stopTimer();
}

SmartFilledBank* SmartFilledBank::Create(const XmlTools::Node* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    SFilledComponentData data = GetFilledComponentData(node, shared);
    data.mMultipleSelection = false;
    data.mMultipleSelectionUsingCommand = false;
    const SImageAttributes image = ReadImageAttributes(node, shared);
    return new SmartFilledBank(name, data, image);
}

void SmartFilledBank::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    // The right button or Ctrl: this panel selects one bank at a time, so Ctrl has no other
    // meaning here.
    if (!event.mods.isPopupMenu() && !event.mods.isCtrlDown())
    {
        SmartFilledWithImage::onSmartComponentClicked(component, event);
        return;
    }
    Guarded("bank menu", [&] {
        auto* button = dynamic_cast<EditableButton*>(component);
        if (button == nullptr)
            return;
        const std::string bank = button->GetFullText();
        const std::vector<std::string> banks = GetNames();
        // Only one of this panel's banks has a menu; "Factory" is never deleted.
        if (bank == "Factory" || std::find(banks.begin(), banks.end(), bank) == banks.end())
            return;
        ShowBankMenu(*button, bank);
    });
}

void SmartFilledBank::ShowBankMenu(SmartComponent& button, const std::string& bank)
{
    std::vector<SMenuItem> items;
    items.emplace_back(kDeleteEntry, "Delete bank " + bank);
    items.back().mIcon = CopyOf(mDeleteIcon);
    auto* packs = dynamic_cast<PacksController*>(mFilterController);
    if (packs != nullptr && packs->IsUserBank(bank))
    {
        items.emplace_back(kExportEntry, "Export bank " + bank);
        items.back().mIcon = CopyOf(mExportIcon);
    }
    SMenuOptions options;
    options.mMinimumWidth = button.getWidth();
    juce::Component::SafePointer<SmartFilledBank> self(this);
    const std::string clicked = button.getName().toStdString();
    mMenuPresenter->Show(
        button, items,
        [self, bank, clicked](int choice) {
            if (self != nullptr)
                self->OnMenuChoice(choice, bank, clicked);
        },
        options);
}

void SmartFilledBank::OnMenuChoice(int choice, const std::string& bank, const std::string& clicked)
{
    Guarded("bank menu choice", [&] {
        CLog* log = CSingleton<CLog>::Instance();
        if (choice == kExportEntry)
        {
            log->Log("gui", CLog::kInfo, "Right-Click - Export ", clicked);
            Emit(mExportPackSignal, bank);
        }
        else if (choice == kDeleteEntry)
        {
            log->Log("gui", CLog::kInfo, "Right-Click - Delete ", clicked);
            ConfirmDeletion(bank, clicked);
        }
    });
}

void SmartFilledBank::ConfirmDeletion(const std::string& bank, const std::string& /*clicked*/)
{
    mBankToDelete = bank;
    MessagePopup* popup = mMessagePopup;
    if (popup == nullptr)
        return;
    popup->ShowInfo("Delete", "Are you sure you want to delete bank " + bank +
                                  " ? This will delete any presets it contains. This process cannot be undone.");
    popup->GetMessageComponent().SetTextMultiline(true);
    popup->SetMessage(popup->GetMessageText());
    juce::Component::SafePointer<SmartFilledBank> self(this);
    // The popup is not modal: the panel may be gone when "Ok" is clicked.
    popup->SetButton(
        0, "Ok", [self] { return self != nullptr ? self->DeleteBank() : false; }, true, true);
    popup->SetButton(
        1, "Cancel", [] { return true; }, true, true);
    popup->OpenComponent(std::string());
}

bool SmartFilledBank::DeleteBank()
{
    auto* packs = dynamic_cast<PacksController*>(mFilterController);
    if (packs == nullptr)
        return false;
    bool deleted = false;
    const std::string bank = mBankToDelete;
    LoggedFailureOf(getName().toStdString(), "delete bank", [&] { deleted = packs->DeleteBank(bank, -1); });
    const std::vector<std::string>& kept = packs->GetKeptByDeletion();
    if (!deleted && !kept.empty() && mMessagePopup != nullptr)
    {
        // Shown again from its own "Ok": the popup stays with the answer.
        std::string names;
        for (const std::string& name : kept)
            names += (names.empty() ? "\"" : ", \"") + name + "\"";
        mMessagePopup->ShowInfo("Delete", "The bank " + bank + " is not deleted: " +
                                              (kept.size() == 1 ? "the preset " : "the presets ") + names +
                                              " could not be deleted (the preset library is busy or could not be "
                                              "written).\nThey, the bank's description and its shared folder are "
                                              "left as they were.");
        mMessagePopup->OpenComponent(std::string());
    }
    return deleted;
}

namespace DeclarativeUI
{
SmartComponent* CreateSmartFilledBank(const SWidgetArgs& args)
{
    return SmartFilledBank::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
