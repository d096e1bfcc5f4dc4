#pragma once
// The bank box of the cheque and transfer dialogs: an editable, sorted list
// of bank names in which a typed code or name is looked up when the box is
// left, and the offer to define an own bank account that is not there.

#include <QComboBox>
#include <functional>
#include <optional>

#include "banking/cheque_entry.h"

class BankBox : public QComboBox {
  Q_OBJECT
 public:
  explicit BankBox(QWidget* parent = nullptr);
  // The names offered; the typed text stays, with no item chosen.
  void setNames(const QStringList& names);
};

// Leaving a box of own bank accounts: a text of digits is an account's code,
// any other text must be an account's name. Found: the account's name is
// chosen and the account given. Missing: the question whether to define it
// (`define` runs on Yes with the typed name, empty for a code), then the box
// is emptied and keeps the focus. An empty box gives nothing without asking.
std::optional<OwnBank> leaveOwnBankBox(Database& db, BankBox* box, bool transferTexts,
                                       const std::function<void(const QString& name)>& define);
