// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RunGraphs: the graphs of a run as both front ends make and use them: the three graph panels
// with their titles, the run's view of them, the pictures saved through the save dialog, and
// the fonts the pictures are drawn with.

#include <memory>

#include "run/Run.h"

class QFont;
class QFrame;
class QWidget;
class TGraphXY;
enum class TPictureKind;
struct TFileDialogParams;

// The size of every graph host: the main window's three and the convergence window's two.
inline constexpr int kGraphHostWidth = 577;
inline constexpr int kGraphHostHeight = 545;

// The faces the window's texts and the graphs' labels ask for, with those that stand in for
// them where the system has not got them (the application's font table: once a process).
void InstallFontSubstitutions();
// The main window's font ("MS Sans Serif", 8 points, a sans-serif face where it is missing),
// which its graphs and the convergence window inherit.
QFont WindowFont();

// The graphs of the polynomial, the approximation and the error in their hosts, with their
// titles and the error graph's number format.
void CreateRunGraphs(QWidget* hostP, QWidget* hostI, QWidget* hostD, TGraphXY*& graphP, TGraphXY*& graphI,
                     TGraphXY*& graphD);
// The same graphs never shown, their pictures those of hosts of the window's graphs' size
// (kGraphHostWidth x kGraphHostHeight), without widgets.
void CreateUnshownRunGraphs(TGraphXY*& graphP, TGraphXY*& graphI, TGraphXY*& graphD);

// The title of the table's graph for the source that made the table (the polynomial's, the
// formula's or the data file's).
void TitleTableGraph(TGraphXY* graphP, TTableSource source);

// The title of the approximation graph for the series it shows: its own title for the whole
// series; with a K below M or another kind, the title and which series it is, e.g.
// "График DTF (S_K, K = 5)".
void TitleSeriesGraph(TGraphXY* graphI, const TSeriesChoice& series, const TDTF03* engine);

// The run's view of up to three graph panels (a null graph: none).
class TRunGraphAdapters {
public:
    TRunGraphAdapters(TGraphXY* p, TGraphXY* i, TGraphXY* d);
    ~TRunGraphAdapters();
    TRunGraphAdapters(const TRunGraphAdapters&) = delete;
    TRunGraphAdapters& operator=(const TRunGraphAdapters&) = delete;
    const TRunGraphs& Graphs() const { return graphs_; }

private:
    std::unique_ptr<IRunGraph> p_, i_, d_;
    TRunGraphs graphs_;
};

// The JPEG picture of the save buttons, or the PNG picture of a graph's menu (Factor 2:
// drawn again at twice the size): the save dialog with its filter, the graph's name rule,
// and the failure box with the file it concerns.
void SaveGraphPicture(TFileDialogParams& dialog, TGraphXY* Graph, TPictureKind Kind, int Factor);
