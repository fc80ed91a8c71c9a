// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The operations log: an ordered list of lines with clear, add and count. A view (the
// memo widget) listens for changes; between BeginUpdate and EndUpdate it is told once.
//
// A long table (one row a table point or a harmonic) is held as its row count and a way to
// make row i from the run's arrays, not as formatted strings: a row is formatted only when
// something reads it (the memo draws it, a copy, a save or a print takes it).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A table of the log. Immutable once made; rows are made on any thread, side by side, and
// hold no line break.
class TLogTable {
public:
    virtual ~TLogTable() = default;
    virtual size_t RowCount() const = 0;
    // Appends row i (UTF-8) to out.
    virtual void AppendRow(size_t i, std::string& out) const = 0;
    // A bound of the length of every row in bytes when every row is plain ASCII, or npos
    // when that is not known without formatting the rows.
    virtual size_t AsciiRowBound() const { return std::string::npos; }
};

// The lines of a log in order: plain lines and tables. A log hands these out as they stand
// (Snapshot); they do not change while someone holds them.
class TLogLines {
public:
    size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    std::string Line(size_t i) const;
    // Appends line i to out.
    void AppendLine(size_t i, std::string& out) const;
    // Appends lines [from, to), each followed by lineEnd, to out.
    void AppendText(size_t from, size_t to, std::string_view lineEnd, std::string& out) const;
    // Every line as a string of its own.
    std::vector<std::string> ToVector() const;
    // For the line i: when it lies in a table whose rows are ASCII and no longer than
    // some bound, that bound, with end set to the table's end; otherwise npos and end = i + 1.
    size_t AsciiBound(size_t i, size_t& end) const;

    // The tables among the lines, in order: the index of each one's first line and the table.
    struct TTablePlace {
        size_t Start = 0;
        std::shared_ptr<const TLogTable> Table;
    };
    std::vector<TTablePlace> Tables() const;

    // Building: a line (that holds no line break) or a table after the lines there are.
    void AddLine(std::string line);
    void AddTable(std::shared_ptr<const TLogTable> table);
    // Lines [from, to) of other after these: plain lines copied, a table that lies wholly
    // inside shared, a part of one held as a view of those rows. No row is formatted.
    void AppendRange(const TLogLines& other, size_t from, size_t to);
    // Every line and table of other after these.
    void Append(TLogLines&& other);
    void Reserve(size_t lines);

private:
    struct TPart {
        size_t start = 0;                        // the index of its first line
        std::shared_ptr<const TLogTable> table;  // a table, or
        std::vector<std::string> lines;          // plain lines
        size_t Count() const { return table ? table->RowCount() : lines.size(); }
    };
    // The part that holds line i (i < count_).
    const TPart& PartOf(size_t i) const;
    std::vector<std::string>& PlainTail();

    std::vector<TPart> parts_;
    size_t count_ = 0;
};

class TLog {
public:
    using TLines = std::vector<std::string>;

    void Clear();
    void Add(const std::string& line);
    void Add(std::string&& line);
    // Each of the lines in order, as Add does, telling the view once.
    void AddLines(std::vector<std::string>&& lines);
    // Lines and tables in order (their lines are added as Add would: the tables' rows hold
    // no line break), telling the view once.
    void AddLines(TLogLines&& lines);
    // Several lines in one go (a line holding CR LF becomes several lines, as the memo does).
    void AddText(const std::string& text);
    int Count() const { return static_cast<int>(lines_->Count()); }
    std::string operator[](int i) const { return lines_->Line(static_cast<size_t>(i)); }
    // Every line formatted, each a string of its own.
    TLines Lines() const { return lines_->ToVector(); }
    // The lines as they stand now, unchanged by whatever the log does later (a view that
    // draws them keeps its copy; the log makes itself a new one the next time it changes,
    // and a Clear copies nothing).
    std::shared_ptr<const TLogLines> Snapshot() const { return lines_; }
    // Replaces all lines at once (a view that the user edited hands its text back).
    void SetLines(std::vector<std::string> lines);
    // Replaces lines [from, to) by lines, keeping every other line and table where it is,
    // and tells the view once. No row is formatted.
    void Replace(size_t from, size_t to, TLogLines&& lines);

    // Counts the changes that do more than add lines at the end (a clear, lines set or
    // replaced): lines [from, to) that a writer added stay where it put them, with the
    // same text, while this count stays as it was when it added them.
    uint64_t EditRevision() const { return editRevision_; }

    void BeginUpdate();
    void EndUpdate();

    // Called after every change outside an update, or once at the outermost EndUpdate.
    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    TLogLines& Mutable();
    void Changed();
    std::shared_ptr<TLogLines> lines_ = std::make_shared<TLogLines>();
    std::function<void()> onChange_;
    int updateDepth_ = 0;
    bool pending_ = false;
    uint64_t editRevision_ = 0;
};

// The log's text in order, each line followed by lineEnd, handed to write block by block:
// the blocks are formatted side by side on the machine's cores, a few at a time, and
// written in order, so that the whole text is never held at once. encode (when given)
// turns a block's UTF-8 text into the bytes to write, on the thread that formatted it.
// Stops at the first write that returns false, and returns false then.
using TLogEncode = std::function<void(std::string& block)>;
bool WriteLogText(const TLogLines& lines, std::string_view lineEnd, const TLogEncode& encode,
                  const std::function<bool(std::string_view bytes)>& write);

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
