/*
 * Keeps analytics events and user properties in ClickHouse over its HTTP interface, with each call
 * going through Run as one POST. The constructor splits the URL into the store's own settings and
 * ClickHouse's, then creates the tables. ClickHouse enforces no unique key, so repeats are held
 * back twice: Store asks which sequence numbers exist before it inserts, and the later event
 * queries group through Fold. Rows turns an answer into JSON objects, which the reading methods
 * convert with Int, Real and DayNumber. Failed requests and unreadable answers surface as
 * StoreError.
 */
#include "server/ClickHouseEventStore.h"

#include <chrono>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

#include "server/Figures.h"
#include "server/ServeConfig.h"

namespace gb::server {
namespace {

std::string UrlEncode(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned, because a byte above 127 in a signed char would shift to a negative index
    // into hex. A space, 0x20, gives digits 2 and 0, so "%20".
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Store's check and its insert are separate requests, so two copies of a batch arriving together
// can both pass the check. ReplacingMergeTree drops the extra rows only at some later merge, hence
// the grouping at read time.
std::string Fold(const std::string& events) {
    // Every read goes through this: one row per (journal, seq), whatever a race left.
    return "(SELECT journal, seq, any(device) AS device, any(day) AS day, any(ch) AS ch, any(event) AS event, "
           "any(t) AS t, any(params) AS params FROM " +
           events + " GROUP BY journal, seq)";
}

// Takes a number or a quoted number, as ClickHouse can write 64-bit integers either way. A
// fraction is cut towards zero; null, other types and text that does not begin with a number give
// 0.
int64_t Int(const nlohmann::json& v) {
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) {
        int64_t out = 0;
        const std::string& s = v.get_ref<const std::string&>();
        std::from_chars(s.data(), s.data() + s.size(), out);
        return out;
    }
    return 0;
}

double Real(const nlohmann::json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return std::strtod(v.get_ref<const std::string&>().c_str(), nullptr);
    return 0;
}

}  // namespace

// Days since 1970-01-01, so "1970-01-02" gives 1. The length is checked first, which keeps the
// fixed offsets 0, 5 and 8 inside the text; ok() then rejects a day the calendar lacks, such as
// "2023-02-29".
std::optional<int64_t> DayNumber(std::string_view date) {
    int y = 0;
    unsigned m = 0, d = 0;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
    auto num = [&](std::size_t at, std::size_t n, auto& out) {
        return std::from_chars(date.data() + at, date.data() + at + n, out).ec == std::errc();
    };
    if (!num(0, 4, y) || !num(5, 2, m) || !num(8, 2, d)) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd}.time_since_epoch().count();
}

// Each statement must stay on one line and end in ";", because the constructor splits at line ends
// and cuts the last character. With a cluster the data lives in the _local tables and the plain
// names are Distributed tables over them, so the queries elsewhere are the same in both set-ups.
std::string ClickHouseEventStore::SchemaStatements(const std::string& db, const std::string& cluster) {
    const std::string events = cluster.empty() ? "events" : "events_local";
    const std::string props = cluster.empty() ? "user_properties" : "user_properties_local";
    std::string out = "CREATE DATABASE IF NOT EXISTS " + db + ";\n";
    out += "CREATE TABLE IF NOT EXISTS " + db + "." + events +
           " (day Date, device String, journal String, seq UInt64, ch String, event String, t Int64, params String) "
           "ENGINE = ReplacingMergeTree() PARTITION BY toYYYYMM(day) ORDER BY (day, device, journal, seq);\n";
    // With t as the version, a merge keeps the row with the largest t for a device and name. Until
    // then older values remain, and Summaries picks the newest with argMax.
    out += "CREATE TABLE IF NOT EXISTS " + db + "." + props +
           " (device String, name String, value String, t Int64) ENGINE = ReplacingMergeTree(t) ORDER BY (device, "
           "name);\n";
    if (!cluster.empty()) {
        // Comes after the local table whose columns it copies. Sharding by journal sends the
        // copies of one event to the same shard, where they can merge.
        out += "CREATE TABLE IF NOT EXISTS " + db + ".events AS " + db + ".events_local ENGINE = Distributed(" +
               cluster + ", " + db + ", events_local, cityHash64(journal));\n";
        out += "CREATE TABLE IF NOT EXISTS " + db + ".user_properties AS " + db +
               ".user_properties_local ENGINE = Distributed(" + cluster + ", " + db +
               ", user_properties_local, cityHash64(device));\n";
    }
    return out;
}

ClickHouseEventStore::ClickHouseEventStore(Options options) : options_(std::move(options)) {
    // Split off our own parameters; the rest go to ClickHouse as they are.
    std::string url = options_.url;
    const std::size_t q = url.find('?');
    std::string pass;
    if (q != std::string::npos) {
        std::stringstream params(url.substr(q + 1));
        for (std::string kv; std::getline(params, kv, '&');) {
            // "?database=game&cluster=main&max_threads=2" sets database_ to "game" and cluster_ to
            // "main" and leaves "max_threads=2" in pass. An entry without "=" is all key, with an
            // empty value.
            const std::size_t eq = kv.find('=');
            const std::string key = kv.substr(0, eq), value = eq == std::string::npos ? "" : kv.substr(eq + 1);
            if (key == "database") database_ = value;
            else if (key == "cluster") cluster_ = value;
            else if (!kv.empty()) pass += (pass.empty() ? "" : "&") + kv;
        }
        url.resize(q);
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    origin_ = eng::UrlOriginForLog(url);
    // Both names go into the SQL unquoted. IsPlainId admits '-', which a bare ClickHouse
    // identifier cannot contain, so it is excluded here.
    if (!IsPlainId(database_) || database_.find('-') != std::string::npos ||
        (!cluster_.empty() && (!IsPlainId(cluster_) || cluster_.find('-') != std::string::npos)))
        throw StoreError("ClickHouse: the database and cluster names must be letters, digits or underscores");
    // Already holds parameters, so Run can append "&query=". An insert into a Distributed table
    // returns only once the shards have the rows, which the collector's acknowledgement relies on;
    // by default ClickHouse would forward them later.
    base_ = url + "/?output_format_json_quote_64bit_integers=0&insert_distributed_sync=1" +
            (pass.empty() ? "" : "&" + pass);
    std::stringstream statements(SchemaStatements(database_, cluster_));
    for (std::string s; std::getline(statements, s);)
        if (!s.empty()) Run(s.substr(0, s.size() - 1));
}

std::string ClickHouseEventStore::Describe() const {
    return "ClickHouse " + origin_ + " database " + database_ + (cluster_.empty() ? "" : " on cluster " + cluster_);
}

// An insert carries its SQL in the URL and its rows in the body. Other statements travel in the
// body, so a long list of sequence numbers does not lengthen the URL.
std::string ClickHouseEventStore::Run(const std::string& sql, const std::string& data, bool insert) {
    eng::HttpRequest req;
    req.method = "POST";
    req.connectTimeoutMs = 3000;
    req.totalTimeoutMs = options_.timeoutMs;
    req.maxBodyBytes = 256u * 1024 * 1024;
    if (insert) {
        req.url = base_ + "&query=" + UrlEncode(sql);
        req.body = data;
    } else {
        req.url = base_;
        req.body = sql;
    }
    const eng::HttpResponse res = options_.perform(req);
    if (!res.ok) throw StoreError("ClickHouse " + origin_ + ": " + res.error);
    if (res.status != 200) {
        std::string why = res.body.substr(0, 300);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        throw StoreError("ClickHouse " + origin_ + ": status " + std::to_string(res.status) + ": " + why);
    }
    return res.body;
}

// JSONEachRow writes one object per line, so each line is parsed by itself, and sql must not bring
// a FORMAT of its own. One unreadable line fails the whole read, so callers do not compute from
// part of an answer.
std::vector<nlohmann::json> ClickHouseEventStore::Rows(const std::string& sql) {
    const std::string body = Run(sql + " FORMAT JSONEachRow");
    std::vector<nlohmann::json> rows;
    std::stringstream lines(body);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
        if (row.is_discarded()) throw StoreError("ClickHouse " + origin_ + ": an answer that is not JSON");
        rows.push_back(std::move(row));
    }
    return rows;
}

StoreOutcome ClickHouseEventStore::Store(const CollectorBatch& batch, const std::string& device) {
    StoreOutcome out;
    if (batch.events.empty()) return out;
    // Which of these are there already (the journal id is a plain id: no quoting needed).
    std::set<std::string> days;
    std::string seqs;
    for (const auto& e : batch.events) {
        days.insert("'" + DayText(DayOf(e.timeMs)) + "'");
        seqs += (seqs.empty() ? "" : ",") + std::to_string(e.seq);
    }
    std::string dayList;
    for (const auto& d : days) dayList += (dayList.empty() ? "" : ",") + d;
    std::set<uint64_t> have;
    for (const auto& row : Rows("SELECT DISTINCT seq FROM " + database_ + ".events WHERE day IN (" + dayList +
                                ") AND journal = '" + batch.journal + "' AND seq IN (" + seqs + ")"))
        have.insert(static_cast<uint64_t>(Int(row["seq"])));
    std::string rows, props;
    std::set<uint64_t> inBatch;
    for (const auto& e : batch.events) {
        // Catches a number stored earlier as well as one that occurs twice in this batch, where
        // the first occurrence is kept. With 5 already stored, the numbers 5, 6, 6, 7 give stored
        // 2 and repeats 2.
        if (have.count(e.seq) || !inBatch.insert(e.seq).second) {
            ++out.repeats;
            continue;
        }
        ++out.stored;
        const std::string params = e.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        rows += nlohmann::json{{"day", DayText(DayOf(e.timeMs))},
                               {"device", device},
                               {"journal", batch.journal},
                               {"seq", e.seq},
                               {"ch", e.channel},
                               {"event", e.event},
                               {"t", e.timeMs},
                               {"params", params}}
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                "\n";
        // A user property is kept as an event and also as a row in user_properties, under the
        // event's name. One whose value is not a string is kept as an event only.
        if (e.channel == "user_property" && e.params.contains("value") && e.params["value"].is_string())
            props +=
                nlohmann::json{{"device", device}, {"name", e.event}, {"value", e.params["value"]}, {"t", e.timeMs}}
                    .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                "\n";
    }
    if (!rows.empty()) Run("INSERT INTO " + database_ + ".events FORMAT JSONEachRow", rows, true);
    if (!props.empty()) Run("INSERT INTO " + database_ + ".user_properties FORMAT JSONEachRow", props, true);
    return out;
}

// Adds a row and leaves the old one in place. Summaries takes the value with the largest t, so
// timeMs decides which one counts, not the order of the calls.
void ClickHouseEventStore::SetUserProperty(const std::string& device, const std::string& name, const std::string& value,
                                           int64_t timeMs) {
    Run("INSERT INTO " + database_ + ".user_properties FORMAT JSONEachRow",
        nlohmann::json{{"device", device}, {"name", name}, {"value", value}, {"t", timeMs}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n",
        true);
}

// Joins two queries: the first gives one summary per device that has events, and index maps the
// device to its position in out for the second.
std::vector<DeviceSummary> ClickHouseEventStore::Summaries() {
    std::vector<DeviceSummary> out;
    std::map<std::string, std::size_t> index;
    for (const auto& row :
         Rows("SELECT device, toString(min(day)) AS first, groupUniqArray(toString(day)) AS days, "
              "max(event = 'gameplay_show') AS show, max(match(event, '^tutorial_[0-9]+_strike$')) AS strike, "
              "max(match(event, '^tutorial_[0-9]+_run$')) AS run, max(match(event, '^tutorial_[0-9]+_dash$')) AS dash, "
              "sum(match(event, '^battle_[0-9]+_win$')) AS won, sum(match(event, '^battle_[0-9]+_lose$')) AS lost, "
              "sum(event = 'ad_impression') AS impressions, "
              "sum(if(event = 'ad_impression', visitParamExtractFloat(params, 'value'), 0)) AS revenue "
              "FROM " +
              Fold(database_ + ".events") + " WHERE ch = 'events' GROUP BY device ORDER BY device")) {
        DeviceSummary d;
        d.device = row.value("device", "");
        d.firstDay = DayNumber(row.value("first", "")).value_or(0);
        for (const auto& day : row["days"])
            if (day.is_string())
                if (auto n = DayNumber(day.get<std::string>())) d.days.insert(*n);
        d.gameplayShow = Int(row["show"]) != 0;
        d.tutorialStrike = Int(row["strike"]) != 0;
        d.tutorialRun = Int(row["run"]) != 0;
        d.tutorialDash = Int(row["dash"]) != 0;
        d.matchesWon = Int(row["won"]);
        d.matchesLost = Int(row["lost"]);
        d.adImpressions = Int(row["impressions"]);
        d.adRevenue = Real(row["revenue"]);
        index[d.device] = out.size();
        out.push_back(std::move(d));
    }
    for (const auto& row : Rows("SELECT device, name, argMax(value, t) AS value FROM " + database_ +
                                ".user_properties WHERE name = 'lvl' OR startsWith(name, 'experiment_') "
                                "GROUP BY device, name")) {
        const auto it = index.find(row.value("device", ""));
        // A property can exist without events, for example after a /config request that came
        // before the first batch; such a device gets no summary.
        if (it == index.end()) continue;
        const std::string name = row.value("name", "");
        // The query admits only "lvl" and names that start with "experiment_", so the other branch
        // can cut the 11-character prefix: "experiment_speed" sets arms["speed"].
        if (name == "lvl") out[it->second].level = row.value("value", "");
        else out[it->second].arms[name.substr(std::string_view("experiment_").size())] = row.value("value", "");
    }
    return out;
}

std::vector<AdDay> ClickHouseEventStore::AdsPerDay() {
    std::vector<AdDay> out;
    for (const auto& row :
         Rows("SELECT if(visitParamHas(params, 'ad_format'), visitParamExtractString(params, 'ad_format'), '?') AS "
              "format, "
              "toString(day) AS d, count() AS impressions, sum(visitParamExtractFloat(params, 'value')) AS revenue "
              "FROM " +
              Fold(database_ + ".events") +
              " WHERE ch = 'events' AND event = 'ad_impression' "
              "GROUP BY format, d ORDER BY d, format"))
        out.push_back({row.value("format", "?"), DayNumber(row.value("d", "")).value_or(0), Int(row["impressions"]),
                       Real(row["revenue"])});
    return out;
}

std::vector<StoredEvent> ClickHouseEventStore::Events() {
    std::vector<StoredEvent> out;
    for (const auto& row : Rows("SELECT journal, device, seq, ch, event, t, params FROM " +
                                Fold(database_ + ".events") + " ORDER BY t, journal, seq")) {
        StoredEvent e;
        e.journal = row.value("journal", "");
        e.device = row.value("device", "");
        e.entry.seq = static_cast<uint64_t>(Int(row["seq"]));
        e.entry.channel = row.value("ch", "");
        e.entry.event = row.value("event", "");
        e.entry.timeMs = Int(row["t"]);
        // Parsed without exceptions: text that is not JSON gives a discarded value, which is not
        // an object, so the next line replaces it with an empty object and the event is still
        // returned.
        e.entry.params = nlohmann::json::parse(row.value("params", "{}"), nullptr, false);
        if (!e.entry.params.is_object()) e.entry.params = nlohmann::json::object();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace gb::server
