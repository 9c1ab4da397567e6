/*
 * Draws shapes, text and images straight to an SDL_Renderer, in call order. Text is split into
 * lines, each fetched from a texture cache or rendered into it, while images live in a table of
 * textures addressed by id. Clears, shapes, text lines and image meshes are tallied by CountDraw,
 * and EndFrame closes that tally and drops stale text. The one font is resized on demand, so code
 * that measures or renders must set the size first. SdlRuntime has to be up before a canvas is
 * made and outlive it.
 */
#include "engine/sdl/detail/SdlCanvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_image.h>

#include "engine/core/Log.h"

namespace eng::sdl {

namespace {

// Rounds rather than truncates: 0.5 becomes 128, and values outside 0 to 1 are clamped before the
// cast.
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// The renderer's pixel size for text: SDL_ttf sizes are whole points, and a
// fractional size would defeat the cache.
int PixelSize(float sizePx) { return std::clamp(static_cast<int>(std::lround(sizePx)), 1, 512); }

}  // namespace

SdlRuntime::SdlRuntime(bool video) {
    if (video) {
        subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;
        // SDL_InitSubSystem fails as a whole if one part fails, so a controller problem alone
        // would otherwise cost the window.
        if (SDL_InitSubSystem(subsystems_) != 0) {
            // Controllers are optional: try without them before giving up.
            subsystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
            if (SDL_InitSubSystem(subsystems_) != 0) {
                log::Error("SDL video could not start: {}", SDL_GetError());
                // Zero marks that nothing was started, which the destructor and ok_ both read.
                subsystems_ = 0;
            }
        }
    }
    // Needed without video too, since an off-screen canvas also draws text.
    ttfUp_ = TTF_Init() == 0;
    if (!ttfUp_) log::Error("SDL_ttf could not start: {}", TTF_GetError());
    ok_ = ttfUp_ && (!video || subsystems_ != 0);
}

// Undoes just what the constructor managed to start, so a half-failed start is balanced too.
SdlRuntime::~SdlRuntime() {
    if (ttfUp_) TTF_Quit();
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
}

SdlCanvas2D::SdlCanvas2D(SDL_Renderer* renderer, const std::string& fontPath) : renderer_(renderer) {
    // Without blending, the alpha of filled rectangles would be ignored.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // 32 is merely the opening size; LineSkip and Line switch it as needed, and fontSize_ mirrors
    // the current one to avoid needless resizing.
    font_ = TTF_OpenFont(fontPath.c_str(), 32);
    if (!font_) {
        log::Error("Font could not be opened: {} ({}); text will not be drawn", fontPath, TTF_GetError());
    } else {
        fontSize_ = 32;
        TTF_SetFontHinting(font_, TTF_HINTING_LIGHT);
    }
}

// The textures belong to the renderer, so it must still exist here.
SdlCanvas2D::~SdlCanvas2D() {
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.texture);
    for (auto& [id, img] : images_) SDL_DestroyTexture(img.texture);
    if (font_) TTF_CloseFont(font_);
}

Vec2 SdlCanvas2D::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlCanvas2D::Clear(Color c) {
    SDL_Rect clip;
    // The clip is lifted for the clear and put back afterwards, so the caller's clip survives. An
    // unclipped state is remembered separately, because restoring an empty rectangle would not
    // mean the same.
    bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_RenderClear(renderer_);
    CountDraw(nullptr);
    if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlCanvas2D::FillTriangles(std::span<const Vec2> vertices, Color c) {
    // Drops an incomplete last triangle: 7 vertices draw 6.
    size_t n = vertices.size() - vertices.size() % 3;
    if (n == 0 || c.a <= 0) return;
    SDL_Color s = ToSdl(c);
    // A member buffer shared with DrawImageTriangles; it keeps its capacity, so steady frames do
    // not allocate.
    vertices_.resize(n);
    for (size_t i = 0; i < n; ++i) vertices_[i] = {{vertices[i].x, vertices[i].y}, s, {0, 0}};
    if (SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(n), nullptr, 0) != 0)
        log::Debug("SDL_RenderGeometry failed: {}", SDL_GetError());
    CountDraw(nullptr);
}

void SdlCanvas2D::FillRect(const Rect& r, Color c) {
    if (r.w <= 0 || r.h <= 0 || c.a <= 0) return;
    SDL_Color s = ToSdl(c);
    SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
    SDL_FRect fr{r.x, r.y, r.w, r.h};
    SDL_RenderFillRectF(renderer_, &fr);
    CountDraw(nullptr);
}

// Leaves the font set to sizePx as a side effect, which MeasureText relies on.
int SdlCanvas2D::LineSkip(int sizePx) {
    if (!font_) return static_cast<int>(std::lround(sizePx * 1.2f));
    // fontSize_ changes only on success, so a failed resize is tried again next time.
    if (fontSize_ != sizePx && TTF_SetFontSize(font_, sizePx) == 0) fontSize_ = sizePx;
    return TTF_FontLineSkip(font_);
}

// The returned pointer survives later insertions, as unordered_map does not move its elements, but
// not the eviction of that entry. Use it before the next call that may evict.
SdlCanvas2D::CachedText* SdlCanvas2D::Line(std::string_view line, int sizePx) {
    if (!font_ || line.empty()) return nullptr;
    std::string key = std::to_string(sizePx);
    // The separator keeps size 1 with text "2a" apart from size 12 with text "a".
    key += '\x1f';
    key += line;
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (fontSize_ != sizePx && TTF_SetFontSize(font_, sizePx) == 0) fontSize_ = sizePx;
    std::string text(line);  // SDL_ttf wants a terminated string
    // Rendered white so that colour modulation can tint it; the colour therefore stays out of the
    // key and one texture serves every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;  // e.g. nothing but zero-width characters
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    CachedText entry{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) {
        log::Debug("Text texture failed: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Evicting before inserting keeps the new entry from being chosen and the size at or below the
    // limit.
    if (texts_.size() >= kMaxCachedTexts) EvictOldest();
    return &texts_.emplace(std::move(key), entry).first->second;
}

void SdlCanvas2D::EvictOldest() {
    // A linear scan, bounded by kMaxCachedTexts and run only when the cache is full. Entries last
    // used in the same frame tie, and the first one met goes.
    auto oldest = std::min_element(texts_.begin(), texts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    if (oldest == texts_.end()) return;
    SDL_DestroyTexture(oldest->second.texture);
    texts_.erase(oldest);
}

void SdlCanvas2D::EndFrame() {
    ++frame_;
    lastFrame_ = counts_;
    counts_ = {};
    // The first draw of a frame has no predecessor, so it is not counted as a texture switch.
    drewYet_ = false;
    std::erase_if(texts_, [&](auto& kv) {
        // Text last drawn in frame 10 stays while frame_ is up to 130 and is freed when it reaches
        // 131.
        if (frame_ - kv.second.lastUsed <= kEvictAfterFrames) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

void SdlCanvas2D::DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c, TextAlign align) {
    if (!font_ || utf8.empty() || c.a <= 0) return;
    int px = PixelSize(sizePx);
    Vec2 total = MeasureText(utf8, sizePx);
    int skip = LineSkip(px);
    float y = box.y;
    // In a box at y 10 of height 100, text 40 high starts at 40 for Middle and at 70 for Bottom.
    // Text taller than the box sticks out above it in both cases.
    if (align.v == VAlign::Middle) y = box.y + (box.h - total.y) * 0.5f;
    if (align.v == VAlign::Bottom) y = box.y + box.h - total.y;
    SDL_Color s = ToSdl(c);
    size_t start = 0;
    // The <= lets a trailing newline produce one more, empty line, matching how MeasureText
    // counts; start then becomes size + 1 and ends the loop.
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        // An empty line or a failed render yields nullptr and draws nothing, yet y still advances
        // below.
        if (CachedText* t = Line(utf8.substr(start, end - start), px)) {
            float x = box.x;
            if (align.h == HAlign::Center) x = box.x + (box.w - static_cast<float>(t->w)) * 0.5f;
            if (align.h == HAlign::Right) x = box.x + box.w - static_cast<float>(t->w);
            // The texture is shared between draws and keeps its last tint, so both modulations are
            // set each time.
            SDL_SetTextureColorMod(t->texture, s.r, s.g, s.b);
            SDL_SetTextureAlphaMod(t->texture, s.a);
            // Whole pixels keep glyphs crisp.
            SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(t->w), static_cast<float>(t->h)};
            SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
            CountDraw(t->texture);
        }
        y += static_cast<float>(skip);
        start = end + 1;
    }
}

// Measures with font metrics alone, without filling the texture cache. The size is rounded just as
// in DrawText, so both agree on the height.
Vec2 SdlCanvas2D::MeasureText(std::string_view utf8, float sizePx) {
    if (!font_) return EstimateTextSize(utf8, sizePx);
    if (utf8.empty()) return {};
    int px = PixelSize(sizePx);
    // Must come before the loop: it sets the font size that TTF_SizeUTF8 measures with.
    int skip = LineSkip(px);
    int widest = 0, lines = 0;
    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        ++lines;
        if (end > start) {
            std::string line(utf8.substr(start, end - start));
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font_, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        }
        start = end + 1;
    }
    // The height is lines times the line skip: three lines with a skip of 20 give 60, blank lines
    // included.
    return {static_cast<float>(widest), static_cast<float>(lines * skip)};
}

void SdlCanvas2D::SetClipRect(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
               static_cast<int>(std::ceil(clip->w)), static_cast<int>(std::ceil(clip->h))};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlCanvas2D::CountDraw(SDL_Texture* texture) {
    ++counts_.drawCalls;
    // A shape, two draws of one text and another shape make four calls and two switches.
    if (drewYet_ && texture != lastTexture_) ++counts_.textureSwitches;
    lastTexture_ = texture;
    drewYet_ = true;
}

bool SdlCanvas2D::RasteriseSvg(std::string_view svg, int maxW, int maxH, RgbaImage& out) {
    if (svg.empty() || maxW <= 0 || maxH <= 0) return false;
    // Reads the caller's bytes in place, so svg must stay alive until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return false;
    // IMG_isSVG looks for the root element; the parser itself takes almost any text.
    const bool isSvg = IMG_isSVG(rw) != 0;
    SDL_Surface* surface = isSvg ? IMG_LoadSizedSVG_RW(rw, maxW, maxH) : nullptr;
    // Closed on every path before the surface is checked, because neither call above takes the
    // stream over.
    SDL_RWclose(rw);
    if (!surface) return false;
    // RGBA32 means the byte order R, G, B, A on any machine, which is what RgbaImage receives.
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    bool ok = rgba != nullptr && rgba->w > 0 && rgba->h > 0;
    if (ok) {
        out.w = rgba->w;
        out.h = rgba->h;
        out.pixels.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h) * 4);
        // Copied row by row because a surface's pitch may include padding, while out.pixels is
        // tightly packed.
        for (int y = 0; y < out.h; ++y)
            std::memcpy(&out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.w) * 4],
                        static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                        static_cast<size_t>(out.w) * 4);
    }
    // When no conversion was needed both pointers are the same surface, which must be freed once.
    if (rgba && rgba != surface) SDL_FreeSurface(rgba);
    SDL_FreeSurface(surface);
    return ok;
}

ImageId SdlCanvas2D::CreateImage(const RgbaImage& image) {
    // Too few pixels would make the upload read past the buffer; surplus ones are ignored. 0 means
    // failure, and real ids start at 1.
    if (image.w <= 0 || image.h <= 0 ||
        image.pixels.size() < static_cast<size_t>(image.w) * static_cast<size_t>(image.h) * 4)
        return 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.w, image.h);
    if (!t) {
        log::Warn("Image of {}x{} pixels could not be made: {}", image.w, image.h, SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    const ImageId id = nextImage_++;
    images_[id] = {t, static_cast<float>(image.w), static_cast<float>(image.h)};
    return id;
}

void SdlCanvas2D::DestroyImage(ImageId image) {
    auto it = images_.find(image);
    if (it == images_.end()) return;
    // A later texture may get the same address; forgetting it here keeps CountDraw from taking the
    // new one for the old.
    if (lastTexture_ == it->second.texture) lastTexture_ = nullptr;
    SDL_DestroyTexture(it->second.texture);
    images_.erase(it);
}

int SdlCanvas2D::MaxImageSize() const {
    SDL_RendererInfo info{};
    // A cautious size when the renderer cannot be asked.
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return 2048;
    const int limit = std::min(info.max_texture_width, info.max_texture_height);
    return limit > 0 ? limit : 8192;  // 0: no limit (the software renderer)
}

void SdlCanvas2D::DrawImageTriangles(ImageId image, std::span<const ImageVertex> vertices) {
    auto it = images_.find(image);
    size_t n = vertices.size() - vertices.size() % 3;
    if (it == images_.end() || n == 0) return;
    const HeldImage& img = it->second;
    vertices_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const ImageVertex& v = vertices[i];
        // Texture coordinates arrive in image pixels and SDL wants fractions: x 32 in an image 64
        // wide becomes 0.5.
        vertices_[i] = {{v.pos.x, v.pos.y}, ToSdl(v.tint), {v.uv.x / img.w, v.uv.y / img.h}};
    }
    if (SDL_RenderGeometry(renderer_, img.texture, vertices_.data(), static_cast<int>(n), nullptr, 0) != 0)
        log::Debug("SDL_RenderGeometry failed: {}", SDL_GetError());
    CountDraw(img.texture);
}

std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int& w, int& h) {
    w = h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return {};
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // Call it before presenting, since the back buffer's content is undefined afterwards. It waits
    // for the renderer, so it is slow on a GPU.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
        log::Error("Reading the frame's pixels failed: {}", SDL_GetError());
        w = h = 0;
        return {};
    }
    return pixels;
}

}  // namespace eng::sdl
