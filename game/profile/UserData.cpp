/*
 * Holds the profile record's own operations: trimming the typed name, keeping id lists free of
 * duplicates, resetting to defaults and overlaying a JSON text. SetDefault and FromJson both
 * replace the record by whole assignment, the latter only after every member has been read.
 */
#include "game/profile/UserData.h"

#include <algorithm>

#include "game/config/FishDataConfig.h"

namespace gb {

std::string KeptPlayerName(const std::string& typed) {
    const size_t from = typed.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return {};
    const size_t to = typed.find_last_not_of(" \t\r\n");
    // For two spaces, "Ann B" and one more space, from is 2 and to is 6, so 5 characters are kept,
    // the inner space among them.
    return typed.substr(from, to - from + 1);
}

std::string MatchPlayerName(const std::string& typed) {
    std::string kept = KeptPlayerName(typed);
    return kept.empty() ? "Player1" : kept;
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

bool AddUnique(std::vector<std::string>& list, const std::string& id) {
    if (Contains(list, id)) return false;
    list.push_back(id);
    return true;
}

void UserData::SetDefault(const FishDataConfig* catalogue) {
    *this = UserData{};
    // Has to follow the reset, since only empty selections are filled.
    if (catalogue) FillEmptySelection(*catalogue);
}

void UserData::FillEmptySelection(const FishDataConfig& catalogue) {
    if (FishIdSelected.empty() && !catalogue.FishDatas.empty()) FishIdSelected = catalogue.FishDatas.front().Id;
    if (BladeIdSelected.empty() && !catalogue.BladeDatas.empty()) BladeIdSelected = catalogue.BladeDatas.front().Id;
    if (MapIdSelected.empty() && !catalogue.MapDatas.empty()) MapIdSelected = catalogue.MapDatas.front().Id;
}

void UserData::FromJson(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // out_of_range too ("1e999")
        // Rethrown as RecordError, so callers have a single exception type to catch.
        throw json::RecordError({}, e.what());
    }
    if (!j.is_object()) throw json::RecordError({}, std::string("expected an object, got ") + j.type_name());
    // Read into a copy whose members are this record's, so absent members keep their
    // current values and a failure leaves this record untouched.
    UserData updated = *this;
    // Goes through the record's members and not the text's keys, so unknown keys are ignored. The
    // null pointer only selects which record's member list is meant.
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (auto it = j.find(field.name); it != j.end())
                        json::ReadValue(*it, updated.*(field.member), field.name);
                }(),
                ...);
        },
        RecordFields(static_cast<const UserData*>(nullptr)));
    *this = std::move(updated);
}

void UserData::AddFishIdPlayed(const std::string& fishAssetId) { AddUnique(TutorialFishPlayedList, fishAssetId); }

}  // namespace gb
