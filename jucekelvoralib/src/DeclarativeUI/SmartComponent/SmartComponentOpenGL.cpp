// The smart component's part in the editor's shared OpenGL context: drawing the OpenGL
// content of a tree inside each child's clip, and reading it back into snapshots.

#include "jucekelvoralib/src/DeclarativeUI/SmartComponent/SmartComponent.h"

#include "jucekelvoralib/src/DeclarativeUI/OpenGL/OpenGLRenderState.h"
#include "jucekelvoralib/src/DeclarativeUI/ViewComp.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>
#include <vector>

namespace JuceKelvoraLib::DeclarativeUI
{
using namespace juce::gl;

float SmartComponent::GetScale() const
{
    return mOpenGLRenderState == nullptr ? 1.0f : mOpenGLRenderState->mUIScale.load();
}

bool SmartComponent::MayRenderOpenGL()
{
    RefreshInSnapshotTree();
    return !mSnapshotMode && !mInSnapshotTree && mOpenGLRenderState != nullptr;
}

void SmartComponent::RenderOpenGLChildren(juce::Point<int> origin)
{
    if (!MayRenderOpenGL())
        return;
    if (IsOpenGLRendered())
        RenderOpenGLWithinParentContext();
    RenderOpenGLSmartChildren(origin);
}

void SmartComponent::RenderOpenGLSmartChildren(juce::Point<int> origin)
{
    for (juce::Component* component : getChildren())
    {
        auto* child = dynamic_cast<SmartComponent*>(component);
        if (child != nullptr && child->isVisible())
            RenderOpenGLChild(*child, origin + child->getPosition());
    }
}

bool SmartComponent::PushOpenGLClip(const juce::Rectangle<int>& area)
{
    ViewComp* owner = mOpenGLRenderState == nullptr ? nullptr : mOpenGLRenderState->mOwner.load();
    if (owner == nullptr)
        return false;
    // The context's coordinates run upwards.
    juce::Rectangle<int> clip(area.getX(), owner->getHeight() - area.getBottom(), area.getWidth(), area.getHeight());
    mOpenGLRenderState->PushClip(clip);
    return true;
}

void SmartComponent::RenderOpenGLChild(SmartComponent& child, juce::Point<int> o)
{
    OpenGLRenderState& state = *mOpenGLRenderState;
    juce::Rectangle<int> area(o.x, o.y, child.getWidth(), child.getHeight());
    const float rotation = child.GetRotation();
    int dx = 0;
    int dy = 0;
    if (rotation != 0.0f)
    {
        const double a = -rotation * juce::MathConstants<double>::pi / 180.0;
        const double cx = child.getWidth() / 2.0;
        const double cy = child.getHeight() / 2.0;
        dx = static_cast<int>(std::lround(std::abs(cx * std::cos(a) - cx - cy * std::sin(a))));
        dy = static_cast<int>(std::lround(std::abs(cy * std::cos(a) - cy + cx * std::sin(a))));
        area = juce::Rectangle<int>(area.getX() - dx, area.getY() - dy, std::max(0, area.getWidth() + 2 * dx),
                                    std::max(0, area.getHeight() + 2 * dy));
    }
    if (!PushOpenGLClip(area))
    {
        child.RenderOpenGLChildren(o);
        return;
    }
    if (rotation != 0.0f)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        const float cx = child.getWidth() / 2.0f;
        const float cy = child.getHeight() / 2.0f;
        glTranslatef(static_cast<float>(dx) + cx, static_cast<float>(dy) + cy, 0.0f);
        glRotatef(-rotation, 0.0f, 0.0f, 1.0f);
        glTranslatef(-cx, -cy, 0.0f);
    }
    const juce::Rectangle<int>* top = state.GetTopScissor();
    if (top == nullptr || (top->getWidth() > 0 && top->getHeight() > 0))
    {
        if (child.IsOpenGLRendered())
        {
            glEnable(GL_LINE_SMOOTH);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glMatrixMode(GL_PROJECTION);
            glLoadIdentity();
            glMatrixMode(GL_MODELVIEW);
        }
        child.RenderOpenGLChildren(o);
    }
    state.PopClip();
    if (rotation != 0.0f)
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
}

void SmartComponent::SetOpenGLRendering()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->SetOpenGLRendering();
}

void SmartComponent::ReleaseOpenGLResources()
{
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child))
            smart->ReleaseOpenGLResources();
}

void SmartComponent::AttachToOpenGLRenderState()
{
    if (SmartComponent* parent = FindSmartComponentParent())
        mOpenGLRenderState = parent->mOpenGLRenderState;
    RequestOpenGLRepaint();
}

void SmartComponent::RequestOpenGLRepaint()
{
    if (mOpenGLRenderState == nullptr)
        return;
    if (IsOpenGLRendered())
    {
        mOpenGLRenderState->mTargetImageWanted = true;
        if (ViewComp* owner = mOpenGLRenderState->mOwner.load())
            owner->RequestOpenGLFrame();
    }
}

void SmartComponent::AddOpenGLContent(juce::Image& image)
{
    if (mOpenGLRenderState == nullptr || !image.isValid() || !HasOpenGLContent())
        return;
    ViewComp* owner = mOpenGLRenderState->mOwner.load();
    juce::OpenGLContext* context = mOpenGLRenderState->mContext.load();
    // Only a context that has drawn is live: asking another would wait for a thread that
    // may never run it.
    if (owner == nullptr || context == nullptr || !context->isAttached() || !owner->IsFrameRendered() || !isShowing() ||
        !owner->isParentOf(this))
        return;
    const juce::Point<int> origin = owner->getLocalPoint(this, juce::Point<int>());
    juce::Rectangle<int> area(origin.x, owner->getHeight() - origin.y - getHeight(), getWidth(), getHeight());
    std::vector<uint8_t> pixels;
    juce::Rectangle<int> read;
    // The message thread waits meanwhile, so the render thread may walk the tree.
    context->executeOnGLThread(
        [&](juce::OpenGLContext&) {
            OpenGLRenderState& state = *mOpenGLRenderState;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            state.PushClip(area);
            read = area;
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            RenderOpenGLChildren(origin);
            glFinish();
            // Read before any swap: the back buffer holds what was just drawn.
            pixels.assign(static_cast<size_t>(std::max(0, read.getWidth()) * std::max(0, read.getHeight()) * 4), 0);
            if (!pixels.empty())
            {
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(read.getX(), read.getY(), read.getWidth(), read.getHeight(), GL_BGRA, GL_UNSIGNED_BYTE,
                             pixels.data());
            }
            state.PopClip();
        },
        true);
    if (pixels.empty())
        return;
    juce::Image content(juce::Image::ARGB, read.getWidth(), read.getHeight(), true);
    {
        juce::Image::BitmapData data(content, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < read.getHeight(); ++y)
        {
            // Rows come bottom first.
            const uint8_t* row = pixels.data() + static_cast<size_t>((read.getHeight() - 1 - y) * read.getWidth() * 4);
            for (int x = 0; x < read.getWidth(); ++x)
            {
                const uint8_t* p = row + x * 4;
                data.setPixelColour(x, y, juce::Colour(p[2], p[1], p[0], p[3]));
            }
        }
    }
    juce::Graphics graphics(image);
    graphics.drawImage(content, image.getBounds().toFloat());
}
} // namespace JuceKelvoraLib::DeclarativeUI
