// SPDX-License-Identifier: GPL-3.0-or-later
// dtf-batch's log printed without the memory for its text: the run's memory message for the
// table the log holds, and no raw exception text. The binary's operator new refuses the
// sizes a TRefusedAllocations names (testing/RefusedAllocations.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch/BatchRun.h"
#include "testing/RefusedAllocations.h"

namespace {

TEST(BatchAllocation, ALogWithoutTheMemoryForItsTextGivesTheMemoryMessageOfItsTable) {
    // The table has 2001 points; a block of the log's text takes a few hundred kilobytes,
    // more than any one array of the run. The point count changed after the run is not the
    // table's.
    const std::vector<std::string> args{"--decimal-separator", ",", "-n", "2001", "--run", "-n", "9", "--print-log"};
    std::ostringstream out, err;
    int status = 0;
    {
        TRefusedAllocations refused(1, 200000, static_cast<std::size_t>(1) << 40);
        status = RunBatch(args, out, err);
        EXPECT_GT(TRefusedAllocations::Refusals(), 0);
    }
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(),
              "error: НЕДОСТАТОЧНО ПАМЯТИ ДЛЯ ТАБЛИЦЫ ИЗ 2001 ТОЧЕК. / Уменьшите число точек.\n");
    EXPECT_EQ(out.str(), "");

    // With the memory, the same call prints the log.
    std::ostringstream out2, err2;
    EXPECT_EQ(RunBatch(args, out2, err2), 0);
    EXPECT_EQ(err2.str(), "");
    EXPECT_GT(out2.str().size(), 200000u);
}

}  // namespace
