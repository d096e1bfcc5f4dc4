/*
 * Keeps the Persian wording of installment sales in one place, so that callers ask a function for
 * a text instead of holding a copy. The functions take no arguments, share no state and may be
 * called in any order; each returns a QString whose characters QStringLiteral lays down at compile
 * time. Two of them, the interest article's name and group, are also search values in
 * findInterestArticle. The refusals of a schedule leave judgedSchedule as the text of a
 * ScheduleRefusal, and buildInstallmentSchedule throws that same text.
 */
#pragma once
// The texts of installments: the interest calculator, the settlement's
// installment panel, the installment book and the check of unpaid ones.

#include <QString>

namespace insttext {

// The installment book's actions while installment sales are off.
inline QString installmentsOffHint() {
  // The hint quotes two menu captions, so it has to change whenever either menu is renamed.
  return QStringLiteral("لطفا از طریق منوی «تنظیمات» سپس «تنظیم امکانات» قسطی را فعال نمایید.");
}
inline QString calculatorCaption() { return QStringLiteral("تعيين بهره معاملات قسطي و مدت دار"); }
// The four labels from here to the down payment match the inputs of interestFigures; the three
// after them match its results.
inline QString cashPriceLabel() { return QStringLiteral("قيمت نقدي"); }
inline QString monthsCountLabel() { return QStringLiteral("تعداد ماهها"); }
// The rate is a percentage, not a fraction: interestFigures divides it by 100, so 2 means 2
// percent a month.
inline QString monthlyRateLabel() { return QStringLiteral("بهره ماهانه"); }
inline QString downPaymentLabel() { return QStringLiteral("پرداخت نقدي"); }
inline QString monthlyAmountLabel() { return QStringLiteral("مبلغ ماهانه"); }
inline QString monthlyInterestLabel() { return QStringLiteral("مبلغ بهره ماهانه"); }
// This total still contains the down payment: 1,200 cash with 200 down at 2 percent over 10 months
// gives 1,400, of which 1,200 falls to the installments.
inline QString deferredTotalLabel() { return QStringLiteral("قيمت کل مدت دار"); }
// Worded as a question whether to go on, not as a refusal. The matching test, interestRateInRange,
// counts exactly 0 as outside and exactly 100 as inside.
inline QString rateOutOfRange() { return QStringLiteral("بهره بین 0 تا 100 نمی باشد\rآیا ادامه می دهید؟"); }
// In a Qt button caption the & is not shown but makes the letter after it the shortcut key, so
// moving it changes the key.
inline QString calculatorSaveButton() { return QStringLiteral("ثبت &رديف"); }
inline QString calculatorCancelButton() { return QStringLiteral("ان&صراف"); }
inline QString backButtonCaption() { return QStringLiteral(">> &بازگشت"); }
inline QString installmentButtonBack() { return QStringLiteral("&قسطی"); }
// The wording reads like one installment, but the amount meant is the whole sum to be split, the
// `total` of the schedule functions.
inline QString installmentTotalLabel() { return QStringLiteral("مبلغ قسط"); }
inline QString firstDueLabel() { return QStringLiteral("تاريخ شروع"); }
inline QString monthsLabel() { return QStringLiteral("تعداد ماه"); }
// Reads as one phrase with monthWord, with the number of months between them: "pay every ...
// month".
inline QString periodLabel() { return QStringLiteral("پرداخت هر"); }
inline QString monthWord() { return QStringLiteral("ماه"); }
inline QString confirmButton() { return QStringLiteral("تاييد"); }
inline QString confirmSaveButton() { return QStringLiteral("تاييد و ثبت"); }
inline QString confirmPrintButton() { return QStringLiteral("تاييد و چاپ"); }
inline QString calculatorButton() { return QStringLiteral("ق"); }
inline QString calculatorHint() { return QStringLiteral("تعيين قيمت قسطي"); }
inline QString removeDueButton() { return QStringLiteral("حذف سررسيد"); }
inline QString newDueButton() { return QStringLiteral("سررسيد جديد"); }
inline QString printDuesCheck() { return QStringLiteral("چاپ کردن سررسيد قسط ها"); }
// This text and the next offer the two ways of charging interest: a row of its own
// (addInterestRow) or a rise of the existing rows (spreadInterest).
inline QString interestRowCheck() { return QStringLiteral("ثبت سود اقساط در فاکتور"); }
inline QString spreadCheck() { return QStringLiteral("بخش سود اقساط در فاکتور"); }
inline QString newDueTitle() { return QStringLiteral("مشخصات سررسيد :"); }
inline QString addDueButton() { return QStringLiteral("اضافه کردن سررسيد به ليست"); }
inline QString newDueBack() { return QStringLiteral("بازگشت"); }
// Written with the Persian yeh, while bookDueColumn has the Arabic one. The two look alike on
// screen but compare as different strings, so neither can stand in for the other in a comparison.
inline QString dueColumn() { return QStringLiteral("سررسید"); }
inline QString amountColumn() { return QStringLiteral("مبلغ"); }
inline QString unknownPerson() { return QStringLiteral("شخص متفرقه می باشد امکان قسط بندی وجود ندارد"); }
// Given by judgedSchedule for a total of exactly 0; a negative total gets totalBelowZero instead.
inline QString noTotal() { return QStringLiteral("مبلغ قسط مشخص نشده است"); }
inline QString noMonths() { return QStringLiteral("تعداد ماه را مشخص کنید"); }
inline QString noPeriod() { return QStringLiteral("دوره پرداخت را مشخص کنید"); }
inline QString totalBelowZero() { return QStringLiteral("مبلغ قسط باید بیشتر از صفر باشد"); }
// The 360 is typed into the text and repeats kMostInstallmentMonths; change both together.
inline QString monthsOutOfBounds() { return QStringLiteral("تعداد ماه باید بیشتر از 0 و حداکثر 360 باشد"); }
// The limits 0.25 and 360 repeat kLeastInstallmentPeriod and kMostInstallmentPeriod and must
// follow them.
inline QString periodOutOfBounds() {
  return QStringLiteral("دوره پرداخت باید دست کم 0.25 ماه (یک هفته) و حداکثر 360 ماه باشد");
}
// The year in the text must agree with kLastDateYear, which scheduleDueDates tests. The refusal
// points to the months box, although a shorter period can cure it too.
inline QString duesPastTheCalendar() {
  return QStringLiteral("سررسید اقساط از پایان سال 1499 می گذرد\rتعداد ماه یا دوره پرداخت را کمتر کنید");
}
inline QString noInterestWay() { return QStringLiteral("نحوه ثبت سود اقساط در فاکتور تیک بزنید"); }
// Quotes the article name and the group that findInterestArticle searches for, so it has to be
// kept in step with interestArticle and interestGroup.
inline QString noInterestArticle() { return QStringLiteral("ابتدا بایستی کالایی با نام\"سود اقساط\" را در گروه درآمد در انبار تعریف کنید"); }
// Ends in a line break, so whatever is appended starts on a line of its own.
inline QString interestRowFailed() { return QStringLiteral("هنگام اضافه کردن سود اقساط در زیر فاکتور خطایی پیش آمد\r\n"); }
inline QString settingsReadFailed() { return QStringLiteral("هنگام بازیابی تنظیمات قسطی خطایی پیش آمد"); }
inline QString settingsWriteFailed() { return QStringLiteral("هنگام ذخیره تنظیمات قسطی خطایی پیش آمد"); }
// Bound into the WHERE clause of findInterestArticle as well as readable text. Changing a letter
// here or in interestGroup stops existing articles from being found.
inline QString interestArticle() { return QStringLiteral("سود اقساط"); }
inline QString interestGroup() { return QStringLiteral("درآمد"); }
inline QString bookCaption() { return QStringLiteral("دفترچه اقساط"); }
inline QString rowColumn() { return QStringLiteral("رديف"); }
inline QString bookDueColumn() { return QStringLiteral("سررسيد"); }
inline QString personCodeColumn() { return QStringLiteral("کد شخص"); }
inline QString personNameColumn() { return QStringLiteral("نام شخص"); }
inline QString kindColumn() { return QStringLiteral("نوع"); }
inline QString stateColumn() { return QStringLiteral("وضعيت"); }
inline QString settledWord() { return QStringLiteral("شد"); }
inline QString openWord() { return QStringLiteral("نشد"); }
inline QString receivedSumLabel() { return QStringLiteral("مجموع دريافت قسط"); }
inline QString paidSumLabel() { return QStringLiteral("مجموع پرداخت قسط"); }
inline QString remainderLabel() { return QStringLiteral("مانده"); }
inline QString sortButton() { return QStringLiteral("مرتب"); }
// The space at the end belongs to the text and keeps a value appended to it apart.
inline QString dueRangeCheck() { return QStringLiteral("تاريخ سررسيد از "); }
inline QString personCheck() { return QStringLiteral("نام شخص"); }
inline QString settledCheck() { return QStringLiteral("تسويه شده"); }
inline QString openCheck() { return QStringLiteral("تسويه نشده"); }
inline QString receivedCheck() { return QStringLiteral("دريافت قسط"); }
inline QString paidCheck() { return QStringLiteral("پرداخت قسط"); }
inline QString filterCancelButton() { return QStringLiteral("&انصراف"); }
inline QString sortDate() { return QStringLiteral("تاریخ"); }
inline QString sortPerson() { return QStringLiteral("نام شخص"); }
inline QString sortKind() { return QStringLiteral("نوع"); }
inline QString sortState() { return QStringLiteral("وضعیت"); }
inline QString sortAmount() { return QStringLiteral("مبلغ"); }
inline QString ascending() { return QStringLiteral("صعودی"); }
inline QString descending() { return QStringLiteral("نزولی"); }
inline QString changeStateLabel() { return QStringLiteral("تغيير دادن وضعيت رديف هاي انتخاب شده به"); }
inline QString stateSettled() { return QStringLiteral("تسویه شد"); }
inline QString stateOpen() { return QStringLiteral("تسویه نشد"); }
inline QString selectRowsFirst() { return QStringLiteral("ابتدا با ماوس ردیف(های) مورد نظر را انتخاب کنید"); }
// The second line names the two choices in the same spelling as stateSettled and stateOpen.
inline QString chooseState() { return QStringLiteral("نوع را مشخص کنید\r\nتسویه شد یا تسویه نشد"); }
inline QString quickSettleButton() { return QStringLiteral("تسويه سريع"); }
inline QString quickCash() { return QStringLiteral("نقدي"); }
inline QString quickCheque() { return QStringLiteral("چک"); }
inline QString quickTransfer() { return QStringLiteral("کارت/حواله"); }
inline QString noRowChosen() { return QStringLiteral("هیچ ردیفی انتخاب نشده است"); }
inline QString alreadySettled() { return QStringLiteral("این ردیف قبلا تسویه شده"); }
inline QString installmentFor() { return QStringLiteral("بابت قسط "); }
inline QString chequeReceiveCaption() { return QStringLiteral("فرم دریافت چك-"); }
inline QString chequePayCaption() { return QStringLiteral("فرم پرداخت چك-"); }
inline QString transferReceiveCaption() { return QStringLiteral("فرم دریافت حواله-"); }
inline QString bankPaymentCaption() { return QStringLiteral("پرداخت حواله از بانک"); }
inline QString detailsButton() { return QStringLiteral("مشخصات"); }
// Together with detailsDate this frames an invoice number and a date; the spaces at the edges of
// both texts keep the values from running into the words.
inline QString detailsLead() { return QStringLiteral("قسط مربوط به فاکتور شماره "); }
inline QString detailsDate() { return QStringLiteral(" تاریخ "); }
inline QString guarantorLine() { return QStringLiteral("---------- نام ضامن -----------"); }
inline QString addressLine() { return QStringLiteral("------------ آدرس -------------"); }
inline QString descriptionLine() { return QStringLiteral("---------- توضیحات -----------"); }
inline QString sumButton() { return QStringLiteral("مجموع"); }
inline QString sumLead() { return QStringLiteral("مجموع:"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString printAllRows() { return QStringLiteral("آیا تمامی ردیف ها چاپ شوند؟"); }
inline QString printTitle() { return QStringLiteral("لیست قسط ها "); }
inline QString printReceived() { return QStringLiteral("مجموع دریافت قسط: "); }
inline QString printPaid() { return QStringLiteral("مجموع پرداخت قسط: "); }
inline QString printRemainder() { return QStringLiteral("مانده: "); }
inline QString autoCheck() { return QStringLiteral("بررسي خودکار"); }
inline QString unpaidCaption() { return QStringLiteral("اقساط تسویه نشده"); }
inline QString unpaidText() { return QStringLiteral("قسط (های) تسویه نشده ای  وجود دارند\r\nلطفا اقساط تسویه نشده را بررسی کنید"); }
inline QString unpaidAgain() { return QStringLiteral("آیا برای امروز مجددا قسط ها بررسی شوند؟"); }

}  // namespace insttext
