// PostProcessor -- render targets and full-screen passes of a scene.
#include "render/PostProcessor.h"

#include "core/Session.h"
#include "engine/QNGraphics.h"
#include "render/Bitmap.h"
#include "render/FontAtlas.h"
#include "render/TextSprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr const char* kNoisePath = "assets/noise.bmp";

// Internal formats of the eight attachments, in attachment order.
const GLenum kAttachmentFormats[PostProcessor::kAttachments] = {
    GL_RGBA8, GL_RGBA8, GL_RGB8, GL_RGBA8, GL_RGB8, GL_RGB8, GL_RGB8, GL_RGB8};

// Clears the draw buffer to a colour and puts the engine's clear colour back,
// so the next frame start still clears to the scene's background.
void ClearTo(float r, float g, float b, float a) {
    // The clear colour is read before it changes so that the value the engine had set can be put
    // back exactly.
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

// The pixels of a render target that one light can reach: the light pass
// lights only what lies below the light's point, and nothing from its range
// outward (the fall-off reaches zero where the distance to the raised point
// equals the range; a range of zero or less has no such edge). Two pixels of
// slack each way cover the shader's rounding. False when it reaches none.
bool LightReach(const Vec2& point, float height, float range, float aspect, int32_t width,
                int32_t heightPixels, GLint rect[4]) {
    constexpr double kSlack = 2.0;
    const double w = static_cast<double>(width), h = static_cast<double>(heightPixels);
    double x0 = 0.0, x1 = w, y0 = 0.0;
    // Only the upper edge comes from the point alone, because pixels above the light's row are
    // never lit; the edge is capped at the target height.
    double y1 = std::min(h, h * static_cast<double>(point.y) + kSlack);
    if (range > 0.0f) {
        // The light hangs height above the picture, so the fall-off ends on a circle of radius
        // sqrt(range² − height²), in screen heights. For example, range 0.5 and height 0.3 give
        // 0.16, which is a reach of 0.4.
        const double reach2 =
            static_cast<double>(range) * range - static_cast<double>(height) * height;
        // A light that hangs higher than its range reaches no pixel, so it is dropped.
        if (reach2 <= 0.0)
            return false;
        const double reach = std::sqrt(reach2);
        // Reach is in screen heights, so dividing by the aspect ratio turns it into screen widths
        // for x. With 640 x 360 and a point at (0.5, 0.5), x0 = 640·(0.5 − 0.225) − 2 = 174 and x1
        // = 466. A non-positive aspect keeps the full width.
        if (aspect > 0.0f) {
            x0 = std::max(x0, w * (static_cast<double>(point.x) - reach / aspect) - kSlack);
            x1 = std::min(x1, w * (static_cast<double>(point.x) + reach / aspect) + kSlack);
        }
        // For that light y0 = 360·(0.5 − 0.4) − 2 = 34, and y1 was 180 + 2 = 182, which gives the
        // rect (174, 34, 292, 148).
        y0 = std::max(y0, h * (static_cast<double>(point.y) - reach) - kSlack);
    }
    // Rounding outward keeps every partly touched pixel inside the rect.
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::ceil(x1);
    y1 = std::ceil(y1);
    // The negated comparisons also reject NaN edges. A point far enough below the bottom edge that
    // y1 ends at or below 0 returns false here.
    if (!(x1 > x0) || !(y1 > y0))
        return false;
    // The rect is x, y, width, height, the order glScissor takes.
    rect[0] = static_cast<GLint>(x0);
    rect[1] = static_cast<GLint>(y0);
    rect[2] = static_cast<GLint>(x1 - x0);
    rect[3] = static_cast<GLint>(y1 - y0);
    return true;
}

// Tells the engine which of its programs is current again, if any.
void NoteEngineProgram(GLint program) {
    // The mode stays 0 when program is 0 or matches neither built-in program 1 nor 2; otherwise it
    // becomes the matching m.
    int mode = 0;
    for (int m = 1; m <= 2; ++m) {
        if (program != 0 && static_cast<GLuint>(program) == QNGfxGetBuiltinProgram(m))
            mode = m;
    }
    QNGfxNoteRenderMode(mode);
}

} // namespace

// Name 0 means no texture was made, so nothing is deleted.
PostProcessor::OwnedTexture::~OwnedTexture() {
    if (id != 0)
        glDeleteTextures(1, &id);
}

// A render height of 0 or less keeps the aspect ratio at 1 rather than dividing by it. The quad
// holds 2 floats per vertex. All of these are set before the body runs, because CreateTargets
// needs the render size.
PostProcessor::PostProcessor(int32_t rw, int32_t rh)
    : noiseTexture(LoadBitmap(kNoisePath)), quad(2),
      aspectRatio(rh > 0 ? static_cast<float>(rw) / static_cast<float>(rh) : 1.0f), renderWidth(rw),
      renderHeight(rh) {
    CreateTargets();
    // The corners are in triangle-strip order (lower-left, lower-right, upper-left, upper-right),
    // so the two triangles cover clip space from (-1, -1) to (1, 1).
    const float corners[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    quad.Upload(corners, 8);
}

PostProcessor::~PostProcessor() {
    ReleaseTargets();
}

void PostProcessor::CreateTargets() {
    GLint maxAttachments = 0;
    glGetIntegerv(GL_MAX_COLOR_ATTACHMENTS, &maxAttachments);
    // This is checked before any GL object is made, so this throw leaves nothing to release.
    if (maxAttachments < kAttachments)
        throw std::runtime_error("The graphics driver offers fewer than 8 render targets");

    // The framebuffer stays bound while the attachments are made, because glFramebufferTexture2D
    // attaches to the bound framebuffer.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(kAttachments, attachments);
    for (int i = 0; i < kAttachments; ++i) {
        glBindTexture(GL_TEXTURE_2D, attachments[i]);
        // A null data pointer only allocates storage at the render size, so GL_BGRA and
        // GL_UNSIGNED_BYTE describe no pixels here. The internal format comes from
        // kAttachmentFormats by index.
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(kAttachmentFormats[i]), renderWidth,
                     renderHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i),
                               GL_TEXTURE_2D, attachments[i], 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The draw buffer starts at attachment 0 for the completeness check; SelectAttachment moves it
    // later.
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The framebuffer is unbound before the status is acted on, so a throw leaves the window
    // framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A throwing constructor runs no destructor, so the targets are freed here before the
        // throw.
        ReleaseTargets();
        throw std::runtime_error("The render targets could not be created (" +
                                 std::to_string(renderWidth) + " x " +
                                 std::to_string(renderHeight) + ")");
    }
    CHECK_GL_ERROR("PostProcessor::CreateTargets");
}

void PostProcessor::ReleaseTargets() {
    // All eight names come from one glGenTextures call, so a non-zero first name stands for the
    // whole set. Zeroing the names and the framebuffer makes a second call do nothing.
    if (attachments[0] != 0)
        glDeleteTextures(kAttachments, attachments);
    for (GLuint& a : attachments)
        a = 0;
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------
void PostProcessor::SelectAttachment(int n) {
    // An out-of-range n still draws the pending lights but keeps the current draw buffer.
    FlushLights(); // into the attachment they were meant for
    if (n < 0 || n >= kAttachments)
        return;
    glDrawBuffer(static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + n));
}

void PostProcessor::UseProgram(const ShaderProgram& program) {
    glUseProgram(program.program);
    QNGfxNoteRenderMode(0);
}

void PostProcessor::RestoreProgram() {
    glUseProgram(static_cast<GLuint>(savedProgram));
    // The engine is told which of its render modes, if any, the program saved by Begin belongs to.
    NoteEngineProgram(savedProgram);
}

void PostProcessor::BindTexture(GLint location, int unit, GLuint texture) {
    // A negative location binds the texture but sets no uniform. Unit 0 is made active again at
    // the end, so later glBindTexture and glTexParameteri calls, as in PresentScaled, act on unit
    // 0.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    if (location >= 0)
        glUniform1i(location, unit);
    glActiveTexture(GL_TEXTURE0);
}

void PostProcessor::DrawQuad(const ShaderProgram& program) {
    // If the program has no attribute 0, nothing is drawn. The buffer and the attribute array are
    // unbound again after the draw.
    const GLint location = program.Attribute(0);
    if (location < 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, quad.id);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    glVertexAttribPointer(static_cast<GLuint>(location), quad.components, GL_FLOAT, GL_FALSE, 0,
                          nullptr);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(static_cast<GLuint>(location));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// ---------------------------------------------------------------------------
// Passes
// ---------------------------------------------------------------------------
void PostProcessor::Begin() {
    // The program saved here is the one Present puts back at the end of the frame.
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    QNGfxSetBlendMode(1);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Scenes draw through a device space twice the render size whose
    // lower-left quarter is the targets (the engine's view, set up so).
    glViewport(0, 0, 2 * renderWidth, 2 * renderHeight);
}

void PostProcessor::ClearOverlay() {
    SelectAttachment(0);
    // Alpha 0 everywhere, so overlay pixels nothing draws into add nothing when Composite blends
    // the overlay over the frame.
    ClearTo(0.0f, 0.0f, 0.0f, 0.0f);
}

void PostProcessor::ClearNormals(int n) {
    SelectAttachment(n);
    ClearTo(0.5f, 0.5f, 1.0f, 0.0f);
}

void PostProcessor::ClearDiffuse(int n) {
    SelectAttachment(n);
    ClearTo(0.5f, 0.5f, 0.5f, 0.0f);
}

void PostProcessor::BeginLighting(int target, int diffuse, int normal) {
    // Lighting runs at the render size, not in the doubled device space that Begin set.
    glViewport(0, 0, renderWidth, renderHeight);
    // SelectAttachment draws any lights left from an earlier lighting pass before lightDiffuse and
    // lightNormal change below, so those lights still read their own textures.
    SelectAttachment(target);
    ClearTo(0.0f, 0.0f, 0.0f, 0.0f);
    // An index out of range binds texture 0 to that sampler.
    lightDiffuse = diffuse >= 0 && diffuse < kAttachments ? attachments[diffuse] : 0;
    lightNormal = normal >= 0 && normal < kAttachments ? attachments[normal] : 0;
}

void PostProcessor::DrawLight(const Vec2& point, const RenderColor& color, float range,
                              float intensity) {
    // Heights and ranges are made for a picture 360 pixels high.
    const float toWindow = renderHeight > 0 ? 360.0f / static_cast<float>(renderHeight) : 1.0f;
    // Brighter lights hang lower over the picture; anything above 1 is as low
    // as a light gets.
    const float height = intensity > 1.0f ? 0.05f : 1.05f - intensity;
    // Everywhere else the light adds nothing: its pass is drawn over what
    // its lights reach alone.
    GLint reach[4] = {0, 0, renderWidth, renderHeight};
    // With clipping off, reach stays the whole target and the pass covers every pixel.
    if (clipLights && !LightReach(point, height * toWindow, range * toWindow, aspectRatio,
                                  renderWidth, renderHeight, reach))
        return;
    // i stays below LightProgram::kLightsPerPass, because the flush below runs once the count
    // reaches the clamped lightsPerPass, which is at most that value.
    const int i = pendingCount++;
    // Height and range are stored already scaled. For a 720-pixel target toWindow is 0.5, so
    // intensity 0.5 (height 0.55) is stored as 0.275. Intensity 1 gives 0.05, the same as any
    // value above 1.
    const float at[4] = {point.x, point.y, height * toWindow, range * toWindow};
    const float rgba[4] = {color.r, color.g, color.b, color.a};
    std::copy(at, at + 4, pendingLights[i]);
    std::copy(rgba, rgba + 4, pendingColors[i]);
    const GLint x1 = reach[0] + reach[2], y1 = reach[1] + reach[3];
    // The first light of a pass sets pendingReach; later lights widen it to the union box. Each
    // reach is converted from x, y, width, height to x0, y0, x1, y1.
    if (i == 0) {
        pendingReach[0] = reach[0];
        pendingReach[1] = reach[1];
        pendingReach[2] = x1;
        pendingReach[3] = y1;
    } else {
        pendingReach[0] = std::min(pendingReach[0], reach[0]);
        pendingReach[1] = std::min(pendingReach[1], reach[1]);
        pendingReach[2] = std::max(pendingReach[2], x1);
        pendingReach[3] = std::max(pendingReach[3], y1);
    }
    // With the clamp, a lightsPerPass of 0 or less still draws one pass per light, and too large a
    // value stops at the program's limit.
    if (pendingCount >= std::clamp(lightsPerPass, 1, LightProgram::kLightsPerPass))
        FlushLights();
}

void PostProcessor::FlushLights() {
    if (pendingCount == 0)
        return;
    // The count is taken and reset first, so the next DrawLight refills the arrays from index 0.
    const GLsizei count = pendingCount;
    pendingCount = 0;
    glViewport(0, 0, renderWidth, renderHeight);
    // Blend mode 2 is set for the light pass; Composite, Radial and Present set mode 1 again.
    QNGfxSetBlendMode(2);
    UseProgram(light);
    BindTexture(light.Uniform(LightProgram::DiffuseTexture), 0, lightDiffuse);
    BindTexture(light.Uniform(LightProgram::NormalTexture), 1, lightNormal);
    glUniform1f(light.Uniform(LightProgram::AspectRatio), aspectRatio);
    // Only the first count entries of each array are sent, matching LightCount.
    glUniform4fv(light.Uniform(LightProgram::Lights), count, &pendingLights[0][0]);
    glUniform4fv(light.Uniform(LightProgram::Colors), count, &pendingColors[0][0]);
    glUniform1i(light.Uniform(LightProgram::LightCount), count);
    glEnable(GL_SCISSOR_TEST);
    // glScissor takes width and height, hence x1 − x0 and y1 − y0 of the union box.
    glScissor(pendingReach[0], pendingReach[1], pendingReach[2] - pendingReach[0],
              pendingReach[3] - pendingReach[1]);
    DrawQuad(light);
    glDisable(GL_SCISSOR_TEST);
}

void PostProcessor::Composite(int target, int source, const RenderColor& color) {
    // An out-of-range source draws nothing; the target is left to SelectAttachment's range check.
    if (source < 0 || source >= kAttachments)
        return;
    SelectAttachment(target);
    QNGfxSetBlendMode(1);
    UseProgram(copy);
    BindTexture(copy.Uniform(CopyProgram::Texture), 0, attachments[source]);
    glUniform4f(copy.Uniform(CopyProgram::Color), color.r, color.g, color.b, color.a);
    DrawQuad(copy);
}

void PostProcessor::Radial(const Vec2& origin, float radius) {
    // The targets are fixed: the pass reads the light sum (5) and writes the lit scene (6). radius
    // goes to the program's Strength uniform.
    SelectAttachment(6);
    QNGfxSetBlendMode(1);
    UseProgram(radial);
    BindTexture(radial.Uniform(RadialProgram::Texture), 0, attachments[5]);
    glUniform1f(radial.Uniform(RadialProgram::AspectRatio), aspectRatio);
    glUniform2f(radial.Uniform(RadialProgram::Origin), origin.x, origin.y);
    glUniform1f(radial.Uniform(RadialProgram::Strength), radius);
    DrawQuad(radial);
}

void PostProcessor::Distort(int source) {
    if (source < 0 || source >= kAttachments)
        return;
    SelectAttachment(7);
    UseProgram(distortion);
    BindTexture(distortion.Uniform(DistortionProgram::Texture), 0, attachments[source]);
    // The noise goes on unit 1, next to the source on unit 0. sampleX and strength are the public
    // fields the caller sets.
    BindTexture(distortion.Uniform(DistortionProgram::Noise), 1, noiseTexture.id);
    glUniform1f(distortion.Uniform(DistortionProgram::SampleX), sampleX);
    glUniform1f(distortion.Uniform(DistortionProgram::Strength), strength);
    // Attachment 7 is cleared to transparent black, so afterwards it holds only what this draw
    // puts there.
    ClearTo(0.0f, 0.0f, 0.0f, 0.0f);
    DrawQuad(distortion);
}

void PostProcessor::FinishLitFrame(int lit) {
    // Only a strength of exactly 0 skips the distortion; any other value routes the frame through
    // attachment 7.
    if (strength != 0.0f) {
        Distort(lit);
        lit = 7;
    }
    // The overlay (attachment 0) goes untinted over whichever attachment now holds the frame.
    Composite(lit, 0, {1.0f, 1.0f, 1.0f, 1.0f});
    Present(lit);
}

void PostProcessor::Present(int source) {
    // Pending lights are drawn while the targets are still bound; after the next line they would
    // land in the window.
    FlushLights();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Begin's doubled size is the starting value handed to the engine's query.
    int32_t drawableWidth = 2 * renderWidth, drawableHeight = 2 * renderHeight;
    QNGfxGetDrawableSize(&drawableWidth, &drawableHeight);
    const PictureRect picture = Session::Get().PictureIn(drawableWidth, drawableHeight);
    const bool fills = picture.width == drawableWidth && picture.height == drawableHeight;
    glViewport(0, 0, drawableWidth, drawableHeight);
    // The whole window is cleared to opaque black when the picture leaves a border or when there
    // is no valid source to show.
    if (!fills || source < 0 || source >= kAttachments)
        ClearTo(0.0f, 0.0f, 0.0f, 1.0f); // the border
    if (source >= 0 && source < kAttachments && picture.width > 0 && picture.height > 0) {
        // picture.y counts from the window's top and the viewport from its bottom. For example, a
        // 600-pixel picture at y 0 in a 720-pixel window gets viewport y 120.
        glViewport(picture.x, drawableHeight - picture.y - picture.height, picture.width,
                   picture.height);
        // A plain copy, so nothing needs clearing under it: whatever blending
        // the last pass left must not darken the overlay's soft edges a
        // second time.
        glDisable(GL_BLEND);
        const GLuint texture = attachments[source];
        // A 640 x 360 render shown at 1280 x 720 or 1920 x 1080 takes the copy below; 1366 x 768
        // leaves remainders and goes to PresentScaled.
        if (picture.width % renderWidth == 0 && picture.height % renderHeight == 0) {
            // A whole factor: every window pixel takes one render pixel as it
            // is (the cheapest copy there is, which counts at large sizes).
            UseProgram(copy);
            BindTexture(copy.Uniform(CopyProgram::Texture), 0, texture);
            glUniform4f(copy.Uniform(CopyProgram::Color), 1.0f, 1.0f, 1.0f, 1.0f);
            DrawQuad(copy);
        } else {
            PresentScaled(texture, picture);
        }
    }
    // Blend mode 1 is set again after blending was switched off above, before the saved program is
    // restored.
    QNGfxSetBlendMode(1);
    RestoreProgram();
}

void PostProcessor::PresentScaled(GLuint texture, const PictureRect& picture) {
    UseProgram(scale);
    BindTexture(scale.Uniform(ScaleProgram::Texture), 0, texture);
    // These calls act on unit 0, which BindTexture leaves active with the texture bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The scale factor is floored at 1. A 1366-wide picture of a 640-wide render gives about 2.13,
    // and a 480-wide picture gives 0.75, which is raised to 1.
    glUniform2f(scale.Uniform(ScaleProgram::TextureSize), static_cast<float>(renderWidth),
                static_cast<float>(renderHeight));
    // Below a whole factor the picture shrinks: plain linear filtering.
    glUniform2f(
        scale.Uniform(ScaleProgram::Scale),
        std::max(1.0f, static_cast<float>(picture.width) / static_cast<float>(renderWidth)),
        std::max(1.0f, static_cast<float>(picture.height) / static_cast<float>(renderHeight)));
    DrawQuad(scale);
    // The passes read their targets texel for texel.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void PostProcessor::DrawText(const TextSprite& textSprite) {
    // This uses the member text program. DrawTextWith is static, so it can also draw where no
    // PostProcessor exists.
    DrawTextWith(text, textSprite);
}

void PostProcessor::DrawTextWith(const TextProgram& program, const TextSprite& textSprite) {
    const FontAtlas* font = textSprite.font;
    const auto& vertices = static_cast<const Graphics::VertexBufferObject&>(textSprite);
    const auto& indices = static_cast<const Graphics::IndexBufferObject&>(textSprite);
    // With no font, no atlas texture or an empty index list, nothing is drawn and no GL state
    // changes.
    if (!font || font->texture == 0 || indices.count == 0)
        return;
    GLint previous = 0;
    // The program current at this moment is put back at the end, not Begin's saved one, because
    // this can run outside a Begin–Present frame.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    UseProgram(program);
    const GLint location = program.Attribute(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertices.id);
    glEnableVertexAttribArray(static_cast<GLuint>(location));
    // Each vertex carries as many floats as the sprite's vertex buffer declares; TextSprite writes
    // x, y, u, v.
    glVertexAttribPointer(static_cast<GLuint>(location), vertices.components, GL_FLOAT, GL_FALSE, 0,
                          nullptr);
    BindTexture(program.Uniform(TextProgram::Texture), 0, font->texture);
    glUniform4fv(program.Uniform(TextProgram::Color), 1, textSprite.color);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id);
    // The indices are 16-bit and form one strip whose quads are joined by degenerate triangles.
    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(indices.count), GL_UNSIGNED_SHORT,
                   nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableVertexAttribArray(static_cast<GLuint>(location));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(static_cast<GLuint>(previous));
    NoteEngineProgram(previous);
}
