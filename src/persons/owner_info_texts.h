/*
 * Supplies the owner window and its save with their Persian wording, one inline function per text
 * or list, so that several sources can include it. The lists of choices are more than wording: an
 * entry's position is the number ownerInfoProblem tests, so their order is tied to the stored
 * data. The refusals are returned by ownerInfoProblem and shown as a warning by saveOwnerInfo.
 */
#pragma once
// Texts of the business owner's details ("مشخصات صاحب بنگاه"): the window's
// captions and choices, the question before the save and the refusals of the
// checks, as the program shows them. Copied letter for letter: several carry
// the Arabic Kaf or Yeh on purpose.

#include <QString>
#include <QStringList>

namespace ownertext {

inline QString caption() { return QStringLiteral("مشخصات صاحب بنگاه"); }

// Labels of the fields.
inline QString companyNameLabel() { return QStringLiteral("نام فروشگاه/شرکت"); }
// Labels and choices that contain a Yeh use the Arabic form (ي), while the question and the
// refusals use the Persian one (ی), so the same word in a label and in a message does not compare
// equal.
inline QString oldEconomicNoLabel() { return QStringLiteral("کد اقتصادي پيشين"); }
inline QString newEconomicNoLabel() { return QStringLiteral("کد اقتصادي جديد"); }
// One label for two numbers: the 10-digit code of a natural person and the 11-digit ID of a legal
// one.
inline QString nationalCodeLabel() { return QStringLiteral("کد/شناسه ملي"); }
inline QString taxPayerTypeLabel() { return QStringLiteral("نوع شخص"); }
inline QString postalCodeLabel() { return QStringLiteral("کد پستي"); }
inline QString telNoLabel() { return QStringLiteral("شماره تلفن"); }
inline QString registrationNoLabel() { return QStringLiteral("شماره شناسنامه/شماره ثبت"); }
inline QString addressLabel() { return QStringLiteral("آدرس"); }
inline QString provinceLabel() { return QStringLiteral("استان"); }
inline QString cityLabel() { return QStringLiteral("شهر"); }
inline QString officeLabel() { return QStringLiteral("اداره کل امور مالياتي"); }
inline QString userNameLabel() { return QStringLiteral("نام کاربري/کد رهگيري"); }
inline QString bandLabel() { return QStringLiteral("مشمول بند"); }
inline QString sabteNamLabel() { return QStringLiteral("وضعيت ثبت نام کد اقتصادي"); }
inline QString moadyNameLabel() { return QStringLiteral("مودي اصلي/مدير عامل"); }
inline QString tabeiatLabel() { return QStringLiteral("تابعيت/نوع شرکت"); }
inline QString mobileLabel() { return QStringLiteral("موبايل"); }

// The choices, in the order of their stored numbers (the kind of taxpayer is
// stored as "1", "2", "3").
inline QStringList taxPayerTypes() {
  // Position 0 is stored as "1": taxPayerTypeOf adds one and taxPayerTypeIndex takes it off. A
  // fourth entry would be stored as an empty text unless the 0 to 2 range there grew with it.
  return {QStringLiteral("حقيقي"), QStringLiteral("حقوقي غير دولتي"),
          QStringLiteral("حقوقي دولتي وزارت خانه ها و سازمان ها")};
}
// Position 0, the company, goes with legal persons only; a natural person must choose 1 or 2.
// Reordering the entries would turn those checks against the wrong choices.
inline QStringList bands() { return {QStringLiteral("شرکت هستيم"), QStringLiteral("الف"), QStringLiteral("ب")}; }
inline QStringList sabteNamStates() {
  // The last entry, position 2, is the one state in which ownerInfoProblem accepts an empty user
  // name.
  return {QStringLiteral("نام کاربري دارم"), QStringLiteral("کد رهگيري دارم"),
          QStringLiteral("پيش ثبت نام کد اقتصادي نکرده ام")};
}
inline QStringList nationalities() { return {QStringLiteral("ايراني"), QStringLiteral("خارجي")}; }

inline QString saveButton() { return QStringLiteral("ذخيره اطلاعات"); }
inline QString cancelButton() { return QStringLiteral("انصراف"); }

// The save.
inline QString confirmCaption() { return QStringLiteral("تایید صحت اطلاعات"); }
inline QString confirmQuestion() {
  return QStringLiteral("آیا صحت اطلاعات وارد شده را تایید می نمایید؟\r\nمسئولیت وارد کردن اطلاعات اشتباه به عهده کاربر خواهد بود.");
}
inline QString saved() { return QStringLiteral("اطلاعات با موفقیت ثبت شدند."); }

// The checks, in their order.
inline QString chooseTaxPayerType() { return QStringLiteral("نوع شخص را تعیین نمایید."); }
inline QString chooseNationality() { return QStringLiteral("تابعیت را تعیین نمایید."); }
inline QString enterCompanyName() { return QStringLiteral("نام فروشگاه/شرکت را وارد نمایید."); }
inline QString enterMoadyName() { return QStringLiteral("نام مودی اصلی/مدیر عامل را وارد نمایید."); }
inline QString chooseBand() { return QStringLiteral("بند مشمولیت را تعیین نمایید."); }
inline QString bandMustBeCompany() { return QStringLiteral("بند مشمولیت بایستی برروی شرکت باشد."); }
inline QString bandMustBeAlefOrBe() { return QStringLiteral("بند مشمولیت بایستی الف یا ب باشد."); }
inline QString chooseOffice() { return QStringLiteral("اداره کل مالیاتی را تعیین نمایید."); }
// Shown when the city code is not above 0; the record is tested by its city, not by a separate
// province.
inline QString chooseProvinceAndCity() { return QStringLiteral("استان و شهر را تعیین نمایید."); }
inline QString badAddress() { return QStringLiteral("آدرس صحیح نمیباشد."); }
inline QString enterPhone() { return QStringLiteral("تلفن را وارد نمایید."); }
inline QString badMobile() { return QStringLiteral("شماره موبایل صحیح نمی باشد."); }
inline QString chooseSabteNam() { return QStringLiteral("وضعیت ثبت نام را تعیین نمایید."); }
inline QString enterUserName() { return QStringLiteral("نام کاربری/کد رهگیری را وارد نمایید."); }

}  // namespace ownertext
