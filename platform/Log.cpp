// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Log.h"

#include "platform/Language.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Parallel.h"

namespace {

// Whether a line holds a CR or an LF (two vectorised scans instead of a scan of the line
// per character).
bool HasLineBreak(const std::string& line) {
    return std::memchr(line.data(), '\n', line.size()) != nullptr ||
           std::memchr(line.data(), '\r', line.size()) != nullptr;
}

// Rows [first, first + count) of a table, as a table of their own.
class TRowRange final : public TLogTable {
public:
    // Holds its own reference to the table, so a range stays valid after the list it was cut from
    // is gone. The caller must keep first + count within the table's rows, as nothing checks it
    // here.
    TRowRange(std::shared_ptr<const TLogTable> table, size_t first, size_t count)
        : table_(std::move(table)), first_(first), count_(count) {}
    size_t RowCount() const override { return count_; }
    void AppendRow(size_t i, std::string& out) const override { table_->AppendRow(first_ + i, out); }
    size_t AsciiRowBound() const override { return table_->AsciiRowBound(); }

private:
    std::shared_ptr<const TLogTable> table_;
    size_t first_, count_;
};

}  // namespace

// ---- The lines -------------------------------------------------------------------------

const TLogLines::TPart& TLogLines::PartOf(size_t i) const {
    const auto it =
        std::upper_bound(parts_.begin(), parts_.end(), i, [](size_t n, const TPart& p) { return n < p.start; });
    return *(it - 1);
}

std::string TLogLines::Line(size_t i) const {
    const TPart& part = PartOf(i);
    if (!part.table) return part.lines[i - part.start];
    std::string row;
    part.table->AppendRow(i - part.start, row);
    return row;
}

void TLogLines::AppendLine(size_t i, std::string& out) const {
    const TPart& part = PartOf(i);
    if (part.table)
        part.table->AppendRow(i - part.start, out);
    else
        out += part.lines[i - part.start];
}

void TLogLines::AppendText(size_t from, size_t to, std::string_view lineEnd, std::string& out) const {
    // WriteLogText passes an end beyond the last line for its final block and relies on this
    // clamp.
    to = std::min(to, count_);
    if (from >= to) return;
    auto it = std::upper_bound(parts_.begin(), parts_.end(), from,
                               [](size_t n, const TPart& p) { return n < p.start; }) -
              1;
    for (size_t i = from; i < to; ++it) {
        const size_t end = std::min(to, it->start + it->Count());
        if (it->table) {
            for (; i < end; ++i) {
                it->table->AppendRow(i - it->start, out);
                out += lineEnd;
            }
        } else {
            for (; i < end; ++i) {
                out += it->lines[i - it->start];
                out += lineEnd;
            }
        }
    }
}

std::vector<std::string> TLogLines::ToVector() const {
    std::vector<std::string> out;
    out.reserve(count_);
    for (const TPart& part : parts_) {
        if (!part.table) {
            out.insert(out.end(), part.lines.begin(), part.lines.end());
            continue;
        }
        for (size_t r = 0; r < part.Count(); ++r) {
            std::string row;
            part.table->AppendRow(r, row);
            out.push_back(std::move(row));
        }
    }
    return out;
}

// With a bound, end is set past the whole table, so one answer covers all its rows from i on.
// Without one (a plain line, or a table that gives npos) the answer is for line i alone.
size_t TLogLines::AsciiBound(size_t i, size_t& end) const {
    const TPart& part = PartOf(i);
    if (part.table) {
        const size_t bound = part.table->AsciiRowBound();
        if (bound != std::string::npos) {
            end = part.start + part.Count();
            return bound;
        }
    }
    end = i + 1;
    return std::string::npos;
}

std::vector<std::string>& TLogLines::PlainTail() {
    if (parts_.empty() || parts_.back().table) {
        TPart part;
        // A new part starts at the present count_, so callers raise count_ only after they have
        // this vector, and by exactly the lines they put in. The reference lasts until parts_ next
        // grows.
        part.start = count_;
        parts_.push_back(std::move(part));
    }
    return parts_.back().lines;
}

void TLogLines::AddLine(std::string line) {
    // The translated text is what is stored, so a later change of language leaves lines already
    // added as they are.
    Translate(line);  // a text of the program in the language it speaks
    PlainTail().push_back(std::move(line));
    ++count_;
}

void TLogLines::AddTable(std::shared_ptr<const TLogTable> table) {
    // Empty tables are left out, so a table part has at least one row when it is added.
    if (!table || table->RowCount() == 0) return;
    TPart part;
    part.start = count_;
    // The rows are counted before the pointer is moved into the part on the next line.
    count_ += table->RowCount();
    part.table = std::move(table);
    parts_.push_back(std::move(part));
}

void TLogLines::Append(TLogLines&& other) {
    for (TPart& part : other.parts_) {
        if (part.table) {
            AddTable(std::move(part.table));
            continue;
        }
        // Taken before the lines are moved away, since part.lines may be empty afterwards.
        const size_t n = part.lines.size();
        std::vector<std::string>& own = PlainTail();
        if (own.empty()) {
            own = std::move(part.lines);
        } else {
            own.reserve(own.size() + part.lines.size());
            for (std::string& line : part.lines) own.push_back(std::move(line));
        }
        count_ += n;
    }
    // Its lines and tables have been moved from; a fresh value makes its parts and its count agree
    // again.
    other = TLogLines();
}

std::vector<TLogLines::TTablePlace> TLogLines::Tables() const {
    std::vector<TTablePlace> places;
    for (const TPart& part : parts_)
        if (part.table) places.push_back({part.start, part.table});
    return places;
}

// other must be a different object: adding here may reallocate parts_, while the loop holds an
// iterator into other.parts_.
void TLogLines::AppendRange(const TLogLines& other, size_t from, size_t to) {
    to = std::min(to, other.count_);
    if (from >= to) return;
    auto it = std::upper_bound(other.parts_.begin(), other.parts_.end(), from,
                               [](size_t n, const TPart& p) { return n < p.start; }) -
              1;
    for (size_t i = from; i < to; ++it) {
        const size_t end = std::min(to, it->start + it->Count());
        if (it->table) {
            if (i == it->start && end == it->start + it->Count())
                AddTable(it->table);
            else
                AddTable(std::make_shared<TRowRange>(it->table, i - it->start, end - i));
        } else {
            std::vector<std::string>& own = PlainTail();
            own.insert(own.end(), it->lines.begin() + static_cast<std::ptrdiff_t>(i - it->start),
                       it->lines.begin() + static_cast<std::ptrdiff_t>(end - it->start));
            count_ += end - i;
        }
        i = end;
    }
}

void TLogLines::Reserve(size_t lines) {
    std::vector<std::string>& own = PlainTail();
    // Growing to at least twice the capacity keeps many small batches from reallocating each time:
    // with 100 lines in a capacity of 100, room for one more reserves 200, not 101.
    if (own.size() + lines > own.capacity()) own.reserve(std::max(own.size() + lines, 2 * own.capacity()));
}

// ---- The log ---------------------------------------------------------------------------

TLogLines& TLog::Mutable() {
    // The log moves on to the copy and the view keeps the old list unchanged. Plain lines are
    // copied, tables only shared.
    if (lines_.use_count() > 1) lines_ = std::make_shared<TLogLines>(*lines_);  // a view holds these
    return *lines_;
}

void TLog::Clear() {
    // Raised where existing lines may go or change (here, in SetLines and in Replace), not when
    // lines are added at the end.
    ++editRevision_;
    // When a view shares the list, a new empty one is enough; Mutable would copy every line only
    // to drop it.
    if (lines_.use_count() > 1)
        lines_ = std::make_shared<TLogLines>();
    else
        *lines_ = TLogLines();
    Changed();
}

void TLog::Add(const std::string& line) {
    if (!HasLineBreak(line)) {
        Mutable().AddLine(line);
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::Add(std::string&& line) {
    if (!HasLineBreak(line)) {
        Mutable().AddLine(std::move(line));
        Changed();
    } else {
        AddText(line);
    }
}

void TLog::AddLines(std::vector<std::string>&& lines) {
    // An estimate: Add splits a line holding breaks into several.
    Mutable().Reserve(lines.size());
    TLogUpdate update(*this);
    for (std::string& line : lines) Add(std::move(line));
}

void TLog::AddLines(TLogLines&& lines) {
    TLogUpdate update(*this);
    Mutable().Append(std::move(lines));
    Changed();
}

void TLog::AddText(const std::string& text) {
    // CR LF, lone CR and lone LF each break a line, as the memo shows them.
    TLogLines& own = Mutable();
    // "a\r\nb\n" gives "a", "b" and "": CR LF counts as one break, and what follows the last break
    // is added even when empty. An empty text thus adds one empty line.
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            own.AddLine(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    own.AddLine(text.substr(start));
    Changed();
}

void TLog::SetLines(std::vector<std::string> lines) {
    auto fresh = std::make_shared<TLogLines>();
    fresh->Reserve(lines.size());
    for (std::string& line : lines) fresh->AddLine(std::move(line));
    lines_ = std::move(fresh);
    ++editRevision_;
    Changed();
}

void TLog::Replace(size_t from, size_t to, TLogLines&& lines) {
    const size_t count = lines_->Count();
    to = std::min(to, count);
    // After both clamps from <= to <= count. Equal ends insert without removing anything, and
    // empty lines only remove.
    from = std::min(from, to);
    auto fresh = std::make_shared<TLogLines>();
    fresh->AppendRange(*lines_, 0, from);
    fresh->Append(std::move(lines));
    fresh->AppendRange(*lines_, to, count);
    lines_ = std::move(fresh);
    ++editRevision_;
    Changed();
}

void TLog::BeginUpdate() { ++updateDepth_; }

void TLog::EndUpdate() {
    // Only the outermost end reports, once, and only if something changed meanwhile. An end
    // without a begin is ignored, so the depth can't wrap below zero.
    if (updateDepth_ > 0 && --updateDepth_ == 0 && pending_) {
        // Cleared before the callback, so that changes made inside it are recorded afresh.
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

// ---- Writing the text ------------------------------------------------------------------

bool WriteLogText(const TLogLines& lines, std::string_view lineEnd, const TLogEncode& encode,
                  const std::function<bool(std::string_view bytes)>& write) {
    // Blocks of a few thousand lines (a few hundred kilobytes), as many at a time as keep
    // every core busy, each written in one call.
    constexpr size_t kBlockLines = 4096;
    constexpr size_t kBlocksAtOnce = 64;
    constexpr double kLineCost = 30;  // formatting a table row costs about 30 kernel evaluations
    const size_t count = lines.Count();
    // Rounded up: 5000 lines make 2 blocks. An empty log makes none, so write is not called and
    // the result is true.
    const size_t blocks = (count + kBlockLines - 1) / kBlockLines;
    // Each block's text on a cache line of its own: the threads grow their strings side by
    // side, and neighbours sharing a line would take it from each other on every append.
    struct alignas(64) TBlockText {
        std::string text;
    };
    // At most 64 blocks, or 262144 lines, are held as text at a time; the strings are used again
    // in each round.
    std::vector<TBlockText> texts(std::min(blocks, kBlocksAtOnce));
    for (size_t first = 0; first < blocks; first += kBlocksAtOnce) {
        const size_t n = std::min(kBlocksAtOnce, blocks - first);
        // Each task touches only its own string and reads the shared lines, so a table's AppendRow
        // and encode must bear calls from several threads at once.
        ParallelFor(n, kLineCost * kBlockLines, [&](size_t b) {
            std::string& text = texts[b].text;
            text.clear();
            const size_t from = (first + b) * kBlockLines;
            lines.AppendText(from, from + kBlockLines, lineEnd, text);
            // Encoded block by block: encode sees whole lines with their ends, but can't carry
            // state from one block to the next.
            if (encode) encode(text);
        });
        // Written in block order whatever order they were formatted in. The first failed write
        // stops the rest, and what was already written stays.
        for (size_t b = 0; b < n; ++b)
            if (!write(texts[b].text)) return false;
    }
    return true;
}
