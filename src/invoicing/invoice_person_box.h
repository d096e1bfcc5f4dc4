#pragma once
// The person of an invoice as the person box resolves it: a text of digits is
// a person's code ("0012" is code 12), any other text a name; both matched by
// bound values with "=". An unknown code or name offers to create the person;
// a person over the credit ceiling is refused or asked about.

#include <QString>
#include <QStringList>
#include <optional>

#include "invoicing/invoice_options.h"

class Database;

struct InvoicePerson {
  qint64 code = 0;
  QString esm;
  double mondeh = 0;  // balance; positive: the person owes the business
  double saghf = 0;  // credit ceiling, 0 none
};

std::optional<InvoicePerson> personByCode(Database& db, qint64 code);
std::optional<InvoicePerson> personByName(Database& db, const QString& name);
QStringList personNames(Database& db);

struct InvoicePersonBox {
  enum class State {
    Empty,  // nothing typed: nothing happens
    Resolved,  // a defined person: `code`, `name`, `balance`
    Unknown,  // a name that is no person, left as typed: code "-1"
    Create,  // the user wants the person created (with `name` when a name was typed)
    Cleared,  // an unknown code the user did not want created: the box empties
  };
  State state = State::Empty;
  QString code = QStringLiteral("-1");
  QString name;
  double balance = 0;
  // The person is over the credit ceiling and the user did not go on: the
  // person box takes the focus again.
  bool creditRefused = false;
};

// Leaving the person box. `askToCreate` is false while the menu "no question
// for an undefined person" is ticked.
InvoicePersonBox enterPerson(Database& db, const QString& text, bool askToCreate, const InvoiceOptions& options,
                        const QString& caption);

// The credit check of a resolved person. False when the user may not or did
// not want to go on.
bool checkCreditLimit(const InvoicePerson& person, const InvoiceOptions& options, const QString& caption);
