#include "jucekelvoralib/src/DeclarativeUI/BaseView.h"

#include "jucekelvoralib/src/DeclarativeUI/IBuildErrorPopup.h"
#include "jucekelvoralib/src/DeclarativeUI/IDebugToolbar.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include "basictools/Log.h"

#include <exception>

namespace JuceKelvoraLib::DeclarativeUI
{
void BaseView::RebuildHelper::Start(BaseView* owner)
{
    mOwner = owner;
    startTimer(kDelayMs);
}

void BaseView::RebuildHelper::timerCallback()
{
    stopTimer();
    if (mOwner == nullptr)
        return;
    // A failed rebuild keeps the editor as it is: nothing may leave a timer callback.
    try
    {
        if (!mOwner->Rebuild())
            CLog::Instance()->Log("gui", CLog::kError, "Rebuild of the interface failed");
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Rebuild of the interface failed: ", error.what());
    }
    catch (...)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Rebuild of the interface failed");
    }
}

BaseView::BaseView(UIBuilder* builder, ViewComp* rootView, bool buildSucceeded)
    : SmartComponent("JUCE_BASE_VIEW"), ISmartComponentListener("JUCE_BASE_VIEW"), mRootView(rootView),
      mHideErrorOverlay(buildSucceeded)
{
    setWantsKeyboardFocus(true);
    CLog::Instance()->Log("gui", CLog::kNotice, "CTOR BaseView");
    SetUIBuilder(builder);
}

BaseView::~BaseView()
{
    if (mRootView != nullptr)
        mRootView->ReleaseOpenGLContext();
    if (mToolbarShown && mBuilder != nullptr)
        mBuilder->SetViewComponentListener(nullptr);
    if (mDebugToolbar != nullptr)
        mDebugToolbar->SetRootComponent(nullptr);
    CLog::Instance()->Log("gui", CLog::kNotice, "DTOR BaseView");
    mRebuildHelper.stopTimer();
    // The root view outlives its editor windows: it leaves this view, it is not destroyed.
    if (mRootView != nullptr && mRootView->getParentComponent() == this)
        removeChildComponent(mRootView);
    if (mRootView != nullptr && mRootView->GetContentView() == this)
        mRootView->SetContentView(nullptr);
    if (mDebugToolbar != nullptr && mDebugToolbar->GetComponent().getParentComponent() == this)
        removeChildComponent(&mDebugToolbar->GetComponent());
}

void BaseView::SetDebugToolbar(std::unique_ptr<IDebugToolbar> toolbar)
{
    if (mDebugToolbar != nullptr && mDebugToolbar->GetComponent().getParentComponent() == this)
        removeChildComponent(&mDebugToolbar->GetComponent());
    mDebugToolbar = std::move(toolbar);
    mToolbarShown = false;
    if (mBuilder != nullptr)
        SetUIBuilder(mBuilder);
}

int BaseView::GetToolbarHeight() const
{
    return mToolbarShown && mDebugToolbar != nullptr ? mDebugToolbar->GetComponent().getHeight() : 0;
}

void BaseView::SetUIBuilder(UIBuilder* builder)
{
    if (builder == nullptr)
        return;
    mBuilder = builder;
    // The builder fits the editor to the displays the root view sees (the desktop's).
    if (mRootView != nullptr)
        builder->SetDisplayList(&mRootView->GetDisplayList());
    if (builder->GetShared().mDebugToolbar && mDebugToolbar != nullptr)
    {
        SmartComponent& toolbar = mDebugToolbar->GetComponent();
        mDebugToolbar->SetRootComponent(this);
        toolbar.setBounds(0, 0, toolbar.getWidth(), toolbar.getHeight());
        toolbar.setVisible(true);
        addAndMakeVisible(toolbar);
        toolbar.toFront(false);
        builder->SetViewComponentListener(&mDebugToolbar->GetViewComponentListener());
        mToolbarShown = true;
        return;
    }
    builder->SetViewComponentListener(nullptr);
    if (mDebugToolbar != nullptr && mDebugToolbar->GetComponent().getParentComponent() == this)
    {
        removeChildComponent(&mDebugToolbar->GetComponent());
        mDebugToolbar->SetRootComponent(nullptr);
    }
    mToolbarShown = false;
}

void BaseView::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mToolbarShown && mDebugToolbar != nullptr)
    {
        SmartComponent& toolbar = mDebugToolbar->GetComponent();
        toolbar.setBounds(toolbar.getX(), toolbar.getY(), getWidth(), toolbar.getHeight());
    }
}

void BaseView::OnDisplayChanged()
{
    for (size_t i = 0; i < GetRelativeChildCount(); ++i)
        GetChildWithRelativeBoundsAt(i)->OnDisplayChanged();
    if (mBuilder == nullptr)
        return;
    mBuilder->SelectImageSizeForDisplay();
    if (mRootView != nullptr)
        mRootView->OnDisplayChanged();
    repaint();
}

void BaseView::parentSizeChanged()
{
    // A top-level window hears of display changes through its parent's size.
    try
    {
        if (isOnDesktop())
            OnDisplayChanged();
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Display change: ", error.what());
    }
}

void BaseView::PaintOverlay(juce::Graphics& graphics)
{
    if (mFirstPaintHook)
    {
        const std::function<void()> hook = std::move(mFirstPaintHook);
        mFirstPaintHook = nullptr;
        hook();
    }
    if (mHideErrorOverlay)
        return;
    const int W = getWidth();
    const int H = getHeight();
    graphics.fillAll(juce::Colour(0x7F000000u));
    const juce::Rectangle<int> box(W / 4, H / 4, W / 2, H / 2);
    graphics.setColour(juce::Colours::black);
    graphics.fillRect(box);
    graphics.setColour(juce::Colours::white);
    graphics.drawRect(box, 1);
    graphics.drawText("Unexpected error on gui loading", juce::Rectangle<int>(W / 4, H / 4, W / 2, H / 8),
                      juce::Justification::centred, false);
    const std::string error = mBuilder != nullptr ? mBuilder->GetLastError() : std::string("Unkwown error");
    graphics.drawMultiLineText(juce::String::fromUTF8(error.c_str()), W / 4 + W / 16, H / 4 + H / 8, W / 2 - W / 8);
}

void BaseView::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& /*event*/)
{
    if (mRootView == nullptr || component == nullptr)
        return;
    const std::string name = component->getName().toStdString();
    if (name == "Rebuild_Button" || name == "Toolbar_MiniView")
    {
        mRebuildHelper.Start(this);
        return;
    }
    if (name != "Save_Button" || mBuilder == nullptr || !mBuilder->GetShared().mDebugToolbar || !mToolbarShown ||
        mDebugToolbar == nullptr)
        return;
    mDebugToolbar->SaveGuiXml([this](SmartComponent& component) { SaveBounds(&component); });
}

void BaseView::SaveBounds(SmartComponent* component)
{
    const std::string path = mBuilder->GetLayoutFilePath();
    std::string reason;
    try
    {
        if (mBuilder->SaveComponentBoundsInFile(component, path))
            return;
        reason = "no element of this title in the layout or its included files";
    }
    catch (const std::exception& error)
    {
        // A click handler: the failure is shown, never thrown into the host's event loop.
        reason = error.what();
    }
    const std::string text =
        "Could not save the bounds of " + component->getName().toStdString() + " in " + path + ": " + reason;
    CLog::Instance()->Log("gui", CLog::kError, text);
    if (IBuildErrorPopup* popup = FindBuildErrorPopup())
        popup->ShowBuildError("Error on saving the bounds", text);
}

IBuildErrorPopup* BaseView::FindBuildErrorPopup() const
{
    return mRootView == nullptr ? nullptr
                                : dynamic_cast<IBuildErrorPopup*>(mRootView->FindOptionalChild("MessagePopup", true));
}

bool BaseView::keyPressed(const juce::KeyPress& key)
{
    try
    {
        return HandleKeyPressed({key, NativeKeyCode(key)});
    }
    catch (const std::exception& error)
    {
        CLog::Instance()->Log("gui", CLog::kError, "Key press: ", error.what());
        return false;
    }
}

bool BaseView::HandleKeyPressed(const SKeyPress& /*key*/)
{
    return false;
}
} // namespace JuceKelvoraLib::DeclarativeUI
