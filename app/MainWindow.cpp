// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainWindow.h"
#include "app/AppTexts.h"
#include "platform/qt/ComboBoxIndex.h"
#include "platform/qt/Translations.h"
#include "app/ProgressWindow.h"
#include "app/ConvergenceWindow.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/glyphs/Glyphs.h"
#include "app/RunGraphs.h"
#include "run/Reports.h"
#include "calc/MiniCalcPanel.h"
#include "graph/GraphXY.h"
#include "numtext/EditRead.h"
#include "numtext/NumberText.h"
#include "poly/CoeffList.h"
#include "poly/CoeffTools.h"
#include "poly/PolyTexts.h"
#include "poly/Polynomial.h"
#include "ui_MainWindow.h"

#include "run/SpectrumExport.h"
#include "app/DesktopFiles.h"
#include "run/TableExport.h"
#include "platform/MemoryRoom.h"
#include "platform/TextFile.h"
#include "platform/qt/DateText.h"
#include "run/RunTexts.h"
#include "platform/PlatformTexts.h"

using enum TMsgDlgType;
using enum TMsgDlgBtn;

namespace {

// Every list and drop-down row of the window is 13 pixels high.
constexpr int kItemHeight = 13;
// The client area below the menu; with the frame the window is 1020 x 692.
constexpr int kClientWidth = 1012;
constexpr int kClientHeight = 646;

class TFixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
    }
};

// A number text written with a comma as its decimal separator, with the system's instead.
std::string WithDecimalSeparator(std::string text) {
    std::replace(text.begin(), text.end(), ',', DecimalSeparator());
    return text;
}

std::vector<std::string> ListTexts(const QListWidget* list) {
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
}

// The page tabs draw the style's focus frame inside the current tab while they have the
// focus: the style draws none on tabs, and the focus starts there, where Left and Right
// change the page.
class TTabFocusStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element != CE_TabBarTabLabel || !(option->state & State_HasFocus)) return;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*option);
        // The frame shows whether the focus came by the keyboard or not.
        frame.state |= State_KeyboardFocusChange;
        const int inset = 1 + pixelMetric(PM_DefaultFrameWidth, option, widget);
        frame.rect = option->rect.adjusted(inset + 1, inset, -inset - 1, -inset);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
};

// The hint of a button with a key: its text, then the key in parentheses.
void AddKeyToHint(QWidget* button, const QKeySequence& key) {
    QString hint = button->toolTip();
    if (!hint.endsWith(QLatin1Char(' '))) hint += QLatin1Char(' ');
    button->setToolTip(hint + QLatin1Char('(') + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()) {
    SetDateTimeTextSource(&SystemDateTimeText);  // the files' dates as the system's locale writes them
    // The form in the language the program speaks: uic's retranslateUi asks the installed
    // translation for each of its texts.
    translations::FollowLanguage();
    ui->setupUi(this);
    FinishForm();
    BindLog();
    BindEvents();
    FormCreate();
    BindExtraActions();
    BindCoefficientListEditing();
    // The session items, before the last separator of the menu "Файлы".
    QAction* last = nullptr;
    for (QAction* action : ui->N1->actions())
        if (action->isSeparator()) last = action;
    const struct {
        const char* name;
        const char* text;
        void (TForm1::*handler)();
    } sessionItems[] = {
        {"OpenSession1", kOpenSessionMenuText, &TForm1::OpenSession1Click},
        {"SaveSession1", kSaveSessionMenuText, &TForm1::SaveSession1Click},
    };
    for (const auto& item : sessionItems) {
        auto* action = new QAction(ProgramText(item.text), this);
        action->setObjectName(QString::fromUtf8(item.name));
        connect(action, &QAction::triggered, this, item.handler);
        ui->N1->insertAction(last, action);
    }
}

TForm1::~TForm1() {
    FormDestroy();
    Run().EmptyArrays();
}

void TForm1::FinishForm() {
    setWindowIcon(glyphs::ProgramIcon());

    // The menu's separators carry their names as the other items do.
    const char* separatorNames[] = {"N6", "N4", "N2"};
    int separator = 0;
    for (QAction* action : ui->N1->actions())
        if (action->isSeparator() && separator < 3) action->setObjectName(separatorNames[separator++]);

    // Fonts: the faces asked for, with the kind to fall back on when the face is missing.
    // Where the system has no "MS Sans Serif", a face of similar width stands in for it, so
    // that the texts fit their fixed places.
    InstallFontSubstitutions();
    QFont windowFont = font();
    windowFont.setStyleHint(QFont::SansSerif);
    setFont(windowFont);
    QFont memoFont = ui->MemoReport->font();
    memoFont.setStyleHint(QFont::TypeWriter);
    memoFont.setFixedPitch(true);
    ui->MemoReport->setFont(memoFont);
    ui->MemoReport->setTabChangesFocus(true);

    // Labels marked in the form as sized to their text.
    for (QLabel* label : findChildren<QLabel*>())
        if (label->property("autoSize").toBool()) label->resize(label->sizeHint());

    // Speed buttons: glyph and hint. Tab reaches them and Space presses them; a mouse click
    // leaves the focus where it was.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        button->setIcon(glyphs::SpeedButtonGlyph(button->objectName()));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setFocusPolicy(Qt::TabFocus);
    }

    ui->Image1->setPixmap(glyphs::FormulaPicture(ui->Image1->width(), ui->Image1->height()));

    // The default coefficient texts are written with a comma in the form: they take the
    // system's decimal separator, so that the default run is the same polynomial everywhere.
    for (int i = 0; i < ui->ListBoxCoeff->count(); ++i) {
        QListWidgetItem* item = ui->ListBoxCoeff->item(i);
        item->setText(QString::fromStdString(WithDecimalSeparator(item->text().toStdString())));
    }

    ui->ListBoxCoeff->setItemDelegate(new TFixedHeightDelegate(ui->ListBoxCoeff));
    ui->ListBoxCoeff->setUniformItemSizes(true);
    // A combo box takes the mouse wheel only while it has the focus: a notch over one that
    // has not must not choose an item (choosing a Maclaurin function replaces the list).
    auto* wheelGuard = new TFocusedWheelOnly(this);
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setItemDelegate(new TFixedHeightDelegate(combo));
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFocusPolicy(Qt::StrongFocus);
        combo->installEventFilter(wheelGuard);
    }

    ui->PageControl1->setCurrentIndex(0);
    auto* tabFocusStyle = new TTabFocusStyle;
    tabFocusStyle->setParent(ui->PageControl1->tabBar());
    ui->PageControl1->tabBar()->setStyle(tabFocusStyle);
    // The focus starts on the tabs of the log and the graphs, where a stray key changes
    // nothing but the page shown.
    ui->PageControl1->tabBar()->setFocus();

    // The source of the table, always in sight at the right end of the menu bar (the fixed
    // layout below has no place for it).
    sourceLabel_ = new QLabel(QString::fromStdString(SourceShownText(source_)), menuBar());
    sourceLabel_->setObjectName(QStringLiteral("StaticTextTableSource"));
    sourceLabel_->setContentsMargins(0, 0, 8, 0);
    menuBar()->setCornerWidget(sourceLabel_, Qt::TopRightCorner);

    // Outer size 1020 x 692 with the frame, in the centre of the screen.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(kClientWidth, kClientHeight + menuHeight);
    // The controls sit at fixed places: the window keeps its size and cannot be maximised.
    setFixedSize(size());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2 + 4, (kClientHeight + menuHeight) / 2 + 12));
    }
}

void TForm1::BindLog() {
    // A first edit too long or too large to make asks first, and may save the log instead.
    ui->MemoReport->OnSaveInstead = [this] { session_.SaveLog(); };
    Log().SetOnChange([this] {
        if (syncingLog_) return;  // the memo already shows these lines
        ui->MemoReport->ShowLines(Log().Snapshot());
    });
}

bool TForm1::LogEditsUnsaved() const { return logEditedUnsaved_ || ui->MemoReport->Edited(); }

void TForm1::closeEvent(QCloseEvent* event) {
    if (LogEditsUnsaved() && Log().Count() > 0) {
        SyncLogFromMemo();
        const TModalResult answer = MessageDlg(kUnsavedLogQuestion, mtConfirmation, {mbYes, mbNo, mbCancel});
        if (answer == TModalResult::mrCancel || (answer == TModalResult::mrYes && !SaveLogByHand())) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

bool TForm1::SaveLogByHand() {
    SyncLogFromMemo();
    if (!session_.SaveLog()) return false;
    logEditedUnsaved_ = false;
    return true;
}

void TForm1::SyncLogFromMemo() {
    if (!ui->MemoReport->Edited()) return;
    logEditedUnsaved_ = true;
    syncingLog_ = true;
    Log().SetLines(ui->MemoReport->Lines());
    syncingLog_ = false;
    ui->MemoReport->ClearEdited();
}

void TForm1::BindEvents() {
    struct TClick {
        QToolButton* button;
        void (TForm1::*handler)();
    };
    const TClick clicks[] = {
        {ui->SpButCalcDTF, &TForm1::SpButCalcDTFClick},
        {ui->SpButRunReportFunc, &TForm1::SpButRunReportFuncClick},
        {ui->SpButPi, &TForm1::SpButPiClick},
        {ui->SpButE, &TForm1::SpButEClick},
        {ui->SpButSavePolinomGraphic, &TForm1::SpButSavePolinomGraphicClick},
        {ui->SpButSaveGraphIntegtal, &TForm1::SpButSaveGraphIntegtalClick},
        {ui->SpButSaveAbsErrorGraphic, &TForm1::SpButSaveAbsErrorGraphicClick},
        {ui->SpButAddCoeff, &TForm1::SpButAddCoeffClick},
        {ui->SpButEditCoeff, &TForm1::SpButEditCoeffClick},
        {ui->SpButDelCoeff, &TForm1::SpButDelCoeffClick},
        {ui->SpButCalcPolinom, &TForm1::SpButCalcPolinomClick},
        {ui->SpButLoadCoeff, &TForm1::SpButLoadCoeffClick},
        {ui->SpButSaveCoeff, &TForm1::SpButSaveCoeffClick},
        {ui->SpButLoadFuncCoeff, &TForm1::SpButLoadFuncCoeffClick},
        {ui->SpButPlus, &TForm1::SpButPlusClick},
        {ui->SpButMinus, &TForm1::SpButMinusClick},
        {ui->SpButMult, &TForm1::SpButMultClick},
        {ui->SpButDiv, &TForm1::SpButDivClick},
        {ui->SpButFunc, &TForm1::SpButFuncClick},
    };
    for (const TClick& c : clicks) connect(c.button, &QToolButton::clicked, this, c.handler);

    struct TMenuClick {
        QAction* action;
        void (TForm1::*handler)();
    };
    const TMenuClick menuClicks[] = {
        {ui->N5, &TForm1::N5Click},
        {ui->N7, &TForm1::N7Click},
        {ui->Lumenar1, &TForm1::Lumenar1Click},
        {ui->Vexilor1, &TForm1::Vexilor1Click},
        {ui->N3, &TForm1::N3Click},
        {ui->FFT1, &TForm1::FFT1Click},
        {ui->Convergence1, &TForm1::Convergence1Click},
        {ui->Source1, &TForm1::Source1Click},
    };
    for (const TMenuClick& c : menuClicks) connect(c.action, &QAction::triggered, this, c.handler);

    // Keys. F9 runs the approximation; Return runs it from the fields of N and the interval,
    // adds the coefficient from its field and evaluates P at X from that field.
    auto* runKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
    connect(runKey, &QShortcut::activated, this, &TForm1::SpButCalcDTFClick);
    AddKeyToHint(ui->SpButCalcDTF, runKey->key());
    for (QLineEdit* edit : {ui->EditNumP, ui->EditXB, ui->EditXE})
        connect(edit, &QLineEdit::returnPressed, this, &TForm1::SpButCalcDTFClick);
    connect(ui->EditCoeff, &QLineEdit::returnPressed, this, &TForm1::SpButAddCoeffClick);
    connect(ui->EditX, &QLineEdit::returnPressed, this, &TForm1::SpButCalcPolinomClick);
    // Ctrl+O and Ctrl+S load and save the coefficient file, from the menu items.
    ui->N5->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ui->N7->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    AddKeyToHint(ui->SpButLoadCoeff, ui->N5->shortcut());
    AddKeyToHint(ui->SpButSaveCoeff, ui->N7->shortcut());
    // The menu: F10 opens it, and so does Alt with the underlined first letter of a title
    // (Ф, В: no other control of the window has a letter).
    for (QMenu* menu : {ui->N1, ui->N8}) menu->setTitle(QLatin1Char('&') + menu->title());
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(ui->N1->menuAction()); });

    // A click on the list, or moving through it with the keys.
    connect(ui->ListBoxCoeff, &QListWidget::clicked, this, &TForm1::ListBoxCoeffClick);
    connect(ui->ListBoxCoeff, &QListWidget::currentRowChanged, this, [this](int) {
        if (ui->ListBoxCoeff->hasFocus()) ListBoxCoeffClick();
    });
    // Choosing a function in the list (by mouse or keys) loads its coefficients at once.
    connect(ui->CmbBoxFuncInd, &QComboBox::activated, this, &TForm1::CmbBoxFuncIndClick);
}

// ---- Start and end ---------------------------------------------------------------------

void TForm1::FormCreate() {
    if (!Run().DTFEngine) Run().DTFEngine = std::make_unique<TDTF03>();
    UpdateCoeffInfo(ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower);
    CreateRunGraphs(ui->PanelP, ui->PanelI, ui->PanelD, graphP_, graphI_, graphD_);
}

void TForm1::FormDestroy() {
    if (Run().DTFEngine) {
        Run().DTFEngine->Release();
        Run().DTFEngine.reset();
    }
    for (TGraphXY** graph : {&graphP_, &graphI_, &graphD_}) {
        if (*graph) (*graph)->Destroy();
        *graph = nullptr;
    }
}

void TForm1::N3Click() { close(); }

void TForm1::FFT1Click() { session_.FFTMode = ui->FFT1->isChecked() ? TDTFFFTMode::Auto : TDTFFFTMode::Off; }

void TForm1::SetFFTMode(TDTFFFTMode mode) {
    session_.FFTMode = mode;
    ui->FFT1->setChecked(mode != TDTFFFTMode::Off);
}

// ---- The run and the log ---------------------------------------------------------------

void TForm1::SpButCalcDTFClick() {
    if (source_.Source == TTableSource::Coefficients && ui->ListBoxCoeff->count() == 0) return;
    // A run uses the choice in force, not a frame of the series building up.
    if (convergence_) convergence_->StopAnimation();
    TRunInputs in;
    // A data file's points are its own count: the field of N is not read for it.
    if (source_.Source != TTableSource::Data && !ReadNumber(ui->EditNumP, in.Nx)) return;
    if (!ReadNumber(ui->EditXB, in.Xb)) return;
    if (!ReadNumber(ui->EditXE, in.Xe)) return;
    in.Coefficients = ListTexts(ui->ListBoxCoeff);
    in.Method = KindOfIndex<TQuadrature>(ComboItemIndex(ui->CmbBoxDTFMhet), std::size(kQuadratureNames));
    in.PhaseInDegrees = ui->CheckBoxOutDeg->isChecked();
    in.CoeffStyle = KindOfIndex<TCoeffStyle>(ComboItemIndex(ui->ComboBoxDTFCoeffStyle), std::size(kCoeffStyleNames));
    in.ReportStyle = KindOfIndex<TReportStyle>(ComboItemIndex(ui->ComboBoxReportStyle), std::size(kReportStyleNames));

    in.Source = source_.Source;
    in.Formula = source_.Formula;
    in.DataFile = source_.DataFile;
    in.Extension = source_.Extension;

    TitleTableGraph(graphP_, in.Source);
    const TRunGraphAdapters graphs(graphP_, graphI_, graphD_);
    SyncLogFromMemo();
    // A long computation shows its progress and can be cancelled; a window that is not on
    // the screen shows nothing.
    std::unique_ptr<TProgressWindow> progress;
    if (isVisible()) progress = std::make_unique<TProgressWindow>(this);
    session_.Calculate(std::move(in), graphs.Graphs(), progress.get());
    TitleSeriesGraph(graphI_, session_.Series(), Run().DTFEngine.get());
    if (convergence_ && convergence_->isVisible()) {
        // The window of the convergence comes to the front with the new run's view.
        UpdateConvergenceView();
        convergence_->raise();
    }
}

// ---- The series' harmonics and the convergence window ------------------------------

void TForm1::SetSeriesChoice(const TSeriesChoice& choice) {
    if (choice == session_.Series()) return;
    if (convergence_) convergence_->SetChoice(choice);
    const TRunGraphAdapters graphs(nullptr, graphI_, graphD_);
    SyncLogFromMemo();
    std::unique_ptr<TProgressWindow> progress;
    if (isVisible() && session_.HasRun()) progress = std::make_unique<TProgressWindow>(this);
    session_.SetSeriesChoice(choice, graphs.Graphs(), progress.get());
    if (session_.HasRun()) TitleSeriesGraph(graphI_, session_.Series(), Run().DTFEngine.get());
}

TConvergenceForm* TForm1::ConvergenceForm() {
    if (!convergence_) {
        // The toolkit cannot fail cleanly while it builds a window (its fonts, its forms):
        // without the room for one, the memory message instead.
        if (!memoryroom::RoomToStart()) {
            MessageDlg(PointCountMemoryMessage(static_cast<int32_t>(Run().ArrP.size())), mtError, {mbOK});
            return nullptr;
        }
        convergence_ = new TConvergenceForm(this);
        convergence_->setAttribute(Qt::WA_DontShowOnScreen, testAttribute(Qt::WA_DontShowOnScreen));
        convergence_->SetChoice(session_.Series());
        for (TGraphXY* graph : {convergence_->GraphS(), convergence_->GraphC()})
            graph->OnSavePngHook = [this](TGraphXY* g, int factor) { SaveGraphPng(g, factor); };
        convergence_->OnChoiceChanged = [this](const TSeriesChoice& choice) { SetSeriesChoice(choice); };
        convergence_->OnSaveTable = [this] { ExportConvergenceCsv(); };
        convergence_->SetAnimationGraph(graphI_);
    }
    return convergence_;
}

bool TForm1::UpdateConvergenceView() {
    TConvergenceForm* form = ConvergenceForm();
    if (!form) return false;
    if (!session_.ViewStale()) return true;
    TConvergenceView view;
    std::unique_ptr<TProgressWindow> progress;
    if (isVisible()) progress = std::make_unique<TProgressWindow>(this);
    if (!session_.FormView(view, progress.get())) return false;
    session_.MarkViewCurrent();
    form->ShowView(std::move(view), session_.Series());
    return true;
}

void TForm1::Convergence1Click() {
    TConvergenceForm* form = ConvergenceForm();
    if (!form) return;
    if (!form->isVisible()) PlaceBeside(form);
    form->show();
    form->raise();
    form->activateWindow();
    UpdateConvergenceView();
}

void TForm1::PlaceBeside(QWidget* window) const {
    // To the right of the main window where the screen has the room, else at the screen's
    // right edge; never above its top or off its bottom.
    const QScreen* s = screen();
    if (!s) return;
    const QRect area = s->availableGeometry();
    const QRect main = frameGeometry();
    const QSize size = window->frameGeometry().size().isEmpty() ? window->size() : window->frameGeometry().size();
    int x = main.right() + 1;
    if (x + size.width() > area.right() + 1) x = std::max(area.left(), area.right() + 1 - size.width());
    const int y = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
    window->move(x, y);
}

void TForm1::SetSource(const TSourceChoice& choice) {
    source_ = choice;
    if (sourceForm_) sourceForm_->SetChoice(choice);
    if (sourceLabel_) sourceLabel_->setText(QString::fromStdString(SourceShownText(source_)));
}

TSourceForm* TForm1::SourceForm() {
    if (!sourceForm_) {
        sourceForm_ = new TSourceForm(this, OpenDialog1());
        sourceForm_->setAttribute(Qt::WA_DontShowOnScreen, testAttribute(Qt::WA_DontShowOnScreen));
        sourceForm_->SetChoice(source_);
        sourceForm_->OnChanged = [this](const TSourceChoice& choice) { SetSource(choice); };
    }
    return sourceForm_;
}

void TForm1::Source1Click() {
    TSourceForm* form = SourceForm();
    form->show();
    form->raise();
    form->activateWindow();
}

void TForm1::SaveSpectrumGraphic() {
    if (UpdateConvergenceView()) SaveGraphImage(convergence_->GraphS());
}

void TForm1::SaveConvergenceGraphic() {
    if (UpdateConvergenceView()) SaveGraphImage(convergence_->GraphC());
}

void TForm1::ExportConvergenceCsv() {
    if (UpdateConvergenceView()) session_.ExportConvergenceCsv(convergence_->View());
}

void TForm1::SpButRunReportFuncClick() {
    SyncLogFromMemo();
    switch (ComboItemIndex(ui->CBoxReportCmd)) {
    case 0:
        session_.ClearLog();
        logEditedUnsaved_ = false;  // the edits are gone with the lines
        break;
    case 1: session_.WriteCoefficientsToLog(ListTexts(ui->ListBoxCoeff)); break;
    case 2: SaveLogByHand(); break;
    default: break;
    }
}

// ---- Interval multipliers --------------------------------------------------------------

void TForm1::SpButPiClick() { MultiplyInterval(true); }
void TForm1::SpButEClick() { MultiplyInterval(false); }

void TForm1::MultiplyInterval(bool byPi) {
    Extended k = 0;
    if (!ReadNumber(ui->EditScale, k)) return;
    const Extended v = byPi ? k * kDTFPi : std::exp(1.0L) * k;
    if (!std::isfinite(v)) {
        MessageDlg(kMultiplierOverflowMessage, mtError, {mbOK});
        return;
    }
    const QString text = QString::fromStdString(FloatToStr(v));
    QLineEdit* target = nullptr;
    switch (ComboItemIndex(ui->CbBoxXbXeX)) {
    case 0: target = ui->EditXE; break;
    case 1: target = ui->EditXB; break;
    case 2: target = ui->EditX; break;
    default: return;
    }
    target->setText(text);
}

// ---- Graph images ----------------------------------------------------------------------

void TForm1::SpButSavePolinomGraphicClick() { SaveGraphImage(graphP_); }
void TForm1::SpButSaveGraphIntegtalClick() { SaveGraphImage(graphI_); }
void TForm1::SpButSaveAbsErrorGraphicClick() { SaveGraphImage(graphD_); }

void TForm1::SaveGraphImage(TGraphXY* Graph) { SaveGraphPicture(Graph, TPictureKind::Jpeg, 1); }

void TForm1::SaveGraphPng(TGraphXY* Graph, int Factor) { SaveGraphPicture(Graph, TPictureKind::Png, Factor); }

// What the window offers beyond its classic controls: the graphs' context menus save
// through the window's dialog, the tables go to CSV files, and a coefficient file dropped
// on the window is loaded.
void TForm1::BindExtraActions() {
    for (TGraphXY* graph : {graphP_, graphI_, graphD_})
        if (graph) graph->OnSavePngHook = [this](TGraphXY* g, int factor) { SaveGraphPng(g, factor); };
    connect(ui->CSV1, &QAction::triggered, this, &TForm1::CSV1Click);
    new TCoeffFileDrop(this, [this](const std::string& path) { OpenCoefficientFile(path); });
}

// The JPEG picture of the save buttons, or the PNG picture of the graph's menu (Factor 2:
// drawn again at twice the size): the same dialog, name rule and failure box.
void TForm1::SaveGraphPicture(TGraphXY* Graph, TPictureKind Kind, int Factor) {
    ::SaveGraphPicture(SaveDialog1(), Graph, Kind, Factor);
}

// ---- Sessions --------------------------------------------------------------------------

TSessionSettings TForm1::SessionSettings() const {
    TSessionSettings s;
    s.Coefficients = ListTexts(ui->ListBoxCoeff);
    s.N = ui->EditNumP->text().toStdString();
    s.Xb = ui->EditXB->text().toStdString();
    s.Xe = ui->EditXE->text().toStdString();
    s.Method = KindOfIndex<TQuadrature>(ComboItemIndex(ui->CmbBoxDTFMhet), std::size(kQuadratureNames));
    s.PhaseInDegrees = ui->CheckBoxOutDeg->isChecked();
    s.CoeffStyle = KindOfIndex<TCoeffStyle>(ComboItemIndex(ui->ComboBoxDTFCoeffStyle), std::size(kCoeffStyleNames));
    s.ReportStyle = KindOfIndex<TReportStyle>(ComboItemIndex(ui->ComboBoxReportStyle), std::size(kReportStyleNames));
    s.FFTMode = session_.FFTMode;
    s.Series = session_.Series();
    s.Source = source_.Source;
    s.Formula = source_.Formula;
    s.DataFile = source_.DataFile;
    s.Extension = source_.Extension;
    return s;
}

void TForm1::ApplySessionSettings(const TSessionSettings& s) {
    ChangeCoefficientList([&] {
        SetCoefficientTexts(ui->ListBoxCoeff, s.Coefficients);
        ui->StaticTextCoeffPower->clear();
        UpdateCoeffInfo(ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower);
    });
    ui->EditNumP->setText(QString::fromStdString(s.N));
    ui->EditXB->setText(QString::fromStdString(s.Xb));
    ui->EditXE->setText(QString::fromStdString(s.Xe));
    ui->CmbBoxDTFMhet->setCurrentIndex(static_cast<int>(s.Method));
    ui->CheckBoxOutDeg->setChecked(s.PhaseInDegrees);
    ui->ComboBoxDTFCoeffStyle->setCurrentIndex(static_cast<int>(s.CoeffStyle));
    ui->ComboBoxReportStyle->setCurrentIndex(static_cast<int>(s.ReportStyle));
    SetFFTMode(s.FFTMode);
    SetSource({s.Source, s.Formula, s.DataFile, s.Extension});
    SetSeriesChoice(s.Series);
}

void TForm1::OpenSession1Click() {
    sessionDialog_.Filter = kSessionFileFilter;
    if (!ExecuteOpenDialog(sessionDialog_)) return;
    OpenSessionFile(sessionDialog_.FileName);
}

void TForm1::OpenSessionFile(const std::string& FileName) {
    TSessionSettings settings;
    std::string reason;
    if (!ReadSessionFile(FileName, settings, reason)) {
        MessageDlg(SessionLoadErrorMessage(FileName, reason), mtError, {mbOK});
        return;
    }
    sessionDialog_.FileName = FileName;
    ApplySessionSettings(settings);
}

void TForm1::SaveSession1Click() {
    sessionDialog_.Filter = kSessionFileFilter;
    if (!ExecuteSaveDialog(sessionDialog_)) return;
    const std::string path = textfile::WithExtension(sessionDialog_.FileName, kSessionFileExt);
    if (textfile::FileExists(path) &&
        MessageDlg(kFileExistsQuestion, mtInformation, {mbYes, mbNo}) != TModalResult::mrYes)
        return;
    if (!WriteSessionFile(path, SessionSettings())) MessageDlg(SessionSaveErrorMessage(path), mtError, {mbOK});
}

// ---- Coefficient tools -----------------------------------------------------------------

// How many earlier states of the list Ctrl+Z can go back to, and how many items they may
// hold together (the oldest go first).
constexpr size_t kCoeffUndoDepth = 100;
constexpr size_t kCoeffUndoItems = 1000000;

void TForm1::BindCoefficientListEditing() {
    QListWidget* list = ui->ListBoxCoeff;
    struct TItem {
        const char* name;
        const char* text;
        QKeySequence key;
        void (TForm1::*handler)();
    };
    const TItem items[] = {
        {"ActionPasteCoeffs", kPasteCoeffsMenuText, QKeySequence(Qt::CTRL | Qt::Key_V), &TForm1::PasteCoefficientsClick},
        {"ActionUndoCoeffs", kUndoCoeffsMenuText, QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::UndoCoefficientsClick},
        {"ActionClearCoeffs", kClearCoeffsMenuText, QKeySequence(), &TForm1::ClearCoefficientsClick},
    };
    for (const TItem& item : items) {
        auto* action = new QAction(ProgramText(item.text), list);
        action->setObjectName(QString::fromUtf8(item.name));
        action->setShortcut(item.key);
        action->setShortcutContext(Qt::WidgetShortcut);  // the fields keep their own Ctrl+V and Ctrl+Z
        connect(action, &QAction::triggered, this, item.handler);
        list->addAction(action);
        if (item.handler == &TForm1::UndoCoefficientsClick) undoCoeffsAction_ = action;
    }
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    undoCoeffsAction_->setEnabled(false);
}

void TForm1::ChangeCoefficientList(const std::function<void()>& change) {
    TCoeffListState before{ListTexts(ui->ListBoxCoeff), ui->StaticTextFileName->text()};
    change();
    if (before.fileName == ui->StaticTextFileName->text() && before.texts == ListTexts(ui->ListBoxCoeff)) return;
    coeffUndo_.push_back(std::move(before));
    size_t items = 0;
    for (const TCoeffListState& state : coeffUndo_) items += state.texts.size();
    while (coeffUndo_.size() > 1 && (coeffUndo_.size() > kCoeffUndoDepth || items > kCoeffUndoItems)) {
        items -= coeffUndo_.front().texts.size();
        coeffUndo_.erase(coeffUndo_.begin());
    }
    undoCoeffsAction_->setEnabled(true);
}

void TForm1::PasteCoefficientsClick() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string text = clipboard ? clipboard->text().toStdString() : std::string();
    ChangeCoefficientList(
        [&] { PasteCoefficients(text, ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower); });
}

void TForm1::ClearCoefficientsClick() {
    ChangeCoefficientList([&] {
        ClearCoefficients(ui->StaticTextCoeffPower, ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower);
    });
}

void TForm1::UndoCoefficientsClick() {
    if (coeffUndo_.empty()) return;
    TCoeffListState state = std::move(coeffUndo_.back());
    coeffUndo_.pop_back();
    SetCoefficientTexts(ui->ListBoxCoeff, state.texts);
    ui->StaticTextFileName->setText(state.fileName);
    ui->StaticTextCoeffPower->clear();
    UpdateCoeffInfo(ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower);
    undoCoeffsAction_->setEnabled(!coeffUndo_.empty());
}

void TForm1::ListBoxCoeffClick() { ShowSelectedCoefficient(ui->EditCoeff, ui->StaticTextCoeffPower, ui->ListBoxCoeff); }

void TForm1::SpButAddCoeffClick() {
    ChangeCoefficientList(
        [&] { AddCoefficient(ui->EditCoeff, ui->ListBoxCoeff, ui->StaticTextCoffCount, ui->StaticTextMaxPower); });
}

void TForm1::SpButEditCoeffClick() {
    ChangeCoefficientList([&] { ChangeCoefficient(ui->EditCoeff, ui->ListBoxCoeff); });
}

void TForm1::SpButDelCoeffClick() {
    ChangeCoefficientList([&] {
        DeleteCoefficient(ui->EditCoeff, ui->StaticTextCoeffPower, ui->ListBoxCoeff, ui->StaticTextCoffCount,
                          ui->StaticTextMaxPower);
    });
}

void TForm1::SpButCalcPolinomClick() { CalcPolynomialAtX(ui->EditX, ui->EditPolinom, ui->ListBoxCoeff); }

void TForm1::SpButLoadCoeffClick() {
    ChangeCoefficientList([&] {
        LoadCoefficients(OpenDialog1(), ui->ListBoxCoeff, ui->StaticTextFileName, ui->StaticTextCoffCount,
                         ui->StaticTextMaxPower);
    });
}

void TForm1::N5Click() { SpButLoadCoeffClick(); }

void TForm1::OpenCoefficientFile(const std::string& FileName) {
    // As if chosen in the load dialog, which then proposes this file next time.
    OpenDialog1().Filter = kCoeffFileFilter;
    OpenDialog1().FileName = FileName;
    ChangeCoefficientList([&] {
        LoadCoefficientFile(FileName, ui->ListBoxCoeff, ui->StaticTextFileName, ui->StaticTextCoffCount,
                            ui->StaticTextMaxPower);
    });
}

void TForm1::SpButSaveCoeffClick() { SaveCoefficients(SaveDialog1(), ui->ListBoxCoeff, ui->StaticTextFileName); }

void TForm1::N7Click() { SpButSaveCoeffClick(); }

void TForm1::SpButLoadFuncCoeffClick() {
    ChangeCoefficientList([&] {
        LoadFunctionCoefficientsAction(ui->CmbBoxFuncInd, ui->ListBoxCoeff, Run().ArrCoeff, ui->StaticTextCoffCount,
                                       ui->StaticTextMaxPower);
    });
}

void TForm1::CmbBoxFuncIndClick() { SpButLoadFuncCoeffClick(); }

// ---- Mini calculator -------------------------------------------------------------------

void TForm1::SpButPlusClick() { CalcAdd(ui->EditOp1, ui->EditOp2, ui->EditRes); }

void TForm1::SpButMinusClick() { CalcSubtract(ui->EditOp1, ui->EditOp2, ui->EditRes); }

void TForm1::SpButMultClick() { CalcMultiply(ui->EditOp1, ui->EditOp2, ui->EditRes); }

void TForm1::SpButDivClick() { CalcDivide(ui->EditOp1, ui->EditOp2, ui->EditRes); }

void TForm1::SpButFuncClick() { CalcFunction(ComboItemIndex(ui->CbBoxSelFunc), ui->EditOp1, ui->EditOp2, ui->EditRes); }

// ---- Spectrum export -------------------------------------------------------------------

void TForm1::Lumenar1Click() { session_.ExportHarmonics(TSpectrumFormat::Lumenar); }

void TForm1::Vexilor1Click() { session_.ExportHarmonics(TSpectrumFormat::Vexilor); }

void TForm1::CSV1Click() { session_.ExportTablesCsv(); }
