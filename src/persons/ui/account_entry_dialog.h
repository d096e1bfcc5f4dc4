#pragma once
// AccountEntryDialog — the person account entry: cash, non-cash or miscellaneous money
// received from or paid to a person, or the change of such an entry, or an
// archived one shown read-only.

#include <QDialog>

#include "books/postings.h"
#include "persons/account_entry.h"

class AmountEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class AccountEntryDialog : public QDialog {
  Q_OBJECT
 public:
  // A new entry on the book's person (`received` picks the direction), or,
  // with `entry.changing` set, the change of that row. `viewOnly` (an archived
  // row) never lets OK post. `askWorkingDate`: entering the date of a new
  // entry offers to change the working date (opened from the statement).
  AccountEntryDialog(const PostingContext& ctx, const AccountEntry& entry, bool viewOnly, bool askWorkingDate,
          QWidget* parent = nullptr);

  // The entry as the controls hold it.
  AccountEntry entry() const;
  bool isChange() const { return entry_.isChange(); }
  bool viewOnly() const { return viewOnly_; }

  // OK: digits made Latin, the guard, the amount question, the posting;
  // closes with Accepted once it posted, else stays with the input.
  void btnokClick();

  QComboBox* nn = nullptr;
  AmountEdit* Mablagh = nullptr;
  QLineEdit* Sharh = nullptr;
  QLineEdit* Tarikh = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void edited();
  QWidget* next(QWidget* from, bool back) const;

  PostingContext ctx_;
  AccountEntry entry_;
  bool viewOnly_;
  bool askWorkingDate_;
  QString caption_;
};
