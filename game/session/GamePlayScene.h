// Builds the "GamePlay" scene without a window: the match controller, the player's
// fish, the HUD models and the services a match reads, from the records the config
// manager loads. A headless match is then a few lines:
//
//   eng::Engine engine;                      // virtual clock
//   gb::GamePlayScene s = gb::BuildGamePlayScene(engine);
//   for (int i = 0; i < 600; ++i) engine.StepFrame(1.0 / 60);   // 10 s of play
//
// Services (GameService, UserDataService, AnalyticService, ...) are created once per
// engine and survive scene loads; the shared pools of bodies, gloves and pick-ups too.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/boot/SharedPool.h"
#include "game/fish/FishTypes.h"
#include "game/arena/ArenaLoader.h"

namespace gb {

class BotManager;
class FadingJoystick;
class FishBehavior;
class GamePlayManager;
class MatchFlow;
class MatchPause;
class PlayerController;
class UIGamePlay;
class UIMap;
class UIRanking;

struct GamePlaySceneOptions {
    /// The arena; unset: the arena of the session's map (ArenaOfMap).
    std::optional<ArenaData> arena;
    int damageTexts = 4;       ///< ring of damage numbers
    int healTexts = 4;         ///< ring of healing numbers
    int multiKillEffects = 3;  ///< effects for streaks of 2, 3 and 4+
    bool enableTimeCoolDown = false;
    /// Bot spawning (line-up, respawns, bosses). Off: the field holds only the fish
    /// a driver adds.
    bool enableBots = true;
    /// Bosses on every sixth kill of the player (with enableBots); off only to measure
    /// what a boss costs or pays (`simulate --no-bosses`).
    bool enableBosses = true;
    /// The match flow listens to the match (the HUD, the revive offer, the adverts,
    /// the end screen). Off: the match's rules play alone, no screen told anything; it
    /// still ends with its result (GamePlayManager::MatchEnded).
    bool withFlow = true;
    /// The match's random source, handed to the match controller and the bots (and
    /// through the controller to the arena and every fish); it must outlive the scene.
    /// Null: the process-wide source (eng::Rng()). A session's matches use it: one
    /// sequence runs through the menus, each match's line-up and the match itself, so a
    /// session replays from its seed.
    eng::Random* random = nullptr;
};

/// What the builder made, for drivers and tests.
struct GamePlayScene {
    GamePlayManager* manager = nullptr;
    /// On the manager's object; attached unless the options say otherwise.
    MatchFlow* flow = nullptr;
    PlayerController* player = nullptr;
    UIGamePlay* hud = nullptr;
    FadingJoystick* joystick = nullptr;
    UIRanking* ranking = nullptr;
    UIMap* map = nullptr;
    BotManager* bots = nullptr;
};

/// Loads the data records and the shipped remote record when not loaded yet, fills an
/// empty match selection with the catalogue's first hero, glove and map, and creates
/// the shared pools (bodies per hero and boss, gloves per level, pick-ups, the skills'
/// projectiles). Safe to call again.
void PrepareMatchServices(eng::Engine& engine);

/// The arena of map `mapId`: the map's record, its asset, the asset's arena file
/// (content/arenas/<EnvTemplate>.json). The one place a match's arena is looked up; a
/// map or asset the catalogue lacks gives the built-in arena (logged).
ArenaData ArenaOfMap(const std::string& mapId);

/// The template makers of boot's shared pools: the same bodies and gloves a match
/// makes for itself. Templates belong to `engine`.
SharedPoolTemplates MatchPoolTemplates(eng::Engine& engine);

/// Builds the match objects in the active scene (PrepareMatchServices first). The
/// match starts on the next frame.
GamePlayScene BuildGamePlayScene(eng::Engine& engine, const GamePlaySceneOptions& options = {});

/// The pause of a played match (Escape, the pad's Start or Back, the HUD's pause button)
/// wired to the scene's HUD both ways.
MatchPause* AddMatchPause(eng::Engine& engine, const GamePlayScene& scene);

/// Registers "GamePlay" so LoadScene builds it with `options`.
void RegisterGamePlayScene(eng::Engine& engine, GamePlaySceneOptions options = {});

/// A fish object ready for Init: tagged "Player" or "Bot", a dynamic body with a solid
/// circle, a renderer and a shield. `T` is the fish's behaviour (PlayerController for
/// the player, FishBehavior or a bot controller for others).
template <typename T>
T* CreateFishObject(eng::Engine& engine, const std::string& name, bool isPlayer, eng::GameObject* parent = nullptr);

/// The hero `heroId` as a match plays it (remote combat values applied); nothing for
/// an unknown id (logged).
std::optional<FishData> MatchHero(const std::string& heroId);

namespace detail {
void AddFishParts(eng::GameObject& root, bool isPlayer);
}

template <typename T>
T* CreateFishObject(eng::Engine& engine, const std::string& name, bool isPlayer, eng::GameObject* parent) {
    eng::GameObject* root = engine.CreateObject(name, parent);
    detail::AddFishParts(*root, isPlayer);
    return root->AddComponent<T>();
}

}  // namespace gb
