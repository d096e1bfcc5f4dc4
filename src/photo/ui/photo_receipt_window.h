#pragma once
// PhotoReceiptWindow — what the service and the personnel receipt windows
// share: the number, prepayment and remainder fields, the four settle
// buttons and their keys (F5 the prepayment, F7 the whole receipt, F8 the
// settlement dialog, F12 as it stands, F11 to the prepayment), the checks
// before a settlement, the window's place and keys, the name list, the gifts
// dialog, and the settings kept when a new receipt's window closes.

#include <QWidget>
#include <functional>
#include <optional>

#include "photo/photo_receipt.h"
#include "photo/receipt_loader.h"
#include "photo/receipt_prefs.h"
#include "photo/receipt_settlement.h"
#include "photo/service_receipt_save.h"
#include "photo/ui/photo_receipt_hooks.h"

class AmountEdit;
class Database;
class DateEdit;
class DateSpinner;
class PhotoGiftsModel;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QFrame;
class QPushButton;
class QTableView;

// The gifts and consumables panel over a receipt window.
struct PhotoGiftsPanel {
  QFrame* panel = nullptr;
  QTableView* grid = nullptr;
  QPushButton* add = nullptr;
  QPushButton* remove = nullptr;
  QPushButton* back = nullptr;
};

class PhotoReceiptWindow : public QWidget {
  Q_OBJECT
 public:
  // The four settle paths; each runs the checks first and ends in the save.
  void settlePrepayment();  // F5
  void settleFull();  // F7
  void settleAdvanced();  // F8
  void saveAsEntered();  // F12
  const PhotoSettlement& settlement() const { return settle_; }
  PhotoGiftsModel* gifts() const { return gifts_; }

  // The header both receipts have.
  QLineEdit* edtnum = nullptr;
  DateEdit* edttarikh = nullptr;
  QComboBox* edtesm = nullptr;
  QLineEdit* edtMobNO = nullptr;
  QLineEdit* edttozihat = nullptr;
  QLineEdit* edtArchiveNO = nullptr;
  DateEdit* edttahvil = nullptr;
  QLineEdit* edtsaatt = nullptr;
  // The spinners of the receipt and delivery dates.
  DateSpinner* upDownGhabz = nullptr;
  DateSpinner* UpDownDate = nullptr;
  // Settlement
  AmountEdit* edtpish = nullptr;
  AmountEdit* edtmondeh = nullptr;
  QCheckBox* chkprn = nullptr;
  QCheckBox* chknaghd = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QPushButton* BitBtn9 = nullptr;
  QPushButton* BitBtn6 = nullptr;

 protected:
  // `prefsSection` names the settings the window keeps (its save-names,
  // print and prepayment-as-cash boxes).
  PhotoReceiptWindow(Database& db, const QString& prefsSection, QWidget* parent);

  // The window makes the shared fields and buttons above; this wires the
  // settle buttons and claims the window's keys before the main
  // window's shortcuts of the same keys.
  void connectSettleParts();

  // The gifts panel, hidden: its buttons run `newGift`, delete the current
  // gift and hide the panel.
  PhotoGiftsPanel makeGiftsPanel(const std::function<void()>& newGift);
  // Shows the panel `width` wide, `top` from the window's top.
  void showGiftsPanel(const PhotoGiftsPanel& gifts, int width, int top);

  // The receipt's own checks (after the change right); the field at fault or None.
  virtual PhotoReceiptField checkReceipt() = 0;
  virtual void focusField(PhotoReceiptField field) = 0;
  virtual PhotoSettleRequest settleRequest() const = 0;
  virtual void showRemainder() = 0;
  virtual void saveReceipt() = 0;
  virtual PhotoWindowPrefs currentPrefs() const = 0;
  // Empties the window for a receipt opened, new or for a change.
  virtual void resetForShow() = 0;
  // Empties the window for the next new receipt after a save.
  virtual void clearForNext() = 0;
  // Runs first when the window closes.
  virtual void closing() {}
  // The line typed in the entry line and not yet added, as a settlement
  // begins: added when complete, else told at the box that lacks its value
  // (false: the settlement stops). Nothing typed goes on at once.
  virtual bool takeEntryLine() { return true; }
  // Work the window would drop if it closed now: a new receipt's lines or a
  // typed line, a stored receipt changed. Closing it asks first.
  virtual bool holdsUnsavedWork() const { return false; }

  // The window over the main window, centred when it was hidden.
  void showCentred();
  // Before the window takes another receipt: one still open with its work
  // asks first (the close question); false when it stays, shown again.
  bool madeWay();
  // The window emptied for a new receipt numbered by `counter`.
  void startNew(const QString& counter);
  // The stored receipt `fid` for a change, the window emptied for it; told
  // and nothing when it is gone.
  std::optional<StoredPhotoReceipt> startChange(qint64 fid);
  // After a save: a change closes the window, a new receipt clears it for the next.
  void closeChangeOrClear();
  // Shows what both receipts keep of a stored receipt opened for a change.
  void showStoredReceipt(qint64 fid, const StoredPhotoReceipt& stored);
  // Shows the counter's next number as the receipt's (empty once the
  // counter has reached its end).
  void showNextNumber(const QString& counter);
  // Whether the receipt may take the number in the number edit: a typed
  // number (one other than the number shown, or the stored receipt's) when
  // the numbers after it still fit, and, unless `typedOnly`, for a new
  // receipt the counter's own when it has not reached its end
  // (books/document_numbers.h); a refusal is told and the edit takes the
  // focus.
  bool numberAccepted(bool typedOnly);
  // The arrow and +/- keys of a date field; true when taken.
  bool takeDateKey(QObject* watched, QKeyEvent* key);
  // The typed name joins the box and the stored name list when names are kept.
  void rememberName(QComboBox* box);
  // The gifts and consumables dialog of `kind` ('a' out of stock, 'k' in);
  // the line it makes, or nothing when cancelled.
  std::optional<PhotoGiftLine> askGift(QChar kind, const QString& description);

  // A date edit with its up-down spinner beside it, for the window's layout.
  QWidget* dateWithSpinner(DateEdit* edit, DateSpinner** spinner);
  // The grid's column layout (widths and the columns shown) from the data
  // folder's "GSize/" + `name`, kept there when the window closes; its menu
  // "قابل رويت بودن ستون ها" chooses the columns shown.
  void keepGridLayout(QTableView* grid, const QString& name);
  // An entered field turns orange and gets `left` back when it is left (the
  // window's own colour when `left` is not valid).
  void colourWhileEntered(const QList<QWidget*>& fields, const QColor& left = QColor());

  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  Database& db_;
  ReceiptWindowKeys windowKeys_;
  PhotoGiftsModel* gifts_;
  PhotoSettlement settle_;
  signed char newchgrec = -1;  // -1 a new receipt, -2 a change
  qint64 oldfid = 0;
  QString oldTime;
  QString makan;
  QString picpath;
  QString shownNumber_;
  QString numberCounter_;  // the window's receipt counter (`anums`), set by the window

 private:
  bool prepareSettle();
  PhotoSettleSteps settleSteps();
  void saveGridLayouts();

  QString prefsSection_;
  QList<QPair<QTableView*, QString>> keptGrids_;
};

// The distinct values of a column of the photo price list (types, sizes).
QStringList photoPriceListValues(Database& db, const QString& column);
// The stored customer names, in order.
QStringList photoCustomerNames(Database& db);
