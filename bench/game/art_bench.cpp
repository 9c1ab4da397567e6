// Load time of the match's art: every picture rasterised for the window's pixels and
// packed into atlas pages, on the software renderer's off-screen surface (the upload
// to a GPU adds little next to rasterising). Arguments: the window's height in
// pixels, at the match camera's 40 world units from top to bottom.
#include <benchmark/benchmark.h>

#include "engine/sdl/OffscreenCanvas.h"
#include "game/config/Assets.h"
#include "game/config/FishDataConfig.h"
#include "game/fish/ArtSet.h"
#include "game/panels/Backdrop.h"

namespace {

gb::ArtSet MatchArt() {
    std::vector<std::string> heroes, bosses, gloves;
    if (auto cat = gb::LoadRecordAsset<gb::FishDataConfig>("catalogue/fish")) {
        for (const auto& f : cat->FishDatas) heroes.push_back(f.Id);
        for (const auto& f : cat->BossDatas) bosses.push_back(f.Id);
        bosses.push_back(cat->CloneSmallBoss.Id);
        for (const auto& b : cat->BladeDatas) gloves.push_back(b.Id);
    }
    return gb::ArtSet(gb::ArtSet::MatchPictures(heroes, bosses, gloves));
}

void BM_ArtRasteriseAndPack(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
    auto surface = eng::OffscreenCanvas::Create(w, h);
    if (!surface) {
        state.SkipWithError("no off-screen canvas");
        return;
    }
    gb::ArtSet art = MatchArt();
    const float ppu = static_cast<float>(h) / 40.0f;
    art.Prepare(surface->canvas(), ppu);  // reads the files once
    double raster = 0, pack = 0;
    for (auto _ : state) {
        art.Release();
        art.Prepare(surface->canvas(), ppu);
        raster += art.LastBuild().rasteriseMs;
        pack += art.LastBuild().packMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["rasterise_ms"] = raster / n;
    state.counters["pack_upload_ms"] = pack / n;
    state.counters["pictures"] = art.LastBuild().sprites;
    state.counters["pages"] = art.LastBuild().pages;
}
BENCHMARK(BM_ArtRasteriseAndPack)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);

}  // namespace

// The ocean map's pictures rasterised at the sizes the screen shows them (the sea over
// the whole window at the backdrops' detail, each map's medallion, its boss's badge, the current place's ring),
// the first time the screen opens at that window height.
void BM_OceanMapArtRasterise(benchmark::State& state) {
    const int h = static_cast<int>(state.range(0)), w = h * 16 / 9;
    auto surface = eng::OffscreenCanvas::Create(w, h);
    if (!surface) {
        state.SkipWithError("no off-screen canvas");
        return;
    }
    const float s = static_cast<float>(h) / 1080.0f;  // pixels per reference unit
    struct Job {
        std::string svg;
        int w, h;
    };
    std::vector<Job> jobs;
    auto add = [&](const std::string& name, float rw, float rh) {
        jobs.push_back({gb::LoadArtFile(name).value_or(""), static_cast<int>(rw * s), static_cast<int>(rh * s)});
    };
    add("map/Ocean", 1920 * gb::panel::kBackdropDetail, 1080 * gb::panel::kBackdropDetail);  // a soft backdrop
    add("map/Current", 288, 336);
    if (auto cat = gb::LoadRecordAsset<gb::FishDataConfig>("catalogue/fish"))
        for (const auto& m : cat->MapDatas) {
            add("map/" + m.Id + "/cover", 240, 240);
            add("boss/" + m.BossId + "/icon", 112, 112);
        }
    for (auto _ : state) {
        for (const Job& j : jobs) {
            eng::RgbaImage img;
            benchmark::DoNotOptimize(surface->canvas().RasteriseSvg(j.svg, j.w, j.h, img));
        }
    }
    state.counters["pictures"] = static_cast<double>(jobs.size());
}
BENCHMARK(BM_OceanMapArtRasterise)->Arg(720)->Arg(1440)->Unit(benchmark::kMillisecond);
