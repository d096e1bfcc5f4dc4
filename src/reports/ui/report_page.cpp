/*
 * Builds a chosen report from the database, shows it in two parallel lists and passes it on to
 * print or a chart. runReport() checks the dates, then either opens another window, for two of the
 * kinds, or builds a MonthlyReport that showReport() puts into the widgets and report_.
 * drawChart() starts with runReport(); printReport() runs nothing and reads the widgets back. The
 * lists act as one table, row by row, and syncSelection() moves both selections together.
 * eventFilter() lets Enter walk through the page.
 */
#include "reports/ui/report_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/startup_settings.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/wait_window.h"
#include "printing/ui/report_print.h"
#include "reports/report_page_print.h"
#include "reports/report_windows.h"
#include "reports/reports_texts.h"
#include "reports/ui/chart_window.h"

namespace {

constexpr int kListWidth = 270;

// Closes the wait window on every path.
class WaitOver {
 public:
  explicit WaitOver(QWidget* form) : form_(form) { beginWait(form_); }
  ~WaitOver() { endWait(form_); }

 private:
  // Not owned; it has to outlive this object, as the destructor uses it again.
  QWidget* form_;
};

QListWidget* makeList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QLatin1String(name));
  list->setMinimumWidth(kListWidth);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

}  // namespace

ReportPage::ReportPage(Database& db, int defaultReport, std::function<void()> openProfitLoss, QWidget* parent)
    : DayBookReportPage(parent), db_(db), openProfitLoss_(std::move(openProfitLoss)) {
  setObjectName(QStringLiteral("reportPage"));
  setLayoutDirection(Qt::RightToLeft);
  auto* outer = new QVBoxLayout(this);

  auto* top = new QGridLayout;
  cmbreport = new QComboBox(this);
  cmbreport->setObjectName(QStringLiteral("cmbreport"));
  // The studio's report is offered only in studio mode and only when its window is registered, so
  // that choosing it has a window to open.
  const bool studio = startupSettings().photoStudioMode;
  // Each entry carries its kind as an int in the item data. currentKind() and chooseReport() go by
  // that number, so neither depends on the texts or their order.
  for (const ReportEntry& e : reportList(studio, studio && WindowRegistry::has(kStudioReportWindow)))
    cmbreport->addItem(e.text, int(e.kind));
  top->addWidget(cmbreport, 0, 0, 1, 4);

  chktarikh = captioned(new QCheckBox(this), reptext::fromDate());
  chktarikh->setObjectName(QStringLiteral("chktarikh"));
  edttarikh0 = new DateEdit(this);
  edttarikh0->setObjectName(QStringLiteral("edttarikh0"));
  edttarikh1 = new DateEdit(this);
  edttarikh1->setObjectName(QStringLiteral("edttarikh1"));
  lblTo = buddyLabel(reptext::toDate(), edttarikh1, this);
  top->addWidget(chktarikh, 1, 0);
  top->addWidget(edttarikh0, 1, 1);
  top->addWidget(lblTo, 1, 2);
  top->addWidget(edttarikh1, 1, 3);
  outer->addLayout(top);

  const ReportRange preset = defaultReportRange(todayShamsi());
  edttarikh0->setDate(preset.from);
  edttarikh1->setDate(preset.to);
  // Setting the box from code sends no clicked signal, so rangeToggled() does not run here and the
  // focus is not moved.
  chktarikh->setChecked(true);

  Label5 = new QLabel(reptext::reportLabelAtStart(), this);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setAlignment(Qt::AlignCenter);
  QFont bold = Label5->font();
  bold.setBold(true);
  Label5->setFont(bold);
  outer->addWidget(Label5);

  auto* lists = new QGridLayout;
  ListView2 = makeList(this, "ListView2");
  ListView3 = makeList(this, "ListView3");
  ListView3->setLayoutDirection(Qt::LeftToRight);
  Label6 = new QLabel(this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label7 = new QLabel(this);
  Label7->setObjectName(QStringLiteral("Label7"));
  for (QLabel* l : {Label6, Label7}) {
    l->setAlignment(Qt::AlignCenter);
    l->setFont(bold);
    // At least two lines of the bold font, which is why the font is set before it is measured.
    l->setMinimumHeight(2 * l->fontMetrics().height());
  }
  lists->addWidget(ListView2, 0, 0);
  lists->addWidget(ListView3, 0, 1);
  lists->addWidget(Label6, 1, 0);
  lists->addWidget(Label7, 1, 1);
  outer->addLayout(lists, 1);

  auto* buttons = new QHBoxLayout;
  btnreport = captioned(new QPushButton(this), reptext::runReport());
  btnreport->setObjectName(QStringLiteral("btnreport"));
  btnprinttraz = captioned(new QPushButton(this), reptext::printReport());
  btnprinttraz->setObjectName(QStringLiteral("btnprinttraz"));
  btnchart = captioned(new QPushButton(this), reptext::drawChart());
  btnchart->setObjectName(QStringLiteral("btnchart"));
  buttons->addWidget(btnreport);
  buttons->addWidget(btnprinttraz);
  buttons->addWidget(btnchart);
  buttons->addStretch();
  outer->addLayout(buttons);

  connect(btnreport, &QPushButton::clicked, this, guarded(this, [this] { runReport(); }));
  connect(btnprinttraz, &QPushButton::clicked, this, guarded(this, [this] { printReport(); }));
  connect(btnchart, &QPushButton::clicked, this, guarded(this, [this] { drawChart(); }));
  connect(chktarikh, &QCheckBox::clicked, this, [this] { rangeToggled(); });
  // Each list drives the other, so these two connections could call each other in turn;
  // syncSelection() stops that.
  connect(ListView2, &QListWidget::currentRowChanged, this, [this] { syncSelection(ListView2, ListView3); });
  connect(ListView3, &QListWidget::currentRowChanged, this, [this] { syncSelection(ListView3, ListView2); });

  // The order here is the order in which Enter walks, indexes 0 to 4. The two lists are filtered
  // as well but have their own steps in eventFilter().
  enterChain_ = {cmbreport, chktarikh, edttarikh0, edttarikh1, btnreport};
  for (QWidget* w : enterChain_) w->installEventFilter(this);
  ListView2->installEventFilter(this);
  ListView3->installEventFilter(this);

  const ReportKind wanted = static_cast<ReportKind>(defaultReport);
  const int at = cmbreport->findData(int(wanted));
  // An index of -1 would leave the box without a choice, so a number that is not found falls back
  // to entry 0.
  cmbreport->setCurrentIndex(at >= 0 ? at : 0);
}

ReportKind ReportPage::currentKind() const { return static_cast<ReportKind>(cmbreport->currentData().toInt()); }

// A kind the box does not list leaves the present choice alone, unlike the constructor's fallback
// to the first entry.
void ReportPage::chooseReport(ReportKind kind) {
  const int at = cmbreport->findData(int(kind));
  if (at >= 0) cmbreport->setCurrentIndex(at);
}

// The date texts are filled in even when the range is off; the first member carries the state of
// the check box.
ReportRange ReportPage::range() const {
  return ReportRange{chktarikh->isChecked(), edttarikh0->text(), edttarikh1->text()};
}

// The dates are checked only while the range is on. The first refused one takes the focus and ends
// the run before the lists are touched, so the previous report stays in view. chartRefused_ is set
// here whoever the caller is, and only drawChart() clears it.
bool ReportPage::runReport() {
  if (chktarikh->isChecked())
    for (DateEdit* e : {edttarikh0, edttarikh1})
      if (!validateShamsiDate(e, false)) {
        e->setFocus();
        chartRefused_ = true;
        return false;
      }
  const ReportKind kind = currentKind();
  if (kind == ReportKind::ProfitLoss) {
    // The callback may be empty, and calling an empty std::function throws.
    if (openProfitLoss_) openProfitLoss_();
    return true;
  }
  if (kind == ReportKind::Studio) {
    WindowRegistry::open(kStudioReportWindow);
    return true;
  }
  MonthlyReport r;
  {
    // The wait covers the building alone; the block closes it before showReport() fills the lists.
    WaitOver wait(window());
    r = buildReport(db_, kind, cmbreport->currentText(), range(), todayShamsi());
  }
  showReport(r);
  return true;
}

// Keeps the report for the chart and replaces both lists in full. Labels and amounts have to come
// in the same order, as the row number is all that pairs them.
void ReportPage::showReport(const MonthlyReport& r) {
  report_ = r;
  ListView2->clear();
  ListView3->clear();
  Label5->setText(r.title);
  ListView2->addItems(r.labels());
  for (const QString& a : r.amounts()) ListView3->addItem(a);
  Label6->setText(r.totalCaption);
  Label7->setText(r.totalText);
}

// Starts with a run of its own, so changed dates count without a press on btnreport first. The
// flag is cleared beforehand, as an earlier refusal would otherwise still stand and stop this
// chart.
void ReportPage::drawChart() {
  chartRefused_ = false;
  if (!runReport() || chartRefused_) return;
  if (ListView2->count() == 0) {
    warn(window()->windowTitle(), reptext::noChartData());
    return;
  }
  const ReportKind kind = currentKind();
  ChartWindow chart(report_, cmbreport->currentText(), hasTwoParts(kind), hasMonthlyRows(kind), window());
  // Comes before exec(), which returns only once the window is closed.
  chart.btnchartClick();
  chart.exec();
}

// Takes the texts from the widgets without a new run: after a change of the dates or the report
// box the paper still carries the report last shown. Each list is read by its own count, so
// unequal lengths do no harm here.
void ReportPage::printReport() {
  ReportPageContent content;
  content.title = Label5->text();
  for (int i = 0; i < ListView2->count(); ++i) content.labels << ListView2->item(i)->text();
  for (int i = 0; i < ListView3->count(); ++i) content.amounts << ListView3->item(i)->text();
  content.totalCaption = Label6->text();
  content.totalText = Label7->text();
  ReportPageLook look;
  look.logo = reportPageLogo();
  look.printedAt = todayShamsi() + QStringLiteral(" - ") + nowTime();
  // Has to be filled before askPaperAndCopies() is handed the settings.
  look.settings = currentPrintSettings();
  const int copies = askPaperAndCopies(look.settings);
  // The lambda holds content and look by reference, so it may run only while this method is
  // active.
  runPaintedReport([&](QPagedPaintDevice* device) { paintReportPage(content, look, device); },
                   reportPageTable(content), copies, window());
}

// The edits are enabled before the focus is set, as a disabled widget cannot take it.
void ReportPage::rangeToggled() {
  const bool on = chktarikh->isChecked();
  edttarikh0->setEnabled(on);
  edttarikh1->setEnabled(on);
  lblTo->setEnabled(on);
  if (on) edttarikh0->setFocus();
}

// The focus test also breaks the loop between the two connections. When the user moves to row 3 in
// ListView2, row 3 is set in ListView3; its signal comes back here with ListView3 as `from`, which
// has no focus, and the call ends.
void ReportPage::syncSelection(QListWidget* from, QListWidget* to) {
  // Only the list the user works in leads, and only when the rows match.
  if (!from->hasFocus() || from->count() != to->count()) return;
  const int row = from->currentRow();
  if (to->currentRow() != row) to->setCurrentRow(row);
}

// Returning true uses up the key, so the watched widget does not see it. Enter goes from ListView2
// to ListView3 and from there to cmbreport; Shift+Enter on ListView3 goes back to ListView2.
bool ReportPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Key_Return is the main key, Key_Enter the one on the keypad.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool back = key->modifiers() & Qt::ShiftModifier;
    if (enter) {
      if (watched == ListView2 && !back) {
        ListView3->setFocus();
        return true;
      }
      if (watched == ListView3) {
        (back ? static_cast<QWidget*>(ListView2) : cmbreport)->setFocus();
        return true;
      }
      // A widget outside the chain gives -1 and falls through to the base class, as Shift+Enter on
      // ListView2 does.
      const int i = enterChain_.indexOf(static_cast<QWidget*>(watched));
      // Enter on the report button presses it; Shift+Enter goes back.
      if (i >= 0 && !(watched == btnreport && !back)) {
        // Steps over disabled widgets. With the range off, Enter on chktarikh (1) passes the date
        // edits (2 and 3) and lands on btnreport (4). Shift+Enter on cmbreport ends at -1: the
        // focus stays, and the key is still used up.
        int next = i;
        do {
          next = back ? next - 1 : next + 1;
        } while (next >= 0 && next < enterChain_.size() && !enterChain_[next]->isEnabled());
        if (next >= 0 && next < enterChain_.size()) enterChain_[next]->setFocus();
        return true;
      }
    }
  }
  return DayBookReportPage::eventFilter(watched, event);
}
