// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MainWindow: the main window Form1 of class TForm1. The form (MainWindow.ui) holds every control
// with its name, place, texts and initial state; this class binds the control events to
// their handlers, reads the controls into the run library's inputs and owns the session
// (run/Session.h) and the three graphs.

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/Run.h"
#include "run/Session.h"
#include "run/SessionFile.h"
#include "app/SourceWindow.h"
#include "platform/qt/ComboBoxIndex.h"
#include "platform/qt/LogMemo.h"
#include "platform/Dialogs.h"
#include "platform/Log.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QLabel;
class TGraphXY;
class TConvergenceForm;
class TSourceForm;
enum class TPictureKind;

namespace Ui {
class TForm1;
}

class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    // Builds the window from its form description, then runs FormCreate.
    explicit TForm1(QWidget* parent = nullptr);
    // Runs FormDestroy, then empties the run arrays.
    ~TForm1() override;

    // The controls, as the form description made them.
    Ui::TForm1& Controls() { return *ui; }
    // The operations log that MemoReport shows. Call SyncLogFromMemo first where the user's
    // own edits of the memo must count.
    TLog& Log() { return session_.Log(); }
    // Hands the memo's text back to the log when the user has edited it.
    void SyncLogFromMemo();
    // Whether the log holds edits by hand that no save of the log has written since.
    bool LogEditsUnsaved() const;

    // The session the window works on (the run library's), its run state and the shared
    // dialog settings.
    TRunSession& Session() { return session_; }
    TRunState& Run() { return session_.Run(); }
    TFileDialogParams& OpenDialog1() { return session_.OpenDialog1(); }
    TFileDialogParams& SaveDialog1() { return session_.SaveDialog1(); }
    TGraphXY* GraphP() const { return graphP_; }
    TGraphXY* GraphI() const { return graphI_; }
    TGraphXY* GraphD() const { return graphD_; }
    // How a run sums the harmonics: the menu item FFT1 checked is automatic (the fast
    // Fourier transform at large N), unchecked always the sweep. The transform at every N
    // shows the item checked.
    TDTFFFTMode FFTMode() const { return session_.FFTMode; }
    void SetFFTMode(TDTFFFTMode mode);

    // The series' harmonics (kAllHarmonics or K) and its kind: the next run uses them;
    // after a run a change forms the series, its graphs and the log again at once.
    void SetSeriesChoice(const TSeriesChoice& choice);
    const TSeriesChoice& Series() const { return session_.Series(); }
    // The convergence window (made at first use, hidden until its menu item opens it), with
    // the view of the last run formed when it is not yet (false when cancelled).
    TConvergenceForm* ConvergenceForm();
    bool UpdateConvergenceView();

    // What makes the table: the coefficient list, a formula or a data file (the next run
    // uses it); the menu bar shows it. The source window is made at first use.
    const TSourceChoice& Source() const { return source_; }
    void SetSource(const TSourceChoice& choice);
    TSourceForm* SourceForm();

    // Loads a coefficient file named without the load dialog (the command line, a dropped
    // file) exactly as if it had been chosen there.
    void OpenCoefficientFile(const std::string& FileName);

    // The coefficient list's own editing (its context menu, and Ctrl+V and Ctrl+Z while it
    // has the focus): the clipboard's list appended, the list emptied, and the last change
    // of the list (an add, an edit, a delete, a load, a Maclaurin list, a paste, a clear)
    // undone, the file name it showed included.
    void PasteCoefficientsClick();
    void ClearCoefficientsClick();
    void UndoCoefficientsClick();
    bool CanUndoCoefficients() const { return !coeffUndo_.empty(); }

    // Sessions: everything a run reads, as the controls, the menu and the convergence and
    // source windows hold it; "Открыть сеанс…" and "Сохранить сеанс…" (menu "Файлы").
    TSessionSettings SessionSettings() const;
    void ApplySessionSettings(const TSessionSettings& settings);
    void OpenSession1Click();
    // A session file named without the dialog (the command line, the file manager).
    void OpenSessionFile(const std::string& FileName);
    void SaveSession1Click();

public slots:
    void FormCreate();
    void FormDestroy();

    // Approximation and log.
    void SpButCalcDTFClick();
    void SpButRunReportFuncClick();
    // Interval multipliers and graph images.
    void SpButPiClick();
    void SpButEClick();
    void SpButSavePolinomGraphicClick();
    void SpButSaveGraphIntegtalClick();
    void SpButSaveAbsErrorGraphicClick();
    // Coefficient tools.
    void ListBoxCoeffClick();
    void SpButAddCoeffClick();
    void SpButEditCoeffClick();
    void SpButDelCoeffClick();
    void SpButCalcPolinomClick();
    void SpButLoadCoeffClick();
    void N5Click();
    void SpButSaveCoeffClick();
    void N7Click();
    void SpButLoadFuncCoeffClick();
    void CmbBoxFuncIndClick();
    // Mini calculator.
    void SpButPlusClick();
    void SpButMinusClick();
    void SpButMultClick();
    void SpButDivClick();
    void SpButFuncClick();
    // Spectrum export.
    void Lumenar1Click();
    void Vexilor1Click();
    // "Сохранить таблицы в CSV…".
    void CSV1Click();
    // "Выход".
    void N3Click();
    // "Быстрое преобразование Фурье при больших N" (menu "Вычисление").
    void FFT1Click();
    // "Сходимость ряда и спектр..." (menu "Вычисление"), and the convergence window's
    // pictures and table: the JPEG saves of its two graphs and the error curves as CSV.
    void Convergence1Click();
    // "Источник таблицы..." (menu "Вычисление"): the window of the table's source.
    void Source1Click();
    void SaveSpectrumGraphic();
    void SaveConvergenceGraphic();
    void ExportConvergenceCsv();

protected:
    // A log edited by hand and not saved: the question whether to save it first (Yes saves,
    // and the window stays open when that save did not happen; Cancel keeps it open).
    void closeEvent(QCloseEvent* event) override;
    bool SaveLogByHand();  // the log saved through the dialog; true when written

private:
    void FinishForm();  // what the form description cannot say in Qt terms
    // Moves another window of the program beside this one, within the screen.
    void PlaceBeside(QWidget* window) const;
    void BindEvents();
    void BindLog();
    void MultiplyInterval(bool byPi);
    void SaveGraphImage(TGraphXY* Graph);
    void SaveGraphPng(TGraphXY* Graph, int Factor);
    void SaveGraphPicture(TGraphXY* Graph, TPictureKind Kind, int Factor);
    void BindExtraActions();
    void BindCoefficientListEditing();
    // Runs a change of the coefficient list; when the list or its file name changed, what
    // they were before becomes the last change to undo.
    void ChangeCoefficientList(const std::function<void()>& change);

    std::unique_ptr<Ui::TForm1> ui;
    TRunSession session_;
    bool syncingLog_ = false;
    bool logEditedUnsaved_ = false;  // edits by hand handed to the log, not saved since
    TGraphXY* graphP_ = nullptr;
    TGraphXY* graphI_ = nullptr;
    TGraphXY* graphD_ = nullptr;
    TConvergenceForm* convergence_ = nullptr;
    TSourceChoice source_;
    TSourceForm* sourceForm_ = nullptr;
    QLabel* sourceLabel_ = nullptr;  // the menu bar's line of the source in force
    // The coefficient list before each of its last changes, the latest last.
    struct TCoeffListState {
        std::vector<std::string> texts;
        QString fileName;
    };
    std::vector<TCoeffListState> coeffUndo_;
    QAction* undoCoeffsAction_ = nullptr;
    TFileDialogParams sessionDialog_;  // the session files' dialogs, the last name kept
};
