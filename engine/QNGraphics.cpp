// QNGraphics -- OpenGL 2.0 graphics core of the engine, on an SDL2 context.
//
// Two built-in GLSL 1.20 programs (colour and texture), the camera matrices,
// render state, static meshes from a staging list, textures decoded with
// stb_image, and the fixed-format error reports that stop the program.
#include "engine/QNGraphics.h"

#include "engine/QNImage.h"
#include "engine/QNMatrix.h"
#include "engine/QNSystem.h"

#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stb/stb_image_write.h>
#include <unistd.h>
#include <utility>

float gQNWinMinX = 0.0f, gQNWinMaxX = 0.0f, gQNWinMinY = 0.0f, gQNWinMaxY = 0.0f;

// ---------------------------------------------------------------------------
// Module state
// ---------------------------------------------------------------------------
namespace {

// One vertex as PushStaging stores it; z is always 0 here, and the packed colour is split into
// four floats only when QNGfxMeshEnd builds the buffers.
struct StagingVertex {
    float x, y, z;
    uint32_t color; // 0xAARRGGBB
    float u, v;
};

// All module state lives in the one GFX instance below, so every function here reads and changes
// the same camera, program and staging bookkeeping.
struct GraphicsState {
    SDL_GLContext context = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    // Indexed by render mode: 1 is the colour program, 2 the texture program, which lets
    // QNGfxSetRenderMode pass its mode straight in as an index.
    GLuint programs[3] = {0, 0, 0}; // slot 0 stays empty
    // Each program's vertex inputs, looked up once when it is built: the
    // position, and the colour (colour program) or texture coordinate.
    GLint positionInput[3] = {-1, -1, -1};
    GLint extraInput[3] = {-1, -1, -1};
    // The render mode whose program was last bound through QNGfxSetRenderMode. Setting it to 0
    // makes the next QNGfxSetRenderMode call rebind and upload the matrices again, even when the
    // mode asked for is the same.
    int currentProgram = 0;
    float camX = 0.0f, camY = 0.0f;
    float camZoom = 1.0f;
    int32_t viewWidth = 0, viewHeight = 0; // 0: the window's
    bool clearAtStart = true;
    Matrix4 projection;
    Matrix4 view;
    // Column-major 4 x 4 uploaded as uWorldMatrix. Indices where i % 5 == 0 (0, 5, 10, 15) form
    // the diagonal, so that fill gives the identity.
    float world[16] = {};
    // Counts the calls to SetProjectionAndViewMatrices; read back through
    // QNGfxGetCameraUploadCount.
    uint32_t cameraUploads = 0;
    float textureOffsetU = 0.0f, textureOffsetV = 0.0f;
    bool buildingMesh = false;
    GLuint streamBuffer = 0; // QNGfxDrawColoredTriangles' vertices, refilled each draw
    // Number of STAGING entries filled. QNGfxInit, QNGfxReset and QNGfxMeshEnd set it back to 0.
    uint32_t stagingCount = 0;
    // Non-empty for a single frame: QNGfxEnd saves that frame to this path and then clears it.
    std::string capturePath;
    QNFrameWatcher frameWatcher;
};

GraphicsState GFX;
// One fixed list serves both mesh building and the helpers below (points, triangles, quads,
// boxes), which only stage vertices and never draw them.
StagingVertex STAGING[kQNGfxStagingVertices];

// Printed as the "File" line of every error report.
const char* const kFileName = "QNGraphics";

// Each vertex goes through world, then view, then projection, in that order.
const char* const kColorVS = R"(#version 120
uniform mat4 uPMatrix;
uniform mat4 uVMatrix;
uniform mat4 uWorldMatrix;
attribute vec4 aPosition;
attribute vec4 aColor;
varying vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;
}
)";

// uBlendColor's alpha mixes the vertex colour toward its rgb, and the tint then multiplies the
// result. Example: a red vertex with blend (0,0,1,0.5) and a white tint comes out (0.5,0,0.5).
const char* const kColorFS = R"(#version 120
uniform vec4 uBlendColor;
uniform float uTransparencyValue;
uniform vec4 uTintColor;
varying vec4 vColor;
void main() {
    vec3 rgb = (vColor.rgb * (1.0 - uBlendColor.a) + uBlendColor.rgb * uBlendColor.a) * uTintColor.rgb;
    gl_FragColor = vec4(rgb, vColor.a * uTransparencyValue * uTintColor.a);
}
)";

const char* const kTextureVS = R"(#version 120
uniform mat4 uPMatrix;
uniform mat4 uVMatrix;
uniform mat4 uWorldMatrix;
attribute vec4 aPosition;
attribute vec2 aTextureCoordinate;
varying vec2 vTextureCoordinate;
void main() {
    vTextureCoordinate = aTextureCoordinate;
    gl_Position = uPMatrix * uVMatrix * uWorldMatrix * aPosition;
}
)";

// A single subtraction per axis wraps a coordinate sum of up to 2. Example: 0.8 + 0.5 = 1.3 reads
// as 0.3. Blending and tint work as in the colour program.
const char* const kTextureFS = R"(#version 120
uniform sampler2D uTexture;
uniform vec4 uBlendColor;
uniform vec2 uTextureOffset;
uniform float uTransparencyValue;
uniform vec4 uTintColor;
varying vec2 vTextureCoordinate;
void main() {
    vec2 tc = vTextureCoordinate + uTextureOffset;
    if (tc.x > 1.0) tc.x -= 1.0;
    if (tc.y > 1.0) tc.y -= 1.0;
    vec4 texel = texture2D(uTexture, tc);
    vec3 rgb = (texel.rgb * (1.0 - uBlendColor.a) + uBlendColor.rgb * uBlendColor.a) * uTintColor.rgb;
    gl_FragColor = vec4(rgb, texel.a * uTransparencyValue * uTintColor.a);
}
)";

// Both streams are flushed so the report reaches the console or log before exit.
[[noreturn]] void Halt() {
    std::fflush(stdout);
    std::fflush(stderr);
    // Only an interactive console waits for a key; scripts and tests never hang.
    if (isatty(STDIN_FILENO)) {
        std::getchar();
    }
    std::exit(1);
}

// Codes not in this list print an empty message after their hex code.
const char* ErrorName(GLenum err) {
    switch (err) {
    case GL_INVALID_ENUM:
        return "invalid enum";
    case GL_INVALID_VALUE:
        return "invalid value";
    case GL_INVALID_OPERATION:
        return "invalid operation";
    case GL_OUT_OF_MEMORY:
        return "out of memory";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "invalid framebuffer operation";
    default:
        return "";
    }
}

// Returns 0 when compilation fails, and deletes the failed shader first so nothing is left behind.
GLuint CompileStage(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// A stage that fails to compile is not attached; the program is linked with whatever was attached
// and then returned.
GLuint BuildProgram(const char* vs, const char* fs) {
    const GLuint program = glCreateProgram();
    const GLuint v = CompileStage(GL_VERTEX_SHADER, vs);
    const GLuint f = CompileStage(GL_FRAGMENT_SHADER, fs);
    if (v)
        glAttachShader(program, v);
    if (f)
        glAttachShader(program, f);
    glLinkProgram(program);
    return program;
}

// Room is made for four attached shaders; the programs built here attach at most two.
void DestroyProgram(GLuint program) {
    if (!program)
        return;
    GLuint shaders[4];
    GLsizei count = 0;
    glGetAttachedShaders(program, 4, &count, shaders);
    for (GLsizei i = 0; i < count; ++i) {
        glDetachShader(program, shaders[i]);
        glDeleteShader(shaders[i]);
    }
    glDeleteProgram(program);
    CHECK_GL_ERROR("Shader::Destroy");
}

// Asks GL which program is bound instead of trusting GFX.currentProgram, so the setters reach
// whatever program is current. When none is bound it returns -1, which the callers treat as a
// uniform that does not exist.
GLint CurrentProgramUniform(const char* name) {
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    if (program == 0)
        return -1;
    return glGetUniformLocation(static_cast<GLuint>(program), name);
}

// Uses the window size, ignoring zoom and any view size. Example: camera (100,50) in a 640 x 480
// window gives x -220..420 and y -190..290.
void ComputeVisibleRect() {
    gQNWinMinX = GFX.camX - static_cast<float>(GFX.width) * 0.5f;
    gQNWinMaxX = GFX.camX + static_cast<float>(GFX.width) * 0.5f;
    gQNWinMinY = GFX.camY - static_cast<float>(GFX.height) * 0.5f;
    gQNWinMaxY = GFX.camY + static_cast<float>(GFX.height) * 0.5f;
}

// Uploads a row-major Matrix4 as a column-major uniform.
void UploadMatrix(GLuint program, const char* name, const Matrix4& m) {
    // A uniform the program lacks gives -1 and is skipped.
    const GLint loc = glGetUniformLocation(program, name);
    if (loc >= 0)
        glUniformMatrix4fv(loc, 1, GL_TRUE, &m.m[0][0]);
}

// Without its own view size, the window size is multiplied by the cursor scale. The projection
// maps -w/2..w/2 onto -1..1: for w = 800 the scale is 2/800 = 0.0025, so x = 400 lands at the
// right edge.
void SetProjectionAndViewMatrices(GLuint program) {
    const bool ownView = GFX.viewWidth > 0 && GFX.viewHeight > 0;
    const float sx = ownView ? 1.0f : QNSysGetCursorScaleX();
    const float sy = ownView ? 1.0f : QNSysGetCursorScaleY();
    const float w = static_cast<float>(ownView ? GFX.viewWidth : GFX.width) * sx;
    const float h = static_cast<float>(ownView ? GFX.viewHeight : GFX.height) * sy;
    GFX.projection =
        Matrix4(2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -0.002002002f, -1.002002f, 0, 0, 0, 1);
    UploadMatrix(program, "uPMatrix", GFX.projection);
    // The viewport follows the scaled size and replaces the window-sized one that QNGfxStart set.
    glViewport(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    CHECK_GL_ERROR("SetProjectionAndViewMatrices");
    const float z = GFX.camZoom;
    // Row-major, so x' = zoom * x - camX. Example: zoom 2, camX 10, x 5 gives 0, which puts that
    // point at the centre.
    const Matrix4 lookAt(z, 0, 0, -GFX.camX, 0, z, 0, -GFX.camY, 0, 0, 1, -60.0f, 0, 0, 0, 1);
    // The cursor scale is applied after the zoom and camera shift.
    const Matrix4 scale(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    GFX.view = scale * lookAt;
    UploadMatrix(program, "uVMatrix", GFX.view);
    CHECK_GL_ERROR("SetProjectionAndViewMatrices");
    ++GFX.cameraUploads;
}

// GL_FALSE because GFX.world is already column-major. It goes to whichever program is bound at the
// moment.
void UploadWorld() {
    const GLint loc = CurrentProgramUniform("uWorldMatrix");
    if (loc >= 0)
        glUniformMatrix4fv(loc, 1, GL_FALSE, GFX.world);
}

// Stops the program when the list is full, so STAGING is never written past its end.
void PushStaging(float x, float y, uint32_t c, float u, float v) {
    if (GFX.stagingCount >= kQNGfxStagingVertices) {
        // Writing past the list would corrupt memory: stop with a clear report.
        HALT("the staging vertex list is full (24576 vertices); build the mesh in parts");
    }
    STAGING[GFX.stagingCount++] = {x, y, 0.0f, c, u, v};
}

} // namespace

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------
void QNGfxCheckErrors(int line, const char* func) {
    // GL can queue several error flags, so the loop drains them all and prints each one before
    // halting once.
    bool any = false;
    for (GLenum err = glGetError(); err != GL_NO_ERROR; err = glGetError()) {
        std::printf("CHECK_GL_ERROR:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, kFileName);
        std::printf("Code: 0x%08x\n", static_cast<unsigned>(err));
        std::printf("Mesg: %s\n", ErrorName(err));
        any = true;
    }
    if (any)
        Halt();
}

// The full report goes to stdout and one short line goes to stderr.
void QNGfxHalt(int line, const char* func, const char* message) {
    std::printf("HALT:\nLine: %d\nFunc: %s\nFile: %s\n", line, func, kFileName);
    std::printf("Mesg: %s\n", message);
    std::fprintf(stderr, "HALT: %s (%s)\n", message, func);
    Halt();
}

// ---------------------------------------------------------------------------
// Start-up and frame
// ---------------------------------------------------------------------------
int QNGfxInit(int32_t width, int32_t height) {
    // The sizes are stored before the window check, so they are set even when initialisation
    // returns 0.
    GFX.width = width;
    GFX.height = height;
    GFX.viewWidth = GFX.viewHeight = 0; // a new window: the view follows it until told
    GFX.clearAtStart = true;
    std::printf("Graphics: OpenGL\n");
    SDL_Window* window = QNSysGetWindowHandle();
    if (!window)
        return 0;
    GFX.context = SDL_GL_CreateContext(window);
    if (!GFX.context) {
        std::fprintf(stderr, "GRAPHICS: cannot create an OpenGL context: %s\n", SDL_GetError());
        return 0;
    }
    SDL_GL_MakeCurrent(window, GFX.context);
    SDL_GL_SetSwapInterval(0); // the frame-rate controller paces frames
    glewExperimental = GL_TRUE;
    GLenum glewStatus = glewInit();
    // GLEW loads the OpenGL entry points first and the GLX extension list
    // after; when the current context is not known to GLX only the second
    // part fails, and the game needs none of it.
    if (glewStatus == GLEW_ERROR_NO_GLX_DISPLAY)
        glewStatus = GLEW_OK;
    if (glewStatus != GLEW_OK) {
        std::fprintf(stderr, "GRAPHICS: GLEW error %u: %s\n", static_cast<unsigned>(glewStatus),
                     reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
        HALT("fail to initialize GLEW!!");
    }
    glGetError(); // GLEW may leave an error queued on some drivers
    if (!GLEW_VERSION_2_0)
        HALT("OpenGL 2.0 is not supported!!");

    // Zeroed here; the render-mode switch at the end of this function fills them.
    GFX.projection.Zero();
    GFX.view.Zero();
    GFX.camX = GFX.camY = 0.0f;
    ComputeVisibleRect();
    // Built only after GLEW has loaded the GL entry points.
    GFX.programs[1] = BuildProgram(kColorVS, kColorFS);
    GFX.programs[2] = BuildProgram(kTextureVS, kTextureFS);
    // Attribute locations are looked up once. A location of -1 makes the draw functions skip that
    // input, or skip the draw entirely.
    for (int i = 1; i < 3; ++i) {
        GFX.positionInput[i] = glGetAttribLocation(GFX.programs[i], "aPosition");
        GFX.extraInput[i] =
            glGetAttribLocation(GFX.programs[i], i == 1 ? "aColor" : "aTextureCoordinate");
    }
    // Cleared so that QNGfxSetRenderMode(QN_RENDER_COLOR) below binds the program and uploads its
    // matrices instead of returning early.
    GFX.currentProgram = 0;
    GFX.stagingCount = 0;
    for (int i = 0; i < 16; ++i)
        GFX.world[i] = (i % 5 == 0) ? 1.0f : 0.0f;

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The colour program must be bound first, because the tint and transparency setters write only
    // to the program that is current.
    QNGfxSetRenderMode(QN_RENDER_COLOR);
    QNGfxSetTintColor(1, 1, 1, 1);
    QNGfxSetTransparency(1.0f);
    // The colour the first frames clear to, until QNGfxSetBackgroundColor changes it.
    glClearColor(1, 1, 1, 1);
    CHECK_GL_ERROR("QNGfxInit");
    return 1;
}

// The viewport is reset to the window size each frame; binding a program through
// SetProjectionAndViewMatrices can then change it.
void QNGfxStart() {
    if (GFX.clearAtStart)
        glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, GFX.width, GFX.height);
}

// When false, QNGfxStart skips the clear, so the new frame is drawn over whatever the buffer
// already holds.
void QNGfxSetClearAtStart(bool clear) {
    GFX.clearAtStart = clear;
}

// Unbinding resets currentProgram to 0, so the first QNGfxSetRenderMode of the next frame rebinds
// and re-uploads the camera. That is where camera moves made with QNGfxSetCamPosition take effect.
void QNGfxEnd() {
    CHECK_GL_ERROR("QNGfxEnd");
    glUseProgram(0);
    GFX.currentProgram = 0;
    CHECK_GL_ERROR("QNGfxEnd");
    if (!GFX.capturePath.empty()) {
        int32_t w = 0, h = 0;
        QNGfxGetDrawableSize(&w, &h);
        // Read before the swap, so the pixels are those of the frame just drawn.
        const std::vector<unsigned char> pixels = QNGfxReadPixels(0, 0, w, h);
        if (QNGfxWriteOpaquePNG(GFX.capturePath, pixels.data(), w, h))
            std::printf("GRAPHICS: saved %s\n", GFX.capturePath.c_str());
        else
            std::fprintf(stderr, "GRAPHICS: could not save %s\n", GFX.capturePath.c_str());
        GFX.capturePath.clear();
    }
    // Runs every frame while a watcher is set, and passes top-down RGBA rows.
    if (GFX.frameWatcher) {
        int32_t w = 0, h = 0;
        QNGfxGetDrawableSize(&w, &h);
        const std::vector<unsigned char> pixels = QNGfxReadPixels(0, 0, w, h);
        GFX.frameWatcher(pixels.data(), w, h);
    }
    glFinish();
    if (SDL_Window* window = QNSysGetWindowHandle())
        SDL_GL_SwapWindow(window);
}

// Throws away staged vertices without building a mesh.
void QNGfxReset() {
    GFX.stagingCount = 0;
}

// Buffers and programs are deleted before the context, because GL calls need a current context.
void QNGfxExit() {
    if (GFX.streamBuffer != 0) {
        glDeleteBuffers(1, &GFX.streamBuffer);
        GFX.streamBuffer = 0;
    }
    for (int i = 1; i < 3; ++i) {
        DestroyProgram(GFX.programs[i]);
        GFX.programs[i] = 0;
        GFX.positionInput[i] = GFX.extraInput[i] = -1;
    }
    GFX.currentProgram = 0;
    if (GFX.context) {
        SDL_GL_DeleteContext(GFX.context);
        GFX.context = nullptr;
    }
}

// Alpha is always 1 for the clear colour.
void QNGfxSetBackgroundColor(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
}
// The four getters return the rectangle that ComputeVisibleRect last computed.
float QNGfxGetWinMinX() {
    return gQNWinMinX;
}
float QNGfxGetWinMaxX() {
    return gQNWinMaxX;
}
float QNGfxGetWinMinY() {
    return gQNWinMinY;
}
float QNGfxGetWinMaxY() {
    return gQNWinMaxY;
}

// ---------------------------------------------------------------------------
// State setters
// ---------------------------------------------------------------------------
void QNGfxSetRenderMode(int mode) {
    // Modes outside 0..2 are ignored. Mode 0 binds program 0, which leaves no program in use and
    // uploads no matrices.
    if (mode < 0 || mode > 2 || mode == GFX.currentProgram)
        return;
    GFX.currentProgram = mode;
    glUseProgram(GFX.programs[mode]);
    if (mode != 0)
        SetProjectionAndViewMatrices(GFX.programs[mode]);
}

int QNGfxGetRenderMode() {
    return GFX.currentProgram;
}
// Records the mode without any GL call, for code that bound a program itself. Noting 0 forces the
// next QNGfxSetRenderMode call to rebind.
void QNGfxNoteRenderMode(int mode) {
    GFX.currentProgram = mode;
}
// Returns 0 for any mode other than 1 or 2.
GLuint QNGfxGetBuiltinProgram(int mode) {
    return (mode >= 1 && mode <= 2) ? GFX.programs[mode] : 0;
}
uint32_t QNGfxGetCameraUploadCount() {
    return GFX.cameraUploads;
}

// 0 turns blending off, 1 is ordinary alpha blending, 2 is additive. Any other value leaves the
// state unchanged.
void QNGfxSetBlendMode(int mode) {
    switch (mode) {
    case 0:
        glDisable(GL_BLEND);
        break;
    case 1:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
    case 2:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    default:
        break;
    }
}

// Resets to a pure translation: any rotation or scale set earlier by QNGfxSetTransform is dropped.
// Elements 12 and 13 hold the translation in column-major order.
void QNGfxSetPosition(float x, float y) {
    for (int i = 0; i < 16; ++i)
        GFX.world[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    GFX.world[12] = x;
    GFX.world[13] = y;
    UploadWorld();
}

// m is {a, b, tx, c, d, ty}, giving x' = a*x + b*y + tx and y' = c*x + d*y + ty.
void QNGfxSetTransform(const float* m) {
    // Column-major 4 x 4 from a row-major 3 x 3 affine transform.
    const float world[16] = {m[0], m[3], 0, 0, m[1], m[4], 0, 0, 0, 0, 1, 0, m[2], m[5], 0, 1};
    std::memcpy(GFX.world, world, sizeof world);
    UploadWorld();
}

// The 16 floats are copied as they are and must already be column-major.
void QNGfxSetTransform3D(const float* m16) {
    std::memcpy(GFX.world, m16, sizeof GFX.world);
    UploadWorld();
}

// Points into module state; the values change with the next QNGfxSetPosition or QNGfxSetTransform
// call.
const float* QNGfxGetWorldMatrix() {
    return GFX.world;
}

// Written only to the program bound now; the other built-in program keeps its own value.
void QNGfxSetTintColor(float r, float g, float b, float a) {
    const GLint loc = CurrentProgramUniform("uTintColor");
    if (loc >= 0)
        glUniform4f(loc, r, g, b, a);
}

// Same rule as the tint: it reaches only the program that is bound.
void QNGfxSetBlendColor(float r, float g, float b, float a) {
    const GLint loc = CurrentProgramUniform("uBlendColor");
    if (loc >= 0)
        glUniform4f(loc, r, g, b, a);
    CHECK_GL_ERROR("QNGfxSetBlendColor");
}

void QNGfxSetTransparency(float t) {
    const GLint loc = CurrentProgramUniform("uTransparencyValue");
    if (loc >= 0)
        glUniform1f(loc, t);
}

// The visible rectangle is updated at once, but the view matrix is uploaded only when a program is
// next bound or the zoom changes.
void QNGfxSetCamPosition(float x, float y) {
    GFX.camX = x;
    GFX.camY = y;
    ComputeVisibleRect();
}

void QNGfxGetCamPosition(float* x, float* y) {
    *x = GFX.camX;
    *y = GFX.camY;
}

// If either side is zero or negative, both are cleared and the view follows the window again.
void QNGfxSetViewSize(int32_t width, int32_t height) {
    GFX.viewWidth = width > 0 && height > 0 ? width : 0;
    GFX.viewHeight = width > 0 && height > 0 ? height : 0;
    // The next program switch uploads the projection for it.
    GFX.currentProgram = 0;
}

void QNGfxSetCamZoom(float zoom) {
    // The !(zoom > 0) test also rejects NaN.
    if (!(zoom > 0.0f) || zoom == GFX.camZoom)
        return;
    GFX.camZoom = zoom;
    // The built-in program in use gets the new view now; the other one when
    // it is next made current.
    if (GFX.currentProgram == 0)
        return;
    GLint bound = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &bound);
    // Only the built-in program, if bound, gets the new matrices at once.
    if (static_cast<GLuint>(bound) == GFX.programs[GFX.currentProgram])
        SetProjectionAndViewMatrices(GFX.programs[GFX.currentProgram]);
    else
        GFX.currentProgram = 0; // another program is bound: upload when switched back
}

float QNGfxGetCamZoom() {
    return GFX.camZoom;
}

// ---------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------
void QNGfxMeshStart() {
    // Set here and cleared by QNGfxMeshEnd.
    GFX.buildingMesh = true;
}

// The three vertices are staged in the order given.
void QNGfxTriAdd(float x0, float y0, uint32_t c0, float u0, float v0, float x1, float y1,
                 uint32_t c1, float u1, float v1, float x2, float y2, uint32_t c2, float u2,
                 float v2) {
    PushStaging(x0, y0, c0, u0, v0);
    PushStaging(x1, y1, c1, u1, v1);
    PushStaging(x2, y2, c2, u2, v2);
}

void QNGfxVertexAdd(float x, float y, uint32_t c, float u, float v) {
    PushStaging(x, y, c, u, v);
}
// Lets callers check the count against kQNGfxStagingVertices before adding more.
uint32_t QNGfxStagingCount() {
    return GFX.stagingCount;
}

// Builds three static buffers from the staged list: xyz positions, rgba colours as floats, and uv
// coordinates. The caller owns the mesh and frees it with QNGfxMeshFree; staging then starts
// empty.
QNGfxMesh* QNGfxMeshEnd() {
    auto* mesh = new QNGfxMesh;
    mesh->buffers = new GLuint[3];
    mesh->vertexCount = GFX.stagingCount;
    glGenBuffers(3, mesh->buffers);

    const uint32_t n = GFX.stagingCount;
    std::vector<float> positions(n * 3), colors(n * 4), coords(n * 2);
    for (uint32_t i = 0; i < n; ++i) {
        const StagingVertex& v = STAGING[i];
        positions[i * 3 + 0] = v.x;
        positions[i * 3 + 1] = v.y;
        positions[i * 3 + 2] = v.z;
        // Example: 0x80FF0000 unpacks to r 1, g 0, b 0 and a 128/255, about 0.502.
        colors[i * 4 + 0] = static_cast<float>((v.color >> 16) & 0xFF) / 255.0f;
        colors[i * 4 + 1] = static_cast<float>((v.color >> 8) & 0xFF) / 255.0f;
        colors[i * 4 + 2] = static_cast<float>(v.color & 0xFF) / 255.0f;
        colors[i * 4 + 3] = static_cast<float>((v.color >> 24) & 0xFF) / 255.0f;
        coords[i * 2 + 0] = v.u;
        coords[i * 2 + 1] = v.v;
    }
    const std::vector<float>* arrays[3] = {&positions, &colors, &coords};
    for (int b = 0; b < 3; ++b) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[b]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(arrays[b]->size() * sizeof(float)),
                     arrays[b]->data(), GL_STATIC_DRAW);
        glFinish();
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR("QNGfxMeshEnd");
    GFX.stagingCount = 0;
    GFX.buildingMesh = false;
    return mesh;
}

// Modes 0..3 are points, lines, line strip and triangles. A built-in program must be bound: the
// colour program reads buffers[1] with four components, the texture program buffers[2] with two.
void QNGfxMeshDraw(const QNGfxMesh* mesh, uint32_t mode) {
    static const GLenum kModes[4] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES};
    if (mode > 3) {
        std::printf("Mesh Draw Mode %u is invalid!\n", mode);
        return;
    }
    if (!mesh || GFX.currentProgram == 0)
        return;
    const GLint aPosition = GFX.positionInput[GFX.currentProgram];
    const GLint aExtra = GFX.extraInput[GFX.currentProgram];
    const GLuint extraBuffer = GFX.currentProgram == 1 ? mesh->buffers[1] : mesh->buffers[2];
    const GLint extraSize = GFX.currentProgram == 1 ? 4 : 2;
    if (aPosition >= 0) {
        glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[0]);
        glEnableVertexAttribArray(static_cast<GLuint>(aPosition));
        glVertexAttribPointer(static_cast<GLuint>(aPosition), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    if (aExtra >= 0) {
        glBindBuffer(GL_ARRAY_BUFFER, extraBuffer);
        glEnableVertexAttribArray(static_cast<GLuint>(aExtra));
        glVertexAttribPointer(static_cast<GLuint>(aExtra), extraSize, GL_FLOAT, GL_FALSE, 0,
                              nullptr);
    }
    glDrawArrays(kModes[mode], 0, static_cast<GLsizei>(mesh->vertexCount));
    if (aPosition >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(aPosition));
    if (aExtra >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(aExtra));
    // The inputs are disabled and the buffer unbound after each draw, so later client-array draws
    // such as QNGfxLine see no leftover state.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Deletes the GL buffers first, then the arrays the mesh was built with.
void QNGfxMeshFree(QNGfxMesh* mesh) {
    if (!mesh)
        return;
    glDeleteBuffers(3, mesh->buffers);
    delete[] mesh->buffers;
    delete mesh;
}

// Positions are 2-D and the colours are rgba floats. Both go into one buffer, positions first.
// Example: 3 vertices give 24 bytes of positions, so the colours start at byte offset 24 and take
// 48 bytes.
void QNGfxDrawColoredTriangles(const float* positions, const float* colors, uint32_t vertexCount) {
    if (vertexCount == 0 || GFX.currentProgram != QN_RENDER_COLOR)
        return;
    const GLint aPosition = GFX.positionInput[QN_RENDER_COLOR];
    const GLint aColor = GFX.extraInput[QN_RENDER_COLOR];
    if (aPosition < 0 || aColor < 0)
        return;
    if (GFX.streamBuffer == 0)
        glGenBuffers(1, &GFX.streamBuffer);
    const GLsizeiptr positionBytes = static_cast<GLsizeiptr>(vertexCount * 2 * sizeof(float));
    const GLsizeiptr colorBytes = static_cast<GLsizeiptr>(vertexCount * 4 * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, GFX.streamBuffer);
    // A fresh store each draw: the driver need not wait for the last draw
    // from the old one.
    glBufferData(GL_ARRAY_BUFFER, positionBytes + colorBytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, positionBytes, positions);
    glBufferSubData(GL_ARRAY_BUFFER, positionBytes, colorBytes, colors);
    glEnableVertexAttribArray(static_cast<GLuint>(aPosition));
    glVertexAttribPointer(static_cast<GLuint>(aPosition), 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(static_cast<GLuint>(aColor));
    glVertexAttribPointer(static_cast<GLuint>(aColor), 4, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(positionBytes));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
    glDisableVertexAttribArray(static_cast<GLuint>(aPosition));
    glDisableVertexAttribArray(static_cast<GLuint>(aColor));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The mesh must not be null. The colour buffer is read back, four floats per vertex.
std::vector<float> QNGfxMeshReadColors(const QNGfxMesh* mesh) {
    std::vector<float> colors(mesh->vertexCount * 4);
    glBindBuffer(GL_ARRAY_BUFFER, mesh->buffers[1]);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(colors.size() * sizeof(float)),
                       colors.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return colors;
}

// ---------------------------------------------------------------------------
// Textures
// ---------------------------------------------------------------------------
namespace {
// Uses nearest filtering. The id is a heap-allocated GLuint that QNGfxTextureUnload frees. Leaves
// texture 0 bound.
QNGfxTexture* MakeTexture(const unsigned char* rgba, int32_t width, int32_t height) {
    auto* texture = new QNGfxTexture;
    std::memset(texture->name, 0, sizeof texture->name);
    texture->id = new GLuint(0);
    texture->width = width;
    texture->height = height;
    glGenTextures(1, texture->id);
    glBindTexture(GL_TEXTURE_2D, *texture->id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}
} // namespace

// A file that cannot be read gives a size of 0 x 0 and a reason string.
bool QNGfxTextureDecode(const std::string& path, std::vector<uint8_t>& rgba, int& width,
                        int& height, std::string& reason) {
    std::vector<uint8_t> bytes;
    if (!QNReadFileBytes(path, bytes)) {
        reason = "cannot open the file";
        width = height = 0;
        return false;
    }
    return QNImageDecode(bytes.data(), bytes.size(), rgba, width, height, reason);
}

// Names longer than 255 characters return null. A file that fails to decode is logged, yet a
// texture is still made, with the size the decoder left.
QNGfxTexture* QNGfxTextureLoad(const char* fileName) {
    if (!fileName || std::strlen(fileName) > 255)
        return nullptr;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    if (!QNGfxTextureDecode(fileName, rgba, w, h, reason))
        std::fprintf(stderr, "TEXTURE: cannot read %s (%s)\n", fileName, reason.c_str());
    QNGfxTexture* texture = MakeTexture(rgba.empty() ? nullptr : rgba.data(), w, h);
    std::strncpy(texture->name, fileName, 255);
    return texture;
}

// The pixels are rgba bytes, width * height * 4 of them.
QNGfxTexture* QNGfxTextureLoadFromMemory(const unsigned char* rgba, int32_t width, int32_t height) {
    return MakeTexture(rgba, width, height);
}

// Null unbinds any texture. The sampler uses unit 0. Offsets above 1 drop whole steps: 2.3 becomes
// 0.3, while exactly 1.0 and negative values pass unchanged.
void QNGfxTextureSet(const QNGfxTexture* texture, float offsetU, float offsetV) {
    if (!texture) {
        glBindTexture(GL_TEXTURE_2D, 0);
        return;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, *texture->id);
    const GLint sampler = CurrentProgramUniform("uTexture");
    if (sampler >= 0)
        glUniform1i(sampler, 0);
    CHECK_GL_ERROR("QNGfxTextureSet");
    while (offsetU > 1.0f)
        offsetU -= 1.0f;
    while (offsetV > 1.0f)
        offsetV -= 1.0f;
    GFX.textureOffsetU = offsetU;
    GFX.textureOffsetV = offsetV;
    const GLint offset = CurrentProgramUniform("uTextureOffset");
    if (offset >= 0)
        glUniform2f(offset, offsetU, offsetV);
    CHECK_GL_ERROR("QNGfxTextureSet");
}

// Returns the offsets after that reduction.
void QNGfxGetTextureOffset(float* u, float* v) {
    *u = GFX.textureOffsetU;
    *v = GFX.textureOffsetV;
}

// Acts on the texture bound at the moment, so it should come after QNGfxTextureSet: MakeTexture
// leaves nothing bound.
void QNGfxSetTextureMode(int mode) {
    if (mode != 0 && mode != 1) {
        std::printf("Unsupported texture mode!\n");
        return;
    }
    const GLint filter = mode == 0 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Frees the GL texture, then the id holder, then the struct.
void QNGfxTextureUnload(QNGfxTexture* texture) {
    if (!texture)
        return;
    glDeleteTextures(1, texture->id);
    delete texture->id;
    delete texture;
}

// Only prints a message; nothing is written.
void QNGfxSaveTextureToFile(const QNGfxTexture* texture, const char* fileName) {
    if (texture && fileName)
        std::printf(
            "QNGfxSaveTextureToFile not supported in the OpenGL version of the Quarn Engine!\n");
}

// ---------------------------------------------------------------------------
// Debug drawing
// ---------------------------------------------------------------------------
void QNGfxLine(float x0, float y0, float z0, float r0, float g0, float b0, float a0, float x1,
               float y1, float z1, float r1, float g1, float b1, float a1) {
    // Draws at once from client-side arrays, which is why buffer 0 is bound. Works only while the
    // colour program is current.
    if (GFX.currentProgram != 1)
        return;
    const GLint aPosition = GFX.positionInput[1];
    const GLint aColor = GFX.extraInput[1];
    if (aPosition < 0 || aColor < 0)
        return;
    const float positions[6] = {x0, y0, z0, x1, y1, z1};
    const float colors[8] = {r0, g0, b0, a0, r1, g1, b1, a1};
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(aPosition));
    glEnableVertexAttribArray(static_cast<GLuint>(aColor));
    glVertexAttribPointer(static_cast<GLuint>(aPosition), 3, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(static_cast<GLuint>(aColor), 4, GL_FLOAT, GL_FALSE, 0, colors);
    glDrawArrays(GL_LINES, 0, 2);
    glDisableVertexAttribArray(static_cast<GLuint>(aPosition));
    glDisableVertexAttribArray(static_cast<GLuint>(aColor));
}

// Interpolates each byte on its own, clamped to 0..255, then truncated. Example: a channel going
// from 0x00 to 0xFF at t = 0.5 gives 127.5, stored as 0x7F.
uint32_t QNGfxColInterp(uint32_t c0, uint32_t c1, float t) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float a = static_cast<float>((c0 >> shift) & 0xFF);
        const float b = static_cast<float>((c1 >> shift) & 0xFF);
        const float v = a + (b - a) * t;
        const uint32_t byte = static_cast<uint32_t>(v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v));
        out |= byte << shift;
    }
    return out;
}

// Stages a single vertex; nothing appears until a mesh is built and drawn.
void QNGfxPoint(float x, float y, uint32_t c) {
    PushStaging(x, y, c, 0, 0);
}

void QNGfxTri(float x0, float y0, float x1, float y1, float x2, float y2, uint32_t c) {
    QNGfxTriAdd(x0, y0, c, 0, 0, x1, y1, c, 0, 0, x2, y2, c, 0, 0);
}

// Two triangles, so six staged vertices.
void QNGfxQuad(float x, float y, float w, float h, uint32_t c) {
    QNGfxTri(x, y, x + w, y, x, y + h, c);
    QNGfxTri(x + w, y, x + w, y + h, x, y + h, c);
}

// Four edges as pairs of vertices (eight in all), meant for drawing in line mode.
void QNGfxBox(float x, float y, float w, float h, uint32_t c) {
    const float xs[5] = {x, x + w, x + w, x, x};
    const float ys[5] = {y, y, y + h, y + h, y};
    for (int i = 0; i < 4; ++i) {
        PushStaging(xs[i], ys[i], c, 0, 0);
        PushStaging(xs[i + 1], ys[i + 1], c, 0, 0);
    }
}

// ---------------------------------------------------------------------------
// Frame capture
// ---------------------------------------------------------------------------
void QNGfxGetDrawableSize(int32_t* width, int32_t* height) {
    // The drawable can differ from the window size, for example on high-density displays. Without
    // a window the stored size is used.
    int w = GFX.width, h = GFX.height;
    if (SDL_Window* window = QNSysGetWindowHandle())
        SDL_GL_GetDrawableSize(window, &w, &h);
    *width = w;
    *height = h;
}

// GL returns rows bottom-up, so they are reversed. Example: with height 3, top-down row 0 is
// copied from bottom-up row 2.
std::vector<unsigned char> QNGfxReadPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int32_t r = 0; r < height; ++r)
        std::memcpy(&topDown[r * row], &bottomUp[(height - 1 - r) * row], row);
    return topDown;
}

// Passing an empty function stops the per-frame calls.
void QNGfxWatchFrames(QNFrameWatcher watcher) {
    GFX.frameWatcher = std::move(watcher);
}

// Taken up by the next QNGfxEnd, which saves that one frame.
void QNGfxRequestCapture(const std::string& pngPath) {
    GFX.capturePath = pngPath;
}

// Keeps alpha; the row stride is width * 4 bytes.
bool QNGfxWritePNG(const std::string& path, const unsigned char* rgba, int32_t width,
                   int32_t height) {
    if (width <= 0 || height <= 0)
        return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

bool QNGfxWriteOpaquePNG(const std::string& path, const unsigned char* rgba, int32_t width,
                         int32_t height) {
    if (width <= 0 || height <= 0)
        return false;
    // The window shows its picture opaque whatever the alpha the drawing
    // left behind; the file keeps only the colours, as it was seen.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Drops the fourth byte of each pixel, so the file holds only rgb triples.
    std::vector<unsigned char> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3] = rgba[i * 4];
        rgb[i * 3 + 1] = rgba[i * 4 + 1];
        rgb[i * 3 + 2] = rgba[i * 4 + 2];
    }
    return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}
