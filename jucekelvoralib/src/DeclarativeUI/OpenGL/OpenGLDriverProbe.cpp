#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverProbe.h"

#include "basictools/Log.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/DirectRendering.h"
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLDriverChoice.h"

#include <juce_opengl/juce_opengl.h>

#include <GL/glx.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
namespace
{
struct SProbeState
{
    std::mutex mMutex;
    bool mKnown = false;
    SOpenGLDriverTexts mTexts;
    bool mStarted = false;
    bool mRunning = false;
    std::vector<std::function<void()>> mWaiting;
    std::thread mThread;

    std::condition_variable mEnded;

    // The toolkit's shutdown has normally joined the thread (ProbeJoiner). A process that exits
    // without it may have torn down the driver's libraries under a probe still loading them, so
    // that it never ends: it is waited for a while, then left to the exit.
    ~SProbeState()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        if (!mThread.joinable())
            return;
        if (mEnded.wait_for(lock, std::chrono::seconds(2), [this] { return !mRunning; }))
        {
            lock.unlock();
            mThread.join();
        }
        else
        {
            mThread.detach();
        }
    }

    void Join()
    {
        std::thread thread;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            thread.swap(mThread);
        }
        if (thread.joinable())
            thread.join();
    }
};

SProbeState& State();

// Joins the probe when the toolkit shuts down, before the process's exit runs the static
// destructors: a probe still loading the driver then would meet the driver's libraries torn
// down under it (LLVM spins in its pass registry for good).
class ProbeJoiner : public juce::DeletedAtShutdown
{
public:
    ~ProbeJoiner() override { State().Join(); }
};

SProbeState& State()
{
    static SProbeState state;
    return state;
}

// The toolkit loads its OpenGL entry points with its first context: the probe takes its own.
std::string Text(GLenum name)
{
    using GetString = const GLubyte* (*)(GLenum);
    const auto getString =
        reinterpret_cast<GetString>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glGetString")));
    const GLubyte* text = getString == nullptr ? nullptr : getString(name);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

// On the probe's thread, through a connection of its own: a 1 x 1 pixel buffer is enough for a
// context to answer.
SOpenGLDriverTexts ReadDriverTexts()
{
    SOpenGLDriverTexts texts;
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return texts;
    const int configAttributes[] = {GLX_DRAWABLE_TYPE, GLX_PBUFFER_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), configAttributes, &count);
    if (configs != nullptr && count > 0)
    {
        const int bufferAttributes[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
        const GLXPbuffer buffer = glXCreatePbuffer(display, configs[0], bufferAttributes);
        const GLXContext context = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, nullptr, True);
        if (buffer != 0 && context != nullptr && glXMakeContextCurrent(display, buffer, buffer, context))
        {
            texts.mVersion = Text(juce::gl::GL_VERSION);
            texts.mRenderer = Text(juce::gl::GL_RENDERER);
            glXMakeContextCurrent(display, None, None, nullptr);
        }
        if (context != nullptr)
            glXDestroyContext(display, context);
        if (buffer != 0)
            glXDestroyPbuffer(display, buffer);
    }
    if (configs != nullptr)
        XFree(configs);
    XSync(display, False);
    XCloseDisplay(display);
    return texts;
}

void RunWaiting()
{
    std::vector<std::function<void()>> tasks;
    {
        SProbeState& state = State();
        std::lock_guard<std::mutex> lock(state.mMutex);
        tasks.swap(state.mWaiting);
    }
    for (const std::function<void()>& task : tasks)
    {
        try
        {
            task();
        }
        catch (const std::exception& error)
        {
            CLog::Instance()->Log("gui", CLog::kError, "After the OpenGL driver's probe: ", error.what());
        }
    }
}
} // namespace

void OpenGLDriverProbe::Start()
{
    SProbeState& state = State();
    {
        std::lock_guard<std::mutex> lock(state.mMutex);
        if (state.mStarted || state.mKnown)
            return;
    }
    // The toolkit's display set-up (asked for the displays) installs its X error handlers, which
    // keep an error of the probe's connection from ending the process; without a display there
    // is nothing to probe.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return;
    // No context is made on a display that can only rasterise on the CPU, unless that is
    // accepted (then the probe runs, for the driver's real texts).
    if (!IsSoftwareRasteriserAccepted() && DisplayRendersOpenGLInSoftwareOnly())
        return;
    {
        std::lock_guard<std::mutex> lock(state.mMutex);
        if (state.mStarted)
            return;
        state.mStarted = true;
    }
    new ProbeJoiner(); // owned by the toolkit's list of objects deleted at its shutdown
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mRunning = true;
    state.mThread = std::thread([] {
        const SOpenGLDriverTexts texts = ReadDriverTexts();
        SProbeState& probe = State();
        {
            std::lock_guard<std::mutex> ended(probe.mMutex);
            if (!probe.mKnown && !texts.mVersion.empty())
            {
                probe.mTexts = texts;
                probe.mKnown = true;
            }
            probe.mRunning = false;
        }
        probe.mEnded.notify_all();
        juce::MessageManager::callAsync(RunWaiting);
    });
}

bool OpenGLDriverProbe::IsRunning()
{
    SProbeState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mRunning;
}

bool OpenGLDriverProbe::Known(SOpenGLDriverTexts& texts)
{
    SProbeState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (state.mKnown)
        texts = state.mTexts;
    return state.mKnown;
}

void OpenGLDriverProbe::Remember(const SOpenGLDriverTexts& texts)
{
    SProbeState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    if (!state.mKnown && !texts.mVersion.empty())
    {
        state.mTexts = texts;
        state.mKnown = true;
    }
}

void OpenGLDriverProbe::WhenEnded(std::function<void()> task)
{
    SProbeState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    state.mWaiting.push_back(std::move(task));
    if (!state.mRunning)
        juce::MessageManager::callAsync(RunWaiting);
}
} // namespace JuceKelvoraLib::DeclarativeUI
