#pragma once
// What the cheque and transfer dialogs share: the read-only entry date-time,
// the amount edit, the trimming of typed text, and the dialog itself with its
// mode, party and stored row, the bank box looked up when it is left, the
// offer to change the working date, and the walk of Enter and Shift+Enter
// along the fields.

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

#include "banking/cheque_postings.h"
#include "banking/cheques.h"
#include "banking/settlement_types.h"
#include "books/postings.h"
#include "persons/statement.h"

class AmountEdit;
class DateEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The entry date-time: read-only, wide enough for a date with its time.
QLineEdit* entryDateEdit(QWidget* parent);
// An amount of at most 15 digits, decimals as the settings allow.
AmountEdit* amountEdit(QWidget* parent);
// Leading blanks go while typing and trailing ones on leaving; with
// `refuseAmpersand` the "&" key types nothing (it separates numbers in the
// register's filter).
void trimWhileTyping(QLineEdit* edit, bool refuseAmpersand);
// The fields of a cheque or transfer dialog filled from a settlement part:
// those the part has, the others as they are.
void fillFromPart(const formcheckh& part, DateEdit* date, QComboBox* bank, QLineEdit* number, QLineEdit* sharh,
                  QLineEdit* account, AmountEdit* amount);

class ChequeFormDialog : public QDialog {
  Q_OBJECT
 public:
  // -3 after OK in plain entry, -4 after its Cancel.
  int okCan() const { return okCan_; }
  // The code a posting or change gave, 0 before.
  qint64 postedCode() const { return postedCode_; }

  QLineEdit* tarikhvoorood = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  ChequeFormDialog(const PostingContext& ctx, int mode, const StatementBook& book, QWidget* parent);

  // The field the focus goes to when the dialog shows.
  virtual QWidget* firstField() const = 0;
  // The bank box, looked up by bankLeft() when the focus leaves it.
  virtual QComboBox* bankBox() const = 0;
  virtual void bankLeft() = 0;
  // The fields Enter walks, in order, OK and cancel last.
  virtual QList<QWidget*> chain() const = 0;
  // The field Enter in which answers the dialog as OK does (the cheque's
  // amount); none where Enter walks on to OK.
  virtual QWidget* answeringField() const { return nullptr; }
  // Entering the entry date offers to change the working date (a new entry
  // posted on a person's account); `dateField` gets the focus after.
  virtual bool offersWorkingDate() const = 0;
  virtual QWidget* dateField() const = 0;

  // An edit enables OK, unless the dialog only shows.
  void edited();
  // The stored row's change: its captions on OK and cancel, OK waiting for an edit.
  void showStored(const ChequeRecord& stored, bool viewOnly);
  // Enter on every field, and the two fields above.
  void watch(const QList<QWidget*>& fields);
  // What a cheque and a transfer entry have alike: the person's book, and the
  // bank, number, description, account and amount as typed.
  void readEntryFields(PersonBankEntry& entry, QComboBox* bank, QLineEdit* number, QLineEdit* sharh,
                       QLineEdit* account, AmountEdit* amount) const;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

  PostingContext ctx_;
  int mode_;
  StatementBook book_;
  std::optional<ChequeRecord> stored_;
  bool viewOnly_ = false;
  int okCan_ = 0;
  qint64 postedCode_ = 0;

 private:
  bool askWorkingDate_ = true;
};
