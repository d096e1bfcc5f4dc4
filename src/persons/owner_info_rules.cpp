/*
 * Brings the typed owner details into their stored form and finds the first reason to refuse them.
 * The caller runs normalizedOwnerInfo before ownerInfoProblem, since the kind of taxpayer is
 * matched against Latin digits only. That kind then steers the checks: it decides which national
 * number and which bands are accepted.
 */
#include "persons/owner_info_rules.h"

#include "foundation/text/digits.h"
#include "persons/owner_info_texts.h"
#include "persons/tax_identity.h"

int taxPayerTypeIndex(const QString& stored) {
  const QString t = stored.trimmed();
  if (t == QLatin1String("1")) return 0;
  if (t == QLatin1String("2")) return 1;
  if (t == QLatin1String("3")) return 2;
  return -1;
}

// An index outside 0 to 2 gives an empty text, which taxPayerTypeIndex turns back into -1; index 1
// gives "2" and comes back as 1.
QString taxPayerTypeOf(int index) { return index >= 0 && index <= 2 ? QString::number(index + 1) : QString(); }

bool isNaturalTaxPayer(const QString& taxPayerType) { return taxPayerTypeIndex(taxPayerType) == 0; }

QString ownerMobile(const QString& typed) {
  const QString mobile = latinDigits(typed);
  // An empty number stays empty instead of becoming a lone "0"; "912" becomes "0912", and a second
  // pass adds nothing.
  if (mobile.isEmpty() || mobile.startsWith(QLatin1Char('0'))) return mobile;
  return QLatin1Char('0') + mobile;
}

OwnerInfoRecord normalizedOwnerInfo(OwnerInfoRecord r) {
  for (QString* text : {&r.companyName, &r.oldEconomicNo, &r.newEconomicNo, &r.nationalCode, &r.taxPayerType,
                        &r.postalCode, &r.telNo, &r.registrationNo, &r.address, &r.userName, &r.moadyName})
    *text = latinDigits(*text);
  r.mobileNo = ownerMobile(r.mobileNo);
  return r;
}

std::optional<QString> ownerInfoProblem(const OwnerInfoRecord& r) {
  const int kind = taxPayerTypeIndex(r.taxPayerType);
  // Settled first: past this line a kind other than 0 counts as legal, so a -1 would be checked as
  // a company.
  if (kind < 0) return ownertext::chooseTaxPayerType();
  if (r.tabeiat < 0 || r.tabeiat > 1) return ownertext::chooseNationality();
  if (r.companyName.trimmed().isEmpty()) return ownertext::enterCompanyName();
  if (r.moadyName.trimmed().isEmpty()) return ownertext::enterMoadyName();
  const bool natural = kind == 0;
  // A natural person's 10-digit national code, the 11-digit national ID of
  // the two legal kinds.
  if (auto p = personIdProblem(r.nationalCode, natural ? pkPerson : pkLegalPerson, false)) return p;
  if (r.band < 0 || r.band > 2) return ownertext::chooseBand();
  // Legal persons take band 0 only; natural persons take 1 or 2.
  if (!natural && r.band != 0) return ownertext::bandMustBeCompany();
  if (natural && r.band == 0) return ownertext::bandMustBeAlefOrBe();
  if (r.officeCode <= 0) return ownertext::chooseOffice();
  if (r.cityCode <= 0) return ownertext::chooseProvinceAndCity();
  if (!isValidOwnerAddress(r.address, false)) return ownertext::badAddress();
  if (auto p = postalCodeProblem(r.postalCode, false)) return p;
  if (r.telNo.trimmed().isEmpty()) return ownertext::enterPhone();
  if (!isValidMobileNo(r.mobileNo)) return ownertext::badMobile();
  if (r.sabteNam < 0 || r.sabteNam > 2) return ownertext::chooseSabteNam();
  // State 2 means not yet pre-registered, so there is no user name or tracking code to ask for.
  if (r.sabteNam != 2 && r.userName.trimmed().isEmpty()) return ownertext::enterUserName();
  return std::nullopt;
}
