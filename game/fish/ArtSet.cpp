#include "game/fish/ArtSet.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "game/config/Assets.h"

namespace gb {

namespace {

/// The number in attribute `name` of the root element, 0 when there is none.
float RootAttribute(std::string_view svg, std::string_view name) {
    const size_t root = svg.find("<svg");
    if (root == std::string_view::npos) return 0;
    const size_t end = svg.find('>', root);
    const std::string_view tag = svg.substr(root, end == std::string_view::npos ? svg.size() - root : end - root);
    const std::string key = " " + std::string(name) + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string_view::npos) return 0;
    const std::string value(tag.substr(at + key.size(), 32));
    const float v = std::strtof(value.c_str(), nullptr);
    return std::isfinite(v) && v > 0 ? v : 0;
}

}  // namespace

eng::Vec2 SvgSize(std::string_view svg) { return {RootAttribute(svg, "width"), RootAttribute(svg, "height")}; }

std::vector<ArtSet::Picture> ArtSet::MatchPictures(const std::vector<std::string>& heroIds,
                                                   const std::vector<std::string>& bossIds,
                                                   const std::vector<std::string>& gloveIds) {
    std::vector<Picture> out;
    // A fish grows to 3 times its size and is drawn 1.2 times its picture (bosses grow
    // to 2.5 and are drawn 1.3 times larger again); most of a match they are far
    // smaller, so bodies are made for a grown fish, not the largest.
    for (const auto& id : heroIds) out.push_back({"fish/" + id, 2.4f});
    for (const auto& id : bossIds) out.push_back({"fish/" + id, 3.6f});
    // Gloves hang at 0.6 of the fish's size and swell when levelling or powered up.
    for (const auto& id : gloveIds)
        for (int level = 1; level <= 3; ++level) out.push_back({"glove/" + id + "_" + std::to_string(level), 1.8f});
    for (const char* kind : {"Energy", "Sushi", "HealthBottle", "BigHealthBottle", "Apple", "Bread", "Ham"})
        out.push_back({std::string("pickup/") + kind, 1.5f});
    // Obstacles are stretched over their colliders: rocks up to 7 units across.
    out.push_back({"obstacle/Rock", 3.5f});
    out.push_back({"obstacle/Tree", 3.5f});
    out.push_back({"obstacle/Grass", 3.0f});
    // Tiles repeat every 8 world units.
    for (const char* t : {"tile/Floor", "tile/Water", "tile/Burn"}) out.push_back({t, 8.0f / 2.56f});
    for (const char* fx : {"fx/Glow", "fx/Ring", "fx/Spark", "fx/Slash", "fx/Shield", "fx/Aura", "fx/Marker"})
        out.push_back({fx, 3.0f});
    return out;
}

void ArtSet::ReadFiles() {
    read_ = true;
    for (const Picture& p : pictures_) {
        // Missing or over the art limits: named in the log here, left out of the atlas.
        std::string text = LoadArtFile(p.name).value_or("");
        worldSizes_[p.name] = SvgSize(text) * 0.01f;
        texts_[p.name] = std::move(text);
    }
}

eng::Vec2 ArtSet::WorldSize(const std::string& name) const {
    auto it = worldSizes_.find(name);
    return it == worldSizes_.end() ? eng::Vec2{} : it->second;
}

bool ArtSet::Prepare(eng::Canvas2D& canvas, float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return false;
    if (atlas_.BuiltOn(canvas) && std::fabs(pixelsPerUnit - builtPpu_) <= 0.02f * builtPpu_) return false;
    if (!read_) ReadFiles();
    std::vector<eng::VectorArtSource> sources;
    sources.reserve(pictures_.size());
    int unread = 0;
    for (const Picture& p : pictures_) {
        const std::string& text = texts_[p.name];
        if (text.empty()) {
            ++unread;
            continue;
        }
        eng::Vec2 world = worldSizes_[p.name];
        // A file without a size still gets a try at one world unit square.
        if (world.x <= 0 || world.y <= 0) world = {1, 1};
        sources.push_back({p.name, text, world * (pixelsPerUnit * p.maxScale)});
    }
    stats_ = atlas_.Build(canvas, sources);
    stats_.failed += unread;
    builtPpu_ = pixelsPerUnit;
    eng::log::Info(
        "Art rasterised at {:.1f} px per unit: {} pictures on {} pages ({} failed), {:.1f} ms + {:.1f} ms packing",
        pixelsPerUnit, stats_.sprites, stats_.pages, stats_.failed, stats_.rasteriseMs, stats_.packMs);
    return true;
}

}  // namespace gb
