// The dashboard: one page of our own, no outside scripts. It holds no figures itself;
// it reads GET /api/figures with the operator token and draws each plot as SVG. The
// token comes from the address's fragment (/#token=...: a fragment never reaches the
// server or its logs) or is asked for, and is kept for the browser tab only.
//
// Every bar carries its figure in data attributes (data-label, data-value, data-low,
// data-high) so the figures can be read back from the page.
#pragma once

#include <string_view>

namespace gb::server {

std::string_view DashboardPage();

}  // namespace gb::server
