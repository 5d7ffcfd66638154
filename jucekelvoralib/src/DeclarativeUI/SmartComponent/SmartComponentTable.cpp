// The attribute table "smartcomponent": the drawable's table, then the component's own
// geometry, images, colours, mouse behaviour, visibility and layout flags by name.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/Attributes/AttributesMap.h"

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
using S = SmartComponent;
const juce::Colour kNoColour(kUnsetColour);

template <class D, class Get, class Set>
void Computed(AttributesMap& table, std::string_view name, const D& defaultValue, Get get, Set set, int32_t flags = 0)
{
    AttributesMap::Entry entry;
    entry.mDefault = AttributeValue(defaultValue);
    entry.mType = AttributeTypeOf(entry.mDefault);
    entry.mGetter = AttributesMap::WrapGetter<S>(get, classic_function_tag{});
    entry.mSetter = AttributesMap::WrapSetter<S>(set, classic_function_tag{});
    entry.mFlags = flags;
    table.SetEntry(name, std::move(entry));
}

} // namespace

struct SmartComponentTable
{
    static AttributesMap Build()
    {
        const KDrawable drawable("");
        AttributesMap table("smartcomponent", drawable.KDrawable::GetAttributesMap());
        Computed(
            table, "title", std::string(), [](const S& c) -> const std::string& { return c.GetText(); },
            [](S& c, const AttributeValue& v) {
                c.KDrawable::SetText(v.ToStringRef());
                c.setName(juce::String(v.ToStringRef()));
            },
            kAttributeNonCopyable);
        Computed(
            table, "x", 0, [](const S& c) { return c.getX(); },
            [](S& c, const AttributeValue& v) { c.setBounds(v.ToIntValue(), c.getY(), c.getWidth(), c.getHeight()); });
        Computed(
            table, "y", 0, [](const S& c) { return c.getY(); },
            [](S& c, const AttributeValue& v) { c.setBounds(c.getX(), v.ToIntValue(), c.getWidth(), c.getHeight()); });
        Computed(
            table, "w", 0, [](const S& c) { return c.getWidth(); },
            [](S& c, const AttributeValue& v) { c.SetWidth(v.ToIntValue()); });
        Computed(
            table, "h", 0, [](const S& c) { return c.getHeight(); },
            [](S& c, const AttributeValue& v) { c.SetHeight(v.ToIntValue()); });
        table.DefImage<S>("bg-image").DefImage<S>("bg-image-hover");
        table.DefReadWrite("bg-image-corners", &S::mClipBackgroundImageToCorners, false)
            .DefReadWrite("fg-color", &S::mForegroundColour, kNoColour);
        Computed(
            table, "hover-color", kNoColour, [](const S& c) { return c.GetHoverColour(); },
            [](S& c, const AttributeValue& v) { c.SetHoverColour(v.ToColourValue()); });
        Computed(
            table, "disable", false, [](const S& c) { return !c.isEnabled(); },
            [](S& c, const AttributeValue& v) { c.setEnabled(!v.ToBool()); });
        table.DefReadWrite("disable-color", &S::mDisabledOverlayColour, juce::Colour(0xD4555555u))
            .DefReadWrite("bg-disable-color", &S::mDisabledBackgroundColour, kNoColour)
            .DefReadWrite("text-disable-color", &S::mTextDisabledColour, kNoColour)
            .DefReadWrite("bg-gradient", &S::mBackgroundGradient, false)
            .DefReadWrite("fg-gradient", &S::mForegroundGradient, false);
        Computed(
            table, "url", std::string(), [](const S& c) -> const std::string& { return c.GetUrl(); },
            [](S& c, const AttributeValue& v) { c.SetUrl(v.ToStringRef()); });
        table.DefReadWrite("tooltip", &S::mTooltip, std::string())
            .DefReadWrite("check-bounds", &S::mCheckBounds, true);
        Computed(
            table, "should-save-bounds", true, [](const S& c) { return c.ShouldSaveBounds(); },
            [](S& c, const AttributeValue& v) { c.SetShouldSaveBounds(v.ToBool()); });
        Computed(
            table, "alpha-hit-test", true, [](const S& c) { return !c.mSkipAlphaHitTest; },
            [](S& c, const AttributeValue& v) { c.mSkipAlphaHitTest = !v.ToBool(); });
        Computed(
            table, "alpha-hit-test-threshold", static_cast<double>(64.0f / 255.0f),
            [](const S& c) { return static_cast<double>(c.mAlphaHitTestThreshold); },
            [](S& c, const AttributeValue& v) { c.mAlphaHitTestThreshold = v.ToFloatValue(); });
        Computed(
            table, "intercept-mouse", true,
            [](const S& c) {
                bool self = false;
                bool children = false;
                c.getInterceptsMouseClicks(self, children);
                return self;
            },
            [](S& c, const AttributeValue& v) {
                bool self = false;
                bool children = false;
                c.getInterceptsMouseClicks(self, children);
                c.setInterceptsMouseClicks(v.ToBool(), children);
            });
        Computed(
            table, "allow-click-on-children", false,
            [](const S& c) {
                bool self = false;
                bool children = false;
                c.getInterceptsMouseClicks(self, children);
                return children;
            },
            [](S& c, const AttributeValue& v) {
                bool self = false;
                bool children = false;
                c.getInterceptsMouseClicks(self, children);
                c.setInterceptsMouseClicks(self, v.ToBool());
            });
        Computed(
            table, "hide", false, [](const S& c) { return !c.isVisible(); },
            [](S& c, const AttributeValue& v) { c.CloseOrOpen(v.ToBool() ? 1 : 0); });
        Computed(
            table, "dropshadow", false, [](const S& c) { return c.HasDropShadow(); },
            [](S& c, const AttributeValue& v) {
                if (v.ToBool())
                    c.SetDropShadow(false); // a new shadow replaces the old one
                c.SetDropShadow(v.ToBool());
            });
        table.DefReadWrite("ellipsize", &S::mEllipsize, false);
        Computed(
            table, "is-resizing", true, [](const S& c) { return c.mPlacementMode != 0; },
            [](S& c, const AttributeValue& v) { c.mPlacementMode = v.ToBool() ? 1 : 0; });
        Computed(
            table, "using-scale", false, [](const S& c) { return c.mPlacementMode == 2; },
            [](S& c, const AttributeValue& v) {
                if (v.ToBool())
                    c.mPlacementMode = 2;
            });
        Computed(
            table, "using-desktop-scale", false, [](const S& c) { return c.mPlacementMode == 3; },
            [](S& c, const AttributeValue& v) {
                if (v.ToBool())
                    c.mPlacementMode = 3;
            });
        Computed(
            table, "save-buffer-to-image", false, [](const S& c) { return c.getCachedComponentImage() != nullptr; },
            [](S& c, const AttributeValue& v) {
                if (!v.ToBool())
                    c.setCachedComponentImage(nullptr);
                else if (c.getCachedComponentImage() == nullptr)
                    c.setBufferedToImage(true);
            });
        Computed(
            table, "is-opaque", false, [](const S& c) { return c.isOpaque(); },
            [](S& c, const AttributeValue& v) { c.setOpaque(v.ToBool()); });
        Computed(
            table, "fit-height-to-text", false, [](const S& c) { return c.mFitHeightToText; },
            [](S& c, const AttributeValue& v) { c.SetFitHeightToText(v.ToBool()); });
        Computed(
            table, "fit-width-to-text", false, [](const S& c) { return c.mFitWidthToText; },
            [](S& c, const AttributeValue& v) { c.SetFitWidthToText(v.ToBool()); });
        return table;
    }
};

const AttributesMap& SmartComponent::GetAttributesMap() const
{
    static const AttributesMap table = SmartComponentTable::Build();
    return table;
}
} // namespace JuceKelvoraLib::DeclarativeUI
