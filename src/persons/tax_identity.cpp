/*
 * Checks, loads and stores a person's tax identity. Reads go through the view vPersonExtraInfo,
 * which also gives the names of city and province, while writes go to the table PersonExtraInfo. A
 * person without a row still loads, as an identity filled with defaults or blanks, and
 * updateTaxIdentity() inserts the row when its update finds none. Saving does not check anything
 * by itself: a caller that wants the rules kept calls problem() or validate() first.
 */
#include "persons/tax_identity.h"

#include <QSqlQuery>

#include "books/books_writer.h"
#include "books/schema/default_rows.h"
#include "books/stored_words.h"
#include "foundation/db/database.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "persons/person_texts.h"
#include "persons/tax_locations.h"

namespace {

// The digits of a code of exactly `length` characters, none when a character
// is not 0 to 9.
std::optional<QList<int>> codeDigits(const QString& code, int length) {
  if (code.size() != length) return std::nullopt;
  QList<int> d;
  for (QChar c : code) {
    // The range is compared by hand because QChar::isDigit() also accepts Persian and Arabic
    // digits, which the codes here must not contain.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    d << c.digitValue();
  }
  return d;
}

// "-1" is the id blankCity() gives to a place not chosen yet.
bool hasPlace(const QString& id) { return !id.trimmed().isEmpty() && id != QLatin1String("-1"); }

// Text that is no number becomes 0, so a lookup then asks for person 0 instead of failing.
qint64 codeNumber(const QString& personId) { return personId.trimmed().toLongLong(); }

// The order is a contract with fromRow(), which reads by position: a column added or moved here
// must be moved there too.
const QString kColumns = QStringLiteral(
    "personId, personKind, buyerKind, economicCode, nationalCode, phoneCityCode, phoneNO, provinceId, proviceName, "
    "cityId, cityName, personAddress, postalCode, nationalCodeInDate, initialName, lastName, branchCode");

// The identity of the current row of a select of kColumns.
TaxIdentity fromRow(const QSqlQuery& q, const QString& address0, const QString& tels0) {
  TaxIdentity t;
  t.personId = q.value(0).toString();
  t.personKind = q.value(1).toInt();
  t.buyerKind = q.value(2).toInt();
  t.economicCode = q.value(3).toString();
  t.nationalCode = q.value(4).toString();
  t.phoneCityCode = q.value(5).toString();
  t.phoneNO = q.value(6).toString();
  // The province comes before the city in kColumns, at 7 and 8, with the city at 9 and 10.
  t.city.province = Province{q.value(7).toString(), q.value(8).toString()};
  t.city.id = q.value(9).toString();
  t.city.name = q.value(10).toString();
  t.personAddress = q.value(11).toString();
  t.postalCode = q.value(12).toString();
  t.nationalCodeInDate = q.value(13).toString();
  t.initialName = q.value(14).toString();
  t.lastName = q.value(15).toString();
  t.branchCode = q.value(16).toString();
  t.address0 = address0;
  t.tels0 = tels0;
  return t;
}

}  // namespace

Province defaultProvince() { return {QString::number(kDefaultProvinceId), words::defaultProvinceName()}; }
City defaultCity() { return {QString::number(kDefaultCityId), words::defaultCityName(), defaultProvince()}; }
City blankCity() {
  // With "-1" as both ids this place fails hasPlace(), so problem() asks for a place until the
  // user picks one.
  return {QStringLiteral("-1"), QStringLiteral(" "), Province{QStringLiteral("-1"), QStringLiteral(" ")}};
}

QString TaxIdentity::fallbackAddress() const {
  // Works on a copy and cuts only the end: "a\r\nb\r\n" becomes "a\r\nb".
  QString a = address0;
  while (a.endsWith(QLatin1Char('\r')) || a.endsWith(QLatin1Char('\n'))) a.chop(1);
  return a;
}

std::optional<QString> TaxIdentity::problem() const {
  // pkNotChosen is 4, just past pkKhareji, so the dialog's unset choice is refused here.
  if (personKind < pkPerson || personKind > pkKhareji) return persontext::choosePersonKind();
  if (buyerKind < bkPos || buyerKind > bkForeigner) return persontext::chooseBuyerKind();
  // Only a natural person needs a first name; the last name is required for every kind.
  if (personKind == pkPerson && initialName.trimmed().isEmpty()) return persontext::noInitialName();
  if (lastName.trimmed().isEmpty()) return persontext::noLastName();
  if (auto p = personIdProblem(nationalCode, personKind, true)) return p;
  // An empty economic code passes; otherwise 11 characters are the least, and only the length is
  // looked at.
  if (!economicCode.isEmpty() && economicCode.size() <= 10) return persontext::badEconomicCode();
  if (!hasPlace(city.province.id) || !hasPlace(city.id)) return persontext::choosePlace();
  if (auto p = postalCodeProblem(postalCode, true)) return p;
  // Here an empty address fails, unlike the empty national and postal codes accepted above.
  if (!isValidAddress(address0, false)) return persontext::badAddress();
  return std::nullopt;
}

void TaxIdentity::validate(bool raise) const {
  if (!raise) return;
  if (const std::optional<QString> p = problem()) throw AppError(*p);
}

// The person kind and buyer kind are not set here: they come from the member defaults of
// TaxIdentity, so changing those changes this identity too.
TaxIdentity defaultTaxIdentity(const QString& personId, const QString& address0, const QString& now) {
  TaxIdentity t;
  t.personId = personId;
  t.city = defaultCity();
  t.address0 = address0;
  t.nationalCodeInDate = now;
  return t;
}

// ---------------------------------------------------------------- validators

bool isValidMobileNo(const QString& text) {
  // Length and digits are tested after the conversion, so Persian digits pass; the leading digits
  // are not checked.
  const QString t = latinDigits(text);
  return t.size() == 11 && isDigits(t);
}

bool checkNationalCode(const QString& code) {
  const std::optional<QList<int>> d = codeDigits(code, 10);
  if (!d) return false;
  int s = 0;
  // The first nine digits are weighted 10 down to 2. For "1234567891" the sum is 210, which leaves
  // 1 on division by 11, and the last digit must then be 1.
  for (int i = 0; i < 9; ++i) s += (*d)[i] * (10 - i);
  const int r = s % 11;
  // Remainders 0 and 1 stand for themselves because 11 - r would give 11 or 10, which do not fit
  // one digit. From 2 on the difference is used: "1000000001" sums to 10 and 11 - 10 is its last
  // digit.
  return (*d)[9] == (r < 2 ? r : 11 - r);
}

bool checkLegalNationalId(const QString& code) {
  const std::optional<QList<int>> d = codeDigits(code, 11);
  if (!d) return false;
  static const int c[] = {29, 27, 23, 19, 17, 29, 27, 23, 19, 17};
  // The tenth digit plus 2 is added to each of the first ten digits, itself included, before
  // weighting. For "10000000005" k is 2, the sum is 3 * 29 + 2 * 201 = 489, and 489 % 11 is 5, the
  // last digit.
  const int k = (*d)[9] + 2;
  int s = 0;
  for (int i = 0; i < 10; ++i) s += ((*d)[i] + k) * c[i];
  int r = s % 11;
  if (r == 10) r = 0;
  return (*d)[10] == r;
}

std::optional<QString> personIdProblem(const QString& code, int personKind, bool acceptEmpty) {
  // Decided before the kind is looked at, so an accepted empty code passes for every kind.
  if (code.isEmpty() && acceptEmpty) return std::nullopt;
  switch (personKind) {
    case pkPerson:
      if (code.size() != 10 || !checkNationalCode(code)) return persontext::badNationalCode();
      return std::nullopt;
    case pkLegalPerson:
    case pkMosharekatMadani:
      // A wrong length gets its own message; 11 characters with a non-digit or a wrong check digit
      // get the next one.
      if (code.size() != 11) return persontext::badLegalId();
      if (!checkLegalNationalId(code)) return persontext::badNationalId();
      return std::nullopt;
    case pkKhareji:
      // Only the length is checked for foreign nationals, so letters pass.
      if (code.size() != 12) return persontext::badForeignCode();
      return std::nullopt;
    default:
      // A kind without a rule passes here; problem() has already refused such kinds by their
      // range.
      return std::nullopt;
  }
}

std::optional<QString> postalCodeProblem(const QString& code, bool acceptEmpty) {
  if (code.isEmpty() && acceptEmpty) return std::nullopt;
  if (code.size() != 10) return persontext::badPostalCode();
  return std::nullopt;
}

bool isValidAddress(const QString& text, bool acceptEmpty) {
  if (text.isEmpty()) return acceptEmpty;
  return text.size() > 3;
}

bool isValidOwnerAddress(const QString& text, bool acceptEmpty) {
  if (text.isEmpty()) return acceptEmpty;
  return text.size() > 14;
}

// ---------------------------------------------------------------- places

QList<Province> listProvinces(Database& db) {
  QList<Province> list;
  QSqlQuery q = db.query(QStringLiteral("SELECT provinceId, proviceName FROM Province ORDER BY proviceName, provinceId"));
  while (q.next()) list << Province{q.value(0).toString(), q.value(1).toString()};
  return list;
}

QList<City> listCities(Database& db, const QString& provinceId) {
  QList<City> list;
  // The inner join supplies each city's province name and leaves out cities whose province has no
  // row.
  QSqlQuery q = db.query(QStringLiteral("SELECT c.CityId, c.CityName, p.provinceId, p.proviceName FROM City c "
                                        "INNER JOIN Province p ON c.provinceId = p.provinceId "
                                        "WHERE c.provinceId = ? ORDER BY c.CityName, c.CityId"),
                         {provinceId.toLongLong()});
  while (q.next())
    list << City{q.value(0).toString(), q.value(1).toString(), Province{q.value(2).toString(), q.value(3).toString()}};
  return list;
}

QString cityProvinceId(Database& db, const QString& cityId) {
  const QVariant v = db.scalar(QStringLiteral("SELECT provinceId FROM City WHERE CityId = ?"), {cityId.toLongLong()});
  if (!v.isValid()) throw AppError(persontext::cityNotFound());
  return v.toString();
}

// ---------------------------------------------------------------- the table

TaxIdentity loadTaxIdentity(Database& db, const QString& personId, const QString& address0, const QString& now) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM vPersonExtraInfo WHERE personId = ?"),
                         {codeNumber(personId)});
  // This form does not read the person master, so the fallback phones stay empty.
  if (q.next()) return fromRow(q, address0, QString());
  return defaultTaxIdentity(personId, address0, now);
}

TaxIdentity loadTaxIdentity(Database& db, const QString& personId, const QString& now) {
  QSqlQuery q = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM vPersonExtraInfo WHERE personId = ?"),
                         {codeNumber(personId)});
  // Without a stored row the master is not read either: both fallbacks stay empty and the place is
  // blank, not the default one.
  if (!q.next()) {
    TaxIdentity t;
    t.personId = personId;
    t.city = blankCity();
    t.nationalCodeInDate = now;
    return t;
  }
  QString address;
  QString phone;
  QSqlQuery master = db.query(QStringLiteral("SELECT address, phone FROM mashkhas WHERE code = ?"), {codeNumber(personId)});
  // A person missing from the master is no error; address and phone just stay empty.
  if (master.next()) {
    address = master.value(0).toString();
    phone = master.value(1).toString();
  }
  return fromRow(q, address, phone);
}

// The key is `realId`, not t.personId, which may still be "-1" while the person is being created.
// The fallbacks address0 and tels0 belong to the master and are not written.
void insertTaxIdentity(Database& db, const TaxIdentity& t, const QString& realId) {
  writeBooks(db, [&](TableWriter& w) {
    w.insert(QStringLiteral("PersonExtraInfo"),
             QStringLiteral("personId,cityId,personKind,buyerKind,economicCode,nationalCode,phoneCityCode,phoneNO,"
                            "personAddress,postalCode,nationalCodeInDate,initialName,lastName,branchCode"),
             {codeNumber(realId), t.city.id.toLongLong(), t.personKind, t.buyerKind, t.economicCode, t.nationalCode,
              t.phoneCityCode, t.phoneNO, t.personAddress, t.postalCode, t.nationalCodeInDate, t.initialName,
              t.lastName, t.branchCode});
  });
}

void updateTaxIdentity(Database& db, const TaxIdentity& t, const QString& now) {
  const qint64 id = codeNumber(t.personId);
  // The stored row is read and written in one transaction.
  writeBooks(db, [&](TableWriter& w) {
    QSqlQuery stored = db.query(
        QStringLiteral("SELECT nationalCode, nationalCodeInDate FROM PersonExtraInfo WHERE personId = ?"), {id});
    // Looks at the stored code, not the new one: the date is set when there was no row, no code or
    // no date before. Replacing a dated code with another keeps the old date. The values are read
    // only if next() found a row.
    const bool stamp = !stored.next() || stored.value(0).toString().isEmpty() || stored.value(1).toString().isEmpty();
    // Ends the select before the writes that follow on the same database.
    stored.finish();
    QList<Assignment> sets{setTo(QStringLiteral("cityId"), t.city.id.toLongLong()),
                           setTo(QStringLiteral("personKind"), t.personKind),
                           setTo(QStringLiteral("buyerKind"), t.buyerKind),
                           setTo(QStringLiteral("economicCode"), t.economicCode),
                           setTo(QStringLiteral("nationalCode"), t.nationalCode),
                           setTo(QStringLiteral("phoneCityCode"), t.phoneCityCode),
                           setTo(QStringLiteral("phoneNO"), t.phoneNO),
                           setTo(QStringLiteral("personAddress"), t.personAddress),
                           setTo(QStringLiteral("postalCode"), t.postalCode),
                           setTo(QStringLiteral("initialName"), t.initialName),
                           setTo(QStringLiteral("lastName"), t.lastName),
                           setTo(QStringLiteral("branchCode"), t.branchCode)};
    if (stamp) sets << setTo(QStringLiteral("nationalCodeInDate"), now);
    // No updated row means the person has none yet, and the insert below takes over.
    if (w.update(QStringLiteral("PersonExtraInfo"), sets, {eq(QStringLiteral("personId"), id)}) > 0) return;
    TaxIdentity fresh = t;
    fresh.nationalCodeInDate = now;
    // insertTaxIdentity() calls writeBooks() again inside this one, so the update path relies on
    // such calls nesting.
    insertTaxIdentity(db, fresh, t.personId);
  });
}
