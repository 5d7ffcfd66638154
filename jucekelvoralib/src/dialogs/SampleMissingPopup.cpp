/*
 * Keeps one row for each sample that the registered managers report as missing, and lets the user
 * point each row at a file. Status events arrive in OnSampleChanged, move to the message thread
 * and then add, update or remove rows, which also opens or closes the popup. A click on a row's
 * button posts a message, the message launches the file chooser, and the chosen path goes back to
 * the owning manager through SetSample, whose answer runs through the same status handling. The
 * layout works from ratios to the width, taken once from a positive width, so RestHeight and
 * LayoutChildren need them before they give useful sizes.
 */
#include "jucekelvoralib/src/dialogs/SampleMissingPopup.h"

#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/LookAndFeel/KFont.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/controls/Button.h"
#include "jucekelvoralib/src/widgets/text/TextBox.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace fs = std::filesystem;

namespace
{
// Each status other than ok and empty counts as missing, so an empty slot gets no row, and a
// sample that becomes empty loses the one it had.
bool IsMissing(int status)
{
    return status != ISamplesManager::kSampleOk && status != ISamplesManager::kSampleEmpty;
}

void Warn(const std::string& text)
{
    CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning, text);
}

// Copy mode writes only below a path that is absolute, has no "." or ".." component and
// whose folder is no symbolic link.
bool IsSafeCopyTarget(const fs::path& expected)
{
    // A relative path would be resolved against the process's working directory, which says
    // nothing about where the sample was expected.
    if (!expected.is_absolute())
        return false;
    for (const fs::path& part : expected)
        if (part == "." || part == "..")
            return false;
    // The error code overload does not throw: a folder that does not exist yet is no symbolic link
    // and passes, so that NewPathFor can create it.
    std::error_code error;
    return !fs::is_symlink(expected.parent_path(), error);
}

// Joins the extensions into one wildcard string: ".wav" and ".aif" give "*.wav;*.aif". The
// separator depends on the pattern being empty, so the first entry gets none, and an empty list
// gives an empty pattern.
std::string PatternOf(const std::vector<std::string>& extensions)
{
    std::string pattern;
    for (const std::string& extension : extensions)
        pattern += (pattern.empty() ? "*" : ";*") + extension;
    return pattern;
}
} // namespace

SampleMissingPopup::SampleMissingPopup(const std::string& name, const SAppearance& appearance)
    : KTopLevelComponent(name, kOptions), mAppearance(appearance), mFileChooser(CreateAsyncFileChooser())
{
}

// The managers are held as plain pointers and are called here, so a manager that dies before the
// popup must first be taken out with RemoveComponent. The rows still exist while this body runs,
// as members are destroyed after it. The Ok button is null if the children were never loaded.
SampleMissingPopup::~SampleMissingPopup()
{
    for (SManager& entry : mManagers)
        entry.mManager->RemoveListener(this);
    for (SRow& row : mRows)
        row.mButton->RemoveListener(this);
    if (mOkButton != nullptr)
        mOkButton->RemoveListener(this);
}

// Reads the appearance from the element, with the predefined style as a second source, and returns
// a new popup that the caller has to take over. The title is checked before anything is built, so
// a wrong one leaves nothing to free.
SampleMissingPopup* SampleMissingPopup::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    const XmlTools::Node* style = UIBuilderUtils::GetPredefinedStyleNode(
        node->first_attribute("predefined-style"), shared.mPredefinedStyles, shared.mStringConstants);
    const std::string title = UIBuilderUtils::GetStringAttribute("title", node, style, shared.mStringConstants, "");
    if (title != kTitle)
        throw CException(std::string("sample-missing-popup must have title=\"") + kTitle + "\".", __FILE__, __LINE__);
    SAppearance appearance;
    // An absent attribute leaves the target at its default, which is fully transparent black.
    auto colour = [&](const char* attribute, juce::Colour& target) {
        if (const XmlTools::Attribute* found = UIBuilderUtils::FindAttribute(attribute, node, style))
            target = KColour::Instance()->GetColour(found->value());
    };
    colour("sample-bg-color", appearance.mBackgroundColour);
    colour("sample-text-color", appearance.mTextColour);
    colour("sample-button-hover", appearance.mButtonHoverColour);
    // The two font sizes are required only when a font is named; without "sample-font" they are
    // not read and both fonts stay at their defaults.
    if (const XmlTools::Attribute* font = UIBuilderUtils::FindAttribute("sample-font", node, style))
    {
        const juce::Font base = KFont::Instance()->GetFont(ResolveConstant(font->value(), shared.mStringConstants));
        const double unbounded = std::numeric_limits<double>::max();
        const double textSize = UIBuilderUtils::GetRequiredDoubleAttribute("sample-textbox-fontsize", node, style,
                                                                           shared.mConstants, name, unbounded);
        const double buttonSize = UIBuilderUtils::GetRequiredDoubleAttribute("sample-button-fontsize", node, style,
                                                                             shared.mConstants, name, unbounded);
        appearance.mTextFont = base.withPointHeight(static_cast<float>(textSize));
        appearance.mButtonFont = base.withPointHeight(static_cast<float>(buttonSize));
    }
    // Unlike the attributes above, this one is looked up on the element alone, so setting it in a
    // predefined style has no effect.
    if (const XmlTools::Attribute* copy = node->first_attribute("copy-no-relocate"))
        appearance.mCopyNoRelocate = XmlTools::GetBoolAttributeWithConstants(copy, "copy-no-relocate", shared.mConstants);
    return new SampleMissingPopup(name, appearance);
}

void SampleMissingPopup::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    mTop = FindOptionalChild("SampleMissingPopup Top", true);
    mBottom = FindOptionalChild("SampleMissingPopup Bottom", true);
    if (mTop == nullptr || mBottom == nullptr)
        throw CException("Missing mandatory Top and/or Bottom part in SampleMissingPopup", __FILE__, __LINE__);
    mOkButton = dynamic_cast<Button*>(FindOptionalChild("SampleMissingPopup Ok Button", true));
    if (mOkButton == nullptr)
        throw CException("Missing mandatory Ok Button in SampleMissingPopup", __FILE__, __LINE__);
    mOkButton->AddListener(this);
    // The ratios must be taken from the heights as loaded, before LayoutChildren resizes the top
    // and bottom parts.
    TakeRatios();
    LayoutChildren();
}

// Stores the heights of the parts, a row and the fonts as fractions of the current width, so the
// popup scales with its width. Attached at width 1000, a row of 100 gives a ratio of 0.1, and at
// width 500 the row is 50 high. A width of 0 would mean a division by zero, so the method then
// leaves mHasRatios false for a later try.
void SampleMissingPopup::TakeRatios()
{
    const int width = getWidth();
    if (width <= 0 || mTop == nullptr || mBottom == nullptr)
        return;
    const float w = static_cast<float>(width);
    mTopRatio = static_cast<float>(mTop->getHeight()) / w;
    mBottomRatio = static_cast<float>(mBottom->getHeight()) / w;
    mRowRatio = kRowHeight / w;
    mTextFontRatio = mAppearance.mTextFont.getHeightInPoints() / w;
    mButtonFontRatio = mAppearance.mButtonFont.getHeightInPoints() / w;
    mHasRatios = true;
}

// Top and bottom are truncated one by one, exactly as LayoutChildren does, but the rows are
// truncated as a sum. With a ratio of 0.1, width 1005 and three rows, this gives 301 for the rows
// while the layout places three of 100, so the rows never need more than the height reserved here.
int SampleMissingPopup::RestHeight() const
{
    const float w = static_cast<float>(getWidth());
    return static_cast<int>(w * mTopRatio) + static_cast<int>(w * mBottomRatio) +
           static_cast<int>(w * mRowRatio * static_cast<float>(mRows.size()));
}

// Fits the popup's height to its row count, then pins the top part to the upper edge, the bottom
// part to the lower edge and the rows between them.
void SampleMissingPopup::LayoutChildren()
{
    KTopLevelComponent::LayoutChildren();
    if (mLayoutInProgress || mTop == nullptr || mBottom == nullptr)
        return;
    if (!mHasRatios)
        TakeRatios();
    if (!mHasRatios)
        return;
    ++mLayoutCount;
    const int width = getWidth();
    const float w = static_cast<float>(width);
    int topHeight = static_cast<int>(w * mTopRatio);
    const int rest = RestHeight();
    if (rest != getHeight())
    {
        // SetHeight can lead back into this method through the resize. The flag makes such a
        // nested call stop after the base layout, and this outer call places the parts once the
        // height is final.
        mLayoutInProgress = true;
        SetHeight(rest);
        mLayoutInProgress = false;
        topHeight = static_cast<int>(w * mTopRatio);
    }
    const int height = getHeight();
    mTop->setBounds(mTop->getX(), 0, mTop->getWidth(), topHeight);
    const int bottomHeight = static_cast<int>(w * mBottomRatio);
    mBottom->setBounds(mBottom->getX(), height - bottomHeight, mBottom->getWidth(), bottomHeight);
    if (!mRows.empty())
    {
        // Multiplying before dividing matters in integers, as 70 / 2400 alone is 0. At width 2400
        // the margin is 70, the box 1920 wide, the button starts at 2060 and is 270 wide, which
        // leaves 70 on the right.
        const int margin = width * 70 / 2400;
        const int rowHeight = static_cast<int>(mRowRatio * w);
        // A tenth of the row stays free above and below each item: a row of 100 has a gap of 10
        // and items 80 high, so neighbouring rows are 20 apart.
        const int gap = rowHeight / 10;
        const int itemHeight = rowHeight - 2 * gap;
        const int boxWidth = 4 * width / 5;
        const int buttonX = margin + boxWidth + margin;
        const int firstY = mTop->getBottom() + gap;
        for (size_t i = 0; i < mRows.size(); ++i)
        {
            const int y = firstY + static_cast<int>(i) * rowHeight;
            mRows[i].mBox->setBounds(margin, y, boxWidth, itemHeight);
            mRows[i].mButton->setBounds(buttonX, y, (width - margin) - buttonX, itemHeight);
        }
    }
    // AddRow takes its fonts from mAppearance, so rows added after a resize get the size that fits
    // the new width.
    mAppearance.mTextFont = mAppearance.mTextFont.withPointHeight(mTextFontRatio * w);
    mAppearance.mButtonFont = mAppearance.mButtonFont.withPointHeight(mButtonFontRatio * w);
}

// A null or already known manager is ignored; a second entry for the same one would stay behind
// after RemoveComponent, which erases a single entry. The sample ids are read once, here, and
// OwnerOf matches a sample to its manager by them alone.
void SampleMissingPopup::AddSamplesManager(ISamplesManager* samplesManager)
{
    if (samplesManager == nullptr)
        return;
    const bool known = std::any_of(mManagers.begin(), mManagers.end(),
                                   [&](const SManager& entry) { return entry.mManager == samplesManager; });
    if (known)
        return;
    mManagers.push_back({samplesManager, samplesManager->GetSampleParameters()});
    samplesManager->AddListener(this);
}

void SampleMissingPopup::RemoveComponent(ISamplesManager* samplesManager)
{
    const auto entry = std::find_if(mManagers.begin(), mManagers.end(),
                                    [&](const SManager& known) { return known.mManager == samplesManager; });
    if (entry == mManagers.end())
        return;
    samplesManager->RemoveListener(this);
    // The ids are copied because the erase below invalidates the entry they live in.
    const std::set<uint32_t> ids(entry->mSampleIds.begin(), entry->mSampleIds.end());
    mManagers.erase(entry);
    // One pass and one layout for all its rows.
    const auto gone = std::stable_partition(mRows.begin(), mRows.end(),
                                            [&](const SRow& row) { return ids.count(row.mSampleId) == 0; });
    if (gone == mRows.end())
        return;
    // The partition keeps the departing rows intact behind the remaining ones, so their buttons
    // can still be unregistered. With std::remove_if, the tail could hold moved-from rows with
    // null buttons.
    for (auto row = gone; row != mRows.end(); ++row)
        row->mButton->RemoveListener(this);
    mRows.erase(gone, mRows.end());
    if (mHasRatios)
        SetHeight(RestHeight());
}

// Returns the first match in the order the managers were added, or null when no manager listed the
// id.
ISamplesManager* SampleMissingPopup::OwnerOf(uint32_t sampleId) const
{
    for (const SManager& entry : mManagers)
        if (std::find(entry.mSampleIds.begin(), entry.mSampleIds.end(), sampleId) != entry.mSampleIds.end())
            return entry.mManager;
    return nullptr;
}

void SampleMissingPopup::OnSampleChanged(uint32_t sampleId, int status, const std::string& path)
{
    // Without a message manager there is no thread to post to, and the event is handled in place.
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && !messages->isThisTheMessageThread())
    {
        // The popup makes and deletes components: the event is handled on the message thread.
        juce::Component::SafePointer<SampleMissingPopup> self(this);
        // The lambda owns copies of its values, and the pointer turns null if the popup is deleted
        // before the message loop gets here.
        juce::MessageManager::callAsync([self, sampleId, status, path] {
            if (self != nullptr)
                self->OnSampleChanged(sampleId, status, path);
        });
        return;
    }
    // Set only when the event is really handled, not when it is posted, so OnChosen can tell
    // whether the rows already reflect a SetSample call.
    mNotified = true;
    GuardGui(*this, "OnSampleChanged", [&] { HandleStatus(sampleId, status, path); });
}

// Brings the rows in line with one status. A sample that is no longer missing loses its row, and
// the popup closes when none is left; a repeated missing event updates the existing row, so an id
// never has two.
void SampleMissingPopup::HandleStatus(uint32_t sampleId, int status, const std::string& path)
{
    if (!IsMissing(status))
    {
        RemoveSample(sampleId);
        if (mRows.empty() && isVisible())
            CloseComponent(std::string());
        return;
    }
    const auto row = std::find_if(mRows.begin(), mRows.end(), [&](const SRow& known) { return known.mSampleId == sampleId; });
    if (row != mRows.end())
    {
        row->mPath = path;
        row->mBox->SetText(path);
    }
    else
        AddRow(sampleId, path);
    if (!isVisible())
        OpenComponent(std::string());
}

// Builds the button and box, which the row owns: addAndMakeVisible takes no ownership. The row is
// pushed before the height is set because RestHeight counts mRows; without ratios the height waits
// for the first layout that has a width.
void SampleMissingPopup::AddRow(uint32_t sampleId, const std::string& path)
{
    SRow row;
    row.mSampleId = sampleId;
    row.mPath = path;
    row.mButton = std::make_unique<Button>(std::string(), false);
    row.mButton->SetText(mAppearance.mCopyNoRelocate ? "Reimport" : "Locate");
    row.mButton->SetTextColour(mAppearance.mTextColour);
    row.mButton->SetBgColour(mAppearance.mBackgroundColour);
    row.mButton->SetHoverColourOfBothStates(mAppearance.mButtonHoverColour);
    row.mButton->SetFont(mAppearance.mButtonFont);
    row.mButton->AddListener(this);
    row.mBox = std::make_unique<TextBox>(std::string(), TextBox::STextBoxAttribute{});
    row.mBox->SetText(path);
    row.mBox->SetEditable(true);
    row.mBox->SetTextColour(mAppearance.mTextColour);
    row.mBox->SetBgColour(mAppearance.mBackgroundColour);
    row.mBox->SetFont(mAppearance.mTextFont);
    row.mBox->setInterceptsMouseClicks(true, true);
    row.mButton->setVisible(true);
    row.mBox->setVisible(true);
    addAndMakeVisible(row.mButton.get());
    addAndMakeVisible(row.mBox.get());
    mRows.push_back(std::move(row));
    if (mHasRatios)
        SetHeight(RestHeight());
}

void SampleMissingPopup::RemoveSample(uint32_t sampleId)
{
    const auto row = std::find_if(mRows.begin(), mRows.end(), [&](const SRow& known) { return known.mSampleId == sampleId; });
    if (row == mRows.end())
        return;
    // Erasing the row destroys its button, so the listener has to go first.
    row->mButton->RemoveListener(this);
    mRows.erase(row);
    if (mHasRatios)
        SetHeight(RestHeight());
}

void SampleMissingPopup::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& event)
{
    if (component != nullptr && component == mOkButton)
    {
        // Ok closes the popup but removes no row, so the samples still missing are listed when the
        // next missing event opens it again.
        GuardGui(*this, "Ok", [&] { CloseComponent(std::string()); });
        return;
    }
    // The message gets copies of the id and path, as the row may be gone when it is handled, and
    // postMessage takes over the message object.
    for (const SRow& row : mRows)
        if (component != nullptr && component == row.mButton.get())
        {
            // The chooser starts from the message loop, after this click.
            postMessage(new LocateMessage(row.mSampleId, row.mPath));
            return;
        }
    KTopLevelComponent::onSmartComponentClicked(component, event);
}

void SampleMissingPopup::handleMessage(const juce::Message& message)
{
    if (const auto* locate = dynamic_cast<const LocateMessage*>(&message))
        GuardGui(*this, "LocateMessage", [&] { LocateSample(locate->mSampleId, locate->mPath); });
}

// Does nothing when no manager owns the sample, for example after its manager was removed while
// the message was waiting.
void SampleMissingPopup::LocateSample(uint32_t sampleId, const std::string& path)
{
    ISamplesManager* owner = OwnerOf(sampleId);
    if (owner == nullptr || mFileChooser == nullptr)
        return;
    SFileChooserRequest request;
    // "/kits/a/kick.wav" gives "kick.wav". Without a slash, rfind returns npos, adding 1 wraps to
    // 0, and the whole path is shown.
    request.mTitle = "Locate Sample " + path.substr(path.rfind('/') + 1);
    request.mInitialLocation = path;
    request.mWildcard = PatternOf(owner->GetSupportedExtensions());
    request.mFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    // The answer may come long after this method has returned, so the callback checks that the
    // popup still exists. An empty list means nothing was chosen, and the rows stay as they are.
    const bool launched = mFileChooser->Launch(request, [self, path](const std::vector<std::string>& chosen) {
        if (self == nullptr || chosen.empty())
            return;
        GuardGui(*self, "LocateSample", [&] { self->OnChosen(path, chosen.front()); });
    });
    if (!launched)
        Warn(getName().toStdString() + ": a file chooser is already open");
}

// One choice serves each row that expects the same path: if samples 3 and 8 both wait for
// "/kits/kick.wav", a single chosen file is set for both, and in copy mode it is copied once.
void SampleMissingPopup::OnChosen(const std::string& expected, const std::string& chosen)
{
    const std::string newPath = NewPathFor(chosen, expected);
    // Handling a status can erase rows, so the ids are collected before the first SetSample call
    // instead of walking mRows while it changes.
    std::vector<uint32_t> ids;
    for (const SRow& row : mRows)
        if (row.mPath == expected)
            ids.push_back(row.mSampleId);
    juce::Component::SafePointer<SampleMissingPopup> self(this);
    for (const uint32_t id : ids)
    {
        ISamplesManager* owner = OwnerOf(id);
        if (owner == nullptr)
            continue;
        mNotified = false;
        // This call can run listeners that delete the popup, hence the check before members are
        // touched again.
        const int status = owner->SetSample(newPath, id, true);
        if (self == nullptr)
            return;
        // The manager tells no listener of its own write; the row follows its answer here.
        if (!mNotified)
            OnSampleChanged(id, status, newPath);
    }
}

// In copy mode the file goes into the expected folder under its own name: expected
// "/kits/a/kick.wav" and chosen "/tmp/snare.wav" give "/kits/a/snare.wav". Each failure logs a
// warning and falls back to the chosen path, so the sample can still be located.
std::string SampleMissingPopup::NewPathFor(const std::string& chosen, const std::string& expected) const
{
    if (!mAppearance.mCopyNoRelocate)
        return chosen;
    const fs::path target(expected);
    if (!IsSafeCopyTarget(target))
    {
        Warn(getName().toStdString() + ": no copy below the expected path " + expected + "; the chosen file is used");
        return chosen;
    }
    const fs::path folder = target.parent_path();
    std::error_code error;
    // create_directories also returns false when the folder already exists, so existence is asked
    // first to keep that from counting as a failure.
    if (!fs::exists(folder, error) && !fs::create_directories(folder, error))
    {
        Warn(getName().toStdString() + ": cannot create " + folder.string() + ": " + error.message());
        return chosen;
    }
    const fs::path copy = folder / fs::path(chosen).filename();
    // The chosen file may already be the target (the same folder, a link, another spelling).
    if (fs::exists(copy, error) && fs::equivalent(chosen, copy, error))
        return chosen;
    // A different file that already has this name in the folder is overwritten.
    if (!fs::copy_file(chosen, copy, fs::copy_options::overwrite_existing, error))
    {
        Warn(getName().toStdString() + ": cannot copy " + chosen + " to " + copy.string() + ": " + error.message());
        return chosen;
    }
    return copy.string();
}

namespace DeclarativeUI
{
// The args must carry a shared state, as the pointer is dereferenced without a check.
SmartComponent* CreateSampleMissingPopup(const SWidgetArgs& args)
{
    return SampleMissingPopup::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace DeclarativeUI
} // namespace JuceKelvoraLib
