#pragma once
// VoucherDialog — a voucher received from or paid to a person: its face amount, a
// percent added or taken off, and the final amount; posted on the person's
// account, or changed, or shown read-only when archived. In a settlement it
// only collects the amounts for the document.

#include <QDialog>
#include <optional>

#include "banking/vouchers.h"

class AmountEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

class VoucherDialog : public QDialog {
  Q_OBJECT
 public:
  // Entry: posts on the person (a new voucher, or the change of
  // `voucher.changing`); Settlement: hands the amounts over, posts nothing.
  enum class Mode { Entry, Settlement };
  VoucherDialog(const PostingContext& ctx, const Voucher& voucher, Mode mode, bool viewOnly, QWidget* parent = nullptr);

  // The voucher as the controls hold it.
  Voucher voucher() const;
  // The settlement part, once confirmed.
  bons part() const;
  // OK: the guard and questions, then the posting (not in a settlement).
  void btnokClick();

  QLineEdit* Tarikh = nullptr;
  QComboBox* nn = nullptr;
  AmountEdit* Mablagh = nullptr;
  AmountEdit* cmbdarsad = nullptr;
  QComboBox* cmbid = nullptr;
  QLineEdit* edtlast = nullptr;
  QLineEdit* Sharh = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void edited();
  void calcFinalAmount();
  QWidget* next(QWidget* from, bool back) const;
  bool decimalsAllowed() const;

  PostingContext ctx_;
  Voucher voucher_;
  Mode mode_;
  bool viewOnly_;
};

// The statement's voucher menu: a new voucher received from (`received`) or
// paid to the book's person. Gives whether it posted.
bool openNewVoucher(const PostingContext& ctx, const StatementBook& book, bool received, QWidget* parent);
// A statement row of kind "b": its voucher for change, or read-only when archived.
bool openVoucherRow(const PostingContext& ctx, const StatementBook& book, const StatementRow& row, QWidget* parent);
// The settlement's voucher line: face amount, signed percent and final amount
// of a voucher in the given direction, started from `start` (a line being
// changed: its face amount, percent and sign); nothing when cancelled.
std::optional<bons> askSettlementVoucher(const PostingContext& ctx, bool received, const QString& caption,
                                         const std::optional<bons>& start, QWidget* parent);
