// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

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
