#pragma once

// The about popup: a top-level panel whose layout children show the product's version, name,
// architecture and build time, closed by any click.

#include "jucekelvoralib/src/widgets/panels/KTopLevelComponent.h"

#include <string>

namespace JuceKelvoraLib
{
class AboutPanel : public KTopLevelComponent
{
public:
    explicit AboutPanel(const std::string& name);
    ~AboutPanel() override;

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* sender, const juce::MouseEvent& event) override;
    // A content child deleted first (a partial rebuild) is forgotten, not unregistered later.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* sender) override;

    DeclarativeUI::SmartComponent* GetContent() const { return mContent; }
    DeclarativeUI::SmartComponent* GetScrollableContent() const { return mScrollableContent; }

private:
    DeclarativeUI::SmartComponent* mContent = nullptr;
    DeclarativeUI::SmartComponent* mScrollableContent = nullptr;
};
} // namespace JuceKelvoraLib
