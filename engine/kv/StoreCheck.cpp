#include "engine/kv/StoreCheck.h"

#include <sqlite3.h>

#include <memory>

namespace eng {

std::string CheckStoreFileIntegrity(const std::string& path) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before rc is tested, because a failed open usually still yields a handle that must be
    // closed.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK) return std::string("cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));

    sqlite3_stmt* raw_stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &raw_stmt, nullptr) != SQLITE_OK)
        return std::string("cannot check: ") + sqlite3_errmsg(db.get());
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> stmt(raw_stmt, sqlite3_finalize);
    std::string report;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        // Separates rows without a trailing newline: rows "a" and "b" give "a\nb", while a lone
        // "ok" stays exactly "ok".
        if (!report.empty()) report += '\n';
        report += line ? line : "";
    }
    if (step != SQLITE_DONE) return std::string("check failed: ") + sqlite3_errmsg(db.get());
    return report;
}

}  // namespace eng
