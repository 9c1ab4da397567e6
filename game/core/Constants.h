// Names shared by scenes, tags, layers and sounds. Values are part of saved content
// and scene descriptions: never change them.
#pragma once

namespace gb {

struct SceneName {
    static constexpr const char* Initial = "Initial";
    static constexpr const char* GamePlay = "GamePlay";
    static constexpr const char* Main = "Main";
};

struct TagName {
    static constexpr const char* Player = "Player";
    static constexpr const char* Bot = "Bot";
    static constexpr const char* Collectable = "Collectable";
    static constexpr const char* FishHead = "FishHead";
    static constexpr const char* FishBody = "FishBody";
    /// A fish's striking glove; arena sparkles answer to it.
    static constexpr const char* Blade = "Blade";
    // Arena pieces: obstacle tags all contain "Environment"; the walkable area is
    // covered by "Boundary" colliders.
    static constexpr const char* Environment = "Environment";
    static constexpr const char* EnvironmentRock = "EnvironmentRock";
    static constexpr const char* EnvironmentTree = "EnvironmentTree";
    static constexpr const char* EnvironmentGrass = "EnvironmentGrass";
    static constexpr const char* Boundary = "Boundary";
    /// The solid walls along the arena's edges.
    static constexpr const char* Wall = "Wall";
};

/// Collision categories (bits) of the match's colliders, so a query looks only at
/// what it needs instead of testing every shape it passes (the walkable areas span
/// the whole arena).
struct PhysicsCategory {
    static constexpr unsigned short Default = 1;
    static constexpr unsigned short Collectable = 1 << 1;
    static constexpr unsigned short Grass = 1 << 2;
    static constexpr unsigned short Obstacle = 1 << 3;
    static constexpr unsigned short Boundary = 1 << 4;
    static constexpr unsigned short FishSolid = 1 << 5;   ///< the body that pushes and is pushed
    static constexpr unsigned short FishHitBox = 1 << 6;  ///< where strikes land
    static constexpr unsigned short Strike = 1 << 7;      ///< gloves and slashes
    static constexpr unsigned short Wall = 1 << 8;        ///< the arena's edges: they stop fish bodies only
    /// Any part of a fish.
    static constexpr unsigned short Fish = FishSolid | FishHitBox | Strike;
};

/// Which categories each collider pairs with (solver contacts and trigger events).
/// Anything that is only ever found by a query pairs with nothing: every pair costs a
/// contact per physics step for as long as the shapes overlap.
struct PhysicsMask {
    static constexpr unsigned short FishSolid = PhysicsCategory::Default | PhysicsCategory::Obstacle |
                                                PhysicsCategory::FishSolid | PhysicsCategory::Wall;
    static constexpr unsigned short Wall = PhysicsCategory::FishSolid;
    static constexpr unsigned short FishHitBox = PhysicsCategory::Default | PhysicsCategory::Strike;
    /// Gloves also touch rocks, trees and grass for their hit effects.
    static constexpr unsigned short Strike = PhysicsCategory::Default | PhysicsCategory::FishHitBox |
                                             PhysicsCategory::Obstacle | PhysicsCategory::Grass;
    static constexpr unsigned short QueryOnly = 0;
};

struct LayerName {
    static constexpr const char* UI = "UI";
    static constexpr const char* Default = "Default";
    static constexpr const char* MapUI = "MapUI";
    static constexpr const char* MapUITutorial = "MapUITutorial";
};

struct SoundName {
    static constexpr const char* BgMusic = "bgMusic";
    static constexpr const char* BgStartGame = "bgStartGame";
    static constexpr const char* BaldeUpgrade = "bladeUpgrade";
    static constexpr const char* FishDie = "fishDie";
    static constexpr const char* FishHit = "fishHit";
    static constexpr const char* FishRush = "fishRush";
    static constexpr const char* FishSlash = "fishSlash";
    static constexpr const char* EatSushi = "EatSushi";
    static constexpr const char* Siren = "siren";
    static constexpr const char* Win = "win";
    static constexpr const char* KillStreak = "Combo";
    static constexpr const char* Strike = "slash1";
    static constexpr const char* PowerStrike = "slash2";
    static constexpr const char* CharacterHit = "hit";
    static constexpr const char* Channeling = "channeling";
    static constexpr const char* TakeCoinSFX = "coin";
    static constexpr const char* HomeMusicPrefix = "homeMusic";
    static constexpr int HomeMusicCount = 2;
    static constexpr const char* BattleMusicPrefix = "battleMusic";
    static constexpr int BattleMusicCount = 5;
};

}  // namespace gb
