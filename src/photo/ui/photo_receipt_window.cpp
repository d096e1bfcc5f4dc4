/*
 * Holds what the photo receipt windows share: number, dates, gifts, settlement, grid layouts and
 * closing. A receipt begins in startNew() or startChange(), and newchgrec tells the two apart: -1
 * for a new one, -2 for a change. The settlement keys and buttons take the entry line, pass
 * prepareSettle() and reach saveReceipt() through the steps of settleSteps(). shownNumber_
 * remembers the number the program put in the edit, which is how a typed one is recognised.
 * Closing asks about unsaved work, then stores the layouts and preferences.
 */
#include "photo/ui/photo_receipt_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLabel>

#include "books/document_numbers.h"
#include "books/session.h"
#include "books/session_texts.h"
#include "foundation/db/database.h"
#include "foundation/entry_aids.h"
#include "foundation/entry_guard.h"
#include "foundation/messages.h"
#include "foundation/text/dates.h"
#include "foundation/text/values.h"
#include "foundation/ui/amount_edit.h"
#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"
#include "foundation/ui/entry_keys.h"
#include "foundation/ui/guarded_slot.h"
#include "foundation/ui/window_helpers.h"
#include "printing/ui/column_chooser_dialog.h"
#include "goods/goods_common.h"
#include "photo/photo_routines.h"
#include "photo/photo_texts.h"
#include "photo/receipt_counters.h"
#include "photo/ui/consumables_dialog.h"
#include "photo/ui/receipt_line_models.h"
#include "photo/ui/receipt_window_texts.h"

namespace {

// Runs `left` when the user leaves the number edit.
class NumberEditLeft : public QObject {
 public:
  NumberEditLeft(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}

 protected:
  // Returns false in every case, so the edit still handles its own event. userMovedFocus() filters
  // out focus losses the user did not cause, which should not judge the number.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut && userMovedFocus(watched, event)) left_();
    return false;
  }

 private:
  std::function<void()> left_;
};

}  // namespace

// The gifts model is a child of the window and serves whichever panel makeGiftsPanel() builds on
// it.
PhotoReceiptWindow::PhotoReceiptWindow(Database& db, const QString& prefsSection, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db), prefsSection_(prefsSection) {
  setLayoutDirection(Qt::RightToLeft);
  gifts_ = new PhotoGiftsModel(this);
}

// To be called once the form's widgets exist, since it connects to them directly. The buttons and
// the keys F5, F7, F8 and F12 lead to the same four methods.
void PhotoReceiptWindow::connectSettleParts() {
  connect(btnok, &QPushButton::clicked, this, guarded(this, [this] { settlePrepayment(); }));
  connect(BitBtn4, &QPushButton::clicked, this, guarded(this, [this] { settleFull(); }));
  connect(BitBtn9, &QPushButton::clicked, this, guarded(this, [this] { settleAdvanced(); }));
  connect(BitBtn6, &QPushButton::clicked, this, guarded(this, [this] { saveAsEntered(); }));
  // clicked, unlike toggled, is not sent when code sets the box, so filling the form does not
  // recompute the remainder through it.
  connect(chknaghd, &QCheckBox::clicked, this, [this] { showRemainder(); });
  windowKeys_.add(Qt::Key_F5, [this] { settlePrepayment(); });
  windowKeys_.add(Qt::Key_F7, [this] { settleFull(); });
  windowKeys_.add(Qt::Key_F8, [this] { settleAdvanced(); });
  windowKeys_.add(Qt::Key_F12, [this] { saveAsEntered(); });
  windowKeys_.add(Qt::Key_F11, [this] { edtpish->setFocus(); });
  // A typed number is judged when the number edit is left.
  edtnum->installEventFilter(new NumberEditLeft(edtnum, [this] {
    if (!numberAccepted(true)) edtnum->setFocus();
  }));
}

// The panel is put in no layout of the window: it starts hidden and floats over the form once
// showGiftsPanel() gives it a place.
PhotoGiftsPanel PhotoReceiptWindow::makeGiftsPanel(const std::function<void()>& newGift) {
  PhotoGiftsPanel g;
  g.panel = new QFrame(this);
  g.panel->setFrameShape(QFrame::StyledPanel);
  g.panel->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(g.panel);
  layout->addWidget(new QLabel(receipttext::giftsTitle(), g.panel));
  g.grid = new QTableView(g.panel);
  g.grid->setModel(gifts_);
  g.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  g.grid->setSelectionMode(QAbstractItemView::SingleSelection);
  g.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g.grid->horizontalHeader()->setSectionResizeMode(PhotoGiftsModel::Name, QHeaderView::Stretch);
  layout->addWidget(g.grid, 1);
  auto* buttons = new QHBoxLayout;
  g.add = captioned(new QPushButton(g.panel), receipttext::newGift());
  g.remove = captioned(new QPushButton(g.panel), receipttext::deleteGift());
  g.back = captioned(new QPushButton(g.panel), receipttext::back());
  for (QPushButton* b : {g.add, g.remove, g.back}) buttons->addWidget(b);
  layout->addLayout(buttons);
  g.panel->hide();
  connect(g.add, &QPushButton::clicked, this, guarded(this, newGift));
  // The lambdas copy the single pointers, because `g` is a local returned by value and a reference
  // to it would dangle.
  QTableView* grid = g.grid;
  connect(g.remove, &QPushButton::clicked, this, [this, grid] { gifts_->removeAt(grid->currentIndex().row()); });
  QFrame* panel = g.panel;
  connect(g.back, &QPushButton::clicked, this, [panel] { panel->hide(); });
  return g;
}

void PhotoReceiptWindow::showGiftsPanel(const PhotoGiftsPanel& gifts, int width, int top) {
  // Centred across the window: in a window 900 wide, a panel of 500 starts at (900 - 500) / 2 =
  // 200. The place is worked out at showing, so it does not follow a later resize.
  gifts.panel->setGeometry((this->width() - width) / 2, top, width, 320);
  gifts.panel->show();
  gifts.panel->raise();
  gifts.add->setFocus();
}

// The order matters: digits are normalised before any check reads the fields, then come the right
// to change a stored receipt, the number and the content. The first failure ends it, so the user
// meets one problem at a time.
bool PhotoReceiptWindow::prepareSettle() {
  normalizeFormDigits(this);
  if (newchgrec == -2 && !Session::instance().mayChangeDelete()) {
    inform(windowTitle(), sessiontext::changeDeleteRefused());
    return false;
  }
  // With `false` the number of a new receipt is judged even if untouched, as it may have been used
  // since it was shown.
  if (!numberAccepted(false)) return false;
  const PhotoReceiptField field = checkReceipt();
  if (field == PhotoReceiptField::None) return true;
  focusField(field);
  return false;
}

// The steps capture the window, not its values: request() reads the fields when it is called,
// after prepare() has normalised them. They must not outlive the window.
PhotoSettleSteps PhotoReceiptWindow::settleSteps() {
  PhotoSettleSteps steps;
  steps.prepare = [this] { return prepareSettle(); };
  steps.request = [this] { return settleRequest(); };
  steps.showRemainder = [this] { showRemainder(); };
  steps.focusPrepayment = [this] { edtpish->setFocus(); };
  steps.clearRemainder = [this] { edtmondeh->setText(QStringLiteral("0")); };
  steps.save = [this] { saveReceipt(); };
  return steps;
}

// Every settlement takes the entry line's typed line first.
void PhotoReceiptWindow::settlePrepayment() {
  // A false from takeEntryLine() stops the settlement before any check or dialog, so a line still
  // being typed is not left out of the total unnoticed.
  if (takeEntryLine()) settleReceiptPrepayment(*this, db_, settle_, settleSteps());
}

void PhotoReceiptWindow::settleFull() {
  if (takeEntryLine()) settleReceiptInFull(*this, db_, settle_, settleSteps());
}

void PhotoReceiptWindow::settleAdvanced() {
  if (takeEntryLine()) settleReceiptAdvanced(*this, db_, settle_, settleSteps());
}

void PhotoReceiptWindow::saveAsEntered() {
  if (takeEntryLine()) saveReceiptAsEntered(*this, settle_, settleSteps());
}

void PhotoReceiptWindow::showCentred() {
  // Only a hidden window is moved; a visible one stays where the user put it. On an available area
  // of 1920 x 1040 at the origin, the centre is (959, 519), and a window of 1000 x 700 goes to
  // (459, 169).
  if (!isVisible())
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  show();
  raise();
  activateWindow();
}

// True when the window is free for another receipt. The tests short-circuit: close() is reached
// only for a visible window with unsaved work, and it asks the user through closeEvent(). If that
// is refused, the window comes to the front and the caller must leave it alone.
bool PhotoReceiptWindow::madeWay() {
  if (!isVisible() || !holdsUnsavedWork() || close()) return true;
  showCentred();
  return false;
}

void PhotoReceiptWindow::startNew(const QString& counter) {
  // Hidden first, so that the next showCentred() places it anew. The mode is set before
  // resetForShow(), so the reset already runs in the new mode.
  hide();
  newchgrec = -1;
  oldTime.clear();
  resetForShow();
  showNextNumber(counter);
}

std::optional<StoredPhotoReceipt> PhotoReceiptWindow::startChange(qint64 fid) {
  // Loaded before anything is touched: if the receipt is gone, the user is told and the window
  // keeps its present state.
  std::optional<StoredPhotoReceipt> stored = loadStoredPhotoReceipt(db_, fid);
  if (!stored) {
    warn(windowTitle(), phototext::receiptAlreadyDeleted());
    return std::nullopt;
  }
  hide();
  newchgrec = -2;
  resetForShow();
  return stored;
}

// A change ends with hide(), not close(), so closeEvent() and its question do not run; a new
// receipt leaves the window open and cleared for the next.
void PhotoReceiptWindow::closeChangeOrClear() {
  if (newchgrec == -2) {
    newchgrec = -1;
    hide();
    return;
  }
  clearForNext();
}

void PhotoReceiptWindow::showStoredReceipt(qint64 fid, const StoredPhotoReceipt& stored) {
  const PhotoReceiptHeader& h = stored.receipt.header;
  oldfid = fid;
  oldTime = h.saatv;
  // The same number goes to shownNumber_ and to the edit, so numberAccepted() does not take the
  // stored number for a typed one.
  shownNumber_ = h.fnum;
  edtnum->setText(h.fnum);
  edttarikh->setDate(h.tarikhv);
  edtesm->setEditText(h.shakhs);
  edtpish->setValue(h.pish);
  settle_.naghd = h.naghd;
  settle_.gn = h.gn;
  settle_.takhfif = h.takhfif;
  settle_.payments = stored.receipt.payments;
  makan = h.makan;
  picpath = h.pic;
  edttozihat->setText(h.tozihat);
  edtMobNO->setText(h.telMob);
  edtArchiveNO->setText(h.archiveNo);
  // An empty date is stored as the mask; it is turned into an empty string for the edit.
  edttahvil->setDate(h.tarikht == emptyDateMask() ? QString() : h.tarikht);
  edtsaatt->setText(h.saatt);
  gifts_->setGifts(stored.receipt.gifts);
}

void PhotoReceiptWindow::showNextNumber(const QString& counter) {
  shownNumber_ = ReceiptCounters(db_).showNextNum(counter);
  edtnum->setText(shownNumber_);
}

// True when the number may stand. With "120" shown, "125" counts as typed, while "120" with a
// blank after it, or an empty edit, does not. An untyped number passes at once when only typed
// ones are asked about or a stored receipt is changed; otherwise it goes to the counter's check.
// Without a counter name nothing is judged.
bool PhotoReceiptWindow::numberAccepted(bool typedOnly) {
  if (numberCounter_.isEmpty()) return true;
  const QString number = edtnum->text().trimmed();
  const bool typed = !number.isEmpty() && number != shownNumber_.trimmed();
  // A change keeps its own number: only one typed over it is judged.
  if ((typedOnly || newchgrec == -2) && !typed) return true;
  if (documentNumberTaken(windowTitle(),
                          [&] { ReceiptCounters(db_).requireReceiptNumber(numberCounter_, number, shownNumber_); }))
    return true;
  // A refused number takes the focus back, whether the check came from a settlement or from
  // leaving the edit.
  edtnum->setFocus();
  return false;
}

// Takes a key only if the watched object is a DateEdit and photoDateKey() handles it; false lets
// the edit process the key itself. The new date is left selected, so typing replaces it.
bool PhotoReceiptWindow::takeDateKey(QObject* watched, QKeyEvent* key) {
  auto* date = qobject_cast<DateEdit*>(watched);
  if (!date) return false;
  const PhotoDateKey step = photoDateKey(date->text(), key->key(), key->modifiers(), todayShamsi());
  if (!step.handled) return false;
  date->setDate(step.text);
  date->selectAll();
  return true;
}

void PhotoReceiptWindow::rememberName(QComboBox* box) {
  const QString name = box->currentText().trimmed();
  if (!currentPrefs().saveNames || name.isEmpty()) return;
  // The box gets the name before the database does, so the suggestion is there for this window
  // even when the write below fails.
  if (box->findText(name) < 0) box->addItem(name);
  try {
    storeCustomerName(db_, name);
  } catch (const std::exception&) {
    // A name list that could not be written loses a suggestion only.
  }
}

std::optional<PhotoGiftLine> PhotoReceiptWindow::askGift(QChar kind, const QString& description) {
  ConsumablesDialog dialog(db_, kind, this);
  dialog.edttarikh->setDate(todayShamsi());
  dialog.edtsharh->setText(description);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const ConsumableMove m = dialog.move();
  // The dialog gives the article's code only; name and group are read from anbar. If no row has
  // that code, no gift is returned, just as after a cancel.
  QSqlQuery q = db_.query(QStringLiteral("SELECT kala, gooroh FROM anbar WHERE cod = ?"), {m.cod});
  if (!q.next()) return std::nullopt;
  PhotoGiftLine g;
  g.kalaid = m.cod;
  g.kala = q.value(0).toString();
  g.gooroh = q.value(1).toString();
  g.tedad = m.quantity;
  g.vahed = m.unit;
  g.joz = m.factor;
  g.ghymat = toFloat(m.price);
  g.sharh = m.description;
  g.tarikh = m.date;
  return g;
}

bool PhotoReceiptWindow::event(QEvent* e) {
  // The keys are looked at before QWidget::event(), which is what lets them win over program-wide
  // shortcuts.
  if (windowKeys_.take(*this, e)) return true;
  return QWidget::event(e);
}

void PhotoReceiptWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through close(), so unsaved work is asked about as with the window's own close
    // button.
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

namespace {

// The question at closing a receipt that holds work: save it (Yes), drop it
// (No) or go back to it (Cancel, the answer Enter gives). Nothing can be
// saved while nobody is logged in (the program ending from a login left).
int askAboutReceiptOnClose(const QString& caption) {
  DlgRequest r;
  r.kind = 2;
  r.caption = caption;
  r.text = receipttext::saveOnClose();
  r.buttons = Session::instance().loggedIn() ? MB_YES | MB_NO | MB_CANCEL : MB_NO | MB_CANCEL;
  r.defaultButton = MB_CANCEL;
  return showDlg(r);
}

// The orange of an entered field of a receipt window.
const QColor kEnteredColour(255, 128, 64);

// Colours its field while the field holds the focus.
class EnteredColour : public QObject {
 public:
  // `left` is the colour put back when the focus goes. The filter is a child of its field, so the
  // bare pointer stays valid as long as the filter is used.
  EnteredColour(QWidget* field, const QColor& left) : QObject(field), field_(field), left_(left) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) paint(kEnteredColour);
    if (event->type() == QEvent::FocusOut) paint(left_);
    return false;
  }

 private:
  void paint(const QColor& colour) {
    QPalette p = field_->palette();
    // An invalid `left` means no colour of its own: the application's base colour for this kind of
    // widget returns.
    p.setColor(QPalette::Base, colour.isValid() ? colour : QApplication::palette(field_).color(QPalette::Base));
    field_->setPalette(p);
  }
  QWidget* field_;
  QColor left_;
};

}  // namespace

QWidget* PhotoReceiptWindow::dateWithSpinner(DateEdit* edit, DateSpinner** spinner) {
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(1);
  auto* s = new DateSpinner(box);
  attachDateSpinner(s, edit);
  // No taller than the edit: the form keeps its rows' height.
  const int height = edit->sizeHint().height();
  s->setFixedHeight(height);
  // Integer halves keep the two buttons within the edit: a height of 25 gives 12 each.
  for (QToolButton* b : {s->upButton(), s->downButton()}) b->setFixedHeight(height / 2);
  // The edit moves into the new box, so the caller places the returned box in its layout, not the
  // edit.
  edit->setParent(box);
  row->addWidget(edit, 1);
  row->addWidget(s);
  if (spinner) *spinner = s;
  return box;
}

// Call it once for a grid, after its columns exist: it applies the stored widths and notes the
// grid for saveGridLayouts(), and a second call would connect the menu twice.
void PhotoReceiptWindow::keepGridLayout(QTableView* grid, const QString& name) {
  loadGridWidths(grid, name, true);
  keptGrids_ << qMakePair(grid, name);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grid, &QWidget::customContextMenuRequested, this, [grid](const QPoint& at) {
    QMenu menu(grid);
    QObject::connect(captioned(menu.addAction(QString()), receipttext::visibleColumns()), &QAction::triggered, grid,
                     [grid] { chooseGridColumns(grid); });
    // A scroll area reports the menu's position in viewport coordinates, so the viewport does the
    // mapping; the grid itself would be off by its headers.
    menu.exec(grid->viewport()->mapToGlobal(at));
  });
}

void PhotoReceiptWindow::colourWhileEntered(const QList<QWidget*>& fields, const QColor& left) {
  for (QWidget* f : fields) f->installEventFilter(new EnteredColour(f, left));
}

void PhotoReceiptWindow::saveGridLayouts() {
  for (const auto& [grid, name] : keptGrids_) saveGridWidths(grid, name);  // a failed write keeps the old layout
}

void PhotoReceiptWindow::closeEvent(QCloseEvent* event) {
  if (holdsUnsavedWork()) {
    // Yes settles it (the settlement dialog) and the window closes once it
    // is saved; No drops it; Cancel, and Enter, go back to it.
    const int answer = askAboutReceiptOnClose(windowTitle());
    if (answer == MR_YES) guard(windowTitle(), [this] { settleAdvanced(); });
    // After Yes the work is tested again: a cancelled dialog or a failed save leaves it unsaved,
    // and then the window stays open. After No the test is skipped and the work is dropped.
    if (answer == MR_CANCEL || (answer == MR_YES && holdsUnsavedWork())) {
      event->ignore();
      return;
    }
  }
  closing();
  saveGridLayouts();
  // Preferences are stored only in the mode of a new receipt, so a window still in change mode
  // does not overwrite them with values of the stored one.
  if (newchgrec == -1) {
    try {
      savePhotoWindowPrefs(prefsSection_, currentPrefs());
    } catch (const std::exception&) {
      // The settings file could not be written: the window closes all the same.
    }
  }
  // Back to the mode of a new receipt, so a closed change is not carried on when the window is
  // used again.
  newchgrec = -1;
  event->accept();
}

// `column` is put into the statement's text in all three places, since a placeholder can stand for
// a value but not for a column. It must therefore be a column name of ANovAn. The comparison with
// '' drops NULL as well as empty values, because NULL never compares as true.
QStringList photoPriceListValues(Database& db, const QString& column) {
  QStringList values;
  QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT %1 FROM ANovAn WHERE %1 <> '' ORDER BY %1").arg(column));
  while (q.next()) values << q.value(0).toString();
  return values;
}

// The names come as stored, in the database's order; duplicates and empty ones are not filtered
// out here.
QStringList photoCustomerNames(Database& db) {
  QStringList values;
  QSqlQuery q = db.query(QStringLiteral("SELECT esm FROM AAshkhas ORDER BY esm"));
  while (q.next()) values << q.value(0).toString();
  return values;
}
