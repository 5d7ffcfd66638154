#pragma once

// The toggle button of one of the instrument's four functions: a popup click while it is on
// offers to copy the function to one of the other three, announced through the signals
// "CopyTo" (the target number) and "CopyTo1" to "CopyTo4".

#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/MenuPresenter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace JuceKelvoraLib::Vexo
{
class CopyFunctionComponent : public Button
{
public:
    static constexpr int kFunctionCount = 4;

    // index: the button's own function, 0 to 3 (function number index + 1).
    CopyFunctionComponent(const std::string& name, int32_t index);
    ~CopyFunctionComponent() override;

    void mouseDown(const juce::MouseEvent& event) override;
    // "CopyTo" and "CopyTo1" to "CopyTo4" are created when a connection asks for them; asking
    // again replaces the signal and ends the connections of the one it replaces.
    bool RegisterSignalImpl(const std::string& name) override;

    // The three other function numbers the menu offers, as items 1 to 3: index 0, 1 and 2
    // skip their own number; any other index offers 1, 2 and 3.
    static std::array<int, 3> TargetsFor(int32_t index);
    // Emits "CopyTo" with the target of the menu item, then the target's own signal; other
    // ids (the menu dismissed) do nothing.
    void OnMenuItemChosen(int itemId);

    int32_t GetIndex() const { return mIndex; }
    void SetMenuPresenter(std::shared_ptr<IMenuPresenter> presenter) { mMenuPresenter = std::move(presenter); }

private:
    void ShowCopyMenu();

    int32_t mIndex;
    // Shared: an emission keeps its signal alive when a slot deletes the button.
    std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_int>> mCopyToSignal;
    std::array<std::shared_ptr<DeclarativeUI::SignalOf<DeclarativeUI::e_void_void>>, kFunctionCount> mCopyToSignals;
    std::shared_ptr<IMenuPresenter> mMenuPresenter = AsyncMenuPresenter();
};
} // namespace JuceKelvoraLib::Vexo
