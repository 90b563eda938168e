// SPDX-License-Identifier: Apache-2.0
#include "console/WindowHistory.h"

namespace console {

void LineHistory::Record(const QString& line) {
    if (!line.isEmpty() && (lines_.isEmpty() || lines_.last() != line)) lines_.append(line);
    draft_.clear();
    position_ = line.isEmpty() ? lines_.size() : lines_.size() - 1;
}

void LineHistory::Restart() {
    position_ = lines_.size();
}

std::optional<QString> LineHistory::Older(const QString& shown) {
    if (position_ == 0) return std::nullopt;
    if (position_ == lines_.size()) draft_ = shown;
    return lines_[--position_];
}

std::optional<QString> LineHistory::Newer() {
    if (position_ >= lines_.size()) return std::nullopt;
    ++position_;
    return position_ == lines_.size() ? draft_ : lines_[position_];
}

}  // namespace console
