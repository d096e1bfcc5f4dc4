#pragma once
// The settlement of a deal of any member: land ("تسويه - معامله زمين"), a
// unit invoice ("تسويه - فروش/خريد واحد"), a materials deal ("تسويه - معامله
// مصالح") or a project expense ("تسويه هزينه"): the total split into cash,
// non-cash, discount and lines — cheques, transfers (paid through the cash
// box for land and units, from a bank for the others, or received) and, for
// materials and expenses, amounts put on another person's account — with the
// remainder, and "ثبت سند", which hands the payment to the deal's save. The
// lines are entered in the collect-only dialogs of the banking and persons
// windows, which post nothing.

#include <QDialog>
#include <functional>

#include "construction/deal_payment_entry.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Database;

class DealSettlementDialog : public QDialog {
  Q_OBJECT
 public:
  using Save = std::function<DealSaveResult(const DealPayment& payment, const QString& caption)>;
  // `deal` gives the member (the caption and the kinds of line), the
  // direction, the person and the lines' descriptions; a new deal starts at
  // zero, a change from `payment` (the stored amounts and lines).
  DealSettlementDialog(Database& db, const DealHeader& deal, const QString& projectName,
                       const DealPaymentEntry& payment, Save save, QWidget* parent = nullptr);

  // -3 saved, -4 the save failed, 0 cancelled (the tag of `btnok`).
  int outcome() const { return outcome_; }
  qint64 savedKey() const { return savedKey_; }
  const DealPaymentEntry& payment() const { return entry_; }
  PaymentSelection selection() const { return selection_; }

  QLineEdit* dedtnaghd;
  QLineEdit* dedtgn;
  QLineEdit* dedttakhfifi;
  QLineEdit* DBEdit4;
  QComboBox* cmbkt;
  QPushButton* btnadd;
  QPushButton* btndel;
  QPushButton* btnok;
  QPushButton* btncan;
  QTableWidget* DBGrid2;

  // The kinds of line in `cmbkt`'s order.
  enum Kind { Cheque = 0, Transfer, Cash, Discount, NonCash, ToAccount };
  void addLine(int kind);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void removeSelected();
  void save();
  void showPayment();
  std::optional<double> askAmount(const QString& prompt, double current);

  Database& db_;
  DealHeader deal_;
  QString projectName_;
  DealPaymentEntry entry_;
  Save save_;
  PaymentSelection selection_ = PaymentSelection::None;
  int outcome_ = 0;
  qint64 savedKey_ = 0;
};
