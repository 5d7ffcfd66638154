/*
 * Fills the about popup's text children once the layout has created them, and closes the popup on
 * a click reported by either content child. The panel listens to children it does not own, so a
 * deletion notice clears its pointer and the destructor unregisters only from those still alive.
 */
#include "jucekelvoralib/src/widgets/panels/AboutPanel.h"

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

AboutPanel::AboutPanel(const std::string& name)
    : KTopLevelComponent(name, kCloseOnClick | kCloseOnEscape | kDarkenParent | kCenterOnOpening)
{
}

AboutPanel::~AboutPanel()
{
    if (mContent != nullptr)
        mContent->RemoveListener(this);
    if (mScrollableContent != nullptr)
        mScrollableContent->RemoveListener(this);
}

void AboutPanel::UpdateAfterChildrenLoading()
{
    KTopLevelComponent::UpdateAfterChildrenLoading();
    const std::string name = getName().toStdString();
    const std::pair<const char*, const char*> fields[] = {
        {"_Version", "1.1.1.1263"},
        {"_Name", "Vexo V"},
        {"_BuildArch", "64"},
        {"_BuildTime", "_DEVBUILD"},
    };
    // A child is optional, and text already set by the layout is kept.
    for (const auto& [suffix, value] : fields)
        if (SmartComponent* child = FindChild(name + suffix, true); child != nullptr && child->GetText().empty())
            child->SetText(value);
    mContent = FindChild("AboutPanel_Content", false);
    mScrollableContent = FindChild("AboutPanel_ScrollableContent", true);
    if (mContent != nullptr)
        mContent->AddListener(this);
    if (mScrollableContent != nullptr)
        mScrollableContent->AddListener(this);
}

void AboutPanel::onSmartComponentClicked(SmartComponent* /*sender*/, const juce::MouseEvent& /*event*/)
{
    CloseComponent(std::string());
}

void AboutPanel::onSmartComponentDeleted(SmartComponent* sender)
{
    // Two separate tests, since both pointers could refer to the same component.
    if (sender == mContent)
        mContent = nullptr;
    if (sender == mScrollableContent)
        mScrollableContent = nullptr;
}
} // namespace JuceKelvoraLib
