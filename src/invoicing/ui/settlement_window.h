#pragma once
// SettlementWindow — the settlement window of one invoice: its payment split into
// lines (cash, non-cash, discount, on account, cheques, spent cheques,
// transfers or cards, vouchers, other persons' accounts) before the save. The
// quick roads settle without showing it, through the same save.

#include <QDialog>
#include <functional>
#include <optional>

#include "invoicing/installments.h"
#include "invoicing/invoice_save.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_entry.h"
#include "invoicing/settlement_request.h"

class AmountEdit;
struct InvoicePrintData;
class Database;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QStandardItemModel;
class QLineEdit;
class QBoxLayout;
class QMenu;
class QPushButton;
class QTableView;

class SettlementWindow : public QDialog {
  Q_OBJECT
 public:
  SettlementWindow(Database& db, const SettlementRequest& request, QWidget* parent = nullptr);

  Settlement& settlement() { return settlement_; }
  bool saved() const { return saved_.has_value(); }
  const std::optional<SavedInvoice>& savedInvoice() const { return saved_; }

  // The buttons' work.
  void enterChosenKind();
  void btnchangeClick();
  void btndelClick();
  void save(bool print);
  void btnpishClick();
  void chequeAverage();
  // The remainder box again from the lines.
  void calcRemain();
  // Escape, the close button, cancel and the list menu's close: lines typed
  // and not saved go only after the user agreed.
  void reject() override;
  // Every close: the installment inputs are remembered.
  void done(int result) override;

  // ---- installments
  // Swaps the settlement lines for the installment panel and back; only for
  // a defined person.
  void btnghestClick();
  // Checks the inputs, puts the interest into the invoice as the boxes say
  // and builds the schedule; false after the message of what stopped it.
  bool btnokghestClick();
  // Confirms and, once the schedule stands, saves (and prints).
  void btnSabtghestClick(bool print);
  // The interest calculator on the invoice total, its figures only shown.
  void btnghestiClick();
  void showNewDue();
  void addNewDue();
  void removeDue();
  const QList<InstallmentRow>& schedule() const { return clghest_; }
  const SettlementRequest& request() const { return request_; }

  QComboBox* cmbkt = nullptr;
  QLineEdit* edtmkol = nullptr;
  QLineEdit* edtmremain = nullptr;
  QTableView* ListView1 = nullptr;
  QPushButton* btnprint = nullptr;
  QPushButton* button2 = nullptr;
  QPushButton* btnpish = nullptr;
  QPushButton* btnghest = nullptr;
  QPushButton* btncan = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* BitBtn5 = nullptr;

  QWidget* pnlghest = nullptr;
  AmountEdit* edtghest = nullptr;
  DateEdit* edttarikhghest = nullptr;
  AmountEdit* edttedadmah = nullptr;
  AmountEdit* edtperiod = nullptr;
  AmountEdit* edtbahreh = nullptr;
  QPushButton* btnokghest = nullptr;
  QPushButton* btnSabtghest = nullptr;
  QPushButton* btnChapghest = nullptr;
  QPushButton* btnghesti = nullptr;
  QPushButton* btnDelGhest = nullptr;
  QPushButton* btnNewGhest = nullptr;
  QCheckBox* chkPrnGhest = nullptr;
  QCheckBox* chkAddRowGhest = nullptr;
  QCheckBox* chkPakhsh = nullptr;
  QTableView* gridGhest = nullptr;
  QWidget* pnlnewghest = nullptr;
  AmountEdit* edtmablaghnew = nullptr;
  DateEdit* edttarikhnew = nullptr;
  QPushButton* btnAddNewGhest = nullptr;
  QPushButton* btnNewGhestBack = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<int> chosenLines() const;
  void selectLine(int row);
  // A line entered or changed by `edit` (its row, -1 for none), with the
  // focus back where it was and the remainder recomputed.
  void editLine(const std::function<int()>& edit);
  void buildMenu();
  void buildInstallmentPanel(QBoxLayout* into);
  void showSchedule();
  // The rows and total changed by the interest: the boxes follow.
  void takeInvoice(const InstallmentInvoice& invoice);
  // The schedule's refusal of the boxes' inputs told, with the focus on the
  // box it names; false when a schedule can be built.
  bool refuseSchedule(double months, double period);
  void rateLeft(double rate);
  QList<QWidget*> installmentChain() const;

  Database& db_;
  SettlementRequest request_;
  Settlement settlement_;
  SettlementContext context_;
  QMenu* menu_ = nullptr;
  QWidget* panel_ = nullptr;
  std::optional<SavedInvoice> saved_;
  SettlementValues opened_;  // the lines as the window opened with them
  QLabel* kindLabel_ = nullptr;
  QStandardItemModel* scheduleModel_ = nullptr;
  QList<InstallmentRow> clghest_;
  bool bolBtnOKGhest_ = false;
  bool spreadDone_ = false;  // the interest is spread once per window
  bool askingRate_ = false;
};

// Lays the invoice out and prints it through the preview; a failure shows
// its message.
void printInvoiceData(Database& db, const InvoicePrintData& data, QWidget* parent);

// The settlement entry point of the invoice window: the window for the
// advanced road, the one line and the save at once for the quick roads.
SettlementOutcome settleInvoiceRequest(Database& db, const SettlementRequest& request, QWidget* parent);

// Saves the settled invoice its checks passed and prints it when the print
// button asked or the invoice window's print box is ticked, whichever road
// saved it; the print runs after the commit and its failure leaves the
// invoice saved.
std::optional<SavedInvoice> saveSettledInvoice(Database& db, const CheckedInvoice& checked, bool printButton,
                                               const QString& caption, QWidget* parent);
