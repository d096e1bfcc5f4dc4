#pragma once
// QuickTransferDialog — the card and transfer details of an invoice settled in
// one step: date, number, receiving account and description; it remembers the
// account and can be told not to show itself again. QuickTransferExpenseDialog is
// the same dialog for expenses, without that option.

#include <QDialog>
#include <optional>

#include "banking/settlement_types.h"
#include "books/postings.h"

class BankCombo;
class DateEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class QuickTransferDialog : public QDialog {
  Q_OBJECT
 public:
  QuickTransferDialog(const PostingContext& ctx, QWidget* parent = nullptr);

  // Sets today, number "0" and the description, positions the account list
  // on the remembered account and arranges the controls; called by the
  // makers before the dialog is shown.
  void prepare(const QString& sharh);

  // OK: a valid date and an account chosen.
  void btnokClick();
  // The details once confirmed; the amount is the caller's.
  formcheckh details() const;
  // The bank dialog, then the account list read again.
  void defineBank();

  DateEdit* tarikhch = nullptr;
  QLineEdit* shoomarehch = nullptr;
  BankCombo* DBLookupComboBox1 = nullptr;
  QLineEdit* DBEdit1 = nullptr;
  QLineEdit* sharh = nullptr;
  QToolButton* btnDefineBank = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QLabel* Label1 = nullptr;

 protected:
  // The invoice dialog positions the list on the remembered account and
  // remembers the chosen one; the expense dialog does neither.
  virtual void loadDefaultBank();
  virtual void saveDefaultBank();
  virtual void adjustLayout() {}
  bool eventFilter(QObject* watched, QEvent* event) override;

  PostingContext ctx_;
};

class QuickTransferExpenseDialog : public QuickTransferDialog {
  Q_OBJECT
 public:
  using QuickTransferDialog::QuickTransferDialog;

 protected:
  void loadDefaultBank() override {}
  void saveDefaultBank() override {}
  void adjustLayout() override;
};

// The invoice's card/transfer key: the dialog, or, when it was told not to
// show itself, the remembered account with today and number "0". Nothing
// when cancelled or the remembered account is gone.
std::optional<formcheckh> askInvoiceCardTransfer(const PostingContext& ctx, const QString& invoiceCaption,
                                                 const QString& invoiceNumber, QWidget* parent);
// The expense's card/transfer payment from a bank: always the dialog.
std::optional<formcheckh> askExpenseCardTransfer(const PostingContext& ctx, const QString& expenseDescription,
                                                 QWidget* parent);
