/*
 * Shows the rows of the ledger report in a grid and starts their upload, in one window kept for
 * the run. The grid is filled from the database when the window shows, while the upload gets only
 * the database and two callbacks, which report its state and its end to the progress panel. The
 * popup's choice of data kind is stored through the database and its ticks are read back from
 * there, so the window keeps no copy of it.
 */
#include "shell/ui/ledger_upload_window.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/db/database.h"
#include "foundation/text/values.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "shell/ledger_upload.h"
#include "shell/online_texts.h"

using namespace onlinetext;

namespace {
// Becomes null by itself when the window is destroyed, so getInstance() then builds a new one
// instead of giving a dangling pointer.
QPointer<LedgerUploadWindow> gLedgerWindow;
}  // namespace

LedgerUploadWindow* LedgerUploadWindow::getInstance(Database& db) {
  // The argument counts only when a window is built: an existing one keeps its own reference, and
  // that Database must outlive it.
  if (!gLedgerWindow) gLedgerWindow = new LedgerUploadWindow(db);
  return gLedgerWindow;
}

LedgerUploadWindow* LedgerUploadWindow::existing() { return gLedgerWindow.data(); }

LedgerUploadWindow::~LedgerUploadWindow() = default;

LedgerUploadWindow::LedgerUploadWindow(Database& db) : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), db_(db) {
  setObjectName(QStringLiteral("frmEnvoyerLivreCompte"));
  setLayoutDirection(Qt::RightToLeft);
  setWindowTitle(uploadCaption());
  auto* layout = new QVBoxLayout(this);
  pnlRapport = new QWidget(this);
  auto* rapport = new QVBoxLayout(pnlRapport);
  rapport->setContentsMargins(0, 0, 0, 0);
  model = new QStandardItemModel(this);
  model->setHorizontalHeaderLabels(uploadColumns());
  grilleRapport = new QTableView(pnlRapport);
  grilleRapport->setObjectName(QStringLiteral("grilleRapport"));
  grilleRapport->setModel(model);
  grilleRapport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grilleRapport->setSelectionBehavior(QAbstractItemView::SelectRows);
  grilleRapport->setContextMenuPolicy(Qt::CustomContextMenu);
  rapport->addWidget(grilleRapport, 1);
  btnRapportEnvoyer = captioned(new QPushButton(pnlRapport), uploadButton());
  btnRapportEnvoyer->setObjectName(QStringLiteral("btnRapportEnvoyer"));
  rapport->addWidget(btnRapportEnvoyer);
  layout->addWidget(pnlRapport, 1);

  pnlProgession = new QWidget(this);
  auto* progession = new QHBoxLayout(pnlProgession);
  indicator = new QProgressBar(pnlProgession);
  // An empty range makes Qt draw a busy bar, as the upload reports states in words and no
  // percentage.
  indicator->setRange(0, 0);
  indicator->setTextVisible(false);
  lblInfo = new QLabel(pnlProgession);
  lblInfo->setObjectName(QStringLiteral("lblInfo"));
  progession->addWidget(lblInfo);
  progession->addWidget(indicator, 1);
  pnlProgession->hide();
  layout->addWidget(pnlProgession);

  popup = new QMenu(this);
  mnuVendreAcheter = popup->addAction(shopData());
  mnuVendreAcheter->setObjectName(QStringLiteral("mnuVendreAcheter"));
  mnuVendreAcheter->setCheckable(true);
  mnuInsurance = popup->addAction(insuranceData());
  mnuInsurance->setObjectName(QStringLiteral("mnuInsurance"));
  mnuInsurance->setCheckable(true);
  // Connected to triggered, not toggled: setChecked() in tickKind() emits only toggled, so setting
  // the ticks doesn't store the kind again.
  connect(mnuVendreAcheter, &QAction::triggered, this, guarded(this, [this] { chooseKind(LedgerDataKind::Shop); }));
  connect(mnuInsurance, &QAction::triggered, this, guarded(this, [this] { chooseKind(LedgerDataKind::Insurance); }));
  // A scroll area gives this position in its viewport's coordinates, so the viewport does the
  // mapping.
  connect(grilleRapport, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { popup->popup(grilleRapport->viewport()->mapToGlobal(at)); });
  connect(btnRapportEnvoyer, &QPushButton::clicked, this, guarded(this, [this] { btnRapportEnvoyerClick(); }));
  guard(uploadCaption(), [this] { tickKind(); });
  resize(900, 460);
}

// Sets both ticks from the stored kind. A checkable action flips itself when clicked, so choosing
// the ticked Shop again unticks it until this ticks it back.
void LedgerUploadWindow::tickKind() {
  const LedgerDataKind kind = ledgerDataKind(db_);
  mnuVendreAcheter->setChecked(kind == LedgerDataKind::Shop);
  mnuInsurance->setChecked(kind == LedgerDataKind::Insurance);
}

void LedgerUploadWindow::chooseKind(LedgerDataKind kind) {
  setLedgerDataKind(db_, kind);
  tickKind();
}

void LedgerUploadWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // In the middle of the screen, 10 pixels above it.
  if (const QScreen* screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    // move() takes the frame's corner, so the frame is centred, title bar included. An available
    // area of 1920 by 1080 at 0,0 has its centre at (959, 539), and the frame's goes to (959,
    // 529).
    frame.moveCenter(area.center() - QPoint(0, 10));
    move(frame.topLeft());
  }
  guard(uploadCaption(), [this] { refreshReport(); });
}

void LedgerUploadWindow::refreshReport() {
  // Removes only the rows, since clear() would drop the column headings too. This comes before the
  // report is built, so a failure there leaves an empty grid.
  model->removeRows(0, model->rowCount());
  const LedgerReport report = buildLedgerReport(db_);
  for (const SoftwareSaleRow& r : report.rows) {
    QList<QStandardItem*> cells;
    // Cells meet their headings by position alone: a change to this order needs the same change in
    // uploadColumns().
    for (const QString& text :
         {QString::number(r.fakcode), QString::number(r.faknum), r.tarikh, r.kind, r.esm, r.tozihat,
          QString::number(r.kalacode), r.kala, shortestDecimal(r.tedad), formatAmount(r.ghymat_2),
          formatAmount(r.rowDiscount), formatAmount(r.invoiceDiscount), r.marketer, formatAmount(r.rowWage),
          shortestDecimal(r.valPourcent), formatAmount(r.calcPourcent)})
      cells << new QStandardItem(text);
    model->appendRow(cells);
  }
  grilleRapport->resizeColumnsToContents();
}

void LedgerUploadWindow::btnRapportEnvoyerClick() {
  // The callbacks hold this guarded pointer instead of `this`, because the window may be destroyed
  // before the upload calls them.
  QPointer<LedgerUploadWindow> alive(this);
  pnlProgession->show();
  // Stays disabled until the end callback, so a second click can't start another upload meanwhile.
  btnRapportEnvoyer->setEnabled(false);
  startLedgerUpload(
      db_, [alive](const QString& state) {
        if (alive) alive->lblInfo->setText(state);
      },
      [alive] {
        if (!alive) return;
        alive->pnlProgession->hide();
        alive->btnRapportEnvoyer->setEnabled(true);
      });
}
