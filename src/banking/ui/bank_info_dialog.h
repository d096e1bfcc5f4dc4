#pragma once
// BankInfoDialog — defines a new bank account from inside the dialogs that pick
// one: its name, number and, in the first fiscal year, its opening balance,
// posted as the bank window posts a new account.

#include <QDialog>

#include "books/postings.h"

class AmountEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class BankInfoDialog : public QDialog {
  Q_OBJECT
 public:
  explicit BankInfoDialog(const PostingContext& ctx, QWidget* parent = nullptr);

  // OK: the checks, then the posting; the dialog closes once it is posted.
  void btnokClick();

  QLineEdit* edtBankName = nullptr;
  QLineEdit* edtAccNO = nullptr;
  AmountEdit* edtInitBalance = nullptr;
  QLabel* lblInitBalance = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The checks of the typed values; false after the message, the focus on the
  // field to fix.
  bool validateBankInfo();
  PostingContext ctx_;
};

// The pickers' button "تعريف بانک جديد": the bank dialog (with `name` typed
// in, as the cheque and transfer dialogs offer a name they did not find);
// after a new account was posted, the message that says so. Gives whether one
// was posted.
bool defineBank(const PostingContext& ctx, QWidget* parent, const QString& name = QString());
