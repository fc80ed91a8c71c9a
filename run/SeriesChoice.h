// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SeriesChoice: a new choice of the series after a run (its first K harmonics, its kind):
// the approximation, its graphs and its report formed again from the harmonics the engine
// holds, without computing them again.

#include "platform/Log.h"
#include "platform/Progress.h"
#include "run/Run.h"

// last: the run's inputs with the new choice. With a table of at least 5 points and an
// engine that holds harmonics, the series and its error are formed again, GraphI and GraphD
// are drawn again, and in the log the approximation report that the run (or the last new
// choice) wrote, as state.SeriesReport records it, is replaced by the new one, every other
// line staying where it is. A log changed since other than by lines added at its end (cleared,
// or edited by the user) keeps every line and gets the new report at its end. No table or no
// harmonics: nothing changes and nothing is said. No row of the log's tables is formatted.
// False when cancelled (nothing then changes).
bool ApplySeriesChoice(const TRunInputs& last, TRunState& state, const TRunGraphs& graphs, TLog& log,
                       IProgress* progress = nullptr);
