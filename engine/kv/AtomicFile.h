// Replacing a whole file so that a reader only ever sees the old bytes or the new ones.
//
// The bytes go to a temporary file next to the target, are made durable (fsync), and
// the temporary is renamed over the target; the folder is synced too, so the rename
// itself survives a power cut. A full disk, a file-size limit (with SIGXFSZ ignored, as
// the game does) or any other failure leaves the target exactly as it was and removes
// the temporary: never a truncated or empty file where a good one stood.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// Writes `bytes` as the new content of `path` (see above). Returns nothing on
/// success, else why it failed (errno text with the step that failed). Never throws.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace eng
