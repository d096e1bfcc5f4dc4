#pragma once
// The texts of card-terminal payments: the payment dialog, its messages, the
// reply's error texts, the settings' refusals, the invoice window's terminal
// item and the preferences tab. Several carry the Arabic Kaf or Yeh on
// purpose: copy, never retype.

#include <QString>

namespace cardtext {

// ---- the payment dialog
inline QString dialogCaption() { return QStringLiteral("اتصال به پوز"); }
inline QString statusConnecting() { return QStringLiteral("در حال ایجاد ارتباط با دستگاه پوز"); }
inline QString statusSwipe() { return QStringLiteral("لطفا کارت را بکشید و رمز را وارد نمایید"); }
inline QString cancelButton() { return QStringLiteral("لغو پرداخت"); }
inline QString amountLabel() { return QStringLiteral("مبلغ"); }
inline QString unitRial() { return QStringLiteral("ریال"); }
inline QString unitToman() { return QStringLiteral("تومان"); }
inline QString unitThousandToman() { return QStringLiteral("هزار تومان"); }

// ---- refusals of the settings and of the dialog's creation
inline QString chooseKindInSettings() { return QStringLiteral("لطفا نوع پوز بانکی را در تنظیمات تعیین نمایید"); }
inline QString badAddress() { return QStringLiteral("آدرس آی پی صحیح نمی باشد"); }
inline QString badUnit() { return QStringLiteral("واحد پولی صحیح نمی باشد"); }

// ---- outcomes of a payment
inline QString errorCodeLead() { return QStringLiteral("خطایی در روند کار پیش آمد\r\nکد خطا "); }
inline QString errorLead() { return QStringLiteral("خطایی در روند کار پیش آمد\r\n"); }
inline QString cancelledByUser() { return QStringLiteral("لغو خرید توسط کاربر"); }
inline QString checkNetwork() { return QStringLiteral("اتصال کامپیوتر و دستگاه پوز به شبکه و اینترنت را بررسی نمایید"); }
inline QString checkTerminalLead() {
  return QStringLiteral("لطفا اتصال دستگاه پوز و کامپیوتر به شبکه و سایر تنظیمات دستگاه را بررسی نمایید\r\n");
}
inline QString errorCaption() { return QStringLiteral("خطا"); }
inline QString paymentFailed() { return QStringLiteral("عملیات پرداخت انجام نشد"); }
// A card charged for a sale that could not be saved: what the refund goes by.
inline QString chargedNotSavedLead() {
  return QStringLiteral("مبلغ از کارت مشتری برداشت شد اما فاکتور ذخیره نشد.\r\n"
                        "برای برگرداندن وجه به دارنده کارت این مشخصات را نگه دارید:");
}
inline QString chargedAmount() { return QStringLiteral("\r\nمبلغ: "); }
inline QString chargedCard() { return QStringLiteral("\r\nکارت: "); }
inline QString chargedReference() { return QStringLiteral("\r\nشماره مرجع: "); }
inline QString notGiven() { return QStringLiteral("نامشخص"); }
inline QString createFailedLead() {
  return QStringLiteral("خطا در ایجاد فرم پوز\r\nاکتیوایکس دستگاه پوز نصب نمیباشد\r\n");
}

// The message of a reply's result code.
inline QString replyErrorText(int code) {
  switch (code) {
    case 0: return QStringLiteral("تراکنش موفق");
    case 3: return QStringLiteral("پذيرنده فروشگاهي نامعتبر");
    case 5: return QStringLiteral("از انجام تراکنش صرف نظر شد");
    case 6: return QStringLiteral("بروز خطا");
    case 12: return QStringLiteral("تراکنش نامعتبر");
    case 51: return QStringLiteral("موجودي کافي نمي باشد");
    case 55: return QStringLiteral("رمز کارت نامعتبر است");
    case 56: return QStringLiteral("کارت نامعتبر است");
    case 61: return QStringLiteral("مبلغ تراکنش بيش از حد مجاز مي باشد");
    case 84: return QStringLiteral("بانک صادر کننده کارت پاسخ نميدهد");
    case 400: return QStringLiteral("پوز چوابي از سوئيچ دريافت نکرده است");
    case 402: return QStringLiteral("عدم برقراري ارتباط با سوئيچ");
    case 403: return QStringLiteral("ارسال ناموفق پوز");
    case 410: return QStringLiteral("چاپ رسيد ناموفق پوز");
    case 412: return QStringLiteral("خطا در تجزيه درخواست توسط پوز");
    case 500: return QStringLiteral("لغو پرداخت قبض");
    case 501: return QStringLiteral("عدم انجام پيش نيازها در پوز:لاگين، تسويه و برگشت");
    case 777: return QStringLiteral("زمان انتظار به اتمام رسيد");
    default: return QStringLiteral("تراکنش ناموفق");
  }
}

// ---- the invoice window's card button menu
inline QString sendToTerminalItem() { return QStringLiteral("مبلغ به دستگاه پوز منتقل شود"); }
inline QString enableInSettingsFirst() {
  return QStringLiteral("ابتدا در قسمت تنظیمات، قابلیت پوز بانکی را فعال نمایید");
}
inline QString showTransferDialogItem() { return QStringLiteral("پنجره دريافت کارت/حواله نمايش داده شود"); }
inline QString transferDialogWillShow() { return QStringLiteral("پنجره دریافت کارت/حواله نمایش داده خواهد شد."); }

// ---- the preferences tab
inline QString preferencesTab() { return QStringLiteral("پوز بانکي"); }
inline QString useCheck() { return QStringLiteral("قابليت استفاده از پوز بانکي فعال شود"); }
inline QString useTurnedOff() { return QStringLiteral("قابلیت استفاده از پوز غیر فعال شد"); }
inline QString addressLabel() { return QStringLiteral("آدرس آی پی دستگاه پوز"); }
inline QString kindLabel() { return QStringLiteral("نوع پوز"); }
inline QString unitLabel() { return QStringLiteral("واحد پول مبالغ برنامه"); }
inline QString testButton() { return QStringLiteral("تست دستگاه پوز"); }
// The steps of setting a terminal up, the third named by the test's message.
inline QString stepLabel(int step) { return QStringLiteral("مرحله %1").arg(step); }
inline QString chooseKind() { return QStringLiteral("نوع پوز را انتخاب نمایید"); }
inline QString amountPrompt() { return QStringLiteral("مبلغ مورد نظر را وارد نمایید"); }
inline QString chooseUnit() { return QStringLiteral("واحد پول را تعیین نمایید"); }
inline QString testSucceeded() {
  return QStringLiteral("پرداخت با موفقیت انجام شد\r\nلطفا مرحله 3 را انجام دهید تا تنظیمات دائمی ذخیره شوند");
}
inline QString saveButton() { return QStringLiteral("ذخيره تنظيمات دستگاه پوز"); }
inline QString useTurnedOn() { return QStringLiteral("استفاده از پوز فعال شد"); }
// The kinds offered, by their stored number; the units as the settings list them.
inline QString kindItem(int kind) {
  switch (kind) {
    case 1: return QStringLiteral("پوز نوع 1");
    case 2: return QStringLiteral("پوز نوع 2");
    default: return QStringLiteral("-");
  }
}
inline QString unitItemRial() { return QStringLiteral("ريال"); }

}  // namespace cardtext
