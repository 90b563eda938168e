// SPDX-License-Identifier: Apache-2.0
#include "platform/desktop/wayland/WaylandWindows.h"

#include <algorithm>

namespace platform {

std::optional<std::size_t> ChooseByTitle(const std::vector<std::string>& titles,
                                         std::string_view title) {
    if (title.empty()) return std::nullopt;
    const auto exact = std::find(titles.begin(), titles.end(), title);
    if (exact != titles.end()) return exact - titles.begin();
    const auto beginning = std::find_if(titles.begin(), titles.end(),
                                        [&](const std::string& t) { return t.starts_with(title); });
    if (beginning != titles.end()) return beginning - titles.begin();
    return std::nullopt;
}

}  // namespace platform
