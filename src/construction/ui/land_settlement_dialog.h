#pragma once
// The settlement of a land deal ("تسويه - معامله زمين"): the deal's total
// split into cash, non-cash, discount and cheque and transfer lines, the
// remainder on the person's account, and "ثبت سند", which saves the deal and
// every posting (settleLandDeal). The lines are entered in the settlement
// dialogs of the banking windows, which post nothing.

#include <QDialog>
#include <functional>

#include "construction/deal_payment_entry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class Database;

// What the dialog settles: the land deal, or a member that settles as land
// does (a unit invoice): its caption, direction, person, the descriptions its
// lines start with, and the save of its "ثبت سند".
struct DealSettlementSubject {
  QString objectName;
  QString caption;
  DealDirection direction;
  QString person;
  QString chequeText;
  QString transferText;
  std::function<DealSaveResult(const DealPayment&, const QString& caption)> save;
};

class LandSettlementDialog : public QDialog {
  Q_OBJECT
 public:
  LandSettlementDialog(Database& db, const DealSettlementSubject& subject, const DealPaymentEntry& payment,
                       QWidget* parent = nullptr);
  // A new deal starts at zero; a change starts from `payment` (the stored
  // amounts and lines).
  LandSettlementDialog(Database& db, const LandDeal& deal, const QString& projectName, bool change,
                       const DealPaymentEntry& payment, QWidget* parent = nullptr);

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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addLine();
  void removeSelected();
  void save();
  void showPayment();
  std::optional<double> askAmount(const QString& prompt, double current);

  Database& db_;
  DealSettlementSubject subject_;
  DealPaymentEntry entry_;
  PaymentSelection selection_ = PaymentSelection::None;
  int outcome_ = 0;
  qint64 savedKey_ = 0;
};
