#pragma once
// The parts of a settlement that the cheque, transfer and voucher dialogs
// hand to a document's save: plain values passed along with the save, never
// program-wide arrays. Amounts stay texts as the dialogs typed them; the save
// parses them.

#include <QList>
#include <QString>

#include "books/on_account_part.h"

// One cheque or transfer part of a settlement.
struct formcheckh {
  QString tarikhcheck;  // due date
  QString bank;
  QString shoomarehch;  // cheque number
  QString sharh;
  QString shoomarehhesab;  // account number; for a spent cheque the cheque's code
  QString mablagh;  // amount

  bool operator==(const formcheckh&) const = default;
};

// One voucher part.
struct bons {
  QString mablagh;
  QString darsad;  // plus or minus percent
  QString chmablagh;  // amount after the percent

  bool operator==(const bons&) const = default;
};

// One part settled on another person's account: `a_shkhas` of
// books/on_account_part.h.

// The used entries only, from index 0: the list's size is what the dialogs
// used to keep in a separate counter (minus the empty entry 0).
using arrformchh = QList<formcheckh>;
using arrbons = QList<bons>;

// Everything a settlement dialog hands to the save of one document.
struct SettlementParts {
  arrformchh cheques;
  // Received cheques the document spends: `shoomarehhesab` carries each
  // cheque's code.
  arrformchh spentCheques;
  arrformchh transfers;
  arrbons vouchers;
  QList<a_shkhas> otherAccounts;

  bool isEmpty() const {
    return cheques.isEmpty() && spentCheques.isEmpty() && transfers.isEmpty() && vouchers.isEmpty() && otherAccounts.isEmpty();
  }
  bool operator==(const SettlementParts&) const = default;
};

// Removes entry `index` (counted from 0); the later entries move down. An index
// outside the list changes nothing.
inline void removeChequeFormItem(arrformchh& items, int index) {
  if (index >= 0 && index < items.size()) items.removeAt(index);
}
inline void removeBonItem(arrbons& items, int index) {
  if (index >= 0 && index < items.size()) items.removeAt(index);
}
