// The server's own settings (`<server folder>/settings.json`), kept apart from the
// operator's configuration so that file can be shared and versioned without a secret:
//
//   {"operatorToken": "<64 hex digits>"}
//
// A new folder gets a token of 256 random bits from the system's entropy source,
// written with owner-only permissions (0600). The token is never logged; the log
// names the file it is in. The dashboard's data and every operator endpoint need it
// ("Authorization: Bearer <token>"); it is compared in constant time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gb::server {

struct ServerSettings {
    std::string operatorToken;
};

/// Reads the settings at `path`, creating the file with a new token when it is
/// missing. A file that cannot be read or holds no usable token (at least 16
/// characters): nothing, with `problem` saying why (the server then refuses to start:
/// it would otherwise guard the dashboard with nothing).
std::optional<ServerSettings> LoadOrCreateServerSettings(const std::string& path, std::string& problem);

/// Equal texts, in a time that depends only on the lengths (not on where they differ).
bool SameSecret(std::string_view a, std::string_view b);

/// The token of an "Authorization: Bearer <token>" header value; "" otherwise.
std::string_view BearerToken(std::string_view header);

}  // namespace gb::server
