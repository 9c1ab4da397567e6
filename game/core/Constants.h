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
