#pragma once
// ExpenseEntryWindow — one expense or income: its type, amount and description and
// the lines that settle its whole amount (cash, non-cash, cheques, received
// cheques spent, transfers or cards, vouchers, persons' accounts). The quick
// buttons settle it in one line (cash, on a person's account, by card or
// transfer) and save at once; the advanced panel enters the lines one by one
// through the shared settlement entry. Opened on a stored document it changes
// it (saved again under a new code) or only shows it.

#include <QWidget>
#include <functional>
#include <optional>

#include "expenses/expense_entry.h"
#include "invoicing/settlement.h"
#include "invoicing/settlement_entry.h"

class AmountEdit;
class Database;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

// 0: an expense ("پرداختی"), 1: an income ("دریافتی").
constexpr int kNewExpenseIndex = 0;
constexpr int kNewIncomeIndex = 1;

class ExpenseEntryWindow : public QWidget {
  Q_OBJECT
 public:
  ExpenseEntryWindow(Database& db, int directionIndex, QWidget* parent = nullptr);
  ~ExpenseEntryWindow() override;

  // The open entry window, or null.
  static ExpenseEntryWindow* instance();

  // Shows a stored document for its change, or only for viewing.
  void loadStored(const StoredExpense& stored, bool viewOnly);
  // Opened from a person's statement: a change keeps the kind of the
  // document's on-account rows, and the parts on account are in its book.
  void setStatement(const ExpenseLedgerBook& book, const QString& person,
                    const std::optional<ExpenseStatementCells>& row = std::nullopt);
  // A discount given to or taken from the statement's person: the type is
  // the discount's and fixed, the lines are not entered one by one; leaving
  // the amount with a new value makes it the one line on the person's account.
  void enterDiscountMode(bool given);
  bool isDiscount() const { return discount_; }

  bool isExpense() const { return directionIndex_ == kNewExpenseIndex; }
  bool isChange() const { return storedCode_ != 0; }
  bool isViewOnly() const { return viewOnly_; }
  // Whether a save went through before the window closed.
  bool saved() const { return saved_; }
  // An amount or lines typed (for a change: anything edited) and not saved:
  // closing asks first.
  bool holdsUnsavedWork() const;
  Settlement& settlement() { return settlement_; }
  // The remainder of the amount the lines leave.
  void calcRemain();

  // The buttons' work.
  void btnokClick();
  void quickCash();
  void quickOnAccount();
  void quickCard();
  void showCustomPay(bool custom);
  void enterChosenKind();
  void btnchangeClick();
  void btndelClick();
  // The types window, then the types again.
  void openTypesWindow();
  // Closes the window (with its frame as a child of the main window); false
  // when it stays open (the user went back to unsaved work).
  bool closeWindow();

  QComboBox* cmbkind = nullptr;
  QLabel* label1 = nullptr;
  QLabel* lblname = nullptr;
  QComboBox* cmbname = nullptr;
  QLineEdit* edttarikh = nullptr;
  AmountEdit* edtmablagh = nullptr;
  QLineEdit* edtsharh = nullptr;
  QLineEdit* edtremain = nullptr;
  QTableView* ListView1 = nullptr;
  QWidget* pnlSimple = nullptr;
  QPushButton* NetBtnTasNaghd = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* btnCard = nullptr;
  QPushButton* btnCustomPay = nullptr;
  QWidget* pnlCustomPay = nullptr;
  QWidget* pnlDiscount = nullptr;
  QPushButton* BitBtn4 = nullptr;
  QComboBox* cmbkt = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btnchange = nullptr;
  QPushButton* btndel = nullptr;
  QPushButton* btncan = nullptr;

 signals:
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenu();
  QList<int> chosenLines() const;
  void selectLine(int row);
  void edited();
  // The type field's code or name looked up: a type's code or name becomes
  // its name. With `askAboutMissing` (Enter in the field, and every save) a
  // code no type has is told and a new name offered for creation; false when
  // the text names no type then. Without it (the field left by a click or
  // Tab, when the next keys are on their way to another box) nothing is
  // asked, and the question waits for the save.
  bool typeLeft(bool askAboutMissing);
  // Before a quick button's line: digits, view-only, the fiscal-year guard.
  bool quickAllowed();
  void quickSave(const std::function<void()>& putLine);
  QString entryDate() const;
  // Discount mode: the amount left; a new amount replaces the lines.
  void discountAmountLeft();
  QWidget* nextInChain(QWidget* from, bool back) const;

  Database& db_;
  int directionIndex_;
  Settlement settlement_;
  SettlementContext context_;
  QMenu* menu_ = nullptr;
  qint64 storedCode_ = 0;
  QString storedDate_;
  bool viewOnly_ = false;
  bool loading_ = false;
  bool saved_ = false;
  bool closing_ = false;
  std::optional<ExpenseLedgerBook> statementBook_;
  QString statementPerson_;
  std::optional<ExpenseStatementCells> statementRow_;  // the stored document's row
  bool discount_ = false;
  double amountOnEntry_ = 0;
};

// Opens a new expense (0) or income (1) as a child of the main window,
// closing an open entry window first.
class ActionHost;
ExpenseEntryWindow* openExpenseEntry(ActionHost& host, int directionIndex);
