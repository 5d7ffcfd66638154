#pragma once

// A panel of banks with their images, one bank selected at a time; the right button offers
// deleting the bank and, for the user's banks, exporting it.

#include "jucekelvoralib/src/PresetBrowserViews/FilterPanels/SmartFilledWithImage.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <memory>

namespace JuceKelvoraLib
{
class SmartFilledBank : public SmartFilledWithImage
{
public:
    static constexpr juce::juce_wchar kDeleteGlyph = 0xEA0A;
    static constexpr juce::juce_wchar kExportGlyph = 0xEA1A;
    enum EMenuEntry
    {
        kDeleteEntry = 1,
        kExportEntry = 2,
    };

    SmartFilledBank(const std::string& name, const SFilledComponentData& data, const SImageAttributes& image);
    ~SmartFilledBank() override;

    static SmartFilledBank* Create(const XmlTools::Node* node, const std::string& name,
                                   DeclarativeUI::SShared& shared);

    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }
    const std::string& GetBankToDelete() const { return mBankToDelete; }
    const juce::DrawableText& GetDeleteIcon() const { return mDeleteIcon; }
    const juce::DrawableText& GetExportIcon() const { return mExportIcon; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    // The confirmation's "Ok": deletes the bank named in it; false when nothing was deleted.
    bool DeleteBank();

private:
    void ShowBankMenu(DeclarativeUI::SmartComponent& button, const std::string& bank);
    void OnMenuChoice(int choice, const std::string& bank, const std::string& clicked);
    void ConfirmDeletion(const std::string& bank, const std::string& clicked);

    std::string mBankToDelete;
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_string>> mExportPackSignal;
    juce::DrawableText mDeleteIcon;
    juce::DrawableText mExportIcon;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib
