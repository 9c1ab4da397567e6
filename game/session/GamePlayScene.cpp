/*
 * Builds a playable match out of engine objects and wires them to one another.
 * PrepareMatchServices first fills what the scene relies on: configuration, the session's choices
 * and the object pools. BuildGamePlayScene then makes camera, bots, HUD, player, match manager
 * and, if asked, the screen flow, and returns pointers to the main parts. Order matters: the
 * camera and the bot manager are created inactive and woken after their fields are set, and the
 * flow is attached last. AddMatchPause joins a pause object to a built scene, and
 * RegisterGamePlayScene has the engine run the build for the GamePlay scene.
 */
#include "game/session/GamePlayScene.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/config/Assets.h"
#include "game/config/GameConfigManager.h"
#include "game/config/RemoteConfigManager.h"
#include "game/core/Constants.h"
#include "game/fish/Blade.h"
#include "game/fish/FishBody.h"
#include "game/fish/FishProjectiles.h"
#include "game/fish/FishRenderer.h"
#include "game/boot/MatchConfig.h"
#include "game/fish/StrikeSlash.h"
#include "game/camera/CameraController.h"
#include "game/pickups/CollectableSpawner.h"
#include "game/arena/EnvironmentManager.h"
#include "game/input/FadingJoystick.h"
#include "game/match/GamePlayManager.h"
#include "game/match/MatchPause.h"
#include "game/match/PlayerController.h"
#include "game/session/MatchFlow.h"
#include "game/services/AdsMediationManager.h"
#include "game/services/AnalyticService.h"
#include "game/audio/AudioController.h"
#include "game/bots/BotController.h"
#include "game/bots/BotManager.h"
#include "game/panels/GUIManagerBase.h"
#include "game/boot/GameService.h"
#include "game/screens/PointFloating.h"
#include "game/boot/SharedPool.h"
#include "game/screens/UIGamePlay.h"
#include "game/session/MatchServices.h"
#include "game/profile/UserDataService.h"

namespace gb {

namespace {

eng::Collider* AddCircle(eng::GameObject& o, float radius, bool trigger, uint16_t category, uint16_t mask) {
    auto* c = o.AddComponent<eng::Collider>();
    c->radius = radius;
    c->isTrigger = trigger;
    c->category = category;
    c->mask = mask;
    return c;
}

/// How far ahead of the body's centre the worn glove hangs.
constexpr float kBladeParentAhead = 0.6f;

/// A body of a hero: hit box (tag "FishBody"), animator, the striking glove ahead of
/// it, the slash and its flight marker, and the hanger of the pooled glove.
eng::GameObject* MakeBodyTemplate(eng::Engine& engine, const std::string& name) {
    eng::GameObject* b = engine.CreateTemplate(name);
    b->tag = TagName::FishBody;
    // A trigger, so it reports hits without pushing; the solid circle that does push sits on the
    // fish's root (AddFishParts) and is smaller, 0.5 against 0.7.
    AddCircle(*b, 0.7f, true, PhysicsCategory::FishHitBox, PhysicsMask::FishHitBox);
    auto* anim = b->AddComponent<eng::Animator>();
    auto* body = b->AddComponent<FishBody>();
    body->animator = anim;

    eng::GameObject* hanger = engine.CreateObject("BladeParent", b);
    hanger->transform().SetLocalPosition({0, 0, kBladeParentAhead});
    body->BladeParent = hanger;

    eng::GameObject* glove = engine.CreateObject("StrikeBlade", b);
    glove->tag = TagName::Blade;
    // With radius 0.8 around 1.3, the strike area runs from 0.5 to 2.1 ahead of the body's centre;
    // the slash below, 0.6 around 0.8, runs from 0.2 to 1.4.
    glove->transform().SetLocalPosition({0, 0, 1.3f});
    AddCircle(*glove, 0.8f, true, PhysicsCategory::Strike, PhysicsMask::Strike);
    body->blade = glove->AddComponent<Blade>();

    eng::GameObject* marker = engine.CreateObject("SlashTarget", b);
    eng::GameObject* slashGo = engine.CreateObject("Slash", b);
    slashGo->transform().SetLocalPosition({0, 0, 0.8f});
    AddCircle(*slashGo, 0.6f, true, PhysicsCategory::Strike, PhysicsMask::Strike);
    auto* slash = slashGo->AddComponent<StrikeSlash>();
    // The slash only points at its marker; both are children of the body, so they are created and
    // pooled together with it.
    slash->target = &marker->transform();
    body->StrikeSlash = slash;
    return b;
}

/// The pooled glove `id` at `level`: it shows the glove and carries its hit area (the
/// content's shape for that glove and level), a trigger that stays off. Strikes arm
/// the body's own glove, which takes this area on when the glove is worn.
eng::GameObject* MakeGloveTemplate(eng::Engine& engine, const std::string& id, int level) {
    // The name, id then "_" then level, is also the pool name PrepareMatchServices looks for, so
    // the two have to change together.
    eng::GameObject* g = engine.CreateTemplate(id + "_" + std::to_string(level));
    auto* configs = GameConfigManager::Instance();
    const GloveShape shape = configs ? configs->GloveShapes.ShapeOf(id, level) : GloveShape{};
    auto* c = g->AddComponent<eng::Collider>();
    c->shape = eng::ColliderDef::Shape::Box;
    // Half the length from kGloveAreaStart to the reach. Were the start 0.4 and the reach 2.4, the
    // half length would be 1.0 and the centre 1.4 from the body; taking off the hanger's 0.6 gives
    // an offset of 0.8.
    c->halfExtents = {shape.width / 2, (shape.reach - kGloveAreaStart) / 2};
    // The area runs from the snout to the reach, given from where the glove hangs.
    c->offset = {0, (shape.reach + kGloveAreaStart) / 2 - kBladeParentAhead};
    c->isTrigger = true;
    c->category = PhysicsCategory::Strike;
    c->mask = PhysicsMask::Strike;
    c->SetEnabled(false);
    // The effect depends on the glove's id alone, while the shape above depends on the level as
    // well. Without a config manager the glove gets the default shape and no effect.
    g->AddComponent<Blade>()->effect = configs ? configs->GloveShapes.EffectOf(id) : GloveEffect::None;
    return g;
}

void EnsurePool(SharedPool& pools, const std::string& name, eng::GameObject* (*make)(eng::Engine&, const std::string&),
                eng::Engine& engine) {
    // The template is built only when the pool is missing, so repeated calls leave no spare
    // templates behind. Template and pool carry the same name.
    if (!pools.HasPool(name)) pools.CreatePool(name, *make(engine, name), eng::PoolSettings{0, 1, 0});
}

PointFloating* MakeText(eng::Engine& engine, const std::string& name, eng::GameObject* parent) {
    return engine.CreateObject(name, parent)->AddComponent<PointFloating>();
}

}  // namespace

namespace detail {
// Gives the player and the bot template the same physical make-up; only the tag differs. The
// visible body is not made here but comes from the body pools.
void AddFishParts(eng::GameObject& root, bool isPlayer) {
    root.tag = isPlayer ? TagName::Player : TagName::Bot;
    root.AddComponent<eng::Rigidbody>();
    AddCircle(root, 0.5f, false, PhysicsCategory::FishSolid, PhysicsMask::FishSolid);
    eng::Engine& engine = root.engine();
    eng::GameObject* rendererGo = engine.CreateObject("Renderer", &root);
    auto* renderer = rendererGo->AddComponent<FishRenderer>();
    // The shield hangs under the renderer, not the root, and starts switched off; FishRenderer
    // keeps the pointer to it.
    eng::GameObject* shield = engine.CreateObject("Shield", rendererGo);
    shield->SetActive(false);
    renderer->ShieldGo = shield;
}
}  // namespace detail

// Looks the hero up through the remote hero record together with the catalogue. Nothing is
// returned when the config manager or that record is missing, so callers have to handle an empty
// result.
std::optional<FishData> MatchHero(const std::string& heroId) {
    auto* configs = GameConfigManager::Instance();
    const auto& rc = Remote();
    if (!configs || !rc.hero_datas) return std::nullopt;
    return rc.hero_datas->GetFishByID(heroId, configs->FishDataConfig);
}

// Both functions keep a reference to the engine, so the engine has to outlive the returned
// templates. Body names get "Body" or "BossBody" after the asset id, matching the pool names made
// in PrepareMatchServices.
SharedPoolTemplates MatchPoolTemplates(eng::Engine& engine) {
    SharedPoolTemplates t;
    t.Body = [&engine](const FishAsset& asset, bool boss) {
        return MakeBodyTemplate(engine, asset.Id + (boss ? "BossBody" : "Body"));
    };
    t.Glove = [&engine](const BladeAsset& asset, int level) { return MakeGloveTemplate(engine, asset.Id, level); };
    return t;
}

// Can run before each match: configuration, remote record, session fields and most pools are
// filled only where they are still empty or missing. The config manager, game service, profile and
// pool singletons are used without a null check, so they have to be obtainable by now.
void PrepareMatchServices(eng::Engine& engine) {
    auto* configs = GameConfigManager::Instance();
    if (configs->FishDataConfig.FishDatas.empty()) configs->Load();
    auto* service = GameService::Instance();
    // A record that is already there, such as one with fetched values, is kept; the shipped one
    // only fills the gap.
    if (!service->RemoteConfig.hero_datas) {
        if (auto rc = LoadRecordAsset<RemoteConfigData>(REMOTE_CONFIG_ASSET)) service->RemoteConfig = std::move(*rc);
        else eng::log::Error("PrepareMatchServices: the shipped remote record is unusable; code defaults used");
    }
    auto* profile = UserDataService::Instance();
    const auto& catalogue = configs->FishDataConfig;
    SessionData& session = service->CurrentSession;
    // Only empty fields are filled, so a choice made earlier stands. The first catalogue entry is
    // the fallback, and with an empty catalogue the field stays empty.
    if (session.FishId.empty() && !catalogue.FishDatas.empty()) session.FishId = catalogue.FishDatas.front().Id;
    if (session.BladeId.empty() && !catalogue.BladeDatas.empty()) session.BladeId = catalogue.BladeDatas.front().Id;
    if (session.MapId.empty() && !catalogue.MapDatas.empty()) session.MapId = catalogue.MapDatas.front().Id;
    if (session.PlayerName.empty()) session.PlayerName = profile->UserData.PlayerName;
    AnalyticService::Instance();
    AdsMediationManager::Instance();
    AudioController::Instance();
    GUIManagerBase::Instance();

    auto* pools = SharedPool::Instance();
    // Heroes and bosses get different suffixes, so a hero and a boss with the same id still have
    // separate pools.
    for (const FishData& f : catalogue.FishDatas) EnsurePool(*pools, f.Id + "Body", MakeBodyTemplate, engine);
    for (const FishData& f : catalogue.BossDatas) EnsurePool(*pools, f.Id + "BossBody", MakeBodyTemplate, engine);
    if (!catalogue.CloneSmallBoss.Id.empty())
        EnsurePool(*pools, catalogue.CloneSmallBoss.Id + "BossBody", MakeBodyTemplate, engine);
    // EnsurePool does not fit here, since its maker takes only a name while a glove needs id and
    // level. Each glove gets three pools, for example "X_1", "X_2" and "X_3" for id "X".
    for (const BladeData& b : catalogue.BladeDatas)
        for (int level = 1; level <= 3; ++level)
            if (const std::string name = b.Id + "_" + std::to_string(level); !pools->HasPool(name))
                pools->CreatePool(name, *MakeGloveTemplate(engine, b.Id, level), eng::PoolSettings{0, 1, 0});
    // The apple pool stands for the whole set: when it exists, the collectable pools are taken as
    // made and are not created again.
    if (!pools->HasPool(CollectPoolName(TypeCollect::Apple))) {
        eng::GameObject* holder = engine.CreateObject("Pool_Collectables", pools->gameObject());
        CreateCollectablePools(pools->Pools(), engine, holder);  // made on first use, even with no other pool
    }
    CreateProjectilePools(*pools, engine);
}

// Follows the map id to its map record, that record's AssetId to the map asset, and the asset's
// EnvTemplate to the arena. A break at any step, an unknown id included, logs an error and gives
// the built-in arena.
ArenaData ArenaOfMap(const std::string& mapId) {
    auto* configs = GameConfigManager::Instance();
    const MapData* map = configs ? configs->FishDataConfig.GetMapById(mapId) : nullptr;
    const MapAsset* asset = map ? configs->FishAssetsConfig.FindMapAssetById(map->AssetId) : nullptr;
    if (!asset) {
        eng::log::Error("GamePlay: no map asset for map {}; the built-in arena is used", mapId);
        return DefaultArenaData();
    }
    return LoadArenaData(asset->EnvTemplate);
}

GamePlayScene BuildGamePlayScene(eng::Engine& engine, const GamePlaySceneOptions& options) {
    // Has to come first: the code below takes SharedPool, GUIManagerBase and GameService as
    // present and reads the session's MapId.
    PrepareMatchServices(engine);
    GamePlayScene s;

    eng::GameObject* cameraGo = engine.CreateObject("GPCamera");
    cameraGo->SetActive(false);  // woken once it knows the player (its offset is taken then)
    cameraGo->transform().SetLocalPosition({0, 30, 0});
    cameraGo->transform().SetEulerAngles({90, 0, 0});
    cameraGo->AddComponent<MatchCamera>();
    auto* camera = cameraGo->AddComponent<CameraController>();

    eng::GameObject* botsGo = engine.CreateObject("BotManager");
    botsGo->SetActive(false);  // settings first, then Awake
    // Bots and match manager share one generator and keep its address, so a generator passed in
    // the options has to outlive the scene. Their draws come from one sequence, and an extra draw
    // in one shifts the results of the other.
    eng::Random& random = options.random ? *options.random : eng::Rng();
    s.bots = botsGo->AddComponent<BotManager>();
    s.bots->random = &random;
    s.bots->enableBot = options.enableBots;
    // Bosses need bots: with enableBots off, enableBosses has no effect, and the initial pool size
    // is set to 0 below.
    s.bots->enableBoss = options.enableBots && options.enableBosses;
    if (!options.enableBots) s.bots->botPoolInitialSize = 0;
    // A bot pool left from an earlier match is used again, and BotTemplate then stays unset. This
    // has to be settled before the manager is switched on.
    if (!SharedPool::Instance()->HasPool(BotManager::kBotPool)) {
        eng::GameObject* botTemplate = engine.CreateTemplate(BotManager::kBotPool);
        detail::AddFishParts(*botTemplate, false);
        botTemplate->AddComponent<BotController>();
        s.bots->BotTemplate = botTemplate;
    }
    botsGo->SetActive(true);

    // The joystick before the HUD: it reads its pointers first in a frame, so the HUD
    // writes the player's command from this frame's stick.
    eng::GameObject* hudGo = engine.CreateObject("UIGamePlay");
    eng::GameObject* joystickGo = engine.CreateObject("UIJoystick", hudGo);
    s.joystick = joystickGo->AddComponent<FadingJoystick>();
    s.hud = hudGo->AddComponent<UIGamePlay>();
    s.hud->Joystick = s.joystick;
    s.hud->UIJoystick = joystickGo;
    s.ranking = engine.CreateObject("UIRanking")->AddComponent<UIRanking>();
    s.map = engine.CreateObject("UIMap")->AddComponent<UIMap>();
    // Lets the panel manager find the map by its GUI name, although the scene, not the manager,
    // created it.
    GUIManagerBase::Instance()->RegisterPanel(GUIName::GUI_UIMapHandler, s.map);

    s.player = CreateFishObject<PlayerController>(engine, "Player", true);
    s.hud->PlayerFish = s.player;
    s.bots->Hud = s.hud;
    // The HUD may call this after the bot manager is gone, so the function holds an eng::Ref and
    // returns null in that case instead of keeping a raw pointer.
    eng::Ref<BotManager> bots(s.bots);
    s.hud->SpawnTutorialTarget = [bots](eng::Vec3 at, std::optional<eng::Vec2> facing,
                                        bool isTutorialBot) -> FishBehavior* {
        BotManager* m = bots.get();
        return m ? m->SpawnTutorialTarget(at, facing, isTutorialBot) : nullptr;
    };
    camera->Player = s.player->gameObject();
    cameraGo->SetActive(true);

    eng::GameObject* gmGo = engine.CreateObject("GamePlayManager");
    s.manager = gmGo->AddComponent<GamePlayManager>();
    GamePlayManager& gm = *s.manager;
    gm.random = &random;
    gm.Player = s.player;
    // The camera listens to a signal that lives inside the match manager, so it is also given the
    // owner of that signal.
    camera->CameraDataApplied = &gm.onCameraDataApply;
    camera->CameraDataOwner = s.manager;
    // The screens of the match listen to it from its own object, so they end with it.
    // The objects are made in the order the match's scene always had them.
    MatchFlow* flow = options.withFlow ? gmGo->AddComponent<MatchFlow>() : nullptr;
    // Null when the options leave the flow out; each later use is guarded, and the scene then has
    // no floating texts, name or tutorial objects.
    s.flow = flow;
    if (flow) {
        flow->UIGame = s.hud;
        flow->UIRanking = s.ranking;
        flow->UIName = engine.CreateObject("UIName")->AddComponent<UIName>();
        flow->UITutorial = engine.CreateObject("UITutorial");
        flow->Bots = s.bots;
    }
    gm.BlurBG = engine.CreateObject("BlurBG", gmGo);
    gm.BlurBG->SetActive(false);
    gm.enableTimeCoolDown = options.enableTimeCoolDown;
    if (flow) {
        flow->HPLostTextsParent = engine.CreateObject("HPLostTexts", gmGo);
        flow->HPAddTextsParent = engine.CreateObject("HPAddTexts", gmGo);
        // The option sets how many damage texts exist, all made up front under one parent; heal
        // texts follow the same pattern below.
        for (int i = 0; i < options.damageTexts; ++i)
            MakeText(engine, "HPLost" + std::to_string(i), flow->HPLostTextsParent);
        for (int i = 0; i < options.healTexts; ++i)
            MakeText(engine, "HPAdd" + std::to_string(i), flow->HPAddTextsParent);
        flow->PlayerPointWhenKill = MakeText(engine, "PlayerPointWhenKill", gmGo);
    }
    // Numbering starts at 2, so index 0 holds "MultiKill2" and three effects end at "MultiKill4".
    // They start inactive, and their place in the list is what tells them apart.
    for (int i = 0; i < options.multiKillEffects; ++i) {
        eng::GameObject* fx = engine.CreateObject("MultiKill" + std::to_string(i + 2), gmGo);
        fx->SetActive(false);
        gm.MultiKillEffects.push_back(fx);
    }
    // An arena in the options wins over the session's map. The map lookup can rely on MapId, as
    // PrepareMatchServices has filled it if the catalogue has maps.
    gm.Arena = options.arena ? *options.arena : ArenaOfMap(GameService::Instance()->CurrentSession.MapId);

    // What the player's fish and the HUD are handed instead of reaching for services.
    auto* services = engine.CreateObject("MatchServices")->AddComponent<MatchServices>();
    // One MatchServices object fills all these roles, for the player as well as the HUD, so both
    // act on the same instance.
    s.player->Feedback = services;
    s.player->Slowdown = services;
    s.hud->Feedback = services;
    s.hud->Pause = services;
    s.hud->Coaching = services;
    // Comes after the flow's fields and the manager's arena, effects and player are set, so Attach
    // finds both sides complete.
    if (flow) flow->Attach(gm);
    return s;
}

// Connects pause object and HUD in both directions. Each side reaches the other through an
// eng::Ref checked on use, so either may be destroyed first and the other's call then does
// nothing. Without a HUD in the scene the pause object is returned unconnected.
MatchPause* AddMatchPause(eng::Engine& engine, const GamePlayScene& scene) {
    auto* pause = engine.CreateObject("MatchPause")->AddComponent<MatchPause>();
    if (UIGamePlay* hud = scene.hud) {
        eng::Ref<UIGamePlay> hudRef(hud);
        // A pause request goes through the HUD's OnRestartClicked, not straight to Freeze;
        // freezing comes back through SetMatchPaused.
        pause->AskPause = [hudRef] {
            if (UIGamePlay* h = hudRef.get()) h->OnRestartClicked();
        };
        eng::Ref<MatchPause> self(pause);
        hud->SetMatchPaused = [self](bool on) {
            if (MatchPause* m = self.get()) m->Freeze(on);
        };
        hud->ClearMatch = [self] {
            if (MatchPause* m = self.get()) m->LeaveMatch();
        };
    }
    return pause;
}

// The options are copied into the scene function and used for each load, but a generator in them
// is only pointed to: it has to live as long as the registration, and a second match continues its
// sequence.
void RegisterGamePlayScene(eng::Engine& engine, GamePlaySceneOptions options) {
    engine.RegisterScene(SceneName::GamePlay,
                         [options](eng::Engine& e, eng::Scene&) { BuildGamePlayScene(e, options); });
}

}  // namespace gb
