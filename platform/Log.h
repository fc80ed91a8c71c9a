// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operations log: an ordered list of lines with clear, add and count. A view (the
// memo widget) listens for changes; between BeginUpdate and EndUpdate it is told once.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TLog {
public:
    using TLines = std::vector<std::string>;

    void Clear();
    void Add(const std::string& line);
    void Add(std::string&& line);
    // Each of the lines in order, as Add does, telling the view once.
    void AddLines(std::vector<std::string>&& lines);
    // Several lines in one go (a line holding CR LF becomes several lines, as the memo does).
    void AddText(const std::string& text);
    int Count() const { return static_cast<int>(lines_->size()); }
    const std::string& operator[](int i) const { return (*lines_)[static_cast<size_t>(i)]; }
    const TLines& Lines() const { return *lines_; }
    // The lines as they stand now, unchanged by whatever the log does later (a view that
    // draws them keeps its copy; the log makes itself a new one the next time it changes,
    // and a Clear copies nothing).
    std::shared_ptr<const TLines> Snapshot() const { return lines_; }
    // Replaces all lines at once (a view that the user edited hands its text back).
    void SetLines(std::vector<std::string> lines);

    void BeginUpdate();
    void EndUpdate();

    // Called after every change outside an update, or once at the outermost EndUpdate.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    TLines& Mutable();
    void Changed();
    std::shared_ptr<TLines> lines_ = std::make_shared<TLines>();
    std::function<void()> onChange_;
    int updateDepth_ = 0;
    bool pending_ = false;
};

// Holds a log in one update for the life of the object.
class TLogUpdate {
public:
    explicit TLogUpdate(TLog& log) : log_(log) { log_.BeginUpdate(); }
    ~TLogUpdate() { log_.EndUpdate(); }
    TLogUpdate(const TLogUpdate&) = delete;
    TLogUpdate& operator=(const TLogUpdate&) = delete;

private:
    TLog& log_;
};
