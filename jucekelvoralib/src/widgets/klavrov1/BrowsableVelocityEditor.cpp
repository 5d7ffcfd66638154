// The velocity curve browser: its children, the menu of curves with its deletions, the load
// of a chosen curve and the save prompt.

#include "jucekelvoralib/src/widgets/klavrov1/BrowsableVelocityEditor.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/klavrov1/DeprecatedVelocityCurveEditor.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <filesystem>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
constexpr const char* kPromptTitle = "Save current velocity curve";
constexpr const char* kPromptMessage = "Please choose a new name \nfor this velocity curve";
constexpr const char* kSaveFailed = "The velocity curve could not be saved";
constexpr const char* kPromptField = "velcurve";
constexpr int kPromptWidth = 300;
constexpr int kPromptHeight = 130;
} // namespace

// Without a node the browser keeps its default colours. The unique_ptr holds it until the release
// at the end, so an exception from the style or colour lookup frees it; after that the caller has
// the raw pointer.
SmartComponent* BrowsableVelocityEditor::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    auto browser = std::make_unique<BrowsableVelocityEditor>(name);
    if (node != nullptr)
    {
        const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
            node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
        // Both start from the colours in place, so an attribute found neither on the element nor
        // in its style leaves that colour as it was when SetColours stores the pair.
        juce::Colour text = browser->mBrowserTextColour;
        juce::Colour hover = browser->mBrowserHoverColour;
        if (const XmlTools::Attribute* attribute = UIBuilderUtils::FindAttribute("browser-text-color", node, style))
            text = KColour::Instance()->GetColourFromAttribute(attribute, shared);
        if (const XmlTools::Attribute* attribute = UIBuilderUtils::FindAttribute("browser-hover-color", node, style))
            hover = KColour::Instance()->GetColourFromAttribute(attribute, shared);
        browser->SetColours(text, hover);
    }
    return browser.release();
}

BrowsableVelocityEditor::BrowsableVelocityEditor(const std::string& name) : SmartComponent(name) {}

// mListButton is a SafePointer and turns null when the button dies first. Only a living button is
// asked to drop this listener, which it would otherwise still point to after the browser is gone.
BrowsableVelocityEditor::~BrowsableVelocityEditor()
{
    if (mListButton != nullptr)
        mListButton->RemoveListener(this);
}

void BrowsableVelocityEditor::SetColours(juce::Colour text, juce::Colour hover)
{
    mBrowserTextColour = text;
    mBrowserHoverColour = hover;
}

// The flag, not the content, decides from now on: even empty folders replace the defaults. The
// list in mCurves stays as it was until the next RescanCurveFiles.
void BrowsableVelocityEditor::SetFolders(const VelocityCurveFiles::SFolders& folders)
{
    mFolders = folders;
    mFoldersSet = true;
}

VelocityCurveFiles::SFolders BrowsableVelocityEditor::Folders() const
{
    return mFoldersSet ? mFolders : VelocityCurveFiles::DefaultFolders();
}

// The children are found by name: a browser called "Vel" needs "Vel Editor" and "Vel List Button".
// The casts give null for a missing child and for one of another class, so one test covers both.
void BrowsableVelocityEditor::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    mCurveEditor = dynamic_cast<DeprecatedVelocityCurveEditor*>(FindOptionalChild(name + " Editor", false));
    if (mCurveEditor == nullptr)
        throw CException("BrowsableVelocityEditor : missing child " + name + " Editor", __FILE__, __LINE__);
    auto* button = dynamic_cast<Button*>(FindOptionalChild(name + " List Button", false));
    if (button == nullptr)
        throw CException("BrowsableVelocityEditor : missing child " + name + " List Button", __FILE__, __LINE__);
    mListButton = button;
    // Registered after both children are found: a throw above leaves no listener behind, and
    // mListButton still null for the destructor.
    button->AddListener(this);
    RescanCurveFiles();
    mCurrentCurveName.clear();
    mCurrentCurveIndex = -1;
    // Keeps the row height as a share of the height at load, so that rows grow with the interface.
    // Loaded at 416, the ratio is 52 / 416 = 0.125; at 832 OpenMenu makes rows of 104. Without a
    // height it is 0, which OpenMenu reads as "use kRowHeight".
    mItemHeightRatio = getHeight() > 0 ? static_cast<float>(kRowHeight) / static_cast<float>(getHeight()) : 0.0f;
}

void BrowsableVelocityEditor::RescanCurveFiles()
{
    mCurves = VelocityCurveFiles::ListCurves(Folders());
}

// Clicks from any component other than the list button are ignored. The work runs inside GuardGui,
// as it does for the menu's answer.
void BrowsableVelocityEditor::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent&)
{
    if (component == nullptr || component != mListButton.getComponent())
        return;
    GuardGui(*this, "onSmartComponentClicked", [&] { OpenMenu(); });
}

// Rescans first, so that curves added or removed on disk since the last opening show up, then
// builds entries and rows together in a fresh shared state. ShowMenu can present that state again
// after a deletion without coming back here.
void BrowsableVelocityEditor::OpenMenu()
{
    if (mListButton == nullptr || mCurveEditor == nullptr || mMenuPresenter == nullptr)
        return;
    RescanCurveFiles();
    auto state = std::make_shared<SVelocityMenuState>();
    VelocityCurvePopupItem::SLook look;
    look.mFont = mListButton->GetFont();
    look.mHoverColour = mBrowserHoverColour;
    look.mTextColour = mListButton->GetTextColour();
    look.mHighlightTextColour = mBrowserTextColour;
    state->mRowHeight =
        mItemHeightRatio > 0.0f ? static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio) : kRowHeight;
    for (size_t j = 0; j < mCurves.size(); ++j)
    {
        // A row is marked current only while the editor is unmodified: once the curve has been
        // edited it no longer matches the stored one. With no curve loaded the index is -1 and
        // matches no row.
        const bool current = !mCurveEditor->mModified && static_cast<int>(j) == mCurrentCurveIndex;
        state->mEntries.push_back(mCurves[j]);
        state->mRows.push_back(
            std::make_unique<VelocityCurvePopupItem>(mCurves[j].mName, mCurves[j].mIsUser, current, look, state));
    }
    ShowMenu(state);
}

// Numbers the items by position: the header is 0, the rows run from 1 and "Save As" comes right
// after them. Three curves give rows 1 to 3 and "Save As" 4; after one deletion they are 1, 2 and
// 3. OnMenuChosen decodes the answer by the same rule, so the two must change together.
void BrowsableVelocityEditor::ShowMenu(const std::shared_ptr<SVelocityMenuState>& state)
{
    std::vector<SMenuItem> items;
    SMenuItem header(0, kHeader);
    header.mKind = SMenuItem::kSectionHeader;
    items.push_back(header);
    int id = 1;
    for (const std::unique_ptr<VelocityCurvePopupItem>& row : state->mRows)
    {
        SMenuItem item(id++, row->getName().toStdString());
        item.mKind = SMenuItem::kCustom;
        // A plain pointer: the row still belongs to the state, which the callback below captures
        // so that the rows outlive this call.
        item.mCustomComponent = row.get();
        item.mCustomWidth = row->getWidth();
        item.mCustomHeight = state->mRowHeight;
        items.push_back(std::move(item));
    }
    SMenuItem separator;
    separator.mKind = SMenuItem::kSeparator;
    items.push_back(separator);
    items.emplace_back(id, kSaveAs);
    // A rebuilt interface may free this browser before the menu answers.
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    mMenuPresenter->Show(*mListButton, items, [self, state](int chosen) {
        if (self == nullptr)
            return;
        GuardGui(*self, "menu choice", [&] { self->OnMenuChosen(state, chosen); });
    });
}

// A choice means one of two things: with mDeleteRequested set it names the row to delete,
// otherwise the curve to load or, at m + 1, the save prompt. Other numbers, 0 included, load and
// save nothing.
void BrowsableVelocityEditor::OnMenuChosen(const std::shared_ptr<SVelocityMenuState>& state, int chosen)
{
    const auto m = static_cast<int>(state->mRows.size());
    if (state->mDeleteRequested)
    {
        // Cleared before anything else, since the same state serves the reopened menu, whose next
        // choice would otherwise count as a deletion too.
        state->mDeleteRequested = false;
        // The menu may close elsewhere after a press on a glyph: then nothing goes.
        if (chosen < 1 || chosen > m)
            return;
        const auto row = static_cast<size_t>(chosen - 1);
        // The test of mIsUser comes first, so a factory curve's file is never handed to
        // DeleteCurve. The row goes only when the deletion succeeded.
        if (state->mEntries[row].mIsUser && VelocityCurveFiles::DeleteCurve(Folders(), state->mEntries[row].mPath))
        {
            // Both vectors lose the same position, as they must stay parallel for the next choice
            // to find its entry.
            state->mEntries.erase(state->mEntries.begin() + static_cast<std::ptrdiff_t>(row));
            state->mRows.erase(state->mRows.begin() + static_cast<std::ptrdiff_t>(row));
        }
        // Reopens the menu whether or not the deletion worked, with the rows numbered anew.
        ShowMenu(state);
        return;
    }
    RescanCurveFiles();
    if (chosen >= 1 && chosen <= m)
    {
        // The list was just read again and may be shorter than the menu that was shown.
        if (static_cast<size_t>(chosen - 1) < mCurves.size())
            LoadCurveAt(static_cast<size_t>(chosen - 1));
    }
    else if (chosen == m + 1)
        OpenSaveDialog();
}

// The current name and index are set last, after the points have been read and taken over. A file
// that cannot be read leaves the editor and the current curve unchanged.
void BrowsableVelocityEditor::LoadCurveAt(size_t index)
{
    if (index >= mCurves.size() || mCurveEditor == nullptr)
        return;
    const VelocityCurveFiles::SCurveEntry entry = mCurves[index];
    try
    {
        VelocityCurveFiles::Points points;
        if (VelocityCurveFiles::ReadCurve(entry.mPath, points) != VelocityCurveFiles::EReadResult::kRead)
            return;
        mCurveEditor->LoadNormalisedPoints(points);
        mCurrentCurveName = entry.mName;
        mCurrentCurveIndex = static_cast<int>(index);
    }
    catch (const std::exception& error)
    {
        CSingleton<CLog>::Instance()->Log("description", CLog::kError, "BrowsableVelocityEditor:", __LINE__,
                                          " [ LoadProfile ] ", entry.mPath, " : ", error.what());
        // The editor may have failed halfway through the load, so its content is no longer tied to
        // any stored curve: no row is marked and the save prompt opens with an empty name.
        mCurrentCurveName.clear();
        mCurrentCurveIndex = -1;
    }
}

void BrowsableVelocityEditor::OpenSaveDialog()
{
    OpenSaveDialog(mCurrentCurveName, kPromptMessage);
}

void BrowsableVelocityEditor::OpenSaveDialog(const std::string& name, const std::string& message)
{
    if (mDialogPresenter == nullptr)
        return;
    SNamePrompt prompt;
    prompt.mTitle = kPromptTitle;
    prompt.mMessage = message;
    prompt.mFieldName = kPromptField;
    prompt.mText = name;
    // The field takes no more characters than the curve files allow in a name.
    prompt.mMaxLength = static_cast<int>(VelocityCurveFiles::kMaxNameLength);
    prompt.mWidth = kPromptWidth;
    prompt.mHeight = kPromptHeight;
    juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
    mDialogPresenter->AskName(*this, prompt, [self](const std::string& text, std::string& problem) {
        // Gone: nothing left to save from.
        return self == nullptr || self->SaveVelocityCurveFile(text, problem);
    });
}

// True closes the name prompt, false keeps it open. An empty path means the name was refused;
// problem is passed along to carry the reason.
bool BrowsableVelocityEditor::SaveVelocityCurveFile(const std::string& name, std::string& problem)
{
    if (mCurveEditor == nullptr)
        return true;
    const VelocityCurveFiles::SFolders folders = Folders();
    const std::string path = VelocityCurveFiles::UserCurvePath(folders, name, problem);
    if (path.empty())
        return false;
    std::error_code error;
    // symlink_status looks at the entry itself, so a link whose target is missing also counts as
    // an existing curve. The error_code overload reports failures without throwing.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error)) && mDialogPresenter != nullptr)
    {
        juce::Component::SafePointer<BrowsableVelocityEditor> self(this);
        mDialogPresenter->Confirm(*this, kPromptTitle,
                                  "A velocity curve named " + name + " already exists. Replace it?", [self, name] {
                                      // The name prompt has closed: a failed write opens it again
                                      // with the reason, as a new name's failure keeps it open.
                                      if (self != nullptr && !self->WriteCurve(name))
                                          self->OpenSaveDialog(name, kSaveFailed);
                                  });
        // Closes the name prompt while the question is still open: the curve is written later,
        // from the confirmation, or not at all.
        return true;
    }
    if (WriteCurve(name))
        return true;
    problem = kSaveFailed;
    return false;
}

bool BrowsableVelocityEditor::WriteCurve(const std::string& name)
{
    return mCurveEditor != nullptr &&
           VelocityCurveFiles::WriteCurve(Folders(), name, mCurveEditor->GetNormalisedPoints());
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
// mShared is dereferenced and must be set, while mElement may be null, which Create accepts.
SmartComponent* CreateBrowsableVelocityEditor(const SWidgetArgs& args)
{
    return BrowsableVelocityEditor::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
