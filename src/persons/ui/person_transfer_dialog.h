#pragma once
// PersonTransferDialog — person to person: from a statement it posts a transfer from
// one person's account to another's at once, changes one or shows an
// archived one; the invoice, expense and construction settlements use it only
// to pick another person and an amount, which they post with their document.

#include <QDialog>
#include <optional>

#include "books/on_account_part.h"
#include "books/postings.h"
#include "persons/person_transfer.h"

class AmountEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog's modes (`ezafeh`).
enum ToAccountMode : int {
  kToAccountChange = 0,  // a statement row changed, or an archived one shown
  kToAccountNew = 1,  // a new transfer from a statement
  kToAccountExpenseLine = 2,
  kToAccountInvoiceLine = 10,
  kToAccountInvoiceLineChange = 20,
  kToAccountExpenseLineChange = 30,
  kToAccountReturnOnly = 200,  // the construction settlement
};

class PersonTransferDialog : public QDialog {
  Q_OBJECT
 public:
  explicit PersonTransferDialog(const PostingContext& ctx, QWidget* parent = nullptr);

  // A new transfer on the account of the book's person (with its project and
  // partnership kind); `creditor` the first party's side.
  void prepareNew(const StatementBook& book, bool creditor);
  // A statement row opened for a change (view-only when archived).
  void prepareChange(const TransferToOpen& open);
  // A settlement's line (modes 2, 10, 20, 30, 200): first book, the direction
  // fixed, the description hidden; in modes 20 and 30 the selected line.
  void prepareLine(int mode, bool creditor, const std::optional<a_shkhas>& selected = std::nullopt);

  int mode() const { return mode_; }
  // After OK in a settlement mode: the person and the amount as typed.
  const std::optional<a_shkhas>& line() const { return line_; }
  // After OK on a statement: a transfer was posted.
  bool posted() const { return posted_; }

  void btnokClick();

  QComboBox* nn = nullptr;  // direction
  AmountEdit* Mablagh = nullptr;
  QComboBox* cmbhesab = nullptr;  // the other party
  QLineEdit* Sharh = nullptr;
  QLineEdit* Tarikh = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillNames();
  // The first book: its persons are chosen in the person picker.
  bool pickerBook() const;
  // The check of the other-party box when it is left; false after the warning.
  bool checkParty();
  void openPicker(const QString& first);
  PersonTransfer transfer() const;

  PostingContext ctx_;
  QLabel* sharhLabel_ = nullptr;
  StatementBook book_;
  int mode_ = kToAccountNew;
  std::optional<TransferToOpen> changing_;
  bool viewOnly_ = false;
  bool posted_ = false;
  bool picking_ = false;
  std::optional<a_shkhas> line_;
};
