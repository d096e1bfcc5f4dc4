#pragma once
// The Persian texts of the archive commands of the person statement and of the
// cheque and transfer register.

#include <QString>

namespace rowarchivetext {

inline QString caption() { return QStringLiteral("بایگانی"); }
inline QString question() { return QStringLiteral("آیا ردیف (های) انتخاب شده ، بایگانی شود؟"); }

// ---- the statement
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString summaryRowRefused() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان بایگانی مجدد آن وجود ندارد");
}
inline QString constructionRowSkipped() {
  return QStringLiteral("برای بایگانی كردن ردیف های مربوط به پروژه\rاز طریق پروژه مربوطه اقدام كنید");
}
// The description of a person's summary row; the date-time of the first archive follows.
inline QString summaryDescription() { return QStringLiteral("ــ بایگانی ــ "); }
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
inline QString notSaved() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }

// ---- the register; the row's number and ")" follow the refusals
inline QString noChequeSelected() { return QStringLiteral("هیچ چك یا حواله ای انتخاب نشده"); }
inline QString placeholderRefused() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان بایگانی مجدد آن وجود ندارد ردیف(");
}
inline QString notFinishedRefused() {
  return QStringLiteral("برای بایگانی ؛ چك باید پاس نقدی یا در \rبانك پاس یا خرج یا باطل شده باشدردیف(");
}
inline QString done() { return QStringLiteral("عملیات با موفقیت انجام شد"); }
inline QString changedRetry() { return QStringLiteral("اطلاعات توسط كاربر دیگری تغییر كرده است\rمجددا سعی كنید"); }
inline QString lockedRetry() { return QStringLiteral("اطلاعات در حال به روز رسانی می باشند\rمجددا سعی كنید"); }
// The error's text follows.
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }

}  // namespace rowarchivetext
