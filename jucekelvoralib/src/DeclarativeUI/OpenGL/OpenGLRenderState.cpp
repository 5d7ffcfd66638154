/*
 * Keeps the clip stacks, shader programs and target image behind the drawing of one root view.
 * Clip rectangles arrive in view units, are turned into pixels and pushed on two parallel stacks
 * whose tops are handed to OpenGL; each push needs its pop, and the last pop falls back to the
 * owner's bounds. Programs are compiled when first used and stay until released. The target image
 * and the owner's bounds are shared between threads under one mutex, while the stacks and programs
 * have no lock and belong to the render thread.
 */
#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/GLShaderSources.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include <cmath>
#include <iostream>

namespace JuceKelvoraLib::DeclarativeUI
{
using namespace juce::gl;

namespace
{
// A context made for the core profile has no fixed-function built-ins: only there are the
// legacy sources translated to the newer dialect.
bool IsCoreProfile()
{
    // Starts at zero because a context too old to know this query leaves the variable untouched,
    // which then reads as not core.
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    return (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}
} // namespace

OpenGLRenderState::OpenGLRenderState() = default;

OpenGLRenderState::~OpenGLRenderState() = default;

juce::Rectangle<int> OpenGLRenderState::ToPixels(const juce::Rectangle<int>& rectangle, float scale)
{
    // The far edges are scaled, not the size: (1, 1, 2, 2) at 1.5 spans 1 to ceil(4.5) = 5, so it
    // is 4 pixels wide, where scaling the width alone would give 3 and lose a partly covered
    // pixel.
    const double s = scale;
    const int left = static_cast<int>(std::floor(s * rectangle.getX()));
    const int top = static_cast<int>(std::floor(s * rectangle.getY()));
    const int right = static_cast<int>(std::ceil(s * (rectangle.getX() + rectangle.getWidth())));
    const int bottom = static_cast<int>(std::ceil(s * (rectangle.getY() + rectangle.getHeight())));
    return {left, top, right - left, bottom - top};
}

// Both stacks must hold an entry, since back() on an empty vector is undefined; callers make sure
// of it.
void OpenGLRenderState::ApplyTop() const
{
    const juce::Rectangle<int>& scissor = mScissorStack.back();
    const juce::Rectangle<int>& viewport = mViewportStack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(scissor.getX(), scissor.getY(), scissor.getWidth(), scissor.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

void OpenGLRenderState::PushClip(juce::Rectangle<int>& rectangle)
{
    rectangle = ToPixels(rectangle, mRenderScale.load());
    // The viewport stays uncut, so a partly hidden widget keeps its position and proportions; only
    // the scissor is narrowed to what lies below.
    mViewportStack.push_back(rectangle);
    if (mScissorStack.empty())
    {
        mScissorStack.push_back(rectangle);
    }
    else
    {
        const juce::Rectangle<int>& below = mScissorStack.back();
        // With (0, 0, 100, 100) below, pushing (80, 10, 50, 20) gives x = 80, y = 10, width =
        // min(130, 100) - 80 = 20 and height = 20.
        const int x = std::max(rectangle.getX(), below.getX());
        const int y = std::max(rectangle.getY(), below.getY());
        const int width = std::min(rectangle.getRight(), below.getRight()) - x;
        const int height = std::min(rectangle.getBottom(), below.getBottom()) - y;
        // Rectangles that do not meet give a negative size, which glScissor rejects, keeping the
        // old box. An empty entry is pushed instead: nothing is drawn and the pops still match.
        if (width >= 0 && height >= 0)
            mScissorStack.emplace_back(x, y, width, height);
        else
            mScissorStack.emplace_back(0, 0, 0, 0);
    }
    ApplyTop();
}

void OpenGLRenderState::PopClip()
{
    if (!mViewportStack.empty())
        mViewportStack.pop_back();
    if (!mScissorStack.empty())
        mScissorStack.pop_back();
    if (!mScissorStack.empty() && !mViewportStack.empty())
    {
        ApplyTop();
        return;
    }
    if (mOwner.load() == nullptr)
        return;
    const juce::Rectangle<int> own = ToPixels(GetOwnerBounds(), mRenderScale.load());
    glEnable(GL_SCISSOR_TEST);
    glScissor(own.getX(), own.getY(), own.getWidth(), own.getHeight());
    glViewport(own.getX(), own.getY(), own.getWidth(), own.getHeight());
}

// Sets the top clip again without changing the stacks, for use after other code has altered the
// OpenGL state.
void OpenGLRenderState::ApplyClip()
{
    if (!mScissorStack.empty() && !mViewportStack.empty())
        ApplyTop();
}

void OpenGLRenderState::UseShaderProgram(int index)
{
    if (index < 0 || index >= kShaderCount)
        return;
    if (index == 0)
    {
        glUseProgram(0);
        mCurrentShader = 0;
        return;
    }
    juce::OpenGLContext* context = juce::OpenGLContext::getCurrentContext();
    if (mShaderPrograms[index] == nullptr && context != nullptr)
    {
        const GLUtils::ShaderSource& source = GLUtils::GetShaderSources()[static_cast<size_t>(index)];
        const bool translate = IsCoreProfile();
        auto program = std::make_unique<juce::OpenGLShaderProgram>(*context);
        const juce::String vertex(source.mVertexSource);
        const juce::String fragment(source.mFragmentSource);
        const bool vertexAdded =
            program->addVertexShader(translate ? juce::OpenGLHelpers::translateVertexShaderToV3(vertex) : vertex);
        const bool fragmentAdded = program->addFragmentShader(
            translate ? juce::OpenGLHelpers::translateFragmentShaderToV3(fragment) : fragment);
        mShaderLinked[static_cast<size_t>(index)] = vertexAdded && fragmentAdded && program->link();
        const juce::String log = program->getLastError();
        if (log.isNotEmpty())
            std::cout << log << std::endl;
        // Stored even when linking failed, so that a broken source is compiled and logged once and
        // not at every use; GetShaderProgram tells the two cases apart by the linked flag.
        mShaderPrograms[index] = std::move(program);
    }
    if (mShaderPrograms[index] != nullptr)
        mShaderPrograms[index]->use();
    mCurrentShader = index;
}

juce::OpenGLShaderProgram* OpenGLRenderState::GetShaderProgram(int index) const
{
    if (index < 1 || index >= kShaderCount || !mShaderLinked[static_cast<size_t>(index)])
        return nullptr;
    return mShaderPrograms[static_cast<size_t>(index)].get();
}

void OpenGLRenderState::ReleaseShaderPrograms()
{
    for (auto& program : mShaderPrograms)
        program.reset();
    // Cleared along with the programs; the next use of an index compiles it afresh in the context
    // current then.
    mShaderLinked.fill(false);
}

void OpenGLRenderState::SetOwnerBounds(const juce::Rectangle<int>& bounds)
{
    std::lock_guard<std::mutex> lock(mTargetMutex);
    mOwnerBounds = bounds;
}

juce::Rectangle<int> OpenGLRenderState::GetOwnerBounds() const
{
    std::lock_guard<std::mutex> lock(mTargetMutex);
    return mOwnerBounds;
}

void OpenGLRenderState::UpdateTargetImage()
{
    if (!mTargetImageWanted.load())
    {
        std::lock_guard<std::mutex> lock(mTargetMutex);
        // The pixel access refers to the image's memory, so it goes before the image.
        mTargetPixels.reset();
        mTargetImage = juce::Image();
        return;
    }
    ViewComp* owner = mOwner.load();
    if (owner == nullptr || owner->getWidth() <= 0 || owner->getHeight() <= 0)
        return;
    // Called before the lock below is taken: it locks the same non-recursive mutex.
    SetOwnerBounds(owner->getBounds());
    const juce::Rectangle<int> pixels = ToPixels(owner->getBounds(), mRenderScale.load());
    {
        std::lock_guard<std::mutex> lock(mTargetMutex);
        // Both sides must fit: an 800 x 600 image serves 700 x 500, but 700 x 650 brings a new one
        // of just that size.
        if (mTargetImage.isValid() && mTargetImage.getWidth() >= pixels.getWidth() &&
            mTargetImage.getHeight() >= pixels.getHeight())
            return;
    }
    // Made outside the lock: a render-thread reader waits only for the swap.
    juce::Image image(juce::Image::ARGB, std::max(1, pixels.getWidth()), std::max(1, pixels.getHeight()), true);
    auto data = std::make_unique<juce::Image::BitmapData>(image, juce::Image::BitmapData::readWrite);
    std::lock_guard<std::mutex> lock(mTargetMutex);
    mTargetPixels = std::move(data);
    mTargetImage = image;
}

// The callback runs with the mutex held, so it must not call members that lock it, such as
// GetTargetImageBounds, and should be brief. The pointer is valid only during the call.
void OpenGLRenderState::WithTargetPixels(const std::function<void(juce::Image::BitmapData* pixels)>& use)
{
    std::lock_guard<std::mutex> lock(mTargetMutex);
    use(mTargetPixels.get());
}

juce::Rectangle<int> OpenGLRenderState::GetTargetImageBounds() const
{
    std::lock_guard<std::mutex> lock(mTargetMutex);
    return mTargetImage.isValid() ? mTargetImage.getBounds() : juce::Rectangle<int>();
}
} // namespace JuceKelvoraLib::DeclarativeUI
