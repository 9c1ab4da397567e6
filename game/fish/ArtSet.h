// The game's pictures: our own SVG files under <content>/art, rasterised for the real
// pixels of the canvas they are drawn on and packed into a few atlas pages.
//
// A picture is named by its path under art/ without ".svg": "fish/<heroId>" (a hero's
// or a boss's body, seen from above, head to the right), "glove/<gloveId>_<level>",
// "pickup/<TypeCollect name>", "obstacle/Rock|Tree|Grass", "tile/Floor|Water|Burn",
// "fx/Glow|Ring|Spark|Slash|Shield|Aura|Marker". In every file 100 SVG units are one
// world unit, so a picture's world size is its SVG size / 100, and all of them share
// one line weight when drawn at that size.
//
// Prepare rebuilds the atlas when the canvas or its pixels per world unit changed (a
// resize, a move to a HiDPI display), so the art is always rasterised at the size it
// is shown, never scaled up from a small bitmap. A missing or unreadable file, or one
// over the art limits (kArtLimits, game/config/Assets.h), is logged (warning, with its
// name) and Find answers nothing for it: the caller draws its plain shape instead.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/Canvas2D.h"
#include "engine/ui/ImageAtlas.h"

namespace gb {

class ArtSet {
public:
    /// One picture to have: its name and the largest multiple of its own world size
    /// it is drawn at (a fish grows to three times its size, so its body is rasterised
    /// for that, and drawn smaller most of the time).
    struct Picture {
        std::string name;
        float maxScale = 1;
    };

    /// Every picture the match draws, for these heroes (bodies of heroes and bosses)
    /// and gloves (each at levels 1 to 3).
    static std::vector<Picture> MatchPictures(const std::vector<std::string>& heroIds,
                                              const std::vector<std::string>& bossIds,
                                              const std::vector<std::string>& gloveIds);

    explicit ArtSet(std::vector<Picture> pictures) : pictures_(std::move(pictures)) {}

    /// Makes the atlas fit `canvas` at `pixelsPerUnit` (screen pixels per world unit),
    /// rebuilding only when either changed by more than 2 %. Reads the files the first
    /// time. Returns true when it rebuilt.
    bool Prepare(eng::Canvas2D& canvas, float pixelsPerUnit);
    /// Forgets the atlas (the next Prepare rebuilds); the files stay read.
    void Release() { atlas_.Release(); }

    /// The sprite of a picture, or nothing (missing or broken art, or not prepared).
    const eng::Sprite* Find(const std::string& name) const { return atlas_.Find(name); }
    /// The picture's world size (SVG size / 100); zero for an unknown one.
    eng::Vec2 WorldSize(const std::string& name) const;
    const eng::ImageAtlas::Stats& LastBuild() const { return stats_; }

private:
    void ReadFiles();
    std::vector<Picture> pictures_;
    std::unordered_map<std::string, std::string> texts_;  // name -> SVG text ("" missing)
    std::unordered_map<std::string, eng::Vec2> worldSizes_;
    bool read_ = false;
    float builtPpu_ = 0;
    eng::ImageAtlas atlas_;
    eng::ImageAtlas::Stats stats_;
};

/// The width and height attributes of an SVG document's root element (its size in SVG
/// units); zero when absent or unreadable.
eng::Vec2 SvgSize(std::string_view svg);

}  // namespace gb
