#pragma once
// Tfrmph and Tfrmphfb — a transfer paid to a person from the cash box, or
// from one of the business's bank accounts (then with the account's list, its
// number and the button that defines a new account): posted on the person's
// account, or changed, or shown read-only. In a settlement they only collect
// the details for the document.

#include <QDialog>
#include <optional>

#include "banking/paid_transfers.h"

class AmountEdit;
class BankCombo;
class DateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class PaidTransferDialog : public QDialog {
  Q_OBJECT
 public:
  // Entry: posts on the person (new, or the change of `transfer.changing`);
  // Collect: hands the details over, posts nothing.
  enum class Mode { Entry, Collect };
  PaidTransferDialog(const PostingContext& ctx, const PaidTransfer& transfer, Mode mode, bool viewOnly,
                     QWidget* parent = nullptr);

  // The payment as the controls hold it.
  PaidTransfer transfer() const;
  // The settlement part, once confirmed.
  formcheckh part() const;
  // OK: the guard, the date, the amount and the account, then the posting.
  void btnokClick();
  // The bank dialog, then the account list read again.
  void defineBank();

  QLineEdit* tarikhvoorood = nullptr;
  DateEdit* tarikhch = nullptr;
  QLineEdit* shoomarehch = nullptr;
  AmountEdit* mablaghch = nullptr;
  QLineEdit* sharh = nullptr;
  BankCombo* DBLookupComboBox1 = nullptr;  // paid from a bank only
  QLineEdit* DBEdit1 = nullptr;
  QToolButton* btnDefineBank = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void edited();
  QWidget* next(QWidget* from, bool back) const;
  PostingContext ctx_;
  PaidTransfer transfer_;
  Mode mode_;
  bool viewOnly_;
};

// New payments to the book's person from the cash box or from a bank
// (`preset` fills the amount and description, as the installment book does).
// Give whether they posted.
bool openNewCashTransfer(const PostingContext& ctx, const StatementBook& book, QWidget* parent);
bool openNewBankTransfer(const PostingContext& ctx, const StatementBook& book, const formcheckh& preset,
                         QWidget* parent);
// Statement rows of kind "v" and "l": the payment for change, read-only when
// its transfer row was archived. A bank payment opens only in the persons'
// book.
bool openCashTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent);
bool openBankTransferRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row,
                         QWidget* parent);
// The settlements' transfer lines: the details of a payment from the cash box
// or from a bank (the account may be preset by name), nothing posted; nothing
// when cancelled.
std::optional<formcheckh> askCashTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent);
std::optional<formcheckh> askBankTransferDetails(const PostingContext& ctx, const formcheckh& preset,
                                                 QWidget* parent);
