// Canvas2D over an SDL_Renderer. Internal to engine/sdl: only this module's sources
// include it (it brings in SDL).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas2D.h"

namespace eng::sdl {

/// Keeps SDL's video and controller subsystems and SDL_ttf initialised while alive
/// (both count their users, so holders can nest).
class SdlRuntime {
public:
    /// `video`: also the video, events and controller subsystems (a window needs
    /// them; an off-screen surface does not). ok() tells whether it worked.
    explicit SdlRuntime(bool video);
    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;
    bool ok() const { return ok_; }

private:
    Uint32 subsystems_ = 0;  // the SDL subsystems this holder started
    bool ttfUp_ = false, ok_ = false;
};

/// What one frame asked of the renderer: every SDL draw call, and how often the
/// texture changed between consecutive draws (untextured shapes count as "no
/// texture"), the two figures that decide how well a GPU batches a frame.
struct DrawCounts {
    int drawCalls = 0;
    int textureSwitches = 0;
};

/// Draws through the renderer it is given (not owned; must outlive this object).
///
/// Text: each line of each distinct (text, pixel size) is rendered once into a white
/// texture and tinted when drawn; textures unused for kEvictAfterFrames frames are
/// freed at EndFrame, and the cache never holds more than kMaxCachedTexts.
class SdlCanvas2D final : public Canvas2D {
public:
    static constexpr int kEvictAfterFrames = 120;
    static constexpr size_t kMaxCachedTexts = 512;

    /// A missing or unreadable font logs one error; text then draws nothing and is
    /// measured with EstimateTextSize.
    SdlCanvas2D(SDL_Renderer* renderer, const std::string& fontPath);
    ~SdlCanvas2D() override;
    SdlCanvas2D(const SdlCanvas2D&) = delete;
    SdlCanvas2D& operator=(const SdlCanvas2D&) = delete;

    /// Ages the text cache; call once per presented frame.
    void EndFrame();
    size_t CachedTextCount() const { return texts_.size(); }
    bool HasFont() const { return font_ != nullptr; }

    Vec2 Size() const override;
    void Clear(Color c) override;
    void FillTriangles(std::span<const Vec2> vertices, Color c) override;
    void FillRect(const Rect& r, Color c) override;
    void DrawText(std::string_view utf8, const Rect& box, float sizePx, Color c, TextAlign align) override;
    Vec2 MeasureText(std::string_view utf8, float sizePx) override;
    void SetClipRect(std::optional<Rect> clip) override;

    /// SVG through SDL_image's sized loading (its own vector rasteriser).
    bool RasteriseSvg(std::string_view svg, int maxW, int maxH, RgbaImage& out) override;
    ImageId CreateImage(const RgbaImage& image) override;
    void DestroyImage(ImageId image) override;
    int MaxImageSize() const override;
    void DrawImageTriangles(ImageId image, std::span<const ImageVertex> vertices) override;
    size_t ImageCount() const { return images_.size(); }

    /// The counts since the last EndFrame (or since creation).
    DrawCounts Counts() const { return counts_; }
    /// The counts of the last frame that EndFrame closed.
    DrawCounts LastFrameCounts() const { return lastFrame_; }

private:
    struct HeldImage {
        SDL_Texture* texture = nullptr;
        float w = 1, h = 1;
    };
    /// Counts one draw call made with `texture` (nullptr for shapes).
    void CountDraw(SDL_Texture* texture);
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int64_t lastUsed = 0;
    };
    /// The texture of one line (nullptr for an empty line or a render failure).
    CachedText* Line(std::string_view line, int sizePx);
    int LineSkip(int sizePx);
    void EvictOldest();

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0;
    std::unordered_map<std::string, CachedText> texts_;  // key: size + '\x1f' + text
    std::vector<SDL_Vertex> vertices_;
    int64_t frame_ = 0;
    std::unordered_map<ImageId, HeldImage> images_;
    ImageId nextImage_ = 1;
    DrawCounts counts_, lastFrame_;
    SDL_Texture* lastTexture_ = nullptr;
    bool drewYet_ = false;
};

/// Reads the renderer's current target as RGBA rows, top row first; empty on failure.
std::vector<uint8_t> ReadRgba(SDL_Renderer* renderer, int& w, int& h);

}  // namespace eng::sdl
