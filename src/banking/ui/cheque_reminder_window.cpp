#include "banking/ui/cheque_reminder_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "books/postings.h"
#include "books/session.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/digits.h"
#include "foundation/ui/action_host.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/modal_wait.h"
#include "printing/column_choices.h"
#include "printing/ui/column_chooser_dialog.h"
#include "printing/ui/list_window.h"

namespace {

ChequeReminderWindow* gOpenChequeReminderWindow = nullptr;
ChequeReminderTimer* gChequeReminderTimer = nullptr;

const QString kReminderGridName = QStringLiteral("GReminderCheck");

QString reminderToday(Database& db) {
  const Session& s = Session::instance();
  return PostingContext{db, s.currentUser(), s.workingDate()}.today();
}

}  // namespace

ChequeReminderWindow* ChequeReminderWindow::instance() { return gOpenChequeReminderWindow; }

ChequeReminderWindow::ChequeReminderWindow(Database& db, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), db_(db) {
  if (gOpenChequeReminderWindow) gOpenChequeReminderWindow->close();
  gOpenChequeReminderWindow = this;
  setObjectName(QStringLiteral("frmCheckReminder"));
  setWindowTitle(QStringLiteral("هشدار سررسيد چک"));
  setLayoutDirection(Qt::RightToLeft);
  setAttribute(Qt::WA_DeleteOnClose);

  auto* outer = new QVBoxLayout(this);
  auto* band = new QLabel(QStringLiteral("هشدار سررسيد چک ها"), this);
  band->setObjectName(QStringLiteral("lblTitle"));
  band->setAlignment(Qt::AlignCenter);
  band->setAutoFillBackground(true);
  QPalette bandColours = band->palette();
  bandColours.setColor(QPalette::Window, QColor(0xFF, 0x7F, 0x80));
  band->setPalette(bandColours);
  QFont bandFont = band->font();
  bandFont.setBold(true);
  bandFont.setPointSize(bandFont.pointSize() + 3);
  band->setFont(bandFont);
  band->setMinimumHeight(36);
  outer->addWidget(band);

  // The settings: their object names are their keys in the panel states file.
  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* panel = new QVBoxLayout(Panel1);
  auto* daysRow = new QHBoxLayout;
  daysRow->addWidget(new QLabel(QStringLiteral("نمايش هشدار براي چک هايي که سررسيد آنها"), Panel1));
  edtDays = new AmountEdit(Panel1);
  edtDays->setObjectName(QStringLiteral("edtDays"));
  edtDays->setMaxDigits(4);
  edtDays->setDecimalsAllowed(false);
  edtDays->setFixedWidth(60);
  daysRow->addWidget(edtDays);
  daysRow->addWidget(new QLabel(QStringLiteral("روز آينده مي باشد"), Panel1));
  daysRow->addStretch();
  panel->addLayout(daysRow);
  auto* boxes = new QHBoxLayout;
  chkOutCheck = captioned(new QCheckBox(Panel1), QStringLiteral("هشدار براي چک هاي پرداختي"));
  chkOutCheck->setObjectName(QStringLiteral("chkOutCheck"));
  chkInCheck = captioned(new QCheckBox(Panel1), QStringLiteral("هشدار براي چک هاي دريافتي"));
  chkInCheck->setObjectName(QStringLiteral("chkInCheck"));
  ckkAuto = captioned(new QCheckBox(Panel1), QStringLiteral("هشدار دادن خودکار"));
  ckkAuto->setObjectName(QStringLiteral("ckkAuto"));
  boxes->addWidget(chkOutCheck);
  boxes->addWidget(chkInCheck);
  boxes->addWidget(ckkAuto);
  boxes->addStretch();
  panel->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  btnReport = captioned(new QPushButton(Panel1), QStringLiteral("ثبت تغييرات/گزارشگيري"));
  btnReport->setObjectName(QStringLiteral("btnReport"));
  btnSum = captioned(new QPushButton(Panel1), QStringLiteral("مجموع"));
  btnSum->setObjectName(QStringLiteral("btnSum"));
  buttons->addWidget(btnReport);
  buttons->addWidget(btnSum);
  auto* note = new QLabel(
      QStringLiteral("(براي ثبت دائمي تغييرات دکمه \"ثبت تغييرات/گزارشگيري\" را کليک نماييد)"), Panel1);
  buttons->addWidget(note);
  buttons->addStretch();
  panel->addLayout(buttons);
  outer->addWidget(Panel1);
  connect(btnReport, &QPushButton::clicked, this, guarded(this, [this] { report(true); }));
  connect(btnSum, &QPushButton::clicked, this, guarded(this, [this] { btnSumClick(); }));

  model_ = new ChequeReminderModel(this);
  grid_ = makeListView(this, model_);
  grid_->setObjectName(QStringLiteral("DBGrid1"));
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setStretchLastSection(true);
  // A click on a column title sorts by its field.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    model_->sort(column, Qt::AscendingOrder);
  });
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu popup;
    captioned(popup.addAction(QString(), this, [this] { chooseGridColumns(grid_, kReminderGridName); }),
              QStringLiteral("قابل رويت بودن ستون ها"));
    popup.exec(grid_->viewport()->mapToGlobal(at));
  });
  outer->addWidget(grid_, 1);

  const ChequeReminderSettings s = loadChequeReminderSettings();
  ckkAuto->setChecked(s.autoRemind);
  edtDays->setText(s.days);
  chkOutCheck->setChecked(s.paid);
  chkInCheck->setChecked(s.received);
  resize(900, 480);
}

ChequeReminderWindow::~ChequeReminderWindow() {
  if (gOpenChequeReminderWindow == this) gOpenChequeReminderWindow = nullptr;
}

ChequeReminderSettings ChequeReminderWindow::typedSettings() const {
  ChequeReminderSettings s;
  s.autoRemind = ckkAuto->isChecked();
  s.days = edtDays->text();
  s.paid = chkOutCheck->isChecked();
  s.received = chkInCheck->isChecked();
  return s;
}

bool ChequeReminderWindow::report(bool save) {
  edtDays->setText(latinDigits(edtDays->text()));
  const ChequeReminderSettings s = typedSettings();
  const std::optional<int> days = chequeReminderDays(s.days);
  if (!days) {
    showDlg(0, QString(), QStringLiteral("لطفا تعداد روزها را وارد نمایید"));
    edtDays->setFocus();
    return false;
  }
  if (!s.paid && !s.received) {
    showDlg(0, QString(), QStringLiteral("حداقل یکی از گزینه های چک های دریافتی یا پرداختی باید انتخاب شود"));
    return false;
  }
  model_->fill(db_, chequeReminderSelect(reminderToday(db_), *days, s.paid, s.received));
  if (save) {
    saveChequeReminderSettings(s);
    if (ChequeReminderTimer* timer = ChequeReminderTimer::instance()) timer->setRunning(s.autoRemind);
  }
  return true;
}

void ChequeReminderWindow::btnSumClick() {
  QList<int> selected;
  for (const QModelIndex& i : grid_->selectionModel()->selectedRows()) selected << i.row();
  const QModelIndex current = grid_->currentIndex();
  const QString text = chequeReminderSumText(chequeReminderSums(*model_, selected));
  grid_->setCurrentIndex(current);
  inform(QStringLiteral("مجموع"), text, {.fontSize = 11});
}

void ChequeReminderWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  guard(windowTitle(), [this] { report(false); });
  restoreGridColumns(grid_, kReminderGridName);
}

void ChequeReminderWindow::closeEvent(QCloseEvent* event) {
  if (gOpenChequeReminderWindow == this) gOpenChequeReminderWindow = nullptr;
  // The column layout is kept for the next time.
  QList<ColumnChoice> choices;
  for (int c = 0; c < model_->columnCount(); ++c) choices << ColumnChoice{!grid_->isColumnHidden(c), grid_->columnWidth(c)};
  saveColumnChoices(kReminderGridName, choices);
  QWidget::closeEvent(event);
}

void ChequeReminderWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

ChequeReminderWindow* openChequeReminderWindow(ActionHost& host) {
  QWidget* over = host.dialogParent();
  auto* window = new ChequeReminderWindow(host.database(), over);
  // Over the middle of the main window.
  if (over) window->move(over->geometry().center() - window->rect().center());
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

// ---------------------------------------------------------------- timer

ChequeReminderTimer* ChequeReminderTimer::instance() { return gChequeReminderTimer; }

ChequeReminderTimer::ChequeReminderTimer(ActionHost& host, std::function<bool()> loggedIn, QObject* parent)
    : QObject(parent), host_(host), loggedIn_(std::move(loggedIn)), timer_(new QTimer(this)),
      laterMs_(kChequeReminderLaterMs) {
  gChequeReminderTimer = this;
  timer_->setObjectName(QStringLiteral("tmrReminderCheck"));
  timer_->setInterval(kChequeReminderFirstMs);
  connect(timer_, &QTimer::timeout, this, [this] { check(); });
}

ChequeReminderTimer::~ChequeReminderTimer() {
  if (gChequeReminderTimer == this) gChequeReminderTimer = nullptr;
}

void ChequeReminderTimer::setIntervals(int firstMs, int laterMs) {
  timer_->setInterval(firstMs);
  laterMs_ = laterMs;
}

void ChequeReminderTimer::setRunning(bool on) {
  if (on)
    timer_->start();
  else
    timer_->stop();
}

void ChequeReminderTimer::check() {
  if (!loggedIn_()) return;
  if (!chequeReminderAutomatic()) {
    timer_->stop();
    return;
  }
  // Not over a dialog the user is typing in: the question and the window
  // come once it has closed.
  if (!noModalWindowOpen(timer_, [this] { check(); })) return;
  const bool running = timer_->isActive();
  timer_->stop();
  // A failing read is shown; the timer then stays stopped.
  int count = 0;
  if (!guard(QString(), [&] {
        Database& db = host_.database();
        count = chequeReminderCount(db, reminderToday(db), loadChequeReminderSettings());
      }))
    return;
  bool again = running;
  if (count > 0) {
    again = confirm(QString(),
                    QStringLiteral("«هشدار سررسید چک ها»\r\nآیا امروز مجددا هشدار سررسید چک ها نمایش داده شود؟"),
                    DefaultAnswer::Yes, {.fontSize = 10}) &&
            running;
    openChequeReminderWindow(host_);
  }
  timer_->setInterval(laterMs_);
  if (again) timer_->start();
}
