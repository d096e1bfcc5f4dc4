#pragma once
// ReceiptSettlementDialog — the full settlement of a photo receipt (F8 of the
// receipt windows): cash, non-cash and discount, and any number of cheques and
// card payments or transfers, with what is left of the receipt's total. It
// writes nothing: the receipt window passes its settlement in and takes the
// edited one back, then saves.

#include <QDialog>
#include <optional>

#include "photo/receipt_settlement.h"

class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class PhotoPaymentLinesModel;

// What the receipt window hands the dialog.
struct PhotoSettlementRequest {
  bool paying = false;  // the receipt pays ("پرداختی": purchase, sales return), else receives
  QString sharh;  // the description the cheque and transfer dialogs start with
  double prepayment = 0;
  double total = 0;
  PhotoSettlement current;
};

class ReceiptSettlementDialog : public QDialog {
  Q_OBJECT
 public:
  // What the remove button acts on.
  enum class Selected { None, Cash, NonCash, Discount, Lines };

  ReceiptSettlementDialog(Database& db, const PhotoSettlementRequest& request, QWidget* parent = nullptr);
  ~ReceiptSettlementDialog() override;

  // The settlement as the dialog holds it.
  PhotoSettlement settlement() const;
  // The sum of the payment lines.
  double sumOfLines() const;
  // The total less the lines, cash, non-cash and discount.
  double remainder() const;
  Selected selected() const { return selected_; }

  // "اضافه كردن": the kind chosen in the kind box.
  void addPayment();
  // "حذف": the part last entered.
  void removePayment();
  // "ثبت قبض": a remainder other than 0 asks; a prepayment not covered refuses.
  void confirmSettlement();

  QComboBox* cmbkt = nullptr;
  QPushButton* btnadd = nullptr;
  QPushButton* btndel = nullptr;
  QLabel* lblhint = nullptr;
  QLineEdit* edtnaghd = nullptr;
  QLineEdit* edttakh = nullptr;
  QLineEdit* edtgn = nullptr;
  QTableView* DBGrid2 = nullptr;
  QLineEdit* edtmondeh = nullptr;
  QPushButton* btnok = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showRemainder();
  void select(Selected part);
  void askAmount(QLineEdit* edit, const QString& prompt);
  void addLine(const PhotoPaymentLine& line);

  Database& db_;
  PhotoSettlementRequest request_;
  PhotoPaymentLinesModel* lines_;
  Selected selected_ = Selected::Lines;
};

// F8: the dialog over the receipt's settlement; nothing when cancelled.
std::optional<PhotoSettlement> askPhotoSettlement(Database& db, const PhotoSettlementRequest& request,
                                                  QWidget* parent = nullptr);
