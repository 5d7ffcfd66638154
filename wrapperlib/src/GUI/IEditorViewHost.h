#pragma once

// What the plug-in's editor view needs of the controller that created it.

#include <cstdint>
#include <memory>
#include <string>

namespace Steinberg::Vst
{
class EditController;
}

namespace JuceKelvoraLib::DeclarativeUI
{
class IDebugToolbar;
class UIBuilder;
class ViewComp;
} // namespace JuceKelvoraLib::DeclarativeUI

namespace WrapperLib
{
class IComputerKeyboard;
class UndoSystem;

class IEditorViewHost
{
public:
    virtual ~IEditorViewHost() = default;

    // The controller the SDK's editor view references and tells of attach, remove and
    // destruction (editorAttached, editorRemoved, editorDestroyed).
    virtual Steinberg::Vst::EditController* GetEditController() = 0;
    // The slot's builder (0 the instrument, 1 and 2 the parts), or none.
    virtual JuceKelvoraLib::DeclarativeUI::UIBuilder* GetSlotUIBuilder(uint32_t slot) = 0;
    // The view component the interface is built into, or none.
    virtual JuceKelvoraLib::DeclarativeUI::ViewComp* GetRootView() = 0;
    // The host application name ("Standalone Kelvora", "VST3-AU Wrapper", "VST2 Wrapper").
    virtual std::string GetWrapperName() const = 0;
    // The host detection's code (0 unrecognised).
    virtual int32_t GetHostKind() const = 0;
    virtual UndoSystem* GetUndoSystem() = 0;
    // The editor's window became visible or hidden ("GUI Visible").
    virtual void SetEditorVisible(bool visible) = 0;

    // ---- Rebuild of the open editor ----
    virtual bool HasPresetManager() = 0;
    virtual bool HasPresetBrowserController() = 0;
    // The browser controller forgets the views of the interface about to be replaced.
    virtual void ForgetBrowserViews() = 0;
    // Removes the interface of part slot 1 or 2 and destroys its builder.
    virtual void ClearSlotGui(uint32_t slot) = 0;
    // Builds the interface again: a new view component and a new builder.
    virtual bool LoadGui(bool record) = 0;

    // ---- Objects of one editor view ----
    virtual std::unique_ptr<IComputerKeyboard> CreateComputerKeyboard() = 0;
    // None: the layouts' developer toolbar is not available.
    virtual std::unique_ptr<JuceKelvoraLib::DeclarativeUI::IDebugToolbar> CreateDebugToolbar() = 0;
    // The builder's message line: shows the text and hides it after that many milliseconds.
    virtual void ShowEditorMessage(const std::string& text, int hideAfterMs) = 0;
    // The builder's parameter tooltip hides after that delay.
    virtual void HideParameterTooltip(int delayMs) = 0;
};
} // namespace WrapperLib
