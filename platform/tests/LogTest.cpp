// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"

TEST(Log, AddClearCountAndMultiLineText) {
    TLog log;
    log.Add("one");
    log.Add("a\r\nb");
    log.AddText("c\nd");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"one", "a", "b", "c", "d"}));
    EXPECT_EQ(log.Count(), 5);
    log.Clear();
    EXPECT_EQ(log.Count(), 0);
}

TEST(Log, ViewIsToldOncePerUpdate) {
    TLog log;
    int changes = 0;
    log.SetOnChange([&] { ++changes; });
    log.Add("x");
    EXPECT_EQ(changes, 1);
    {
        TLogUpdate update(log);
        log.Clear();
        for (int i = 0; i < 1000; ++i) log.Add("line");
        {
            TLogUpdate nested(log);
            log.Add("more");
        }
        EXPECT_EQ(changes, 1);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(log.Count(), 1001);
    { TLogUpdate idle(log); }
    EXPECT_EQ(changes, 2);
}

TEST(Log, SnapshotKeepsTheLinesOfItsMoment) {
    using TLines = std::vector<std::string>;
    TLog log;
    log.Add("a");
    log.Add("b");
    const auto first = log.Snapshot();
    log.Add("c");  // copies: the snapshot is still held
    log.AddLines({"d", "e\r\nf"});
    EXPECT_EQ(first->ToVector(), (TLines{"a", "b"}));
    EXPECT_EQ(log.Lines(), (TLines{"a", "b", "c", "d", "e", "f"}));

    const auto second = log.Snapshot();
    log.Clear();
    log.AddText("x\ny");
    EXPECT_EQ(second->ToVector(), (TLines{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(log.Lines(), (TLines{"x", "y"}));

    const auto third = log.Snapshot();
    log.SetLines({"z"});
    EXPECT_EQ(third->ToVector(), (TLines{"x", "y"}));
    EXPECT_EQ(log.Lines(), (TLines{"z"}));
    EXPECT_EQ(first->ToVector(), (TLines{"a", "b"}));
}

namespace {

// A table whose row i is "row i", counting the rows it makes.
class TCountingTable : public TLogTable {
public:
    explicit TCountingTable(size_t rows) : rows_(rows) {}
    size_t RowCount() const override { return rows_; }
    void AppendRow(size_t i, std::string& out) const override {
        ++made;
        out += "row " + std::to_string(i);
    }
    mutable std::atomic<size_t> made{0};

private:
    size_t rows_;
};

}  // namespace

// A table is held as its rows' maker: adding, counting, clearing and handing the lines out
// make no row; reading a line makes that row only.
TEST(Log, TablesAreFormattedOnlyWhenRead) {
    using TLines = std::vector<std::string>;
    const auto table = std::make_shared<TCountingTable>(3);
    TLog log;
    int changes = 0;
    log.SetOnChange([&] { ++changes; });
    log.Add("head");
    TLogLines lines;
    lines.AddLine("title");
    lines.AddTable(table);
    lines.AddTable(std::make_shared<TCountingTable>(0));  // no rows: nothing
    lines.AddLine("tail");
    log.AddLines(std::move(lines));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(log.Count(), 6);
    const auto snapshot = log.Snapshot();
    log.Add("more");  // the snapshot is held: the log copies its parts, not the rows
    EXPECT_EQ(table->made, 0u);
    EXPECT_EQ(log[3], "row 1");
    EXPECT_EQ(table->made, 1u);
    EXPECT_EQ(log.Lines(), (TLines{"head", "title", "row 0", "row 1", "row 2", "tail", "more"}));
    EXPECT_EQ(snapshot->ToVector(), (TLines{"head", "title", "row 0", "row 1", "row 2", "tail"}));
    size_t end = 0;
    EXPECT_EQ(snapshot->AsciiBound(2, end), std::string::npos);  // no bound known
    EXPECT_EQ(end, 3u);
    log.Clear();
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(snapshot->Count(), 6u);
}

// A replacement keeps every line and table around it where it is, shares the tables it
// keeps whole, holds a cut one as a view of its rows, and formats no row.
TEST(Log, ReplaceKeepsTheRestAndFormatsNoRow) {
    using TLines = std::vector<std::string>;
    const auto first = std::make_shared<TCountingTable>(3), second = std::make_shared<TCountingTable>(4);
    const struct {
        size_t from, to;
        TLines replaced;
        size_t tables;
    } cases[] = {
        // a, row 0 .. row 2, b, c, row 0 .. row 3, d
        {5, 10, {"a", "row 0", "row 1", "row 2", "b", "new", "table 0", "table 1", "d"}, 2},   // c and the second table
        {0, 0, {"new", "table 0", "table 1", "a", "row 0", "row 1", "row 2", "b", "c", "row 0", "row 1", "row 2",
                "row 3", "d"}, 3},                                                          // nothing: an insertion
        {2, 8, {"a", "row 0", "new", "table 0", "table 1", "row 2", "row 3", "d"}, 3},        // through both tables
        {0, 99, {"new", "table 0", "table 1"}, 1},                                          // everything
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        TLog log;
        log.Add("a");
        TLogLines lines;
        lines.AddTable(first);
        lines.AddLine("b");
        lines.AddLine("c");
        lines.AddTable(second);
        lines.AddLine("d");
        log.AddLines(std::move(lines));
        int changes = 0;
        log.SetOnChange([&] { ++changes; });
        const auto table = std::make_shared<TCountingTable>(2);
        TLogLines fresh;
        fresh.AddLine("new");
        fresh.AddTable(table);
        log.Replace(c.from, c.to, std::move(fresh));
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(first->made + second->made + table->made, 0u);
        const std::vector<TLogLines::TTablePlace> places = log.Snapshot()->Tables();
        ASSERT_EQ(places.size(), c.tables);
        if (c.from == 5) {
            EXPECT_EQ(places[0].Table, first);
            EXPECT_EQ(places[0].Start, 1u);
            EXPECT_EQ(places[1].Table, table);
            EXPECT_EQ(places[1].Start, 6u);
        }
        TLines expected = c.replaced;  // the new table's rows read as "row i" too
        for (std::string& line : expected)
            if (line.starts_with("table ")) line = "row " + line.substr(6);
        EXPECT_EQ(log.Lines(), expected);
        first->made = second->made = 0;
    }
}

// The text handed to the writer block by block is the lines joined, in order, whatever the
// count against the block size; a writer that fails stops the writing.
TEST(Log, WriteLogTextGivesTheLinesInOrder) {
    for (const size_t rows : {size_t{0}, size_t{1}, size_t{4095}, size_t{4096}, size_t{4097}, size_t{300001}}) {
        SCOPED_TRACE(rows);
        TLogLines lines;
        lines.AddLine("Заголовок");
        lines.AddTable(std::make_shared<TCountingTable>(rows));
        lines.AddLine("");
        lines.AddLine("end");
        std::string expected;
        for (const std::string& line : lines.ToVector()) expected += line + "\r\n";
        std::string written;
        size_t writes = 0;
        EXPECT_TRUE(WriteLogText(lines, "\r\n", nullptr, [&](std::string_view block) {
            written.append(block);
            ++writes;
            return true;
        }));
        EXPECT_EQ(written, expected);
        EXPECT_EQ(writes, (rows + 3 + 4095) / 4096);
        // encode sees each block's text; a failing write (here the second) ends it at once.
        const size_t blocks = (rows + 3 + 4095) / 4096;
        std::string marked;
        writes = 0;
        const bool complete = WriteLogText(
            lines, "\n", [](std::string& block) { block.insert(0, "["); },
            [&](std::string_view block) {
                marked.append(block);
                return ++writes < 2;
            });
        EXPECT_EQ(complete, blocks < 2);
        EXPECT_EQ(writes, std::min<size_t>(blocks, 2));
        if (rows == 0) {
            EXPECT_EQ(marked, "[Заголовок\n\nend\n");
        }
    }
}
