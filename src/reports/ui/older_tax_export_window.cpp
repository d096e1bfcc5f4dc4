/*
 * Lets the user pick a year, a season or month, and one of three outputs, then exports a tax
 * workbook or shows a season's totals. The window's fields are the only state: each action takes a
 * fresh snapshot of them through request() and hands it to the export or period functions, which
 * decide whether it can be used. An export result comes back as the field to focus. The summary
 * dialog loads its figures once, while it is built, and only displays them.
 */
#include "reports/ui/older_tax_export_window.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "books/fiscal_year.h"
#include "books/owner_info.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/guarded_slot.h"
#include "reports/tax_export.h"
#include "reports/tax_export_texts.h"
#include "reports/ui/tax_export_window.h"

// The window deletes itself when closed, so it must be created with new, and a pointer to it must
// not be used after that. The fields are made before their labels because buddyLabel takes the
// field it belongs to.
OlderTaxExportWindow::OlderTaxExportWindow(Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("frmRepTTMS"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(taxtext::olderCaption());
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* grid = new QGridLayout;
  edtYear = taxYearField(this, "edtYear");
  cmbSeason = new QComboBox(this);
  cmbSeason->setObjectName(QStringLiteral("cmbSeason"));
  cmbSeason->addItems(taxtext::seasonNames());
  cmbMonth = new QComboBox(this);
  cmbMonth->setObjectName(QStringLiteral("cmbMonth"));
  cmbMonth->addItems(taxtext::monthNames());
  grid->addWidget(buddyLabel(taxtext::reportYear(), edtYear, this), 0, 0);
  grid->addWidget(edtYear, 0, 1);
  grid->addWidget(buddyLabel(taxtext::seasonLabel(), cmbSeason, this), 1, 0);
  grid->addWidget(cmbSeason, 1, 1);
  grid->addWidget(buddyLabel(taxtext::monthLabel(), cmbMonth, this), 2, 0);
  grid->addWidget(cmbMonth, 2, 1);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);

  radSeasonRefuse = captioned(new QRadioButton(this), taxtext::bothChoice());
  radSeasonRefuse->setObjectName(QStringLiteral("radSeasonRefuse"));
  radSeason = captioned(new QRadioButton(this), taxtext::seasonChoice());
  radSeason->setObjectName(QStringLiteral("radSeason"));
  radRefuse = captioned(new QRadioButton(this), taxtext::refusalChoice());
  radRefuse->setObjectName(QStringLiteral("radRefuse"));
  layout->addWidget(radSeasonRefuse);
  layout->addWidget(radSeason);
  layout->addWidget(radRefuse);

  auto* buttons = new QHBoxLayout;
  BitBtn1 = captioned(new QPushButton(this), taxtext::makeFile());
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  btnTaxPayerInfo = captioned(new QPushButton(this), taxtext::yourInfoButton());
  btnTaxPayerInfo->setObjectName(QStringLiteral("btnTaxPayerInfo"));
  btnSummary = captioned(new QPushButton(this), taxtext::summaryButton());
  btnSummary->setObjectName(QStringLiteral("btnSummary"));
  buttons->addWidget(BitBtn1);
  buttons->addWidget(btnTaxPayerInfo);
  buttons->addWidget(btnSummary);
  layout->addLayout(buttons);

  auto* note = new QLabel(taxtext::workbookNote(), this);
  note->setObjectName(QStringLiteral("lblWorkbookNote"));
  note->setWordWrap(true);
  layout->addWidget(note);
  // Takes up the spare height, so the rows above stay together at the top when the window grows.
  layout->addStretch();

  // Switching from one choice to another emits toggled twice, once for the button turned off and
  // once for the one turned on. That does no harm, as choiceChanged ignores the sender and reads
  // the buttons again.
  for (QRadioButton* r : {radSeasonRefuse, radSeason, radRefuse})
    connect(r, &QRadioButton::toggled, this, [this] { choiceChanged(); });
  connect(BitBtn1, &QPushButton::clicked, this, guarded(this, [this] { makeFile(); }));
  connect(btnTaxPayerInfo, &QPushButton::clicked, this, guarded(this, [] { WindowRegistry::open(kOwnerInfoWindow); }));
  connect(btnSummary, &QPushButton::clicked, this, guarded(this, [this] { showSummary(); }));

  // The year is read from the first four characters of today's date and the month from the two
  // characters at position 5.
  const QString today = FiscalYearGuard::today();
  edtYear->setText(today.left(4));
  const int month = today.mid(5, 2).toInt();
  // Three months make a season, so month 5 gives (5 - 1) / 3 = 1, the second entry. A month that
  // can't be read becomes 0 and leaves the list without a selection.
  cmbSeason->setCurrentIndex(month >= 1 && month <= 12 ? (month - 1) / 3 : -1);
  // Preselects the month before the current one: month 7 gives index 5, the sixth entry. In month
  // 1 nothing is selected, since the month before it belongs to another year than the one filled
  // in above.
  cmbMonth->setCurrentIndex(month >= 2 && month <= 12 ? month - 2 : -1);
  resize(460, 360);
}

// Enables only the inputs the chosen output uses. The summary button follows the season list,
// because the summary covers a season. With no output chosen, everything stays as it is.
void OlderTaxExportWindow::choiceChanged() {
  OlderTaxOutput o = request().output;
  if (o == OlderTaxOutput::None) return;
  cmbSeason->setEnabled(olderUsesSeason(o));
  btnSummary->setEnabled(olderUsesSeason(o));
  cmbMonth->setEnabled(olderUsesMonth(o));
}

// Copies the fields as they stand, without checking them: the year is raw text, and a list with no
// selection gives -1. If no radio button is checked, output keeps the default value of
// OlderTaxRequest, so callers must be ready for a request that isn't complete.
OlderTaxRequest OlderTaxExportWindow::request() const {
  OlderTaxRequest r;
  r.year = edtYear->text();
  r.season = cmbSeason->currentIndex();
  r.month = cmbMonth->currentIndex();
  if (radSeasonRefuse->isChecked()) r.output = OlderTaxOutput::SeasonAndRefusals;
  if (radSeason->isChecked()) r.output = OlderTaxOutput::Season;
  if (radRefuse->isChecked()) r.output = OlderTaxOutput::Refusals;
  return r;
}

// The file dialog is passed in as a callback, so exportOlder decides if and when to ask for a path
// and which name to suggest.
void OlderTaxExportWindow::makeFile() {
  const TaxExportResult r = exportOlder(db_, request(), [this](const QString& suggested) {
    return chooseSaveFile(this, taxtext::olderCaption(), taxtext::workbookFilter(), suggested);
  });
  // Puts the cursor on the field the result names. Output stands for the whole radio group, so
  // focus goes to its first button; this doesn't check it.
  switch (r.focus) {
    case TaxExportField::Year: edtYear->setFocus(); break;
    case TaxExportField::Season: cmbSeason->setFocus(); break;
    case TaxExportField::Month: cmbMonth->setFocus(); break;
    case TaxExportField::Output: radSeasonRefuse->setFocus(); break;
    default: break;
  }
}

// The period and the season name in the title come from the same request, so they can't disagree.
// Without a period no dialog opens.
void OlderTaxExportWindow::showSummary() {
  const OlderTaxRequest r = request();
  const std::optional<TaxPeriod> period = olderSummaryPeriod(db_, r);
  if (!period) return;
  TaxSummaryDialog dialog(db_, *period, taxSeason(r.season).name, this);
  dialog.exec();
}

// ---------------------------------------------------------------- summary

namespace {

// Builds a read-only table with one row per line. The cells must stay in the order of the header
// captions, as they are matched by position alone. The table owns its items, and an empty list
// leaves just the header.
QTableWidget* taxSummaryGrid(QWidget* parent, const char* name, const QList<TaxSummaryLine>& lines) {
  auto* grid = new QTableWidget(int(lines.size()), 4, parent);
  grid->setObjectName(QLatin1String(name));
  grid->setHorizontalHeaderLabels({taxtext::colDocType(), taxtext::colAmount(), taxtext::colVat(), taxtext::colMuni()});
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int i = 0; i < lines.size(); ++i) {
    const TaxSummaryLine& l = lines[i];
    const QStringList cells{l.docType, formatAmount(l.amount), formatAmount(l.vat), formatAmount(l.muni)};
    for (int c = 0; c < 4; ++c) grid->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  grid->setMinimumHeight(110);
  return grid;
}

}  // namespace

// The totals are read from the database here, once; later changes to the books show only when the
// dialog is opened again.
TaxSummaryDialog::TaxSummaryDialog(Database& db, const TaxPeriod& period, const QString& seasonName, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmTTMSSummary"));
  setWindowTitle(taxtext::summaryTitle(seasonName));
  setLayoutDirection(Qt::RightToLeft);
  const TaxSummary s = loadTaxSummary(db, period);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(taxtext::summarySales(), this));
  qSummSell = taxSummaryGrid(this, "qSummSell", s.sales);
  layout->addWidget(qSummSell);
  layout->addWidget(new QLabel(taxtext::summaryPurchases(), this));
  qSummBuy = taxSummaryGrid(this, "qSummBuy", s.purchases);
  layout->addWidget(qSummBuy);

  auto* payable = new QHBoxLayout;
  edtPayable = new QLineEdit(this);
  edtPayable->setObjectName(QStringLiteral("edtPayable"));
  edtPayable->setReadOnly(true);
  QString text = formatAmount(s.payable);
  // Only an amount below zero gets the extra wording and the pink background; zero is shown
  // plainly. The palette is a copy, so it has to be set back on the field to take effect.
  if (s.payable < 0) {
    text += QStringLiteral(" ") + taxtext::payableNegative();
    QPalette p = edtPayable->palette();
    p.setColor(QPalette::Base, QColor(255, 175, 174));
    edtPayable->setPalette(p);
  }
  edtPayable->setText(text);
  payable->addWidget(new QLabel(taxtext::summaryPayable(), this));
  payable->addWidget(edtPayable, 1);
  layout->addLayout(payable);
  auto* close = captioned(new QPushButton(this), taxtext::closeButton());
  close->setObjectName(QStringLiteral("btnClose"));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignLeft);
  resize(560, 420);
}
