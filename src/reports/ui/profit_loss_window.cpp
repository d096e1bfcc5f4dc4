/*
 * Shows one fiscal year's profit and loss in read-only edits and prints what is shown. The
 * constructor stores each edit in edits_ under its caption; the caption is the only link between
 * an edit and its figure, so display() finds its targets through edit(). Control runs from the
 * year box through makeStatement(), which computes under a wait panel, to display(), which keeps a
 * copy in statement_ and turns printing on. printStatement() works from that copy, not from the
 * year box. The years are read again at each show event, with the choice kept by key.
 */
#include "reports/ui/profit_loss_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "books/owner_info.h"
#include "foundation/db/database.h"
#include "foundation/entry_guard.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "invoicing/invoice_print.h"
#include "printing/ui/report_print.h"
#include "reports/reports_texts.h"

namespace {

// The wait panel and the hourglass while the figures are computed, put back
// on every path.
class WaitShown {
 public:
  // Pending events are processed before the long work starts, since nothing would paint the panel
  // while the computation holds the event loop. User input is left out, so a second click on
  // btnMake cannot start another statement from inside this call.
  explicit WaitShown(QLabel* panel) : panel_(panel) {
    panel_->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  // Override cursors form a stack in Qt, so the one set in the constructor needs exactly one
  // restore, or the hourglass would stay after the work.
  ~WaitShown() {
    QApplication::restoreOverrideCursor();
    panel_->hide();
  }

 private:
  // Not owned: the window is the panel's parent and must outlive this object.
  QLabel* panel_;
};

}  // namespace

ProfitLossWindow::ProfitLossWindow(Database& db, QWidget* parent) : QWidget(parent), db_(db) {
  setObjectName(QStringLiteral("frmProfitLoss"));
  setWindowTitle(reptext::profitLossCaption());
  setLayoutDirection(Qt::RightToLeft);
  // Closing deletes the window together with the statement it holds, so a plain pointer kept
  // elsewhere is invalid after that.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  DBLookupComboBox1 = new QComboBox(this);
  DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
  DBLookupComboBox1->setMinimumWidth(160);
  top->addWidget(buddyLabel(reptext::yearLabel(), DBLookupComboBox1, this));
  top->addWidget(DBLookupComboBox1);
  btnMake = captioned(new QPushButton(this), reptext::makeStatement());
  btnMake->setObjectName(QStringLiteral("btnMake"));
  top->addWidget(btnMake);
  top->addStretch();
  outer->addLayout(top);

  lblProfitLoss = new QLabel(reptext::profitLossHint(), this);
  lblProfitLoss->setObjectName(QStringLiteral("lblProfitLoss"));
  lblProfitLoss->setAlignment(Qt::AlignCenter);
  QFont titleFont = lblProfitLoss->font();
  titleFont.setBold(true);
  lblProfitLoss->setFont(titleFont);
  outer->addWidget(lblProfitLoss);

  // Builds one column of captions and edits and records each pair in edits_. A caption has to be
  // unique over both columns, as edit() returns the first match and a second edit with the same
  // text would stay empty.
  auto column = [this](const QList<QString>& captions) {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (const QString& caption : captions) {
      auto* e = new QLineEdit(box);
      e->setReadOnly(true);
      // AlignAbsolute pins the text to the physical left whatever the layout direction, which the
      // window sets to right-to-left.
      e->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
      e->setLayoutDirection(Qt::LeftToRight);
      e->setMinimumWidth(150);
      grid->addWidget(new QLabel(caption, box), row, 0);
      grid->addWidget(e, row, 1);
      edits_ << QPair<QString, QLineEdit*>(caption, e);
      ++row;
    }
    // After the loop row equals the number of captions, so the stretch goes to an empty row below
    // the last edit. The columns hold 17 and 12 edits; the shorter one keeps its rows together at
    // the top instead of spreading them over the full height.
    grid->setRowStretch(row, 1);
    return box;
  };
  auto* middle = new QHBoxLayout;
  middle->addWidget(column({reptext::initInven(), reptext::sell(), reptext::sellReturn(), reptext::buy(),
                            reptext::buyReturn(), reptext::sellServices(), reptext::sellReturnServices(),
                            reptext::buyServices(), reptext::buyReturnServices(), reptext::discountGive(),
                            reptext::discountGet(), reptext::expenses(), reptext::incomes(), reptext::taxGet(),
                            reptext::taxGive(), reptext::finalInven(), reptext::profit()}));
  middle->addWidget(column({reptext::checkInInit(), reptext::checkInEnd(), reptext::checkOutInit(),
                            reptext::checkOutEnd(), reptext::cashInit(), reptext::cashEnd(), reptext::bankInit(),
                            reptext::bankEnd(), reptext::debitInit(), reptext::debitEnd(), reptext::creditInit(),
                            reptext::creditEnd()}));
  outer->addLayout(middle, 1);
  // The profit stands out.
  if (QLineEdit* p = edit(reptext::profit())) {
    QFont f = p->font();
    f.setBold(true);
    p->setFont(f);
  }

  auto* bottom = new QHBoxLayout;
  btnPrint = captioned(new QPushButton(this), reptext::printButton());
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnOwner = captioned(new QPushButton(this), reptext::ownerButton());
  btnOwner->setObjectName(QStringLiteral("btnOwner"));
  // There is no statement to print yet; display() sets both buttons again once one is held.
  btnPrint->setEnabled(false);
  btnOwner->setEnabled(false);
  pnlWait = new QLabel(reptext::pleaseWait(), this);
  pnlWait->setObjectName(QStringLiteral("pnlWait"));
  pnlWait->hide();
  bottom->addWidget(btnPrint);
  bottom->addWidget(btnOwner);
  bottom->addStretch();
  bottom->addWidget(pnlWait);
  outer->addLayout(bottom);

  connect(btnMake, &QPushButton::clicked, this, guarded(this, [this] { makeStatement(); }));
  connect(btnPrint, &QPushButton::clicked, this, guarded(this, [this] { printStatement(); }));
  connect(btnOwner, &QPushButton::clicked, this, guarded(this, [] { WindowRegistry::open(kOwnerInfoWindow); }));
  // Enter presses the focused button, as Space does.
  for (QPushButton* b : {btnMake, btnPrint, btnOwner}) b->setAutoDefault(true);
  setTabOrder(DBLookupComboBox1, btnMake);
  reloadYears();
  resize(760, 600);
}

// Searches the pairs by the full caption text and gives null for an unknown one, so callers test
// the result before using it.
QLineEdit* ProfitLossWindow::edit(const QString& caption) const {
  for (const auto& [c, e] : edits_)
    if (c == caption) return e;
  return nullptr;
}

// The key of the chosen year is read before clear() drops the selection, and the year is found
// again by that key, so the choice survives a changed name or order.
void ProfitLossWindow::reloadYears() {
  const QString chosen = DBLookupComboBox1->currentData().toString();
  DBLookupComboBox1->clear();
  for (const FiscalYearItem& y : fiscalYears(db_)) DBLookupComboBox1->addItem(y.name, y.key);
  // Adding the first item to an empty box can make it current, so the index is set in either case:
  // -1 when nothing was chosen before. findData also gives -1 when the chosen year is gone, and
  // the box then shows no choice.
  DBLookupComboBox1->setCurrentIndex(chosen.isEmpty() ? -1 : DBLookupComboBox1->findData(chosen));
}

// Years added while the window was hidden appear here, as the reading in the constructor happens
// only once.
void ProfitLossWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  guard(windowTitle(), [this] { reloadYears(); });
}

void ProfitLossWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // A child of the main window closes with its frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    else close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// With no year chosen the index is -1, and key and name go on empty; what follows from that is
// left to makeProfitLossStatement. When it gives no statement, the figures, the title and the
// buttons stay as they were.
void ProfitLossWindow::makeStatement() {
  const int i = DBLookupComboBox1->currentIndex();
  const QString key = i >= 0 ? DBLookupComboBox1->itemData(i).toString() : QString();
  const QString name = i >= 0 ? DBLookupComboBox1->itemText(i) : QString();
  std::optional<ProfitLossStatement> s;
  {
    // The inner block ends the wait before the result is used, so the panel and the hourglass are
    // gone by the time the edits are filled.
    WaitShown wait(pnlWait);
    s = makeProfitLossStatement(db_, key, name);
  }
  if (!s) return;
  display(*s);
}

// The copy in statement_ is what gets printed later, so the paper matches the edits even after
// another year is picked in the box.
void ProfitLossWindow::display(const ProfitLossStatement& s) {
  statement_ = s;
  lblProfitLoss->setText(s.title);
  // Pairs each figure with the caption its edit was built with. The order here is free: finalInven
  // is second in this list but sixteenth in its column. A new figure needs its caption in both
  // places, as one without an edit is passed over in silence.
  const QList<QPair<QString, QString>> values = {
      {reptext::initInven(), s.initInven},
      {reptext::finalInven(), s.finalInven},
      {reptext::sell(), s.sell},
      {reptext::sellReturn(), s.sellReturn},
      {reptext::buy(), s.buy},
      {reptext::buyReturn(), s.buyReturn},
      {reptext::sellServices(), s.sellServices},
      {reptext::sellReturnServices(), s.sellReturnServices},
      {reptext::buyServices(), s.buyServices},
      {reptext::buyReturnServices(), s.buyReturnServices},
      {reptext::discountGive(), s.discountGive},
      {reptext::discountGet(), s.discountGet},
      {reptext::expenses(), s.expenses},
      {reptext::incomes(), s.incomes},
      {reptext::taxGet(), s.taxGet},
      {reptext::taxGive(), s.taxGive},
      {reptext::profit(), s.profit},
      {reptext::checkInInit(), s.checkInInit},
      {reptext::checkInEnd(), s.checkInEnd},
      {reptext::checkOutInit(), s.checkOutInit},
      {reptext::checkOutEnd(), s.checkOutEnd},
      {reptext::cashInit(), s.cashInit},
      {reptext::cashEnd(), s.cashEnd},
      {reptext::bankInit(), s.bankInit},
      {reptext::bankEnd(), s.bankEnd},
      {reptext::debitInit(), s.debitInit},
      {reptext::debitEnd(), s.debitEnd},
      {reptext::creditInit(), s.creditInit},
      {reptext::creditEnd(), s.creditEnd},
  };
  for (const auto& [caption, value] : values)
    if (QLineEdit* e = edit(caption)) e->setText(value);
  btnPrint->setEnabled(true);
  // The owner's dialog belongs to another part of the program: without it
  // the button stays off.
  btnOwner->setEnabled(WindowRegistry::has(kOwnerInfoWindow));
}

// Does nothing before the first statement. The figures come from the stored copy, while the
// owner's details and the print settings are read at this moment, so the paper carries their
// current values.
void ProfitLossWindow::printStatement() {
  if (!statement_) return;
  const ReportSpec spec = profitLossReport(*statement_, readOwnerInfo(db_));
  runReport(spec, profitLossPrintSettings(currentPrintSettings()), 1, this);
}
