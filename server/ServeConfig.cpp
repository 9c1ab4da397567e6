/*
 * Turns the operator's file into a checked configuration and works out from it what one device is
 * served. ParseServeConfig goes through ReadConfig and ReadExperiment, where a refusal travels as
 * an exception until ParseServeConfig turns it into text. Assign then picks arms from the hash in
 * Bucket, and DocumentFor lays those arms' overrides over the document. Nothing about a device is
 * stored: the same configuration and id give the same answer again.
 */
#include "server/ServeConfig.h"

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "game/config/RemoteConfigData.h"
#include "game/core/JsonRecord.h"

namespace gb::server {
namespace {

// The names come from the record's own field list, so a new field is accepted here without a
// second list to keep. The null pointer serves to name the record type. The set is built on the
// first call and shared afterwards.
const std::set<std::string>& RecordMembers() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        std::apply([&](const auto&... field) { (out.insert(field.name), ...); },
                   RecordFields(static_cast<const RemoteConfigData*>(nullptr)));
        return out;
    }();
    return names;
}

/// The first member of `object` the game's record does not have, if any.
std::optional<std::string> UnknownMember(const nlohmann::ordered_json& object) {
    for (const auto& [key, value] : object.items())
        if (!RecordMembers().count(key)) return key;
    return std::nullopt;
}

/// Reads `document` with the game's own reader; the reason when it refuses.
std::optional<std::string> RecordRefusal(const nlohmann::ordered_json& document) {
    // The document goes back to text so that the check takes the path a game's own parse takes. A
    // refusal by the reader and an exception of the JSON library both end up as the reason.
    try {
        (void)json::ParseRecord<RemoteConfigData>(document.dump());
        return std::nullopt;
    } catch (const json::RecordError& e) {
        return std::string(e.what());
    } catch (const nlohmann::json::exception& e) {
        return std::string(e.what());
    }
}

// Takes the document by value, so the caller's copy stays as it was. A member already there is
// replaced whole, nested objects included, and a new one is added at the end.
nlohmann::ordered_json Apply(nlohmann::ordered_json document, const nlohmann::ordered_json& overrides) {
    for (const auto& [key, value] : overrides.items()) document[key] = value;
    return document;
}

// Not derived from std::exception, so a handler for that type would let it pass; ParseServeConfig
// catches it by name.
struct ConfigRefused {
    std::string why;
};

// Messages give the position in the list until the name has been checked, and the name from then
// on.
Experiment ReadExperiment(const nlohmann::ordered_json& j, std::size_t index) {
    const std::string at = "experiments[" + std::to_string(index) + "]";
    if (!j.is_object()) throw ConfigRefused{at + " is not an object"};
    Experiment e;
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || !IsPlainId(name->get<std::string>(), 40))
        throw ConfigRefused{at + ": \"name\" must be 1 to 40 letters, digits or underscores"};
    e.name = name->get<std::string>();
    // IsPlainId lets '-' through because it also serves ids, so names need this extra test.
    if (e.name.find('-') != std::string::npos) throw ConfigRefused{at + ": \"name\" may not hold '-'"};
    const auto arms = j.find("arms");
    if (arms == j.end() || !arms->is_array() || arms->empty() || arms->size() > kMaxArms)
        throw ConfigRefused{"experiment " + e.name + ": \"arms\" must be a list of 1 to " + std::to_string(kMaxArms)};
    double total = 0;
    std::set<std::string> seen;
    for (const auto& a : *arms) {
        ExperimentArm arm;
        if (!a.is_object()) throw ConfigRefused{"experiment " + e.name + ": an arm is not an object"};
        const auto n = a.find("name");
        if (n == a.end() || !n->is_string() || !IsPlainId(n->get<std::string>(), 40) ||
            n->get<std::string>().find('-') != std::string::npos)
            throw ConfigRefused{"experiment " + e.name +
                                ": an arm's \"name\" must be 1 to 40 letters, digits or underscores"};
        arm.name = n->get<std::string>();
        // An assignment carries just the arm's name, so two arms of one name could not be told
        // apart in DocumentFor.
        if (!seen.insert(arm.name).second) throw ConfigRefused{"experiment " + e.name + ": two arms named " + arm.name};
        const std::string armAt = "experiment " + e.name + ", arm " + arm.name;
        const auto share = a.find("share");
        // The finite test is needed beside the range test: both comparisons are false for NaN,
        // which would otherwise pass.
        if (share == a.end() || !share->is_number() || !std::isfinite(share->get<double>()) ||
            share->get<double>() < 0 || share->get<double>() > 1)
            throw ConfigRefused{armAt + ": \"share\" must be a number from 0 to 1"};
        arm.share = share->get<double>();
        total += arm.share;
        // An arm without "overrides" keeps the empty object it starts with and gets the document
        // unchanged, as a control arm would.
        if (const auto o = a.find("overrides"); o != a.end()) {
            if (!o->is_object()) throw ConfigRefused{armAt + ": \"overrides\" must be an object"};
            arm.overrides = *o;
        }
        if (auto unknown = UnknownMember(arm.overrides))
            throw ConfigRefused{armAt + ": \"" + *unknown + "\" is not a member of the remote configuration"};
        e.arms.push_back(std::move(arm));
    }
    // Decimal shares such as 0.1 have no exact binary form, so a sum meant to be 1 can land
    // slightly above it; the margin absorbs that.
    if (total > 1 + 1e-9) throw ConfigRefused{"experiment " + e.name + ": the arms' shares add up to more than 1"};
    return e;
}

ServeConfig ReadConfig(std::string_view text) {
    nlohmann::ordered_json j;
    try {
        j = json::ParseText<nlohmann::ordered_json>(text);
    } catch (const json::RecordError& e) {
        throw ConfigRefused{std::string("not valid JSON: ") + e.what()};
    }
    if (!j.is_object()) throw ConfigRefused{"the file is not a JSON object"};
    ServeConfig config;
    const auto doc = j.find("document");
    if (doc == j.end() || !doc->is_object()) throw ConfigRefused{"\"document\" must be an object"};
    config.document = *doc;
    if (auto unknown = UnknownMember(config.document))
        throw ConfigRefused{"document: \"" + *unknown + "\" is not a member of the remote configuration"};
    // The plain document is checked before the arms, so a mistake in it is reported as the
    // document's own and not blamed on the first arm. It is also what players outside the
    // experiments get.
    if (auto why = RecordRefusal(config.document)) throw ConfigRefused{"document: " + *why};
    if (const auto ex = j.find("experiments"); ex != j.end()) {
        if (!ex->is_array() || ex->size() > kMaxExperiments)
            throw ConfigRefused{"\"experiments\" must be a list of at most " + std::to_string(kMaxExperiments)};
        std::set<std::string> names;
        std::map<std::string, std::string> ownerOfMember;
        for (std::size_t i = 0; i < ex->size(); ++i) {
            Experiment e = ReadExperiment((*ex)[i], i);
            if (!names.insert(e.name).second) throw ConfigRefused{"two experiments named " + e.name};
            for (const auto& arm : e.arms) {
                for (const auto& [key, value] : arm.overrides.items()) {
                    // emplace leaves an existing owner in place. Two arms of "revive" may both set
                    // "AB_Revive": the second finds the owner "revive", equal to its own
                    // experiment, and passes. An arm of another experiment setting it is refused.
                    auto [it, fresh] = ownerOfMember.emplace(key, e.name);
                    if (!fresh && it->second != e.name)
                        throw ConfigRefused{"experiments " + it->second + " and " + e.name + " both override \"" + key +
                                            "\""};
                }
                if (auto why = RecordRefusal(Apply(config.document, arm.overrides)))
                    throw ConfigRefused{"experiment " + e.name + ", arm " + arm.name + ": " + *why};
            }
            config.experiments.push_back(std::move(e));
        }
    }
    return config;
}

}  // namespace

// The ranges are spelled out so that the answer does not depend on the locale, as isalnum would.
// The length is counted in bytes.
bool IsPlainId(std::string_view id, std::size_t max) {
    if (id.empty() || id.size() > max) return false;
    for (const char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

ServeConfigResult ParseServeConfig(std::string_view text) {
    ServeConfigResult out;
    // Checked before parsing, so an oversized text costs no parsing work.
    if (text.size() > kMaxServeConfigBytes) {
        out.problem = "the file is larger than " + std::to_string(kMaxServeConfigBytes) + " bytes";
        return out;
    }
    try {
        out.config = ReadConfig(text);
    } catch (const ConfigRefused& r) {
        out.problem = r.why;
    } catch (const nlohmann::json::exception& e) {
        out.problem = e.what();
    }
    return out;
}

// The "/" keeps pairs apart: "ab" with "c" hashes "ab/c", while "a" with "bc" hashes "a/bc".
// Changing a constant, the separator or the order of the steps would move players already enrolled
// to other arms.
double Bucket(std::string_view experiment, std::string_view deviceId) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::string_view s) {
        for (const unsigned char c : s) {
            h ^= c;
            h *= 1099511628211ull;
        }
    };
    mix(experiment);
    mix("/");
    mix(deviceId);
    // FNV's low bits are its weakest; a final avalanche spreads every input bit.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    // The top 53 bits are kept because a double holds that many exactly. The largest result is
    // (2^53 - 1) / 2^53, still below 1, and a shifted value of 2^52 gives 0.5.
    return static_cast<double>(h >> 11) / static_cast<double>(1ull << 53);
}

Assignment Assign(const ServeConfig& config, std::string_view deviceId) {
    Assignment out;
    for (const auto& e : config.experiments) {
        const double u = Bucket(e.name, deviceId);
        double upTo = 0;
        for (const auto& arm : e.arms) {
            upTo += arm.share;
            // Arms own consecutive slices of [0, 1). With shares 0.5 and 0.3, u = 0.62 fails
            // against 0.5 and passes against 0.8, so the second arm takes it; u = 0.9 passes
            // neither and the device is not enrolled. An arm with share 0 gets nobody. Reordering
            // arms moves players.
            if (u < upTo) {
                out.emplace_back(e.name, arm.name);
                break;
            }
        }
    }
    return out;
}

nlohmann::ordered_json DocumentFor(const ServeConfig& config, const Assignment& assignment) {
    nlohmann::ordered_json doc = config.document;
    nlohmann::ordered_json arms = nlohmann::ordered_json::object();
    for (const auto& [experiment, armName] : assignment) {
        for (const auto& e : config.experiments) {
            // Arms are found by name. A pair that matches nothing changes no member but is still
            // listed under "experiments".
            if (e.name != experiment) continue;
            for (const auto& arm : e.arms)
                if (arm.name == armName) doc = Apply(std::move(doc), arm.overrides);
        }
        arms[experiment] = armName;
    }
    // Written after the overrides, so the assignment replaces any member of that name.
    doc["experiments"] = std::move(arms);
    return doc;
}

std::string StarterConfigText(const std::string& shippedDocument) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    try {
        doc = json::ParseText<nlohmann::ordered_json>(shippedDocument);
        // Shipped text that is valid JSON but not an object is treated like unreadable text: the
        // starter file gets an empty document.
        if (!doc.is_object()) doc = nlohmann::ordered_json::object();
    } catch (const json::RecordError&) {
        doc = nlohmann::ordered_json::object();
    }
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    file["document"] = std::move(doc);
    file["experiments"] = nlohmann::ordered_json::array();
    return file.dump(2) + "\n";
}

}  // namespace gb::server
