// The grid's rows: their creation from the layout, the cells they paint from the bound value
// and the clicks that toggle one bit of it.

#include "jucekelvoralib/src/widgets/selectors/MatrixLine.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/LayoutXml.h"
#include "jucekelvoralib/src/DeclarativeUI/Attributes/ParametersAttributes.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/SShared.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilder.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/UIBuilderUtils.h"
#include "jucekelvoralib/src/DeclarativeUI/Builder/WidgetFactories.h"
#include "jucekelvoralib/src/Support/GuiBoundary.h"
#include "jucekelvoralib/src/widgets/selectors/SelectorAttributes.h"

#include "basictools/Exception.h"
#include "basictools/Log.h"

#include <charconv>
#include <cmath>

namespace JuceKelvoraLib
{
using namespace DeclarativeUI;
namespace Utils = UIBuilderUtils;

MatrixLine::MatrixLine(const std::string& name, IParameterControllerGenerator* generator, uint32_t paramId,
                       uint32_t mask, int32_t columns, bool mouseToParent)
    : SmartComponent(name),
      IViewControlled(generator, paramId, this),
      mParamId(paramId),
      mMask(mask),
      mColumns(columns),
      mMouseToParent(mouseToParent)
{
}

uint32_t MatrixLine::ParseNumber(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    int base = 10;
    if (last - first > 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X'))
    {
        base = 16;
        first += 2;
    }
    else if (last - first > 1 && first[0] == '0')
    {
        base = 8;
        ++first;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, base);
    return error != std::errc() || end != last ? 0u : value;
}

uint32_t MatrixLine::KeepColumns(uint32_t value, int32_t columns)
{
    const int32_t kept = std::clamp(columns, 0, kMaxColumns);
    return value & ((1u << kept) - 1u);
}

uint32_t MatrixLine::BitsOf(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= static_cast<float>(kMaxValue))
        return kMaxValue;
    return static_cast<uint32_t>(value);
}

MatrixLine* MatrixLine::Create(const XmlTools::Node* node, const std::string& name,
                               IMidiAssignmentManager* midiAssignments, SShared& shared)
{
    const SParameterAttribute params = ParametersAttributes::ReadMultiParam(node, name, shared, "param");
    const XmlTools::Node* style = Utils::GetPredefinedStyleNode(node->first_attribute("predefined-style"),
                                                                shared.mPredefinedStyles, shared.mStringConstants);
    const auto text = [&](const char* attribute, const std::string& fallback) {
        return Utils::GetStringAttribute(attribute, node, style, shared.mStringConstants, fallback);
    };
    const std::string prefix = text("img-path", "");
    const std::string onImage = text("img-on", prefix.empty() ? "" : prefix + "On.png");
    const std::string offImage = text("img-off", prefix.empty() ? "" : prefix + "Off.png");
    const int32_t columns = Selectors::ReadColumnCount("nb-column", node, shared, MatrixLine::kMaxColumns, false);
    const std::string maskText = text("mask", "");
    const uint32_t parsed = ParseNumber(maskText);
    if (parsed == 0)
        CLog::Instance()->Log("description", CLog::kWarning, "unknown mask :", maskText);
    const uint32_t mask = KeepColumns(parsed, columns);
    const bool mouseToParent = Utils::GetBoolAttribute("mouse-to-parent", node, style, true, shared.mConstants);

    auto line = std::make_unique<MatrixLine>(name, shared.mBuilder, params.mParamId, mask, columns, mouseToParent);
    for (const auto& [role, path] : {std::pair<const char*, std::string>{"img-on", onImage}, {"img-off", offImage}})
        if (!path.empty() && !line->SetImage(role, path, false))
            THROW_EXCEPTION("Can't find image " + path + " for matrixline " + name);
    line->InitMidiAssignables(midiAssignments, line.get());
    ParametersAttributes::ApplyTooltipOptions(params, line.get(), *line, shared);
    return line.release();
}

void MatrixLine::LayoutChildren()
{
    mRowHeight = getHeight();
    mHalfRowHeight = mRowHeight / 2;
    mColumnSpacing = static_cast<float>(getWidth() - 2 * mHalfRowHeight) / static_cast<float>(mColumns - 1);
    repaint();
}

void MatrixLine::UpdateAfterChildrenLoading()
{
    if (!mMouseToParent)
        return;
    if (auto* listener = dynamic_cast<ISmartComponentListener*>(getParentComponent()))
        AddListener(listener);
}

uint32_t MatrixLine::CurrentBits()
{
    IParameterController* controller = GetParamController(kCurrentParamId);
    return controller == nullptr ? 0u : BitsOf(controller->GetValue());
}

void MatrixLine::PaintBackground(juce::Graphics& graphics)
{
    const uint32_t bits = CurrentBits();
    const juce::Image on = GetImage("img-on");
    const juce::Image off = GetImage("img-off");
    for (int32_t i = 0; i < mColumns; ++i)
    {
        if ((mMask >> i & 1u) == 0)
            continue;
        const int x = static_cast<int>(static_cast<float>(i) * mColumnSpacing);
        const juce::Image& image = (bits >> i & 1u) != 0 ? on : off;
        if (!image.isValid())
            continue;
        const int width = x + mRowHeight > getWidth() ? getWidth() - x : mRowHeight;
        graphics.drawImage(image, x, 0, width, mRowHeight, 0, 0, image.getWidth(), image.getHeight());
    }
}

int32_t MatrixLine::ColumnAt(int x) const
{
    if (!(mColumnSpacing > 0.0f))
        return -1;
    const float column = static_cast<float>(mRowHeight / 4 + x) / mColumnSpacing;
    return column < 0.0f ? -1 : static_cast<int32_t>(column);
}

void MatrixLine::mouseDown(const juce::MouseEvent& event)
{
    if (!isEnabled())
        return;
    juce::Component::SafePointer<juce::Component> self(this);
    const bool done = GuardGui(*this, "mouseDown", [&] {
        const int32_t column = ColumnAt(event.x);
        if (column >= 0 && column < mColumns && (mMask >> column & 1u) != 0)
            SetActiveParamsValue(true, static_cast<float>(CurrentBits() ^ (1u << column)));
    });
    if (done && self != nullptr)
        SmartComponent::mouseDown(event);
}

void MatrixLine::mouseMove(const juce::MouseEvent& event)
{
    if (isEnabled())
        SmartComponent::mouseMove(event);
}

void MatrixLine::mouseEnter(const juce::MouseEvent& event)
{
    if (mMouseToParent)
        SmartComponent::mouseEnter(event);
}

void MatrixLine::mouseExit(const juce::MouseEvent& event)
{
    if (mMouseToParent)
        SmartComponent::mouseExit(event);
}

bool MatrixLine::IsHovered() const
{
    return isMouseOver(false);
}

void MatrixLine::OnParamValueChanged(uint32_t /*paramId*/)
{
    repaint();
}

MatrixHighlight::MatrixHighlight(const std::string& name, const SAttributes& attributes)
    : SmartComponent(name),
      ISmartComponentListener(name),
      mColumns(attributes.mColumns),
      mColour(attributes.mColour),
      mHighlightColour(attributes.mHighlightColour)
{
}

MatrixHighlight::SAttributes MatrixHighlight::ReadAttributes(const XmlTools::Node* node, SShared& shared)
{
    SAttributes attributes;
    attributes.mColumns = Selectors::ReadColumnCount("columns", node, shared, 0, true);
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("color", node, nullptr))
        attributes.mColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
    if (const XmlTools::Attribute* colour = Utils::FindAttribute("hl-color", node, nullptr))
        attributes.mHighlightColour = KColour::Instance()->GetColourFromAttribute(colour, shared);
    return attributes;
}

MatrixHighlight* MatrixHighlight::Create(const XmlTools::Node* node, const std::string& name, SShared& shared)
{
    return new MatrixHighlight(name, ReadAttributes(node, shared));
}

void MatrixHighlight::UpdateAfterChildrenLoading()
{
    mRowCount = static_cast<int32_t>(GetRelativeChildCount());
    mRowTops.assign(static_cast<size_t>(mRowCount), 0);
    MatrixHighlight::LayoutChildren();
}

void MatrixHighlight::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    SmartComponent* first = GetRelativeChildCount() == 0 ? nullptr : GetChildWithRelativeBoundsAt(0);
    if (first == nullptr)
        return;
    mFirstRowX = first->getX();
    mRowHeight = first->getHeight();
    mHalfRowHeight = mRowHeight / 2;
    mColumnSpacing = mColumns < 2 ? 0.0f
                                  : static_cast<float>(first->getWidth() - first->getHeight()) /
                                        static_cast<float>(mColumns - 1);
    for (size_t i = 0; i < mRowTops.size() && i < GetRelativeChildCount(); ++i)
        if (SmartComponent* row = GetChildWithRelativeBoundsAt(i))
            mRowTops[i] = row->getY();
    mColumnCentres.resize(static_cast<size_t>(std::max(mColumns, 0)));
    for (int32_t j = 0; j < mColumns; ++j)
        mColumnCentres[static_cast<size_t>(j)] =
            mHalfRowHeight + mFirstRowX + static_cast<int32_t>(static_cast<float>(j) * mColumnSpacing);
}

void MatrixHighlight::PaintBackground(juce::Graphics& graphics)
{
    if (mColumnCentres.empty() || mRowTops.empty())
        return;
    const float height = static_cast<float>(getHeight());
    const float width = static_cast<float>(getWidth());
    const float bottom = static_cast<float>(mRowTops.back() + mHalfRowHeight);
    const float thin = 0.005f * height;
    graphics.setColour(mColour);
    for (int32_t centre : mColumnCentres)
        graphics.drawLine(static_cast<float>(centre), 0.0f, static_cast<float>(centre), bottom, thin);
    for (int32_t top : mRowTops)
    {
        const float y = static_cast<float>(top + mRowHeight / 2);
        graphics.drawLine(0.0f, y, width, y, thin);
    }
    const float thick = 0.01f * height;
    graphics.setColour(mHovered ? mHighlightColour : juce::Colours::transparentWhite);
    if (mHoveredColumn >= 0 && mHoveredColumn < static_cast<int32_t>(mColumnCentres.size()))
    {
        const float x = static_cast<float>(mColumnCentres[static_cast<size_t>(mHoveredColumn)]);
        graphics.drawLine(x, 0.0f, x, bottom, thick);
    }
    const float y = static_cast<float>(mRowHeight / 2 + mHoveredRowTop);
    graphics.drawLine(0.0f, y, width, y, thick);
}

void MatrixHighlight::onSmartComponentMouseMove(SmartComponent* row, const juce::MouseEvent& event)
{
    GuardGui(*this, "onSmartComponentMouseMove", [&] {
        const int32_t rowTop = row->getY();
        const float reach = 0.5f * std::round(mColumnSpacing);
        int32_t column = -1;
        for (size_t j = 0; j < mColumnCentres.size(); ++j)
            if (std::abs(static_cast<float>(event.x - mColumnCentres[j])) <= reach)
            {
                column = static_cast<int32_t>(j);
                break;
            }
        if (column != mHoveredColumn || rowTop != mHoveredRowTop)
        {
            mHoveredColumn = column;
            mHoveredRowTop = rowTop;
            repaint();
        }
        SmartComponent::mouseMove(event);
    });
}

void MatrixHighlight::onSmartComponentMouseEnter(SmartComponent* /*row*/, const juce::MouseEvent& /*event*/)
{
    mHovered = true;
}

void MatrixHighlight::onSmartComponentMouseExit(SmartComponent* /*row*/, const juce::MouseEvent& /*event*/)
{
    mHovered = false;
}

void MatrixHighlight::mouseEnter(const juce::MouseEvent& event)
{
    mHovered = true;
    repaint();
    SmartComponent::mouseEnter(event);
}

void MatrixHighlight::mouseExit(const juce::MouseEvent& event)
{
    mHovered = false;
    repaint();
    SmartComponent::mouseExit(event);
}
} // namespace JuceKelvoraLib

namespace JuceKelvoraLib::DeclarativeUI
{
SmartComponent* CreateMatrixLine(const SWidgetArgs& args)
{
    return MatrixLine::Create(args.mElement, args.mComponentName, args.mMidiAssignmentManager, *args.mShared);
}

SmartComponent* CreateMatrixHighlight(const SWidgetArgs& args)
{
    return MatrixHighlight::Create(args.mElement, args.mComponentName, *args.mShared);
}
} // namespace JuceKelvoraLib::DeclarativeUI
