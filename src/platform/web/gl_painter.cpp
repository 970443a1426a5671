/*
 * Draws sprites, turned pictures and plain fills through a GL program of its own, inside the
 * context SDL's renderer uses. The drawing calls only queue: they add corners to one array and
 * group neighbouring quads that share texture, blending and clip into runs. A flush uploads the
 * corners once, draws run by run in the order queued, and puts back the GL state SDL goes on with.
 * Whatever SDL is to draw over the queued sprites must therefore wait for a flush, and a texture
 * must be released here before it is destroyed.
 */
#include "platform/web/gl_painter.hpp"

// Must stand before gl2ext.h, which declares the OES vertex array functions only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>

#include "platform/log.hpp"

namespace pf::web {

namespace {

// The most sprites one upload holds: their corners are counted in 16 bits.
constexpr int kMostQuads = 16384;

// u_screen holds 2/width and 2/height, so pixels become clip coordinates: on a canvas 800 wide, x
// = 400 gives 400 * 0.0025 - 1 = 0, the middle. y is subtracted because pixels count down from the
// top while clip space points up.
constexpr const char* kVertexShader = R"(
attribute vec2 a_at;
attribute vec2 a_uv;
attribute vec4 a_tint;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_tint;
void main() {
    gl_Position = vec4(a_at.x * u_screen.x - 1.0, 1.0 - a_at.y * u_screen.y, 0.0, 1.0);
    v_uv = a_uv;
    v_tint = a_tint;
}
)";

constexpr const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_picture;
varying vec2 v_uv;
varying vec4 v_tint;
void main() {
    // The pictures' pixels are ARGB words, which the texture holds as BGRA.
    gl_FragColor = texture2D(u_picture, v_uv).bgra * v_tint;
}
)";

// Returns 0 on failure, after logging the reason; a shader that compiled is never 0, so the caller
// can test the result.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char why[512] = {};
        glGetShaderInfoLog(s, sizeof why, nullptr, why);
        log_error(std::string("the sprites' shader does not compile: ") + why);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// SDL's renderer draws its blended pictures so; the painter leaves the
// context blending so.
void blend_as_sdl() {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that covered pixels stay opaque: alpha 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour's factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
}

}  // namespace

std::unique_ptr<GlPainter> GlPainter::make(SDL_Renderer* r) {
    SDL_RendererInfo info;
    // The painter calls GL directly, so it is of use only where SDL itself draws through OpenGL ES
    // 2; with any other renderer the caller gets null.
    if (SDL_GetRendererInfo(r, &info) != 0 || std::strcmp(info.name, "opengles2") != 0)
        return nullptr;
    // The one extension the painter needs, asked for by name: the page turns
    // on no extension by itself (that takes a phone tens of milliseconds
    // before the first picture).
    if (!emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(),
                                           "OES_vertex_array_object"))
        return nullptr;
    std::unique_ptr<GlPainter> p(new GlPainter(r));
    // If this fails partway, the destructor deletes the program, buffers and texture made so far.
    if (!p->start_gl()) return nullptr;
    return p;
}

bool GlPainter::start_gl() {
    // SDL's queued commands run before the GL state is touched, and the program read next is then
    // the one SDL left current.
    SDL_RenderFlush(r_);
    GLint before = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &before);
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect only at the link, so they are bound before it; 0, 1 and 2 are the
    // numbers the vertex array uses below.
    glBindAttribLocation(program_, 0, "a_at");
    glBindAttribLocation(program_, 1, "a_uv");
    glBindAttribLocation(program_, 2, "a_tint");
    glLinkProgram(program_);
    // The shaders stay attached, so GL keeps them until the program itself is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        log_error("the sprites' shader does not link");
        return false;
    }
    // glUniform writes to the current program, so this one is made current for a moment and SDL's
    // put back after.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_picture"), 0);
    screen_at_ = glGetUniformLocation(program_, "u_screen");
    glUseProgram(GLuint(before));

    // The corners' layout and the quads' corner numbers, set once in the
    // vertex array: every draw after only binds it.
    std::vector<uint16_t> quads(size_t(kMostQuads) * 6);
    // Quad q uses corners 4q to 4q + 3 as triangles 0-1-2 and 0-2-3: quad 2 gets 8, 9, 10, 8, 10,
    // 11. The last quad, 16383, ends at corner 65535, the highest a 16-bit index can name.
    for (int q = 0; q < kMostQuads; ++q)
        for (int i = 0; i < 6; ++i)
            quads[size_t(q) * 6 + size_t(i)] = uint16_t(q * 4 + "\0\1\2\0\2\3"[i]);
    glGenVertexArraysOES(1, &vao_);
    glGenBuffers(1, &corners_buf_);
    glGenBuffers(1, &quads_buf_);
    glBindVertexArrayOES(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so the corners'
    // buffer is bound before the three layouts are set.
    glBindBuffer(GL_ARRAY_BUFFER, corners_buf_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, u)));
    // GL_TRUE scales the tint's bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Corner),
                          reinterpret_cast<void*>(offsetof(Corner, tint)));
    // This binding belongs to the vertex array, so it is made while vao_ is bound and not undone
    // before vao_ is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads_buf_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(uint16_t)), quads.data(),
                 GL_STATIC_DRAW);
    glBindVertexArrayOES(0);
    corners_.reserve(4096);
    // Blended or not as each run asks.
    white_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    // A white texel times the tint is the tint itself, so fills go through the same shader and
    // runs as pictures.
    const uint32_t white = 0xffffffff;
    if (!white_ || SDL_UpdateTexture(white_, nullptr, &white, 4) != 0) return false;
    // GL keeps an error flag until it is read, so one check covers the calls above.
    return glGetError() == GL_NO_ERROR;
}

// Runs still queued are dropped, not drawn. The renderer and its GL context must still exist here.
GlPainter::~GlPainter() {
    if (white_) SDL_DestroyTexture(white_);
    if (vao_) glDeleteVertexArraysOES(1, &vao_);
    if (corners_buf_) glDeleteBuffers(1, &corners_buf_);
    if (quads_buf_) glDeleteBuffers(1, &quads_buf_);
    if (program_) glDeleteProgram(program_);
}

void GlPainter::release(const render::Texture& t) {
    // A picture still waiting to be drawn is drawn before its texture goes.
    for (const Run& run : runs_)
        if (run.tex == t.tex) {
            flush();
            // flush has emptied runs_, the list being walked, so the loop can't go on.
            break;
        }
    // A later texture may get the same address with another size; forgetting it makes begin ask
    // for the size again.
    if (t.tex == sized_) sized_ = nullptr;
    BatchPainter::release(t);
}

// Only noted here: quads already queued keep the clip of their run, and the next call to run
// compares against this one.
void GlPainter::clip(const SDL_Rect* r) {
    clipped_ = r != nullptr;
    if (r) clip_ = *r;
}

// Opens or continues a run and makes inv_w_ and inv_h_ fit the texture, so callers work out
// texture coordinates only after it. The size is asked for only when the texture changes.
void GlPainter::begin(SDL_Texture* tex, bool blend) {
    run(tex, blend);
    if (tex != sized_) {
        int w = 1, h = 1;
        SDL_QueryTexture(tex, nullptr, nullptr, &w, &h);
        inv_w_ = 1.0f / float(std::max(w, 1));
        inv_h_ = 1.0f / float(std::max(h, 1));
        sized_ = tex;
    }
}

void GlPainter::run(SDL_Texture* tex, bool blend) {
    // Makes room for one more quad, so each quad needs its own call to run. After a flush runs_ is
    // empty and a new run starts at quad 0.
    if (int(corners_.size()) >= kMostQuads * 4) flush();
    const int quads = int(corners_.size() / 4);
    if (!runs_.empty()) {
        const Run& last = runs_.back();
        // Only the last run is compared: joining an earlier one would change which sprite lies on
        // top.
        if (last.tex == tex && last.blend == blend && last.clipped == clipped_ &&
            (!clipped_ || std::memcmp(&last.clip, &clip_, sizeof clip_) == 0))
            return;
    }
    runs_.push_back({tex, blend, clipped_, clip_, quads, 0});
}

void GlPainter::copy(const render::Texture& t, int x, int y, Uint8 alpha) {
    stretch(t, {float(x), float(y), float(t.w), float(t.h)}, alpha);
}

void GlPainter::stretch(const render::Texture& t, SDL_FRect at, Uint8 alpha) {
    if (!t.tex) return;
    // An opaque picture drawn unfaded covers what is under it: no blending.
    begin(t.tex, !(t.opaque && alpha == 255));
    // The picture may be a part of a larger texture: x = 32 and w = 16 in one 128 wide give u from
    // 0.25 to 0.375.
    const float u0 = float(t.x) * inv_w_, u1 = float(t.x + t.w) * inv_w_;
    const float v0 = float(t.y) * inv_h_, v1 = float(t.y + t.h) * inv_h_;
    quad(at, u0, v0, u1, v1, 0xffffff00u | alpha);
}

void GlPainter::turned(const render::Texture& t, SDL_FRect at, double deg, SDL_FPoint mid,
                       Uint8 alpha) {
    if (!t.tex) return;
    begin(t.tex, true);
    // Screen y points down, so this turns clockwise on screen.
    const double a = deg * M_PI / 180.0;
    const float co = float(std::cos(a)), si = float(std::sin(a));
    const float cx = at.x + mid.x, cy = at.y + mid.y;
    // The corners from the centre, turned: (dx, dy) -> (co dx - si dy, si dx + co dy).
    const float l = at.x - cx, tp = at.y - cy, r = l + at.w, b = tp + at.h;
    const float u0 = float(t.x) * inv_w_, u1 = float(t.x + t.w) * inv_w_;
    const float v0 = float(t.y) * inv_h_, v1 = float(t.y + t.h) * inv_h_;
    // With `at` 100, 50, 40, 20, `mid` 20, 10 and 90 degrees, the centre is 120, 60, and the top
    // left corner (-20, -10 from it) lands at 130, 40, the upper right.
    corner(cx + co * l - si * tp, cy + si * l + co * tp, u0, v0, alpha);
    corner(cx + co * r - si * tp, cy + si * r + co * tp, u1, v0, alpha);
    corner(cx + co * r - si * b, cy + si * r + co * b, u1, v1, alpha);
    corner(cx + co * l - si * b, cy + si * l + co * b, u0, v1, alpha);
    // flush draws count * 6 indices, so the count must rise by one for the four corners just
    // added.
    ++runs_.back().count;
}

void GlPainter::picture(SDL_Texture* tex, const SDL_FRect& at, uint32_t mod) {
    // SDL's copy draws nothing into an empty rectangle or one wholly off the
    // screen.
    SDL_Rect view{};
    SDL_RenderGetViewport(r_, &view);
    // Written as negated comparisons so that a NaN also counts as nothing to draw.
    if (!tex || !(at.w > 0) || !(at.h > 0) || !(at.x + at.w > 0) || !(at.y + at.h > 0) ||
        !(at.x < float(view.w)) || !(at.y < float(view.h)))
        return;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &mode);
    // The whole texture is drawn, with coordinates from 0 to 1, so its size isn't needed and begin
    // is passed over.
    run(tex, mode != SDL_BLENDMODE_NONE);
    quad(at, 0, 0, 1, 1, mod);
}

void GlPainter::fill(const SDL_FRect* rects, int n, uint32_t rgba, bool blend) {
    for (int i = 0; i < n; ++i) {
        // Asked again for each rectangle, since the corner array may fill up midway.
        run(white_, blend);
        quad(rects[i], 0, 0, 1, 1, rgba);
    }
}

void GlPainter::flush() {
    if (runs_.empty()) return;
    // What SDL's renderer has queued (the clear) goes first.
    SDL_RenderFlush(r_);
    // The viewport is the canvas's own pixels (the page sets it so).
    SDL_Rect view{};
    SDL_RenderGetViewport(r_, &view);
    const int dw = view.w, dh = view.h;
    GLint before = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &before);
    glUseProgram(program_);
    // The program keeps its uniforms between flushes, so the scale is sent only when the canvas
    // size changes.
    if (float(dw) != screen_w_ || float(dh) != screen_h_) {
        screen_w_ = float(dw);
        screen_h_ = float(dh);
        glUniform2f(screen_at_, 2.0f / std::max(screen_w_, 1.0f), 2.0f / std::max(screen_h_, 1.0f));
    }
    glViewport(0, 0, dw, dh);
    glBindVertexArrayOES(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_buf_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners_.size() * sizeof(Corner)), corners_.data(),
                 GL_STREAM_DRAW);
    SDL_Texture* bound = nullptr;
    // -1 equals neither state, so the first run drawn sets both blending and scissor, whatever SDL
    // had left.
    int blending = -1, clipping = -1;
    SDL_Rect scissor{};
    for (const Run& run : runs_) {
        if (run.count == 0) continue;
        if (run.tex != bound) {
            SDL_GL_BindTexture(run.tex, nullptr, nullptr);
            bound = run.tex;
        }
        if (int(run.blend) != blending) {
            if (run.blend)
                blend_as_sdl();
            else
                glDisable(GL_BLEND);
            blending = run.blend;
        }
        if (int(run.clipped) != clipping) {
            if (run.clipped)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
            clipping = run.clipped;
        }
        if (run.clipped && std::memcmp(&scissor, &run.clip, sizeof scissor) != 0) {
            scissor = run.clip;
            // GL measures the scissor from the bottom: on a canvas 600 high, a clip at y = 10 and
            // 50 high starts at 600 - 10 - 50 = 540.
            glScissor(scissor.x, dh - scissor.y - scissor.h, scissor.w, scissor.h);
        }
        // The last argument is a byte offset into the index buffer: a run starting at quad 10
        // begins at 10 * 6 * 2 = 120.
        glDrawElements(GL_TRIANGLES, run.count * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(size_t(run.first) * 6 * sizeof(uint16_t)));
        ++draws_;
    }
    // As SDL's renderer left it: its program, its vertex array, blending on
    // and no scissor (the world pass draws unclipped in between).
    glBindVertexArrayOES(0);
    glUseProgram(GLuint(before));
    if (blending != 1) blend_as_sdl();
    if (clipping == 1) glDisable(GL_SCISSOR_TEST);
    // Clearing keeps the memory, so later frames seldom allocate.
    corners_.clear();
    runs_.clear();
}

}  // namespace pf::web
