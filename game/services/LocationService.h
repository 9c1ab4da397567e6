// The player's country: looked up once per run from an IP-geolocation service, with
// the device language's country standing in until (and unless) the lookup succeeds.
//
// RefeshLocation runs when the service starts and on every online match start. It
// sets languageCountryCode from the device language at once, then asks serverURL +
// functionName with a GET on a worker (eng::HttpPerformAsync; the browser's fetch
// in a page) and takes the answer on the main thread in a later Update, so a slow or
// hanging service never holds a frame. Only an answer whose "status" is "success"
// sets countryCode from its "countryCode" and marks the service initialised (no
// further lookups this run); anything else (no network, a transport error or
// timeout, an HTTP error status, a body that is not the expected JSON object, a
// status other than "success") logs why and leaves the language country in
// countryCode, and the next refresh asks again.
//
// Decisions of ours, where the design leaves the choice:
//  - The geolocation endpoint is the operator's setting ("geolocationUrl" of
//    settings.json); none set: no lookup is ever made and the language country is
//    the answer.
//  - Timeouts: 2 s to connect, 4 s for the whole exchange. A refresh asked for while
//    one is in flight joins it rather than sending a second request.
//  - No network (NetworkReachable answers false): no request is sent; logged as a
//    failed send.
//  - A country code is two ASCII letters; the service's "vn" is taken as "VN" (the
//    flags and name pools are keyed in capitals). Anything else in "countryCode"
//    (three letters, digits, control characters, other scripts) is refused like a
//    failed lookup: logged, and the language country is used.
//  - The device language is the platform's locale (eng::DeviceLocale: LC_ALL, else
//    LANG on the desktop; navigator.language in a browser page) reduced to its
//    language and mapped to the language names of the country table below. A
//    language the table lacks, and no language at all ("C", unset), map like
//    "Unknown", to "US".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "game/core/JsonRecord.h"
#include "game/core/Singleton.h"

namespace gb {

/// A geolocation service's answer (members it does not send stay empty).
struct GeolocationResponse {
    std::string status;
    std::string country;
    std::string countryCode;
};
GB_JSON_RECORD(GeolocationResponse, status, country, countryCode)

class LocationService : public SingletonMonoDontDestroy<LocationService> {
public:
    // --- settings (set by the composition root before the service starts) ---------
    /// The geolocation endpoint; empty: no lookups.
    std::string serverURL;
    /// Appended to serverURL to form the request address.
    std::string functionName;
    /// The platform's locale text; unset: eng::DeviceLocale.
    std::function<std::string()> DeviceLocale;
    /// Whether the device can reach the network now; unset: it can.
    std::function<bool()> NetworkReachable;
    long connectTimeoutMs = 2000;
    long totalTimeoutMs = 4000;

    // --- state --------------------------------------------------------------------
    /// The country found by the lookup (or the language country after a failed one);
    /// empty until the first refresh has an outcome.
    std::string countryCode;
    /// The device language's country.
    std::string languageCountryCode;
    /// The lookup succeeded once this run.
    bool isInit = false;
    /// The device identifier (DeviceIdentifier), read or made when the service starts.
    std::string deviceId;

    /// Logs "GetCountryCode:: " + countryCode; countryCode when not empty, else
    /// languageCountryCode.
    std::string GetCountryCode();
    /// See the top of this file. Does nothing once isInit is set.
    void RefeshLocation();
    /// A lookup is in flight.
    bool IsRefreshing() const { return pending != nullptr; }

    /// `code` as a country code: two ASCII letters, in capitals; none for anything else.
    static std::optional<std::string> CountryCodeOf(std::string_view code);
    /// The country of a device language name ("Vietnamese" -> "VN"); "US" for a
    /// name the table lacks.
    static std::string CountryOfLanguage(std::string_view language);
    /// The device language name of a locale text ("vi_VN.UTF-8" -> "Vietnamese",
    /// "zh-TW" -> "ChineseTraditional"); "Unknown" when it is none the table knows.
    static std::string LanguageOfLocale(std::string_view locale);
    /// What one lookup's HTTP outcome amounts to. Never throws, on any bytes.
    struct Answer {
        enum class Kind { SendError, Unreadable, NotSuccess, BadCountry, Success };
        Kind kind = Kind::SendError;
        /// SendError: the transport error or "HTTP <status>"; Unreadable: the parse
        /// error; NotSuccess: the status the service gave; BadCountry: "success" with a
        /// countryCode that is none (see CountryCodeOf). Success: the code, in capitals.
        std::string why;
        /// The parsed answer (Unreadable and SendError: empty).
        GeolocationResponse response;
    };
    static Answer Interpret(const eng::HttpResponse& http);

protected:
    void Start() override;
    void Update() override;

private:
    /// Where the worker leaves the outcome for the main thread.
    struct Pending;
    void Finish(const eng::HttpResponse& response);
    std::shared_ptr<Pending> pending;
};

}  // namespace gb
