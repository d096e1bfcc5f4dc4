/*
 * Turns the text typed for an invoice's person into a result the window can act on. enterPerson
 * chooses the lookup, by code or by name; a hit passes through resolved, which runs the credit
 * check as well, while a miss may lead to a question about creating the person. Both lookups end
 * in firstPerson, which ties them to one column order.
 */
#include "invoicing/invoice_person_box.h"

#include <QSqlQuery>

#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/text/values.h"
#include "invoicing/invoice_texts.h"

namespace {

// Reads the columns by position, so each query passed in must select code, esm, mondeh and saghf
// in this order. Only the first row counts.
std::optional<InvoicePerson> firstPerson(QSqlQuery q) {
  if (!q.next()) return std::nullopt;
  return InvoicePerson{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()};
}

// The state stays Resolved even when credit is refused, so a caller must look at creditRefused
// too.
InvoicePersonBox resolved(const InvoicePerson& p, const InvoiceOptions& options, const QString& caption) {
  InvoicePersonBox e;
  e.state = InvoicePersonBox::State::Resolved;
  e.code = QString::number(p.code);
  e.name = p.esm;
  e.balance = p.mondeh;
  e.creditRefused = !checkCreditLimit(p, options, caption);
  return e;
}

}  // namespace

std::optional<InvoicePerson> personByCode(Database& db, qint64 code) {
  return firstPerson(db.query(QStringLiteral("SELECT code,esm,mondeh,saghf FROM mashkhas WHERE code=?"), {code}));
}

std::optional<InvoicePerson> personByName(Database& db, const QString& name) {
  return firstPerson(db.query(QStringLiteral("SELECT code,esm,mondeh,saghf FROM mashkhas WHERE esm=?"), {name}));
}

QStringList personNames(Database& db) {
  QSqlQuery q = db.query(QStringLiteral("SELECT esm FROM mashkhas ORDER BY esm"));
  QStringList names;
  while (q.next()) names << q.value(0).toString();
  return names;
}

bool checkCreditLimit(const InvoicePerson& person, const InvoiceOptions& options, const QString& caption) {
  // The ceiling itself already counts as reached: with saghf 1000, a balance of 999 passes and
  // 1000 does not.
  if (!options.checkCreditLimit || person.saghf == 0 || person.mondeh < person.saghf) return true;
  if (options.noInvoiceBeyondCredit) {
    fail(caption, itext::creditExceeded() + QStringLiteral("\r\n") + itext::noInvoiceWithoutCredit());
    return false;
  }
  const QString text = itext::creditExceeded() + QStringLiteral("\r\n") + itext::goOn() + QStringLiteral("\r\n") +
                       itext::creditCeiling() + formatAmount(person.saghf);
  return confirm(caption, text, DefaultAnswer::No);
}

InvoicePersonBox enterPerson(Database& db, const QString& text, bool askToCreate, const InvoiceOptions& options,
                        const QString& caption) {
  InvoicePersonBox e;
  if (text.isEmpty()) return e;
  if (isDigits(text)) {
    if (const auto p = personByCode(db, cleanNumber(text).toLongLong())) return resolved(*p, options, caption);
    // askToCreate is not consulted here; it silences only the question for names.
    if (ask(caption, itext::createQuestion(itext::personCodeHead(), text, itext::notInPersons())))
      e.state = InvoicePersonBox::State::Create;
    else
      e.state = InvoicePersonBox::State::Cleared;
    return e;
  }
  if (const auto p = personByName(db, text)) return resolved(*p, options, caption);
  if (askToCreate &&
      ask(caption, itext::createQuestion(itext::personNameHead(), text, itext::notInPersons()))) {
    e.state = InvoicePersonBox::State::Create;
    e.name = text;
    return e;
  }
  e.state = InvoicePersonBox::State::Unknown;
  // The code keeps its default "-1", which marks the person as undefined.
  e.name = text;
  return e;
}
