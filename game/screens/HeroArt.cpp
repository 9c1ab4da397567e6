#include "game/screens/HeroArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include <unordered_map>

#include "engine/core/Engine.h"
#include "game/config/Assets.h"
#include "engine/ui/RectTransform.h"

namespace gb {
namespace {

// Overflow is intended: unsigned arithmetic wraps at 32 bits. Reading the bytes as unsigned char
// gives the same hash whether or not plain char is signed.
uint32_t Fnv(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and platforms
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h;
}

// Takes the share k off each colour channel and leaves alpha alone: 0.3 keeps 70% of the
// brightness.
eng::Color Darker(eng::Color c, float k) { return {c.r * (1 - k), c.g * (1 - k), c.b * (1 - k), c.a}; }

/// A shape filling the part of its parent between the anchors (0..1, y down).
eng::Image* Part(eng::GameObject& parent, const char* name, eng::Vec2 from, eng::Vec2 to, eng::UIShape shape,
                 float rotation = 0) {
    eng::GameObject* o = parent.engine().CreateObject(name, &parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->SetAnchors(from, to);
    // Zero offsets tie the shape to its anchors, so it scales with the parent at any preview size.
    rt->SetOffsets({0, 0}, {0, 0});
    if (rotation != 0) o->transform().SetLocalEulerAngles({0, 0, rotation});
    auto* img = o->AddComponent<eng::Image>();
    img->shape = shape;
    img->cornerRadius = 18;
    // The shapes are decoration and must not catch presses meant for the control they sit on.
    img->raycastTarget = false;
    return img;
}

}  // namespace

// Hue runs from 0 to 1 and wraps above that, but must not be negative, since fmod keeps the sign.
// The hue is split into six sectors: 0.5 becomes 3.0, sector 3 with f = 0, so q equals v and the
// result is cyan.
eng::Color FromHsv(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    int i = static_cast<int>(h);
    float f = h - static_cast<float>(i), p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

eng::Color HeroColor(const std::string& heroId) {
    // The hash is reduced to one of 360 whole-degree hues, so two ids can share a colour.
    // Saturation and value are fixed, which keeps heroes equally vivid.
    return FromHsv(static_cast<float>(Fnv(heroId) % 360) / 360.0f, 0.65f, 0.95f);
}

eng::Color GloveColor(const std::string& gloveId) {
    return FromHsv(static_cast<float>(Fnv(gloveId) % 360) / 360.0f, 0.25f, 0.9f);
}

eng::Color Greyed(eng::Color c, float amount) {
    // Weighted brightness, as the eye sees green as brighter than red or blue. The mix aims at 0.7
    // of it, so locked art also darkens: white at the default amount 0.75 becomes 0.775.
    const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto mix = [&](float v) { return v + (grey * 0.7f - v) * amount; };
    return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

std::shared_ptr<const eng::VectorPicture> PictureOf(const std::string& name) {
    // One cache for the process: a picture never changes once read, so engines on
    // several threads share it; the lock covers a first read racing another.
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const eng::VectorPicture>> read;
    const std::lock_guard held(lock);
    auto it = read.find(name);
    if (it != read.end()) return it->second;
    std::shared_ptr<const eng::VectorPicture> picture;
    // A missing picture, or one over the art limits, is named in the log by the reader.
    if (auto text = LoadArtFile(name))
        picture = std::make_shared<const eng::VectorPicture>(eng::VectorPicture{name, std::move(*text)});
    return read.emplace(name, std::move(picture)).first->second;
}

namespace {

bool ShowPicture(eng::Image& img, std::shared_ptr<const eng::VectorPicture> picture, eng::Color tint) {
    const bool shown = picture != nullptr;
    img.picture = std::move(picture);
    img.color = shown ? tint : eng::Color{1, 1, 1, 0};
    return shown;
}

void Place(eng::Image* img, eng::Vec2 from, eng::Vec2 to) {
    if (!img) return;
    auto* rt = img->gameObject()->GetComponent<eng::RectTransform>();
    rt->SetAnchors(from, to);
    rt->SetOffsets({0, 0}, {0, 0});
}

// Where the glove's picture sits: held out at the hand, or across the whole box.
constexpr eng::Vec2 kHandFrom{0.5f, 0.5f}, kHandTo{1.0f, 0.86f};
constexpr eng::Vec2 kAloneFrom{0.02f, 0.1f}, kAloneTo{0.98f, 0.9f};

}  // namespace

bool ShowHeroPicture(eng::Image& img, const std::string& heroId, eng::Color tint) {
    return ShowPicture(img, heroId.empty() ? nullptr : PictureOf("fish/" + heroId), tint);
}

bool ShowGlovePicture(eng::Image& img, const std::string& gloveId, int level, eng::Color tint) {
    const int l = std::clamp(level, 1, 3);
    return ShowPicture(img, gloveId.empty() ? nullptr : PictureOf("glove/" + gloveId + "_" + std::to_string(l)), tint);
}

void FishRenderTexture::Init(const std::string& fish, const std::string& glove, bool locked,
                             const std::string& bodyVariant, const std::string& gloveVariant) {
    fishId = fish;
    bladeId = glove;
    eng::Color b = HeroColor(fish), g = GloveColor(glove);
    if (locked) {
        b = Greyed(b);
        g = Greyed(g);
    }
    const eng::Color fin = Darker(b, 0.3f);
    if (body) body->color = b;
    if (tail) tail->color = fin;
    if (finTop) finTop->color = fin;
    if (finBottom) finBottom->color = fin;
    if (eye) eye->color = {0.96f, 0.95f, 0.91f, 1};
    if (pupil) pupil->color = {0.03f, 0.06f, 0.1f, 1};
    if (grip) grip->color = Darker(g, 0.45f);
    if (blade) blade->color = g;

    // The art where there is some; the shapes stay only for a named item without art; a worn
    // colour draws in its own picture, or in the item's own when that one is missing.
    const eng::Color tint = locked ? kLockedArtTint : eng::Color{1, 1, 1, 1};
    auto show = [](eng::Image* img, bool on) {
        if (img) img->gameObject()->SetActive(on);
    };
    bool bodyArtShown = false, gloveArtShown = false;
    if (eng::Image* art = bodyArt.get())
        bodyArtShown = (!bodyVariant.empty() && ShowHeroPicture(*art, bodyVariant, tint)) ||
                       ShowHeroPicture(*art, fish, tint);
    if (eng::Image* art = gloveArt.get())
        gloveArtShown = (!gloveVariant.empty() && ShowGlovePicture(*art, gloveVariant, 1, tint)) ||
                        ShowGlovePicture(*art, glove, 1, tint);
    for (eng::Image* shape : {body.get(), tail.get(), finTop.get(), finBottom.get(), eye.get(), pupil.get()})
        show(shape, !fish.empty() && !bodyArtShown);
    for (eng::Image* shape : {grip.get(), blade.get()}) show(shape, !glove.empty() && !gloveArtShown);
    show(bodyArt.get(), bodyArtShown);
    show(gloveArt.get(), gloveArtShown);
    if (fish.empty()) Place(gloveArt.get(), kAloneFrom, kAloneTo);
    else Place(gloveArt.get(), kHandFrom, kHandTo);
}

FishRenderTexture* FishRenderTexture::Build(eng::GameObject& parent) {
    eng::GameObject* o = parent.engine().CreateObject("FishRender", &parent);
    o->AddComponent<eng::RectTransform>()->Stretch(0);
    auto* art = o->AddComponent<FishRenderTexture>();
    // Facing right; the glove is held out in front of the head.
    art->tail = Part(*o, "Tail", {0.02f, 0.3f}, {0.24f, 0.7f}, eng::UIShape::RoundedRect, 45);
    art->finTop = Part(*o, "FinTop", {0.34f, 0.14f}, {0.52f, 0.36f}, eng::UIShape::RoundedRect, 30);
    art->finBottom = Part(*o, "FinBottom", {0.36f, 0.64f}, {0.52f, 0.84f}, eng::UIShape::RoundedRect, -30);
    art->body = Part(*o, "Body", {0.14f, 0.22f}, {0.74f, 0.78f}, eng::UIShape::Circle);
    art->eye = Part(*o, "Eye", {0.56f, 0.34f}, {0.64f, 0.48f}, eng::UIShape::Circle);
    art->pupil = Part(*o, "Pupil", {0.59f, 0.38f}, {0.63f, 0.45f}, eng::UIShape::Circle);
    art->grip = Part(*o, "Grip", {0.66f, 0.5f}, {0.8f, 0.66f}, eng::UIShape::RoundedRect);
    art->blade = Part(*o, "Blade", {0.76f, 0.54f}, {0.99f, 0.62f}, eng::UIShape::RoundedRect);
    // The pictures: the body across the box, the glove (at 0.6 of the body's scale, as
    // it hangs in a match) held out at the hand.
    art->bodyArt = Part(*o, "BodyArt", {0.0f, 0.05f}, {0.82f, 0.95f}, eng::UIShape::Rect);
    art->gloveArt = Part(*o, "GloveArt", kHandFrom, kHandTo, eng::UIShape::Rect);
    return art;
}

}  // namespace gb
