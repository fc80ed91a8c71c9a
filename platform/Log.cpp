// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether a line holds a CR or an LF (two vectorised scans instead of a scan of the line
// per character).
bool HasLineBreak(const std::string& line) {
    return std::memchr(line.data(), '\n', line.size()) != nullptr ||
           std::memchr(line.data(), '\r', line.size()) != nullptr;
}

}  // namespace

TLog::TLines& TLog::Mutable() {
    if (lines_.use_count() > 1) lines_ = std::make_shared<TLines>(*lines_);  // a view holds these
    return *lines_;
}

void TLog::Clear() {
    if (lines_.use_count() > 1)
        lines_ = std::make_shared<TLines>();
    else
        lines_->clear();
    Changed();
}

void TLog::Add(const std::string& line) {
    if (!HasLineBreak(line)) {
        Mutable().push_back(line);
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::Add(std::string&& line) {
    if (!HasLineBreak(line)) {
        Mutable().push_back(std::move(line));
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::AddLines(std::vector<std::string>&& lines) {
    TLines& own = Mutable();
    const size_t needed = own.size() + lines.size();
    if (needed > own.capacity()) own.reserve(std::max(needed, 2 * own.capacity()));
    TLogUpdate update(*this);
    for (std::string& line : lines) Add(std::move(line));
}

void TLog::AddText(const std::string& text) {
    // CR LF, lone CR and lone LF each break a line, as the memo shows them.
    TLines& own = Mutable();
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            own.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    own.push_back(text.substr(start));
    Changed();
}

void TLog::SetLines(std::vector<std::string> lines) {
    lines_ = std::make_shared<TLines>(std::move(lines));
    Changed();
}

void TLog::BeginUpdate() { ++updateDepth_; }

void TLog::EndUpdate() {
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        pending_ = false;
        if (onChange_) onChange_();
    }
}

void TLog::Changed() {
    if (updateDepth_ > 0) {
        pending_ = true;
    } else if (onChange_) {
        onChange_();
    }
}
