#include "jucekelvoralib/src/dialogs/DebugToolbarComponent.h"

#include "jucekelvoralib/src/LookAndFeel/KColour.h"

#include "basictools/Expression.h"
#include "basictools/Log.h"

namespace JuceKelvoraLib
{
using DeclarativeUI::SmartComponent;

ComponentAttributeEditor::ComponentAttributeEditor(const std::string& name)
    : SmartComponent(name), mLabel(name + "_label")
{
    mLabel.setBounds(0, 0, 65, kHeight);
    mLabel.SetTextColour(KColour::Instance()->GetColour("popupmenu-text"));
    mLabel.SetText(name);
    addAndMakeVisible(mLabel);
    mEditor.setBounds(65, 5, 50, 20);
    addAndMakeVisible(mEditor);
    setSize(kWidth, kHeight);
}

DebugToolbarComponent::DebugToolbarComponent(const std::string& name)
    : ISmartComponentListener(name), SmartComponent(name)
{
}

DebugToolbarComponent::~DebugToolbarComponent()
{
    if (SmartComponent* target = mTarget.getComponent())
        target->RemoveListener(this);
    for (const auto& row : mAttributeEditors)
        row->GetEditor().removeListener(this);
}

ComponentAttributeEditor* DebugToolbarComponent::FindAttributeEditor(const std::string& name) const
{
    for (const auto& row : mAttributeEditors)
        if (row->getName().toStdString() == name)
            return row.get();
    return nullptr;
}

void DebugToolbarComponent::SetValueText(const std::string& name, const std::string& text)
{
    if (ComponentAttributeEditor* row = FindAttributeEditor(name))
        row->GetEditor().setText(juce::String::fromUTF8(text.c_str()), true);
}

void DebugToolbarComponent::SetRowTextQuietly(const std::string& name, const std::string& text)
{
    mRefreshing = true;
    SetValueText(name, text);
    mRefreshing = false;
}

int DebugToolbarComponent::GetValueText(const std::string& name) const
{
    ComponentAttributeEditor* row = FindAttributeEditor(name);
    if (row == nullptr)
        return 0;
    const std::string text = row->GetEditor().getText().toStdString();
    if (text.empty())
        return 0;
    return static_cast<int>(evaluate(text, {}));
}

void DebugToolbarComponent::SaveGuiXml(const std::function<void(SmartComponent&)>& save)
{
    SmartComponent* target = mTarget.getComponent();
    if (target == nullptr)
    {
        CSingleton<CLog>::Instance()->Log(
            "gui", CLog::kError, "Could not save the current component's position since no current component is set");
        return;
    }
    save(*target);
}

ComponentAttributeEditor& DebugToolbarComponent::AddAttributeEditor(const std::string& name, int x)
{
    mAttributeEditors.push_back(std::make_unique<ComponentAttributeEditor>(name));
    ComponentAttributeEditor& row = *mAttributeEditors.back();
    row.setTopLeftPosition(x, 0);
    row.GetEditor().addListener(this);
    addAndMakeVisible(row);
    return row;
}
} // namespace JuceKelvoraLib
