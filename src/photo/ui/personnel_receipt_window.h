#pragma once
// PersonnelReceiptWindow — the personnel receipt ("قبض پرسنلي"): one line of
// the personnel photo service with type, size, count, unit and price, its
// VAT and total, a prepayment, delivery date and time, a customer name and
// mobile number, gifts and consumables, and the four ways to settle and save.
// Always a sale, numbered by its own counter, never posted to a person's
// account. One window is kept for the whole run; it stays above the main
// window.

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>

#include "photo/personnel_receipt_save.h"
#include "photo/receipt_settlement.h"
#include "photo/ui/photo_receipt_window.h"

class AmountEdit;
class Database;
class DateEdit;
class PhotoGiftsModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QImage;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QTableView;

class PersonnelReceiptWindow : public PhotoReceiptWindow {
  Q_OBJECT
 public:
  explicit PersonnelReceiptWindow(Database& db, QWidget* parent = nullptr);
  ~PersonnelReceiptWindow() override;

  // The window the program keeps, over `parent` (made on first use, and again
  // when the parent went).
  static PersonnelReceiptWindow& shared(Database& db, QWidget* parent);

  void openNew();
  bool openChange(qint64 fid);

  void setkolmondeh();
  void showProfit();
  PhotoReceiptToSave receiptToSave() const;

  QLabel* lblService = nullptr;
  QComboBox* cmbtype = nullptr;
  QComboBox* cmbsize = nullptr;
  AmountEdit* edttedad = nullptr;
  QComboBox* cmbvahed = nullptr;
  QLabel* lblvahed = nullptr;
  AmountEdit* edtghymat = nullptr;
  AmountEdit* edtkol = nullptr;
  AmountEdit* edtVAT = nullptr;
  QLabel* Image1 = nullptr;
  QCheckBox* spshakhs = nullptr;
  QPushButton* btnGifts = nullptr;
  QPushButton* btnprn = nullptr;
  QPushButton* btnPictures = nullptr;
  QPushButton* btnProfit = nullptr;
  QPushButton* btnHelp = nullptr;
  // The picture's menu: automatic show, show, the path, the folder.
  QMenu* pictureMenu = nullptr;
  QAction* mnuAutoShow = nullptr;
  QFrame* pnlAdditions = nullptr;
  QTableView* DBGrid1 = nullptr;
  QPushButton* btnNewGift = nullptr;
  QPushButton* btnDeleteGift = nullptr;
  QPushButton* btnBack = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  PhotoReceiptField checkReceipt() override;
  void focusField(PhotoReceiptField field) override;
  PhotoSettleRequest settleRequest() const override;
  void showRemainder() override { setkolmondeh(); }
  void saveReceipt() override;
  PhotoWindowPrefs currentPrefs() const override;
  void resetForShow() override;
  void clearForNext() override;
  bool holdsUnsavedWork() const override;

 private:
  void readService();
  void showThumbnail(const QImage& picture);
  void priceFromList();
  void unitChanged(int index);
  void nameLeft();
  void newGift();

  PhotoGiftsPanel giftsPanel_;
  std::optional<PersonnelService> service_;
  double fjoz = 1;
  // A stored receipt as it was opened for a change.
  std::optional<PhotoReceipt> opened_;
};

void loadPersonnelReceipt(Database& db, QWidget* parent, qint64 fid);
