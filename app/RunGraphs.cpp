// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RunGraphs.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <exception>
#include <string>

#include "app/AppTexts.h"
#include "run/RunTexts.h"
#include "graph/GraphXY.h"
#include "platform/Dialogs.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Lets the run draw through IRunGraph without knowing TGraphXY: each call is passed straight to
// the panel. The adapter does not own the panel, so the panel must outlive it.
class TGraphAdapter : public IRunGraph {
public:
    explicit TGraphAdapter(TGraphXY* graph) : graph_(graph) {}
    void ClearGraph() override { graph_->ClearGraph(); }
    TCurveView PlotCurve(const TCurveView& points, TColor color) override { return graph_->PlotCurve(points, color); }
    void DrawCurve(const TCurveView& points, TColor color) override { graph_->DrawCurve(points, color); }

private:
    TGraphXY* graph_;
};

// A null panel gives a null adapter rather than one holding a null pointer, since the adapter's
// methods dereference graph_ without a check.
std::unique_ptr<IRunGraph> Adapter(TGraphXY* graph) {
    return graph ? std::make_unique<TGraphAdapter>(graph) : nullptr;
}

}  // namespace

void InstallFontSubstitutions() {
    // Where the system has no "MS Sans Serif", a face of similar width stands in for it, so
    // that the texts fit their fixed places.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arimo"), QStringLiteral("Arial")});
}

QFont WindowFont() {
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

namespace {

// Both ways of making the graphs end here, so shown and unshown panels get the same titles and
// format. Only the error graph changes its number format: with 17 decimals a value such as
// 0.00000000000000012 still shows digits.
void SetUpRunGraphs(TGraphXY* graphP, TGraphXY* graphI, TGraphXY* graphD) {
    graphP->SetTitle(kGraphPTitle);
    graphI->SetTitle(kGraphITitle);
    graphD->SetTitle(kGraphDTitle);
    graphD->SetNumberFormat("%18.17f");
}

}  // namespace

void CreateRunGraphs(QWidget* hostP, QWidget* hostI, QWidget* hostD, TGraphXY*& graphP, TGraphXY*& graphI,
                     TGraphXY*& graphD) {
    graphP = TGraphXY::Create(hostP);
    graphI = TGraphXY::Create(hostI);
    graphD = TGraphXY::Create(hostD);
    SetUpRunGraphs(graphP, graphI, graphD);
}

// The panels come from plain new with no host, and whatever the three references held before is
// overwritten without being freed.
void CreateUnshownRunGraphs(TGraphXY*& graphP, TGraphXY*& graphI, TGraphXY*& graphD) {
    graphP = new TGraphXY(kGraphHostWidth, kGraphHostHeight);
    graphI = new TGraphXY(kGraphHostWidth, kGraphHostHeight);
    graphD = new TGraphXY(kGraphHostWidth, kGraphHostHeight);
    SetUpRunGraphs(graphP, graphI, graphD);
}

void TitleTableGraph(TGraphXY* graphP, TTableSource source) {
    // The enum value is the index, so kGraphPTitles must keep the order of TTableSource.
    if (graphP) graphP->SetTitle(kGraphPTitles[static_cast<int>(source)]);
}

void TitleSeriesGraph(TGraphXY* graphI, const TSeriesChoice& series, const TDTF03* engine) {
    if (!graphI) return;
    std::string title = kGraphITitle;
    // With no engine, or one without harmonics, there is no K to name and the plain title stays.
    if (engine && !engine->Harmonics.empty()) {
        const int32_t K = EffectiveHarmonics(*engine, series.Harmonics);
        // Only a partial sum that reaches MaxHarmonic counts as the whole series. With MaxHarmonic
        // 20, an effective K of 5 adds the suffix and a partial sum at 20 does not, while another
        // kind at 20 still does.
        const bool whole = series.Kind == TSeriesKind::Partial && K == engine->MaxHarmonic;
        if (!whole)
            title += std::string(" (") + kSeriesKindShortNames[SeriesKindIndex(series.Kind)] + ", K = " +
                     std::to_string(K) + ")";
    }
    graphI->SetTitle(title);
}

// graphs_ holds raw pointers into p_, i_ and d_, so those must stay declared before it: members
// are initialised in the order of declaration. A copy would point at the other object's adapters.
TRunGraphAdapters::TRunGraphAdapters(TGraphXY* p, TGraphXY* i, TGraphXY* d)
    : p_(Adapter(p)), i_(Adapter(i)), d_(Adapter(d)), graphs_{p_.get(), i_.get(), d_.get()} {}

TRunGraphAdapters::~TRunGraphAdapters() = default;

void SaveGraphPicture(TFileDialogParams& dialog, TGraphXY* Graph, TPictureKind Kind, int Factor) {
    if (!Graph) return;
    const bool png = Kind == TPictureKind::Png;
    dialog.Filter = png ? kGraphPngFileFilter : kGraphFileFilter;
    if (!ExecuteSaveDialog(dialog)) return;
    try {
        // Factor matters for the PNG only; the other kinds are told apart by the letter passed to
        // SaveImage.
        if (png)
            Graph->SavePng(dialog.FileName, Factor);
        else
            Graph->SaveImage(dialog.FileName, Kind == TPictureKind::Bmp ? 'B' : 'J');
    } catch (const EGraphImageError& e) {
        // The graph reports a failed write by its error; the window shows it with the file
        // it concerns (the graph chose the name's extension itself).
        MessageDlg(e.FileName + "\r\n" + e.what(), mtError, {mbOK});
    } catch (const std::exception& e) {
        // Other exceptions carry no file name, so their text is shown alone.
        MessageDlg(e.what(), mtError, {mbOK});
    }
}
