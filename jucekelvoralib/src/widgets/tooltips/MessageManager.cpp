/*
 * Shows texts in two places: a notification line that lives in the manager's parent, and a popup
 * window put on the desktop next to a target. UpdateAfterChildrenLoading must run before texts are
 * shown, as it finds the parent, styles both and measures the font against the parent's width.
 * That ratio is shared: each new notification text or popup set-up turns it back into a font
 * height for the parent's current width. Timed messages hold off plain ones until their timer
 * ends, and a failure in a slot or the timer hides what is shown.
 */
#include "jucekelvoralib/src/widgets/tooltips/MessageManager.h"
#include "jucekelvoralib/src/Support/FailureOf.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;

namespace
{
// Bounds for the fitted height, so that an extreme parent width or ratio still yields a usable
// font.
constexpr float kMinFontHeight = 0.1f;
constexpr float kMaxFontHeight = 10000.0f;

// The developer marker's place: the user's data folder, never created here.
std::string TooltipModeMarkerPath()
{
    // Only an absolute XDG_DATA_HOME counts; otherwise the path goes under .local/share in HOME.
    // With neither, the result is empty and the marker counts as absent.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/')
        base = data;
    else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        base = std::string(home) + "/.local/share";
    else
        return std::string();
    return base + "/Kelvora/tooltipmode.txt";
}

bool TooltipModeMarkerExists()
{
    const std::string path = TooltipModeMarkerPath();
    // Being able to open the file is the whole test; its content is not read.
    return !path.empty() && std::ifstream(path).is_open();
}

int ScaledInt(int value, float scale)
{
    // Computed in double and cut toward zero: 15 at scale 0.5 gives 7. A result that is not finite
    // or does not fit an int returns the value unscaled, because converting it would be undefined
    // behaviour.
    const double scaled = static_cast<double>(value) * static_cast<double>(scale);
    return std::isfinite(scaled) && std::abs(scaled) < 2147483647.0 ? static_cast<int>(scaled) : value;
}
} // namespace

void MessageManager::HideIfFailed(const char* where, FunctionRef call)
{
    // After a failed call both texts are hidden, so that no half-updated message stays on screen.
    if (!Guarded(where, call))
        HideNotificationAndPopup();
}

MessageManager::MessageManager(const std::string& name)
    : SmartComponent(name), ISmartComponentListener(name), mNotification(name + "_Notif"), mPopup(name + "_Popup")
{
    // The manager lets clicks through to what lies behind it, while its children can still take
    // them.
    setInterceptsMouseClicks(false, true);
    mPopupTextColour = GetTextColour();
    // Both take the fitted font as it is given, not one that follows their own height.
    mNotification.SetResizeFont(false);
    mPopup.SetResizeFont(false);
    mPopup.setVisible(false);
    // Registered with an empty handler: the slot can be connected, but its text is ignored.
    RegisterSlot("show-msg-window", e_void_string, SlotOf<e_void_string>([](const std::string&) {}));
    RegisterSlot("show-msg-notif", e_void_string, SlotOf<e_void_string>([this](const std::string& text) {
                     HideIfFailed("show-msg-notif", [&] { ShowMessage(text); });
                 }));
    RegisterSlot("ShowDescription", e_void_int, SlotOf<e_void_int>([this](int mode) { mShowDescription = mode; }));
    // Looked up once here, so creating or deleting the marker later has no effect on this manager.
    mPopup.mTooltipMode = TooltipModeMarkerExists();
}

MessageManager::~MessageManager()
{
    // The timers stop with the timer base; the popup leaves the desktop first.
    mPopup.Dismiss();
}

std::unique_ptr<MessageManager> MessageManager::Create(const XmlTools::Node* node, const std::string& name,
                                                       SShared& shared)
{
    std::unique_ptr<MessageManager> manager;
    if (node->first_node("multiple_params") != nullptr)
    {
        const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared);
        // A single parameter leaves mParamIds empty and is wrapped into a list of one.
        const std::vector<uint32_t> ids =
            params.mParamIds.empty() ? std::vector<uint32_t>{params.mParamId} : params.mParamIds;
        auto controlled = std::make_unique<MessageManagerControlled>(name, shared.mBuilder, ids);
        const std::vector<SControlledParam>& bound = controlled->GetControlledParams();
        // Only the first bound parameter is examined, and the result is a warning in the log: the
        // manager is still built.
        if (!bound.empty() && bound.front().mController != nullptr && bound.front().mController->IsHostOrSaved())
            CSingleton<CLog>::Instance()->Log("gui", CLog::kWarning,
                                              name + ": the request parameter " +
                                                  bound.front().mController->GetName() +
                                                  " is a host parameter or is saved: not written");
        manager = std::move(controlled);
    }
    else
    {
        manager = std::make_unique<MessageManager>(name);
    }
    // The general attributes have to be read first, because ReadAttributes falls back on the text
    // colour they set.
    SmartComponent::GetSmartComponentAttribute(node, *manager, shared);
    manager->ReadAttributes(node, shared);
    return manager;
}

void MessageManager::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    namespace Utils = UIBuilderUtils;
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const std::string nodeName(node->name(), node->name_size());
    mShowDescription =
        Utils::CheckAttributeRange<int>("show-description", node, style, 0, shared.mConstants, 2147483647);
    // An attribute found neither on the node nor in its style leaves the member at its default.
    if (const XmlTools::Attribute* active = Utils::FindAttribute("popup-active", node, style))
        mPopupActive = XmlTools::GetBoolAttributeWithConstants(active, nodeName, shared.mConstants);
    if (const XmlTools::Attribute* active = Utils::FindAttribute("text-popup-active", node, style))
        mTextPopupActive = XmlTools::GetBoolAttributeWithConstants(active, nodeName, shared.mConstants);
    KColour* colours = KColour::Instance();
    mPopupBackgroundColour =
        colours->GetColourAttributeOr("popup-bg-color", node, style, mPopupBackgroundColour, shared);
    mPopupTextColour = colours->GetColourAttributeOr("popup-text-color", node, style, GetTextColour(), shared);
}

void MessageManager::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    // Nothing happens for a null parent, one that is no SmartComponent, or the one already known,
    // which makes repeated calls harmless.
    auto* parent = dynamic_cast<SmartComponent*>(getParentComponent());
    if (parent == nullptr || parent == mParent.getComponent())
        return;
    if (mParent != nullptr)
    {
        // The font keeps its size on screen; a parent without width leaves it to be measured again.
        const int newWidth = parent->getWidth();
        // A ratio of 0.02 at width 1000 means 20 pixels; moving to a parent of width 500 makes it
        // 0.04, which is 20 pixels again.
        mFontRatio = newWidth > 0 ? static_cast<float>(mParent->getWidth()) * mFontRatio / static_cast<float>(newWidth)
                                  : 0.0f;
    }
    mParent = parent;
    // The notification becomes a sibling of the manager, so its bounds are in the parent's
    // coordinates. It is added without being made visible.
    parent->addChildComponent(mNotification, -1);
}

void MessageManager::UpdateAfterChildrenLoading()
{
    // Called directly so that a parent set earlier is picked up; if there is still none, the
    // layout is rejected.
    parentHierarchyChanged();
    if (mParent == nullptr)
        throw CException("The parent component of toplevel " + getName().toStdString() + " should be a smartcomponent",
                         "jucekelvoralib/src/widgets/MessageManager", 44);
    mNotification.setAlwaysOnTop(false);
    mNotification.setInterceptsMouseClicks(false, true);
    mNotification.SetBgColour(mBgColour);
    mNotification.SetTextColour(GetTextColour());
    mNotification.SetJustification(GetJustification());

    mPopup.setInterceptsMouseClicks(false, true);
    mPopup.SetBgColour(mPopupBackgroundColour);
    mPopup.SetTextColour(mPopupTextColour);
    mPopup.SetJustification(GetJustification());
    // Kept apart because ShowPopupLine overwrites the text colour for each line and needs this one
    // for lines without their own.
    mPopup.mDefaultTextColour = mPopup.GetTextColour();

    const juce::Font font = GetFont();
    mNotification.SetFont(font);
    mPopup.SetFont(font);
    // A parent without width yet: the ratio is measured at the first text shown with one.
    const int width = mParent->getWidth();
    mFontRatio = width > 0 ? font.getHeight() / static_cast<float>(width) : 0.0f;
}

float MessageManager::FittedFontHeight()
{
    const int width = mParent == nullptr ? 0 : mParent->getWidth();
    const float own = GetFont().getHeight();
    // A negative result tells the callers that there is no width to fit to.
    if (width <= 0)
        return -1.0f;
    // Makes up for a ratio that could not be measured earlier. Written as a negation so that NaN
    // is measured again too.
    if (!(mFontRatio > 0.0f) && own > 0.0f)
        mFontRatio = own / static_cast<float>(width);
    // With a ratio of 0.02, a parent 1400 wide gives a height of 28.
    return std::clamp(static_cast<float>(width) * mFontRatio, kMinFontHeight, kMaxFontHeight);
}

void MessageManager::FitNotification()
{
    const float height = FittedFontHeight();
    const juce::Font own = GetFont();
    if (height <= 0.0f || !(own.getHeight() > 0.0f))
        return;
    juce::Font font = own;
    if (font.getHeight() != height)
        font = font.withHeight(height);
    // The manager's own bounds are the template: if its font is 14 high and the fitted one 28, the
    // scale is 2 and x = 10 becomes 20. Starting from them each time keeps rounding errors from
    // adding up.
    const float scale = height / own.getHeight();
    mNotification.setBounds(ScaledInt(getX(), scale), ScaledInt(getY(), scale), ScaledInt(getWidth(), scale),
                            ScaledInt(getHeight(), scale));
    mNotification.SetFont(font);
}

void MessageManager::SetNotificationText(const std::string& text)
{
    // The same text causes no new fitting or repaint. Hiding clears the text, so a message shown
    // again afterwards is fitted to the current width.
    if (text == mNotification.GetText())
        return;
    mNotification.SetText(text);
    FitNotification();
    mNotification.repaint();
}

void MessageManager::ShowMessage(const std::string& text)
{
    // A plain message is dropped, not queued, while a timed one is up. ShowNotification makes no
    // such test and replaces it.
    if (mParent == nullptr || IsTimedMessageShown())
        return;
    SetNotificationText(text);
    mNotification.setVisible(true);
}

void MessageManager::ShowNotification(const std::string& text)
{
    if (mParent == nullptr)
        return;
    SetNotificationText(text);
    mNotification.setVisible(true);
}

void MessageManager::ShowTimedMessage(const std::string& text, int intervalMs)
{
    // Stopped first so that a new timed message can replace one still running, since ShowMessage
    // refuses text during a timed message.
    stopTimer(kTimedMessageTimer);
    // The plain form: a controlled manager's engine text must not swallow the message.
    MessageManager::ShowMessage(text);
    startTimer(kTimedMessageTimer, intervalMs);
}

void MessageManager::HideNotificationAndPopup()
{
    mNotification.setVisible(false);
    mNotification.SetText("");
    // The timed message's timer is not stopped here.
    mPopup.Dismiss();
}

void MessageManager::timerCallback(int timerId)
{
    if (timerId != kTimedMessageTimer)
        return;
    HideIfFailed("timerCallback", [&] {
        // The timer repeats by nature, so it has to be stopped to fire once per message. The popup
        // is left as it is.
        stopTimer(kTimedMessageTimer);
        mNotification.setVisible(false);
        mNotification.SetText("");
    });
}

void MessageManager::SetUpPopupWindow()
{
    // A popup that is waiting to show or is already on the desktop keeps its set-up, so this runs
    // once per appearance.
    if (mPopup.isTimerRunning() || mPopup.isOnDesktop())
        return;
    const float height = FittedFontHeight();
    const juce::Font font = height > 0.0f ? GetFont().withHeight(height) : GetFont();
    // The height is one and a half times the font's: 20 gives 30. The width is only carried over,
    // as ShowPopupLine derives it from the text.
    mPopup.setBounds(mPopup.getX(), mPopup.getY(), mPopup.getWidth(),
                     static_cast<int>(1.5f * font.getHeight()));
    mPopup.SetFont(font);
    // A text laid out during the show delay had no height yet: it is laid out again.
    mPopup.mText.clear();
    mPopup.addToDesktop(kPopupWindowFlags);
    mPopup.setVisible(true);
    mPopup.setAlwaysOnTop(true);
}

const SParamInfo* MessageManager::LineToShow(const std::vector<SParamInfo>& lines)
{
    // The first highlighted line wins, else the first of all. The pointer goes into the caller's
    // vector and is valid only as long as that is unchanged.
    for (const SParamInfo& line : lines)
        if (line.mHighlighted)
            return &line;
    return lines.empty() ? nullptr : &lines.front();
}

void MessageManager::ShowPopup(const std::vector<SParamInfo>& lines)
{
    // An empty list leaves a popup already on screen untouched.
    if (const SParamInfo* line = LineToShow(lines))
        ShowPopupLine(*line);
}

void MessageManager::ShowPopupLine(const SParamInfo& line)
{
    // Either of the two active flags is enough, but mPopupShown must be set as well.
    if (mParent == nullptr || !(mPopupActive || mTextPopupActive) || !mPopupShown)
        return;
    SetUpPopupWindow();
    // kUnsetColour marks a line without a colour of its own.
    mPopup.SetTextColour(line.mColour == juce::Colour(kUnsetColour) ? mPopup.mDefaultTextColour : line.mColour);

    std::string text = line.mValueText;
    // Added before the comparison below, so that the suffix counts in the width and in the test
    // for a changed text.
    if (mPopup.mTooltipMode && !line.mName.empty())
        text += " [" + line.mParamName + ":" + line.mName + "]";
    if (text != mPopup.mText)
    {
        const int H = mPopup.getHeight();
        const auto h = static_cast<float>(H);
        mPopup.mBodyHeight = h;
        mPopup.mArrowInset = h / 3.0f;
        mPopup.mArrowLength = h / 3.0f;
        const float textWidth = mPopup.GetFont().getStringWidthFloat(juce::String::fromUTF8(text.c_str()));
        // At height 30, a text 100.2 wide is rounded up to 101 and gets 21 of padding, a body of
        // 122. A short text gets at least twice the height, 60. The arrow then adds a third of the
        // height, making 132 and 70.
        const float body = std::max(2.0f * h, 0.7f * h + static_cast<float>(static_cast<int>(std::ceil(textWidth))));
        mPopup.setBounds(mPopup.getX(), mPopup.getY(), static_cast<int>(body + h / 3.0f), H);
        // A request to choose the side is used up by this text: it starts on the right, and later
        // texts keep the side they find.
        if (mPopup.mChooseSide)
        {
            mPopup.mOnLeft = false;
            mPopup.mChooseSide = false;
        }
        // Placed only after the new size is set, since the width has just changed with the text.
        mPopup.PlaceNextToTarget();
        mPopup.SetText(text);
        mPopup.mText = text;
        mPopup.repaint();
    }
    // Also reached when the text is unchanged, so that a new colour alone still gets drawn.
    if (mPopup.isOnDesktop())
        mPopup.repaint();
}
} // namespace JuceKelvoraLib
