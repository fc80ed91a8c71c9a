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

void TLog::Clear() {
    lines_.clear();
    Changed();
}

void TLog::Add(const std::string& line) {
    if (!HasLineBreak(line)) {
        lines_.push_back(line);
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::Add(std::string&& line) {
    if (!HasLineBreak(line)) {
        lines_.push_back(std::move(line));
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::AddLines(std::vector<std::string>&& lines) {
    const size_t needed = lines_.size() + lines.size();
    if (needed > lines_.capacity()) lines_.reserve(std::max(needed, 2 * lines_.capacity()));
    TLogUpdate update(*this);
    for (std::string& line : lines) Add(std::move(line));
}

void TLog::AddText(const std::string& text) {
    // CR LF, lone CR and lone LF each break a line, as the memo shows them.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines_.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    lines_.push_back(text.substr(start));
    Changed();
}

void TLog::SetLines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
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
