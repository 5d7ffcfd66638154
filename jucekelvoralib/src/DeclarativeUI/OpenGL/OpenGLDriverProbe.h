#pragma once

// The OpenGL driver's version and renderer, read once per process. Making the first context
// loads the driver (for Mesa's software rasteriser, LLVM and its state: tens of milliseconds)
// on the thread that asks for it, the message thread for the toolkit's context: the probe reads
// the texts from a small context of its own on a thread of its own, started when the host asks
// for the editor, while the message thread builds and paints it in software. A driver whose
// texts come from an editor's own context is remembered the same way.

#include <functional>
#include <string>

namespace JuceKelvoraLib::DeclarativeUI
{
struct SOpenGLDriverTexts
{
    std::string mVersion;
    std::string mRenderer;
};

namespace OpenGLDriverProbe
{
// Starts the probe once per process (message thread); nothing when there is no X display.
void Start();
// True from the start to the end of the probe.
bool IsRunning();
// The driver's texts once known (the first ones known stay); false until then.
bool Known(SOpenGLDriverTexts& texts);
void Remember(const SOpenGLDriverTexts& texts);
// Runs on the message thread once the probe has ended, or soon when it has already ended or
// never started.
void WhenEnded(std::function<void()> task);
} // namespace OpenGLDriverProbe
} // namespace JuceKelvoraLib::DeclarativeUI
