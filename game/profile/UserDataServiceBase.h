// The load, autosave and save logic of a stored profile, generic over the service type
// (TService, which derives from this) and the record type (TData, a StorageDataBase).
//
// Life of the record:
//  - Until Init (or Load) has run there is no record: Save does nothing, so a service
//    touched before the boot loaded the profile can never write defaults over a
//    player's stored profile.
//  - Load reads "USER_DATA_PREF"; absent or unreadable (kept aside, see
//    StorageDataBase.h), a new record is made by CreateNewUserData and IsNewUser()
//    answers true. The store has no "USER_DATA_PREF" until the first save.
//  - Save(force) writes the JSON text under "USER_DATA_PREF" without flushing; the
//    store's flush on pause and close (PrefsHelper::ApplicationPause), or any
//    writer's PrefsHelper::Save(), takes it to the disk.
//  - Autosave: the record is written when dirty every 5 s of real time (unscaled, so
//    pausing or slowing the game clock does not stretch it), except while
//    GamePlayIsPlaying(): during a match only explicit saves write.
//  - When the application goes to the background (the engine's applicationPause with
//    true) a dirty record is written; coming back does nothing.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"
#include "game/profile/PrefsHelper.h"
#include "game/profile/PrefsKeys.h"

namespace gb {

template <class TService, class TData>
class UserDataServiceBase : public SingletonMonoDontDestroy<TService> {
public:
    /// The store key of the record.
    static constexpr const char* USER_DATA_PREF = PrefsKeys::USER_DATA_PREF;

    /// The record. Users read and change its members in place; it holds the defaults
    /// until Init or Load has run.
    TData UserData;

    /// Whether a match is running (autosave then waits); the base answers false.
    virtual bool GamePlayIsPlaying() const { return false; }

    /// The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool pause) {
        if (pause) Save(false);
    }

    /// The frame handler: the autosave clock.
    void Update() override {
        timer += this->engine().time().unscaledDeltaTime;
        if (timer > saveInterval) {
            if (!GamePlayIsPlaying()) Save(false);
            timer = 0;
        }
    }

    /// Makes a new record with its defaults and marks the player as new.
    virtual void CreateNewUserData() {
        UserData = TData{};
        hasRecord = true;
        isNewUser = true;
    }

    /// The boot's profile step: Load(), then waits for the end of the frame and sets
    /// IsInited(). Start it on this component and wait until IsInited().
    virtual eng::Routine Init() {
        Load();
        co_await eng::EndOfFrame();
        isInited = true;
    }

    /// Writes the record when there is one and it is dirty, or when `force`.
    /// Logs "-----> save! " followed by the text written.
    virtual void Save(bool force) {
        if (!hasRecord || (!isDirty && !force)) return;
        isDirty = false;
        const std::string text = UserData.ToJSonString();
        PrefsHelper::SetString(USER_DATA_PREF, text);
        eng::log::Info("-----> save! {}", text);
    }

    /// Steps 1 and 2 of Init at once (tools and tests that run no frames): reads the
    /// stored record, or makes a new one. True when a stored record was read.
    bool Load() {
        if (std::optional<TData> stored = TData::LoadData(USER_DATA_PREF)) {
            UserData = std::move(*stored);
            hasRecord = true;
            isNewUser = false;
            OnRecordLoaded();
            return true;
        }
        CreateNewUserData();
        return false;
    }

    bool IsInited() const { return isInited; }
    bool IsNewUser() const { return isNewUser; }
    /// Marks the record as changed: the next Save(false) (autosave, pause) writes it.
    void SetDirty() { isDirty = true; }
    bool IsDirty() const { return isDirty; }

    /// Seconds between autosaves.
    static constexpr float saveInterval = 5;

protected:
    void Awake() override {
        pauseConnection = this->engine().applicationPause.Connect([this](bool paused) { OnApplicationPause(paused); });
    }
    void OnDestroy() override { this->engine().applicationPause.Disconnect(pauseConnection); }

    /// A stored record was read into UserData (fill what an older text lacked).
    virtual void OnRecordLoaded() {}

    bool isInited = false;
    bool isDirty = false;
    bool isNewUser = false;
    /// Whether UserData is a loaded or created record (see the top of this file).
    bool hasRecord = false;
    float timer = 0;

private:
    eng::ConnectionId pauseConnection = 0;
};

}  // namespace gb
