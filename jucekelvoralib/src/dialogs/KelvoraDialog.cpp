/*
 * Builds a dialog out of buttons and text editors and runs it in a separate window that borrows it
 * as content. Create or the constructor makes it, the Add methods fill it, and ShowTempDialog or
 * OpenComponent shows it through ShowWindow. A modal showing ends through exitModalState, whose
 * callback collects the values, tears the window down and delivers the result. A non-modal one
 * ends when its window is hidden, which collects the values and posts a message that does the
 * teardown. Handlers can delete the dialog, so code that continues after one checks a SafePointer
 * or a return value first.
 */
#include "jucekelvoralib/src/dialogs/KelvoraDialog.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// The editors' input filter allocates by the length: a layout's value stays small.
constexpr int kMaxEditLength = 4096;
constexpr int kMaxPadding = 100000;
} // namespace

// The two flags let the Escape key act as the close button and put the window on the desktop at
// once. The name stays empty until ShowWindow sets the title.
KelvoraDialog::TempDialog::TempDialog(KelvoraDialog& dialog, juce::Colour background)
    : juce::DialogWindow(juce::String(), background, true, true), mDialog(dialog)
{
}

void KelvoraDialog::TempDialog::paint(juce::Graphics& graphics)
{
    juce::DialogWindow::paint(graphics);
    const int barHeight = getTitleBarHeight();
    // The title bar is drawn again over the base class's painting, with no icon and the text not
    // left-aligned. In a window 300 wide the title gets 288 pixels starting at 6, an equal margin
    // on both sides.
    getLookAndFeel().drawDocumentWindowTitleBar(*this, graphics, getWidth(), barHeight, 6, getWidth() - 12, nullptr,
                                                false);
}

void KelvoraDialog::TempDialog::closeButtonPressed()
{
    // The window is still running its own handler here, so it only asks the dialog to close and is
    // not destroyed on the spot.
    mDialog.CloseComponent(std::string());
}

KelvoraDialog::KelvoraDialog(std::string name, int width, int height, juce::Component* centreAround, bool alwaysOnTop)
    : SmartComponent(name), mTitle(name), mBaseWidth(width), mBaseHeight(height), mCentreAround(centreAround),
      mTransparentPanel(name + "_TransparentPanel"), mAlwaysOnTop(alwaysOnTop)
{
    addAndMakeVisible(mDescription);
    mTransparentPanel.setVisible(false);
    setSize(width, height);
}

KelvoraDialog::~KelvoraDialog()
{
    if (mWindow != nullptr)
    {
        // The modal callback then finds the dialog gone.
        if (mWindow->isCurrentlyModal(false))
            mWindow->exitModalState(-1);
        // Listening stops before the window leaves the desktop, so no visibility notification
        // reaches a dialog that is being destroyed. The content is detached before the reset
        // because the window does not own it.
        mWindow->removeComponentListener(this);
        mWindow->removeFromDesktop();
        mWindow->clearContentComponent();
        mTransparentPanel.setVisible(false);
        setVisible(false);
        mWindow.reset();
    }
    if (mParentComponent != nullptr)
        mParentComponent->removeChildComponent(&mTransparentPanel);
    for (SEditor& editor : mTextEditors)
        editor.mEditor->removeListener(this);
    for (SButton& button : mButtons)
        button.mButton->removeListener(this);
}

// Attributes missing from both the node and its style keep the member defaults, such as an indent
// of 100 and an edit length of 128. The dialog starts at size 0 by 0, and the caller takes
// ownership of the returned pointer; until then the unique_ptr frees it if reading an attribute
// throws.
KelvoraDialog* KelvoraDialog::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const XmlTools::Attribute* title = UIBuilderUtils::FindAttribute("window-title", node, style);
    XmlTools::RequireAttribute(title, __FILE__, __LINE__, "window-title", std::string());
    auto dialog = std::make_unique<KelvoraDialog>(name, 0, 0, shared.mRootComponent, !shared.mStandalone);
    dialog->mTitle = LayoutXml::ValueOf(title);
    dialog->mRowIndent = UIBuilderUtils::CheckAttributeRange<int>("padding-w", node, style, dialog->mRowIndent,
                                                                  shared.mConstants, kMaxPadding);
    dialog->mRowIndent = std::max(0, dialog->mRowIndent);
    // Set only when the attribute is present, so the default of -1 still tells "not given" apart
    // from a height of 0.
    if (UIBuilderUtils::FindAttribute("comp-h", node, style) != nullptr)
        dialog->mContentHeight = static_cast<float>(std::max(
            0, UIBuilderUtils::CheckAttributeRange<int>("comp-h", node, style, 0, shared.mConstants, kMaxPadding)));
    dialog->mEditLength = std::max(1, UIBuilderUtils::CheckAttributeRange<int>("edit-length", node, style,
                                                                               dialog->mEditLength, shared.mConstants,
                                                                               kMaxEditLength));
    // True gives black at about half opacity (alpha 0x7F of 0xFF), false a fully transparent
    // panel. Without the attribute the panel's colour is not touched.
    if (UIBuilderUtils::FindAttribute("darkening-parent", node, style) != nullptr)
        dialog->mTransparentPanel.SetBgColour(
            UIBuilderUtils::GetBoolAttribute("darkening-parent", node, style, false, shared.mConstants)
                ? juce::Colour(0x7F000000u)
                : juce::Colour(0x00FFFFFFu));
    dialog->mModal = UIBuilderUtils::GetBoolAttribute("modal", node, style, dialog->mModal, shared.mConstants);
    return dialog.release();
}

void KelvoraDialog::SetDescription(const juce::String& text, int height)
{
    mDescription.setText(text, juce::dontSendNotification);
    // A dialog 200 high gives 200 - 5 - 32 = 163. One still at height 0 gives -37, which is raised
    // to 0 below. The result is fixed at this call: a later resize moves the rows but does not
    // recompute the description's bounds.
    const int h = height == -1 ? getHeight() - kSpacing - kButtonRowHeight : height;
    // An empty text collapses the label to height 0 at y 5, so the first editor row moves up to y
    // 10.
    if (text.isEmpty())
        mDescription.setBounds(kDescriptionMargin, kSpacing, 0, 0);
    else
        mDescription.setBounds(kDescriptionMargin, kSpacing, std::max(0, getWidth() - 2 * kDescriptionMargin),
                               std::max(0, h));
    resized();
}

// The bold font and the red colour stay on the label, so a description set afterwards is shown in
// them too.
void KelvoraDialog::ShowError(const juce::String& text, bool /*okEnabled*/)
{
    SetDescription(text, 30);
    juce::Font font = mDescription.getFont();
    font.setBold(true);
    mDescription.setFont(font);
    mDescription.setColour(juce::Label::textColourId, juce::Colour(0xFFFF0000u));
    mDescription.setVisible(true);
}

// The order of the calls matters: buttons stand from left to right as added, and a button's
// position in that order is the result a modal dialog reports for it.
void KelvoraDialog::AddButton(const juce::String& text, Callback callback)
{
    auto button = std::make_unique<juce::TextButton>(text);
    button->addListener(this);
    addAndMakeVisible(*button);
    mButtons.push_back({std::move(button), std::move(callback)});
    resized();
}

void KelvoraDialog::AddTextEditor(std::string name, std::string labelText, std::string initialText, int height,
                                  int maxLength, Callback callback, bool skipNameCheck)
{
    auto editor = std::make_unique<juce::TextEditor>(juce::String::fromUTF8(name.c_str()));
    addAndMakeVisible(*editor);
    editor->setWantsKeyboardFocus(true);
    mEditLength = maxLength;
    // JUCE reads a limit of 0 as no limit, so a negative maxLength also lifts the restriction.
    editor->setInputRestrictions(std::max(0, maxLength));
    // The listener is attached before the text is set with a change notification, so a non-empty
    // initial text reaches the callback as well.
    editor->addListener(this);
    editor->setText(juce::String::fromUTF8(initialText.c_str()), true);
    // The height given here lasts: the layout reads it back from the row and sets only the
    // position and width anew.
    editor->setSize(std::max(0, getWidth() - 2 * mRowIndent), height);
    editor->setSelectAllWhenFocused(true);
    const juce::String labelName = juce::String::fromUTF8(labelText.c_str());
    auto label = std::make_unique<juce::Label>(labelName, labelName);
    // The label sits to the left of its editor, in the space that the row indent leaves free.
    label->attachToComponent(editor.get(), true);
    addAndMakeVisible(*label);
    mLabels.push_back(std::move(label));
    // A row is a plain pointer to an editor owned by mTextEditors, taken before the unique_ptr is
    // moved. Labels, editors and name-check flags are appended together, so one index fits all
    // three.
    mRows.push_back(editor.get());
    mTextEditors.push_back({std::move(editor), std::move(callback)});
    mSkipNameCheck.push_back(skipNameCheck);
    resized();
}

void KelvoraDialog::resized()
{
    SmartComponent::resized();
    const int n = static_cast<int>(mButtons.size());
    const int W = getWidth();
    const int H = getHeight();
    if (n > 0)
    {
        // Buttons shrink once they no longer fit. Three buttons need 300 pixels: at width 400 they
        // stay 80 wide and start at 100, 200 and 300, leaving a gap of 20 at the right edge. At
        // width 240 each gets 240 / 3 - 20 = 60 and they start at 0, 80 and 160.
        const int w = W < (kButtonGap + kButtonWidth) * n ? W / n - kButtonGap : kButtonWidth;
        for (int i = 0; i < n; ++i)
            mButtons[static_cast<size_t>(i)].mButton->setBounds(W - (w + kButtonGap) * (n - i),
                                                               H - kButtonRowHeight + kSpacing, w,
                                                               kButtonRowHeight - 2 * kSpacing);
    }
    int y = mDescription.getBottom() + kSpacing;
    for (juce::Component* row : mRows)
    {
        row->setBounds(mRowIndent, y, W - 2 * mRowIndent, row->getHeight());
        y += row->getHeight() + kSpacing;
    }
    // In a layout it stands in the middle of its parent; in its window the window fits it.
    juce::Component* parent = getParentComponent();
    if (parent != nullptr && parent != mWindow.get())
        setCentrePosition(parent->getWidth() / 2, parent->getHeight() / 2);
}

void KelvoraDialog::childBoundsChanged(juce::Component* child)
{
    SmartComponent::childBoundsChanged(child);
}

void KelvoraDialog::visibilityChanged()
{
    repaint();
}

void KelvoraDialog::UpdateAfterChildrenLoading()
{
    // The layout parent is remembered because showing the dialog makes the window its parent. The
    // dialog must therefore already be in its layout when this runs.
    mParentComponent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (mParentComponent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         __FILE__, __LINE__);
    // The panel becomes a sibling of the dialog, added hidden. The check keeps a repeated call
    // from adding it again.
    if (mTransparentPanel.getParentComponent() != mParentComponent)
        mParentComponent->addChildComponent(mTransparentPanel);
}

bool KelvoraDialog::RegisterSignalImpl(const std::string& name)
{
    if (name != "ButtonClosePressed")
        return SmartComponent::RegisterSignalImpl(name);
    // The signal is created on first registration and reused later, so CloseComponent emits it
    // only if someone registered it. The member keeps it alive for the raw pointer handed over.
    if (mCloseSignal == nullptr)
        mCloseSignal = std::make_shared<SignalOf<e_void_void>>();
    RegisterSignal(name, e_void_void, mCloseSignal.get());
    return true;
}

void KelvoraDialog::ShowWindow(juce::Colour background)
{
    if (mParentComponent != nullptr)
    {
        mTransparentPanel.setSize(mParentComponent->getWidth(), mParentComponent->getHeight());
        mTransparentPanel.setVisible(true);
        mTransparentPanel.toFront(false);
    }
    if (mWindow != nullptr)
        TearDownWindow();
    mWindow = std::make_unique<TempDialog>(*this, background);
    // Without a window manager this asks nothing of the X server.
    if (mAlwaysOnTop)
        mWindow->setAlwaysOnTop(true);
    mWindow->addComponentListener(this);
    setVisible(true);
    // The window takes its size from the dialog here, so centring it has to come afterwards.
    // Non-owned content also means that destroying the window leaves the dialog alive.
    mWindow->setContentNonOwned(this, true);
    mWindow->setName(juce::String::fromUTF8(mTitle.c_str()));
    mWindow->centreAroundComponent(mCentreAround, mWindow->getWidth(), mWindow->getHeight());
    mWindow->setDropShadowEnabled(true);
}

// Returns while the dialog is still open. The modal callback holds its own copy of onResult and a
// SafePointer, so it does nothing if the dialog was deleted meanwhile. Values are collected before
// the result is delivered, which lets onResult read them with GetAttributeValue. The final false
// keeps JUCE from deleting the window, which mWindow owns.
void KelvoraDialog::ShowTempDialog(ResultCallback onResult)
{
    ShowWindow(juce::Colour(kWindowColour));
    mWindow->setVisible(true);
    juce::Component::SafePointer<KelvoraDialog> self(this);
    mWindow->enterModalState(true, juce::ModalCallbackFunction::create([self, onResult](int result) {
                                 if (self == nullptr)
                                     return;
                                 self->CollectValues();
                                 self->TearDownWindow();
                                 if (!self->EmitVoid("IsNotVisible"))
                                     return;
                                 if (onResult)
                                     LoggedFailureOf("dialog " + self->getName().toStdString(), "result",
                                                     [&] { onResult(result); });
                             }),
                             false);
    if (!EmitVoid("IsVisible"))
        return;
    if (!mTextEditors.empty())
        mTextEditors.front().mEditor->grabKeyboardFocus();
}

// A modal dialog opened this way has no result callback, so its end shows only through the signals
// and the collected values.
void KelvoraDialog::OpenComponent(const std::string& /*effect*/)
{
    if (mModal)
        return ShowTempDialog(nullptr);
    ShowWindow(KColour::Instance()->GetColour("window-bg"));
    mWindow->setVisible(true);
    mWindow->toFront(true);
    mWindow->setAlwaysOnTop(true);
    if (!EmitVoid("IsVisible"))
        return;
    if (!mTextEditors.empty())
        mTextEditors.front().mEditor->grabKeyboardFocus();
}

void KelvoraDialog::CloseComponent(const std::string& /*effect*/)
{
    // A handler of the close signal may delete the dialog or end the showing, so both are checked
    // before the window is used again.
    juce::Component::SafePointer<KelvoraDialog> self(this);
    setVisible(false);
    if (mCloseSignal != nullptr)
        (*mCloseSignal)();
    if (self == nullptr || mWindow == nullptr)
        return;
    if (mModal)
    {
        // The modal callback does the teardown later. A dialog closed this way reports -1, which
        // no button index can equal.
        if (mWindow->isCurrentlyModal(false))
            mWindow->exitModalState(-1);
        return;
    }
    // Hiding the window triggers componentVisibilityChanged, which starts the teardown of a
    // non-modal dialog.
    mWindow->setVisible(false);
    if (juce::Component* content = mWindow->getContentComponent())
        content->setVisible(false);
}

void KelvoraDialog::TearDownWindow()
{
    if (mWindow == nullptr)
        return;
    // mWindow is emptied first, so a handler that runs during the teardown sees no window and a
    // nested call returns at once. The local pointer destroys the window at the end, after the
    // dialog has been detached from it.
    std::unique_ptr<TempDialog> window = std::move(mWindow);
    window->removeComponentListener(this);
    window->removeFromDesktop();
    window->clearContentComponent();
    mTransparentPanel.setVisible(false);
    setVisible(false);
}

std::string KelvoraDialog::GetAttributeValue(const std::string& name)
{
    const auto found = mValues.find(name);
    if (found != mValues.end())
        return found->second;
    CLog::Instance()->Log("gui", CLog::kError,
                          std::string(__FILE__) + ":" + std::to_string(__LINE__) + " GetAttributeValue: Attribute " +
                              name + " not found for dialog " + getName().toStdString());
    return {};
}

// Takes a snapshot: GetAttributeValue does not see text typed after it. Button clicks do not
// collect, so a button callback that needs the current text has to call this first. Of two editors
// with the same name, the later one wins.
void KelvoraDialog::CollectValues()
{
    for (const SEditor& editor : mTextEditors)
        mValues[editor.mEditor->getName().toStdString()] = editor.mEditor->getText().toStdString();
}

bool KelvoraDialog::RunCallback(const Callback& callback, const char* where)
{
    if (!callback)
        return true;
    bool accepted = false;
    if (LoggedFailureOf("dialog " + getName().toStdString(), where, [&] { accepted = callback(this); }))
        return false;
    return accepted;
}

// Only a modal dialog is ended here, and only when the callback accepts. With OK and Cancel added
// in that order, an accepted click reports 0 or 1; a refused one leaves the dialog open. The loop
// must not go on after the callback, which may have changed mButtons.
void KelvoraDialog::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < mButtons.size(); ++i)
    {
        if (mButtons[i].mButton.get() != button)
            continue;
        // A copy: the callback may add buttons.
        const Callback callback = mButtons[i].mCallback;
        juce::Component::SafePointer<KelvoraDialog> self(this);
        const bool accepted = RunCallback(callback, "button");
        if (self == nullptr || !accepted || !mModal || mWindow == nullptr)
            return;
        if (mWindow->isCurrentlyModal(false))
            mWindow->exitModalState(static_cast<int>(i));
        return;
    }
}

// Typing, Return and Escape all end up here and run the same callback. Its return value is
// ignored, so an editor cannot accept or close the dialog. The callback is copied first because
// adding an editor from inside it may reallocate mTextEditors.
void KelvoraDialog::OnTextEditorEvent(juce::TextEditor& editor)
{
    for (const SEditor& record : mTextEditors)
        if (record.mEditor.get() == &editor)
        {
            if (record.mCallback)
            {
                const Callback callback = record.mCallback;
                LoggedFailureOf("dialog " + getName().toStdString(), "editor", [&] { callback(this); });
            }
            return;
        }
}

void KelvoraDialog::textEditorTextChanged(juce::TextEditor& editor) { OnTextEditorEvent(editor); }

void KelvoraDialog::textEditorReturnKeyPressed(juce::TextEditor& editor) { OnTextEditorEvent(editor); }

void KelvoraDialog::textEditorEscapeKeyPressed(juce::TextEditor& editor) { OnTextEditorEvent(editor); }

void KelvoraDialog::componentVisibilityChanged(juce::Component& component)
{
    // Only the hiding of a non-modal dialog's own window counts; a modal showing is wound up by
    // its modal callback.
    if (mModal || mWindow == nullptr || &component != mWindow.get() || component.isVisible())
        return;
    CollectValues();
    postMessage(new CloseNonModalMessage());
}

void KelvoraDialog::handleMessage(const juce::Message& message)
{
    // The window may already have been torn down by the time the message arrives, and then there
    // is nothing left to do.
    if (dynamic_cast<const CloseNonModalMessage*>(&message) == nullptr || mWindow == nullptr)
        return;
    LoggedFailureOf("dialog " + getName().toStdString(), "teardown", [&] {
        TearDownWindow();
        EmitVoid("IsNotVisible");
    });
}

namespace DeclarativeUI
{
// Passes the raw pointer from Create on, so ownership goes to the caller.
SmartComponent* CreateKelvoraDialog(const SWidgetArgs& args)
{
    return KelvoraDialog::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
