#include "jucekelvoralib/src/dialogs/DebugToolbar.h"

#include "jucekelvoralib/src/KColour.h"

namespace JuceKelvoraLib
{
namespace
{
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 30;
constexpr int kMargin = 10;
} // namespace

DebugToolbar::DebugToolbar()
    : ISmartComponentListener("Debug Toolbar Listener"), SmartComponent("Debug Toolbar"),
      mRebuildButton(std::make_unique<SmartComponent>("Rebuild_Button")),
      mSaveButton(std::make_unique<SmartComponent>("Save_Button"))
{
    SetBgColour(KColour::Instance()->GetColour("bg-darkblue"));
    mRebuildButton->SetText("Rebuild");
    mSaveButton->SetText("Save");
    addAndMakeVisible(*mRebuildButton);
    addAndMakeVisible(*mSaveButton);
    setSize(kWidth, kHeight);
}

DebugToolbar::~DebugToolbar() = default;

void DebugToolbar::SetListener(DeclarativeUI::ISmartComponentListener* listener)
{
    if (mListener != nullptr)
    {
        mRebuildButton->RemoveListener(mListener);
        mSaveButton->RemoveListener(mListener);
    }
    mListener = listener;
    if (mListener != nullptr)
    {
        mRebuildButton->AddListener(mListener);
        mSaveButton->AddListener(mListener);
    }
}

void DebugToolbar::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    if (component != mRebuildButton.get() && component != mSaveButton.get())
        mCurrent = component;
}

void DebugToolbar::onSmartComponentDeleted(DeclarativeUI::SmartComponent* component)
{
    if (mCurrent.getComponent() == component)
        mCurrent = nullptr;
}

void DebugToolbar::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    const int y = std::max(0, (getHeight() - kButtonHeight) / 2);
    mRebuildButton->setBounds(kMargin, y, kButtonWidth, kButtonHeight);
    mSaveButton->setBounds(2 * kMargin + kButtonWidth, y, kButtonWidth, kButtonHeight);
}
} // namespace JuceKelvoraLib
