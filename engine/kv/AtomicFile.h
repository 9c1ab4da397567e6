// Replacing a whole file so that a reader only ever sees the old bytes or the new ones.
//
// The bytes go to a temporary file next to the target, are made durable (fsync), and
// the temporary is renamed over the target; the folder is synced too, so the rename
// itself survives a power cut. A full disk, a file-size limit (with SIGXFSZ ignored, as
// the game does) or any other failure leaves the target exactly as it was and removes
// the temporary: never a truncated or empty file where a good one stood.
//
// Only a regular file is ever replaced (eng::ResolveOutputPath): a missing folder, or a
// folder, named pipe, device or socket at the path (or a link to one) is an error and
// nothing is written. A link to a regular file is followed, so the link stays.
//
// Permissions: a file that exists keeps its permission bits. A new one gets
// `newFileMode` less the umask; the default, 0600, keeps it to its owner, because the
// files written this way hold secrets (the settings' access code and SDK key).
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Writes `bytes` as the new content of `path` (see above). Returns nothing on
/// success, else why it failed (errno text with the step that failed). Never throws.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes,
                                               mode_t newFileMode = 0600);

}  // namespace eng
