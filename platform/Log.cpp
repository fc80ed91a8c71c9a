#include "platform/Log.h"

void TLog::Clear() {
    lines_.clear();
    Changed();
}

void TLog::Add(const std::string& line) {
    if (line.find_first_of("\r\n") == std::string::npos) {
        lines_.push_back(line);
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::Add(std::string&& line) {
    if (line.find_first_of("\r\n") == std::string::npos) {
        lines_.push_back(std::move(line));
        Changed();
    } else {
        AddText(line);
    }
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
