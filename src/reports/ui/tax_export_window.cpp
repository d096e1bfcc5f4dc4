/*
 * Shows a chosen year's VAT rates and threshold, and starts the seasonal or the refusal export for
 * it. The year combo drives the rest: cmbYearChange copies its year into both report fields, reads
 * the rates and enables the export buttons when the threshold is not zero. A click reaches
 * runExport, which hands the export function the inputs, a file chooser and callbacks that move
 * the progress bars while the export is still running. The install function binds this window and
 * its older counterpart to menu actions, which reuse a window that is still open.
 */
#include "reports/ui/tax_export_window.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/menu_texts.h"
#include "books/owner_info.h"
#include "books/vat_rates.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/menu_actions.h"
#include "reports/ui/older_tax_export_window.h"
#include "reports/tax_export.h"
#include "reports/tax_export_texts.h"
#include "reports/vat_settings.h"
#include "reports/vat_texts.h"

namespace {

QLineEdit* taxShownField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(true);
  e->setFocusPolicy(Qt::NoFocus);
  return e;
}

}  // namespace

// The validator filters what is typed. Empty text and shorter runs of digits match its pattern
// too, so a reader of this field must be ready for fewer than four digits.
QLineEdit* taxYearField(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  // Digits only, Latin or Persian, at most four.
  e->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9\\x{06F0}-\\x{06F9}]{0,4}")), e));
  e->setMaximumWidth(90);
  return e;
}

// Builds the controls, presets today's year, season and month, then fills the year combo. The call
// to cmbYearChange comes near the end because it writes to fields and buttons that must already
// exist.
TaxExportWindow::TaxExportWindow(Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("frmttms2"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(taxtext::exportCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  // The year whose VAT settings hold, with its rates and threshold.
  auto* top = new QGridLayout;
  cmbYear = new QComboBox(this);
  cmbYear->setObjectName(QStringLiteral("cmbYear"));
  edtVATPercent = taxShownField(this, "edtVATPercent");
  edtMuniPercent = taxShownField(this, "edtMuniPercent");
  edtTotalPercent = taxShownField(this, "edtTotalPercent");
  edtLimit = taxShownField(this, "edtLimit");
  top->addWidget(buddyLabel(taxtext::yearBox(), cmbYear, this), 0, 0);
  top->addWidget(cmbYear, 0, 1);
  top->addWidget(new QLabel(taxtext::vatPercent(), this), 1, 0);
  top->addWidget(edtVATPercent, 1, 1);
  top->addWidget(new QLabel(taxtext::percentSign(), this), 1, 2);
  top->addWidget(new QLabel(taxtext::muniPercent(), this), 2, 0);
  top->addWidget(edtMuniPercent, 2, 1);
  top->addWidget(new QLabel(taxtext::percentSign(), this), 2, 2);
  top->addWidget(new QLabel(taxtext::totalPercent(), this), 3, 0);
  top->addWidget(edtTotalPercent, 3, 1);
  top->addWidget(new QLabel(taxtext::percentSign(), this), 3, 2);
  top->addWidget(new QLabel(taxtext::limitLabel(), this), 4, 0);
  top->addWidget(edtLimit, 4, 1);
  top->addWidget(new QLabel(taxtext::rial(), this), 4, 2);
  top->setColumnStretch(1, 1);
  layout->addLayout(top);

  auto* seasonal = new QGroupBox(taxtext::seasonalGroup(), this);
  auto* sg = new QGridLayout(seasonal);
  edtYear = taxYearField(seasonal, "edtYear");
  cmbSeason = new QComboBox(seasonal);
  cmbSeason->setObjectName(QStringLiteral("cmbSeason"));
  cmbSeason->addItems(taxtext::seasonNames());
  btnSeason = captioned(new QPushButton(seasonal), taxtext::seasonButton());
  btnSeason->setObjectName(QStringLiteral("btnSeason"));
  btnYourInfo1 = captioned(new QPushButton(seasonal), taxtext::yourInfoButton());
  btnYourInfo1->setObjectName(QStringLiteral("btnYourInfo1"));
  sg->addWidget(new QLabel(taxtext::reportYear(), seasonal), 0, 0);
  sg->addWidget(edtYear, 0, 1);
  sg->addWidget(buddyLabel(taxtext::seasonLabel(), cmbSeason, seasonal), 0, 2);
  sg->addWidget(cmbSeason, 0, 3);
  sg->addWidget(btnSeason, 1, 0, 1, 3);
  sg->addWidget(btnYourInfo1, 1, 3);
  layout->addWidget(seasonal);

  auto* refusal = new QGroupBox(taxtext::refusalGroup(), this);
  auto* rg = new QGridLayout(refusal);
  edtYearRef = taxYearField(refusal, "edtYearRef");
  cmbMonth = new QComboBox(refusal);
  cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
  cmbMonth->addItems(taxtext::monthNames());
  btnRef = captioned(new QPushButton(refusal), taxtext::refusalButton());
  btnRef->setObjectName(QStringLiteral("btnRef"));
  btnYourInfo2 = captioned(new QPushButton(refusal), taxtext::yourInfoButton());
  btnYourInfo2->setObjectName(QStringLiteral("btnYourInfo2"));
  rg->addWidget(new QLabel(taxtext::reportYear(), refusal), 0, 0);
  rg->addWidget(edtYearRef, 0, 1);
  rg->addWidget(buddyLabel(taxtext::monthLabel(), cmbMonth, refusal), 0, 2);
  rg->addWidget(cmbMonth, 0, 3);
  rg->addWidget(btnRef, 1, 0, 1, 3);
  rg->addWidget(btnYourInfo2, 1, 3);
  layout->addWidget(refusal);

  lblWait = new QLabel(taxtext::pleaseWait(), this);
  lblWait->setObjectName(QStringLiteral("lblWait"));
  lblWait->hide();
  pgBar = new QProgressBar(this);
  pgBar->setObjectName(QStringLiteral("pgBar"));
  pgBarDet = new QProgressBar(this);
  pgBarDet->setObjectName(QStringLiteral("pgBarDet"));
  layout->addWidget(lblWait);
  layout->addWidget(pgBar);
  layout->addWidget(pgBarDet);
  // The bars show while the rows are built.
  pgBar->hide();
  pgBarDet->hide();

  auto* note = new QLabel(taxtext::workbookNote(), this);
  note->setObjectName(QStringLiteral("lblWorkbookNote"));
  note->setWordWrap(true);
  layout->addWidget(note);
  layout->addStretch();

  // The seasonal and refusal years are the chosen year's.
  edtYear->installEventFilter(this);
  edtYearRef->installEventFilter(this);
  auto owner = guarded(this, [] { WindowRegistry::open(kOwnerInfoWindow); });
  connect(btnYourInfo1, &QPushButton::clicked, this, owner);
  connect(btnYourInfo2, &QPushButton::clicked, this, owner);
  connect(btnSeason, &QPushButton::clicked, this, guarded(this, [this] { runExport(true); }));
  connect(btnRef, &QPushButton::clicked, this, guarded(this, [this] { runExport(false); }));

  // The date text is cut by position: characters 0 to 3 are the year, 5 and 6 the month, so
  // 1403/08/15 gives 1403 and 8.
  const QString today = FiscalYearGuard::today();
  const QString year = today.left(4);
  edtYear->setText(year);
  edtYearRef->setText(year);
  const int month = today.mid(5, 2).toInt();
  // Integer division turns the month into a season index from 0 to 3: month 8 gives (8 - 1) / 3 =
  // 2. A month that cannot be read becomes 0 and selects nothing.
  cmbSeason->setCurrentIndex(month >= 1 && month <= 12 ? (month - 1) / 3 : -1);
  // The index is the month less two, so month 2 gives 0 and month 12 gives 10. Month 1 leaves the
  // combo without a selection.
  cmbMonth->setCurrentIndex(month >= 2 && month <= 12 ? month - 2 : -1);

  const QStringList years = vatYears(db_);
  cmbYear->addItems(years);
  // Falls back to the last year in the list when today's year is not in it. With an empty list
  // this comes to -1, no selection, and cmbYearChange returns at once, leaving today's year in the
  // fields and both buttons disabled.
  const qsizetype at = years.indexOf(year);
  cmbYear->setCurrentIndex(at >= 0 ? int(at) : int(years.size()) - 1);
  btnSeason->setEnabled(!years.isEmpty());
  btnRef->setEnabled(!years.isEmpty());
  // Connected after the combo is filled, so filling it does not run the handler for passing
  // selections; the direct call below runs it once for the final one.
  connect(cmbYear, &QComboBox::currentIndexChanged, this, guarded(this, [this] { cmbYearChange(); }));
  cmbYearChange();
  resize(560, 500);
}

// Also runs during construction. A year for which no row comes back counts as all zeros: it shows
// zero rates, disables both exports and brings up the same message as a threshold of 0.
void TaxExportWindow::cmbYearChange() {
  const QString year = cmbYear->currentText();
  if (year.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  edtYear->setText(year);
  edtYearRef->setText(year);
  const std::unique_ptr<VatRateTable> row = VatRateTable::createVATInfo(db_, year);
  QApplication::restoreOverrideCursor();
  const double limit = row ? row->getLimit() : 0;
  edtVATPercent->setText(shortestDecimal(row ? row->getVAT() : 0));
  edtMuniPercent->setText(shortestDecimal(row ? row->getMuni() : 0));
  edtTotalPercent->setText(shortestDecimal(row ? row->getTotalVAT() : 0));
  edtLimit->setText(formatAmount(limit));
  btnSeason->setEnabled(limit != 0);
  btnRef->setEnabled(limit != 0);
  if (limit == 0) inform(taxtext::exportCaption(), taxtext::limitZero(year));
}

// Entering either year field moves the focus to cmbYear and opens its list, so the user changes
// the year in one place, where its threshold is checked. Returning false still lets the field
// receive its FocusIn event.
bool TaxExportWindow::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == edtYear || watched == edtYearRef) && event->type() == QEvent::FocusIn) {
    cmbYear->setFocus();
    cmbYear->showPopup();
    return false;
  }
  return QWidget::eventFilter(watched, event);
}

QString TaxExportWindow::chooseFile(const QString& suggested) {
  return chooseSaveFile(this, taxtext::exportCaption(), taxtext::workbookFilter(), suggested);
}

// The callbacks capture this window and touch its widgets, so they may be called only while it
// exists. Steps move pgBar, rows move pgBarDet, and finished hides both and clears the wait
// cursor.
TaxExportProgress TaxExportWindow::progress() {
  TaxExportProgress p;
  p.step = [this](const QString& step, int index, int count) {
    if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    lblWait->setText(step.isEmpty() ? taxtext::pleaseWait()
                                    : taxtext::pleaseWait() + QStringLiteral(" [") + step + QStringLiteral("]"));
    lblWait->setVisible(!step.isEmpty());
    pgBar->show();
    pgBarDet->show();
    pgBar->setMaximum(count);
    pgBar->setValue(index);
    // Lets the bars repaint while the export keeps the event loop waiting. User input is held
    // back, or a click could start something else in the middle of the export.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  p.rows = [this](int done, int count) {
    // A maximum of 0 would turn the bar into Qt's busy indicator, so a count of 0 gets the range 0
    // to 1.
    pgBarDet->setMaximum(std::max(count, 1));
    pgBarDet->setValue(done);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  p.finished = [this] {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    lblWait->hide();
    lblWait->setText(taxtext::pleaseWait());
    pgBar->hide();
    pgBarDet->hide();
  };
  return p;
}

// Both buttons are off while either export runs. They can be enabled afterwards without another
// look at the threshold, because cmbYearChange leaves them enabled only when it is not zero.
void TaxExportWindow::runExport(bool season) {
  btnSeason->setEnabled(false);
  btnRef->setEnabled(false);
  const auto chooser = [this](const QString& suggested) { return chooseFile(suggested); };
  const TaxExportResult r = season ? exportSeasonal(db_, edtYear->text(), cmbSeason->currentIndex(), chooser, progress())
                                   : exportRefusals(db_, edtYearRef->text(), cmbMonth->currentIndex(), chooser, progress());
  btnSeason->setEnabled(true);
  btnRef->setEnabled(true);
  switch (r.focus) {
    case TaxExportField::Season: cmbSeason->setFocus(); break;
    case TaxExportField::Month: cmbMonth->setFocus(); break;
    // A year problem leads to the combo, since the year fields pass their focus on to it.
    case TaxExportField::Year: cmbYear->setFocus(); break;
    default: break;
  }
}

namespace {

// Shows a tax export window in front, placed inside its screen the first time.
void showTaxWindow(QWidget* w, bool first) {
  if (first) {
    if (const QScreen* screen = w->screen()) {
      const QRect area = screen->availableGeometry();
      // Used for the position only, so a window larger than the screen's free area does not start
      // far outside it. A 560 by 500 window in a 1920 by 1040 area at the origin lands at (679,
      // 269).
      const QSize size = w->size().boundedTo(area.size());
      w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
  }
  w->show();
  w->raise();
  w->activateWindow();
}

}  // namespace

void installTaxExportWindows(ActionHost& host) {
  const QString seasonal = QStringLiteral("actFinDep_TTMS");
  const QString older = QStringLiteral("actTTMS");
  setCaption(host.action(seasonal), taxtext::exportAction());
  setCaption(host.action(older), taxtext::olderAction());
  // One window of each at a time: the action brings an open one forward.
  auto shownSeasonal = std::make_shared<QPointer<TaxExportWindow>>();
  // The shared_ptr lets copies of the lambda share one QPointer, which turns null when the window
  // is deleted on closing, so the next use builds a new one. The host is captured by reference and
  // must outlive the binding.
  host.bindAction(seasonal, [&host, shownSeasonal] {
    const bool first = !*shownSeasonal;
    if (first) *shownSeasonal = new TaxExportWindow(host.database(), host.dialogParent());
    showTaxWindow(*shownSeasonal, first);
  });
  auto shownOlder = std::make_shared<QPointer<OlderTaxExportWindow>>();
  host.bindAction(older, [&host, shownOlder] {
    const bool first = !*shownOlder;
    if (first) *shownOlder = new OlderTaxExportWindow(host.database(), host.dialogParent());
    showTaxWindow(*shownOlder, first);
  });
  QMenu* old = MenuActions::submenu(host.menu(menutext::accountingMenu()), vattext::oldTaxMenu());
  old->addAction(host.action(seasonal));
  old->addAction(host.action(older));
}
