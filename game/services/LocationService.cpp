#include "game/services/LocationService.h"

#include <mutex>
#include <optional>
#include <utility>

#include "engine/core/DeviceLocale.h"
#include "engine/core/Log.h"
#include "engine/net/HttpAsync.h"
#include "game/core/Store.h"
#include "game/services/DeviceInfo.h"

namespace gb {
namespace {

struct LanguageCountry {
    std::string_view language;
    std::string_view country;
};

// The device language's country. Some codes are not the country one would guess
// (Greek "JR", Bulgarian "BJ", Czech "HK", Faroese "FU", SerboCroatian "SP"): they are
// what the flags and the name pools of the content are keyed by, so they stay.
constexpr LanguageCountry COUTRY_CODES[] = {
    {"Afrikaans", "ZA"},
    {"Arabic", "SA"},
    {"Basque", "US"},
    {"Belarusian", "BY"},
    {"Bulgarian", "BJ"},
    {"Catalan", "ES"},
    {"Chinese", "CN"},
    {"Czech", "HK"},
    {"Danish", "DK"},
    {"Dutch", "BE"},
    {"English", "US"},
    {"Estonian", "EE"},
    {"Faroese", "FU"},
    {"Finnish", "FI"},
    {"French", "FR"},
    {"German", "DE"},
    {"Greek", "JR"},
    {"Hebrew", "IL"},
    {"Hungarian", "HU"},
    {"Icelandic", "IS"},
    {"Indonesian", "ID"},
    {"Italian", "IT"},
    {"Japanese", "JP"},
    {"Korean", "KR"},
    {"Latvian", "LV"},
    {"Lithuanian", "LT"},
    {"Norwegian", "NO"},
    {"Polish", "PL"},
    {"Portuguese", "PT"},
    {"Romanian", "RO"},
    {"Russian", "RU"},
    {"SerboCroatian", "SP"},
    {"Slovak", "SK"},
    {"Slovenian", "SI"},
    {"Spanish", "ES"},
    {"Swedish", "SE"},
    {"Thai", "TH"},
    {"Turkish", "TR"},
    {"Ukrainian", "UA"},
    {"Vietnamese", "VN"},
    {"ChineseSimplified", "CN"},
    {"ChineseTraditional", "CN"},
    {"Unknown", "US"},
};

// ISO 639 language codes as the platforms report them, to the language names above.
// Old codes some systems still use ("iw", "in") and the Norwegian written forms
// ("nb", "nn") are included; Serbian, Croatian and Bosnian are the one SerboCroatian.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"zh", "Chinese"},
};

/// Long answers are cut in the log: the body is the service's, not ours.
std::string ForLog(std::string_view body) {
    constexpr std::size_t kMax = 512;
    if (body.size() <= kMax) return std::string(body);
    return std::string(body.substr(0, kMax)) + "... (" + std::to_string(body.size()) + " bytes)";
}

}  // namespace

/// The outcome of one lookup, written by the request's completion (any thread) and
/// taken by Update on the main thread.
struct LocationService::Pending {
    std::mutex mutex;
    std::optional<eng::HttpResponse> response;
};

std::optional<std::string> LocationService::CountryCodeOf(std::string_view code) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (code.size() != 2 || !letter(code[0]) || !letter(code[1])) return std::nullopt;
    std::string upper(code);
    for (char& c : upper)
        if (c >= 'a') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string LocationService::CountryOfLanguage(std::string_view language) {
    for (const LanguageCountry& entry : COUTRY_CODES)
        if (entry.language == language) return std::string(entry.country);
    return "US";
}

std::string LocationService::LanguageOfLocale(std::string_view locale) {
    const std::string code = eng::LocaleLanguageCode(locale);
    if (code == "zh") {
        const std::string region = eng::LocaleRegion(locale);
        if (region == "HANT" || region == "TW" || region == "HK" || region == "MO") return "ChineseTraditional";
        if (region == "HANS" || region == "CN" || region == "SG") return "ChineseSimplified";
        return "Chinese";
    }
    for (const auto& [iso, name] : kLanguages)
        if (iso == code) return std::string(name);
    return "Unknown";
}

LocationService::Answer LocationService::Interpret(const eng::HttpResponse& http) {
    Answer a;
    if (!http.ok) {
        a.why = http.error.empty() ? std::string("no answer") : http.error;
        return a;
    }
    if (http.status < 200 || http.status > 299) {
        a.why = "HTTP " + std::to_string(http.status);
        return a;
    }
    try {
        a.response = json::ParseRecord<GeolocationResponse>(http.body);
    } catch (const json::RecordError& e) {
        a.kind = Answer::Kind::Unreadable;
        a.why = e.what();
        return a;
    }
    if (a.response.status != "success") {
        a.kind = Answer::Kind::NotSuccess;
        a.why = a.response.status;
        return a;
    }
    if (std::optional<std::string> code = CountryCodeOf(a.response.countryCode)) {
        a.kind = Answer::Kind::Success;
        a.response.countryCode = *code;
    } else {
        a.kind = Answer::Kind::BadCountry;
        a.why = a.response.countryCode;
    }
    return a;
}

std::string LocationService::GetCountryCode() {
    eng::log::Info("GetCountryCode:: {}", countryCode);
    return countryCode.empty() ? languageCountryCode : countryCode;
}

void LocationService::Start() {
    deviceId = DeviceIdentifier(GameStore());
    RefeshLocation();
}

void LocationService::RefeshLocation() {
    if (isInit) return;
    languageCountryCode = CountryOfLanguage(LanguageOfLocale(DeviceLocale ? DeviceLocale() : eng::DeviceLocale()));
    if (pending) return;  // the lookup in flight answers this refresh too
    if (serverURL.empty()) {
        // Nothing to ask: the operator set no service, which is no fault to warn about.
        countryCode = languageCountryCode;
        eng::log::Info("RefeshLocation1:: {} (no geolocation URL configured)", countryCode);
        return;
    }
    if (NetworkReachable && !NetworkReachable()) {
        eng::HttpResponse failed;
        failed.error = "no network";
        Finish(failed);
        return;
    }
    eng::HttpRequest request;
    request.url = serverURL + functionName;
    request.connectTimeoutMs = connectTimeoutMs;
    request.totalTimeoutMs = totalTimeoutMs;
    request.maxBodyBytes = 64 * 1024;  // a country lookup is a few hundred bytes
    request.headers.emplace_back("Accept", "application/json");
    pending = std::make_shared<Pending>();
    eng::HttpPerformAsync(std::move(request), [box = pending](eng::HttpResponse response) {
        std::lock_guard lock(box->mutex);
        box->response = std::move(response);
    });
}

void LocationService::Update() {
    if (!pending) return;
    std::optional<eng::HttpResponse> response;
    {
        std::lock_guard lock(pending->mutex);
        response.swap(pending->response);
    }
    if (!response) return;
    pending.reset();
    Finish(*response);
}

void LocationService::Finish(const eng::HttpResponse& http) {
    const Answer a = Interpret(http);
    using Kind = Answer::Kind;
    switch (a.kind) {
        case Kind::SendError: eng::log::Warn("Error While Sending: {}", a.why); break;
        case Kind::Unreadable:
            eng::log::Info("Received response from server: {}", ForLog(http.body));
            eng::log::Error("GetLocation error:: {}", a.why);
            break;
        case Kind::NotSuccess:
        case Kind::BadCountry:
        case Kind::Success:
            eng::log::Info("Received response from server: {}", ForLog(http.body));
            eng::log::Info("res:: {}", a.response.countryCode);
            break;
    }
    if (a.kind == Kind::Success) {
        countryCode = a.response.countryCode;
        isInit = true;
        eng::log::Info("RefeshLocation2:: {}", countryCode);
        return;
    }
    if (a.kind == Kind::NotSuccess)
        eng::log::Warn("The geolocation service answered status \"{}\"; the device language's country is used",
                       ForLog(a.why));
    if (a.kind == Kind::BadCountry)
        eng::log::Warn(
            "The geolocation service answered \"{}\", which is no country code; the device language's "
            "country is used",
            ForLog(a.why));
    countryCode = languageCountryCode;
    eng::log::Info("RefeshLocation1:: {}", countryCode);
}

}  // namespace gb
