#pragma once
// Texts of the persons' code (the person picker, the tax locations, the person
// statement and its entries), as the program shows them.

#include <QString>
#include <QStringList>

namespace persontext {

inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString partnerCaption() { return QStringLiteral("شريك"); }
inline QString searchLabel() { return QStringLiteral("نام يا کد شخص"); }
inline QString shareLabel() { return QStringLiteral("درصد شراكت"); }
inline QString addPartnerButton() { return QStringLiteral("اضافه كردن شخص انتخاب شده به ليست شركا"); }
inline QString chooseButton() { return QStringLiteral("انتخاب"); }
inline QString pickCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString visibleColumns() { return QStringLiteral("قابل رویت بودن ستون ها"); }
inline QString noPersonChosen() { return QStringLiteral("هیچ شخصی انتخاب نشده است"); }
inline QString createPersonQuestion() { return QStringLiteral("این شخص قبلا تعریف نشده، آیا ایجاد شود؟"); }
inline QString sharesAbove100() { return QStringLiteral("مجموع در صد شراكت بیشتر از 100 می شود"); }
inline QString zeroShareQuestion() { return QStringLiteral("درصد شراكت مساوی با صفر می باشد\r\nآیا ادامه می دهید؟"); }


// Tax locations
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString taxImportCaption() { return QStringLiteral("ورود استان ها، شهرها و ادارات کل مالیاتی از فایل"); }
inline QString taxImportFileFilter() { return QStringLiteral("فایل اکسل یا CSV (*.xlsx *.csv)"); }
inline QString taxFileHoldsNoTable() {
  return QStringLiteral("در فایل انتخاب شده جدول شهرها (ostanCode، ostan، ShahrCode، Shahr) یا ادارات کل "
                        "(EdareKolCode، EdareKolName، OstanCode) پیدا نشد:\r\n");
}
inline QString taxRowPlace(const QString& table, int row) { return QStringLiteral("%1، ردیف %2").arg(table).arg(row); }
inline QString taxCodeNotNumber() { return QStringLiteral("کد عدد صحیح نمی باشد"); }
inline QString taxNameMissing() { return QStringLiteral("نام وارد نشده"); }
inline QString taxImportCounts(int taken, int refused) {
  return QStringLiteral("%1 ردیف وارد شد، %2 ردیف پذیرفته نشد").arg(taken).arg(refused);
}

// ================================ person statement, its filter, the person account entry


// ---- statement window
inline QString colBalance() { return QStringLiteral("مانده"); }
inline QString colCredit() { return QStringLiteral("بستانكار"); }
inline QString colDebit() { return QStringLiteral("بدهكار"); }
inline QString colDescription() { return QStringLiteral("شرح"); }
inline QString colDate() { return QStringLiteral("تاريخ"); }
inline QString colNumber() { return QStringLiteral("رديف"); }
inline QString balanceHint() { return QStringLiteral("مانده كل شخص با محاسبه اسناد دريافتي و پرداختي"); }
inline QString m1Label() { return QStringLiteral("مانده1"); }
inline QString m2Label() { return QStringLiteral("مانده2"); }
inline QString m3Label() { return QStringLiteral("مانده3"); }
inline QString m1Hint(const QString& from) {
  return QStringLiteral("مانده بدون احتساب اسناد دریافتی از تاریخ ") + from + QStringLiteral(" به بعد");
}
inline QString m2Hint(const QString& from) {
  return QStringLiteral("مانده بدون احتساب اسناد پرداختی و خرجی از تاریخ ") + from + QStringLiteral(" به بعد");
}
inline QString m3Hint(const QString& from) {
  return QStringLiteral("مانده بدون احتساب اسناد دریافتی و پرداختی و خرجی از تاریخ ") + from + QStringLiteral(" به بعد");
}

// ---- statement window commands
inline QString cashButton() { return QStringLiteral("&نقدي"); }
inline QString cashReceive() { return QStringLiteral("&دريافت وجه نقد"); }
inline QString cashPay() { return QStringLiteral("پردا&خت وجه نقد"); }
inline QString nonCashButton() { return QStringLiteral("&غير نقدي"); }
inline QString nonCashReceive() { return QStringLiteral("&دريافت غير نقدي"); }
inline QString nonCashPay() { return QStringLiteral("پردا&خت غير نقدي"); }
inline QString voucherButton() { return QStringLiteral("&بن"); }
inline QString voucherReceive() { return QStringLiteral("&دريافت بن"); }
inline QString voucherPay() { return QStringLiteral("پردا&خت بن"); }
inline QString onAccountButton() { return QStringLiteral("به &حساب . . ."); }
inline QString onAccountCreditor() { return QStringLiteral("&بستانكار"); }
inline QString onAccountDebtor() { return QStringLiteral("ب&دهكار"); }
inline QString chequeButton() { return QStringLiteral("چ&ك/حواله/کارت"); }
inline QString chequeReceive() { return QStringLiteral("&دريافت چك"); }
inline QString chequePay() { return QStringLiteral("پردا&خت چك"); }
inline QString transferReceive() { return QStringLiteral("دريافت &حواله/کارت"); }
inline QString miscButton() { return QStringLiteral("متفرقه"); }
inline QString miscCreditor() { return QStringLiteral("شخص بستانكار"); }
inline QString miscDebtor() { return QStringLiteral("شخص بدهكار"); }
inline QString descriptionButton() { return QStringLiteral("شرح &دادن"); }
inline QString discountButton() { return QStringLiteral("&تخفيف"); }
inline QString changeButton() { return QStringLiteral("م&شاهده يا تغيير"); }
inline QString deleteButton() { return QStringLiteral("حذف"); }
inline QString deleteMenu() { return QStringLiteral("ح&ذف"); }
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString sortMenu() { return QStringLiteral("&مرتب سازي"); }
inline QString selectButton() { return QStringLiteral("انت&خاب"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString sumButton() { return QStringLiteral("م&جموع"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString receiptPrintButton() { return QStringLiteral("چاپ رسيد"); }
inline QString archiveButton() { return QStringLiteral("با&يگاني"); }
inline QString viewsButton() { return QStringLiteral("ريز ح&ساب"); }
inline QString viewsMenu() { return QStringLiteral("نوع ح&ساب"); }
inline QString reviewButton() { return QStringLiteral("ب&ررسي حساب"); }
inline QString advancedPanelButton() { return QStringLiteral("پيشر&فته"); }
inline QString panelBackButton() { return QStringLiteral("باز&گشت"); }
inline QString installmentBookButton() { return QStringLiteral("دفترچه قسط"); }
inline QString helpButton() { return QStringLiteral("آموزش"); }
inline QString saveWidthsMenu() { return QStringLiteral("ذخير&ه اندازه ستون ها"); }
inline QString defaultWidthsMenu() { return QStringLiteral("اندازه پيش فرض ست&ون ها"); }
inline QString repaintMenu() { return QStringLiteral("ترسيم مج&دد لسيت"); }
// The help page of the statement and its entries.
inline QString helpTopic() { return QStringLiteral("hlp_getPay"); }

// ---- delete command
inline QString deleteCaption() { return QStringLiteral("حذف"); }
inline QString noRowSelected() { return QStringLiteral("هیچ ردیفی انتخاب نشده"); }
inline QString deleteQuestion() { return QStringLiteral("آیا ردیف(های) انتخاب شده حذف شود؟"); }
inline QString errorCaption() { return QStringLiteral("E r r o r"); }
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
inline QString deleteThroughInvoice() {
  return QStringLiteral("برای حذف ردیف انتخاب شده از طریق فاكتور مربوطه اقدام كنید");
}
inline QString archiveSummaryNotDeleted() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان حذف آن وجود ندارد");
}
inline QString archivedRowNotDeleted(const QString& description) {
  return QStringLiteral("ردیف انتخاب شده قبلا بایگانی شده\r") + description + QStringLiteral("\rامكان حذف آن وجود ندارد");
}
// The end of a delete: how many rows went and how many stayed.
inline QString deleteCounts(int deleted, int kept) {
  return QStringLiteral("تعداد حذف شده: %1\rتعداد حذف نشده: %2").arg(deleted).arg(kept);
}

// ---- opening a row
inline QString viewOrChangeCaption() { return QStringLiteral("مشاهده یا تغییر"); }
inline QString moreThanOneRow() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید؛مجددا سعی كنید");
}
inline QString archivedEntryViewOnly() {
  return QStringLiteral("ردیف انتخاب شده قبلا بایگانی شده\rامكان تغییر آن وجود ندارد\rبرای مشاهده آن دكمه تایید را بزنید");
}

// ---- person account entry
inline QString cashCaption() { return QStringLiteral("دريافت و پرداخت نقدي"); }
inline QString nonCashCaption() { return QStringLiteral("دریافت و پرداخت غیر نقدی"); }
inline QString miscCaption() { return QStringLiteral("دریافت و پرداخت متفرقه"); }
inline QString changePrefix() { return QStringLiteral("تغییر "); }
inline QString saveFailed() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rاطلاعات ثبت نشد"); }
inline QString okNew() { return QStringLiteral("&ثبت"); }
inline QString okChange() { return QStringLiteral("&ثبت تغییرات"); }
inline QString cancelNew() { return QStringLiteral("&انصراف"); }
inline QString cancelChange() { return QStringLiteral("باز&گشت"); }
inline QString directionLabel() { return QStringLiteral("&نوع"); }
inline QString amountLabel() { return QStringLiteral("به &مبلغ "); }
inline QString descriptionLabel() { return QStringLiteral("&بابت "); }
inline QString dateLabel() { return QStringLiteral("تاریخ"); }
// Marks the ledger row of a person's opening balance.
inline QString openingBalanceMark() { return QStringLiteral("_مانده از قبل_"); }

// ---- statement filter dialog
inline QString filterCaption() { return QStringLiteral("مرتب سازي"); }
inline QString filterWarningCaption() { return QStringLiteral("مرتب سازی"); }
inline QString noKindChosen() {
  return QStringLiteral(
      "حداقل یكی از گزینه های\rچك،چك خرجی،حواله،فاكتور،نقد،غیرنقد،بن،شرح،به حساب،هزینه\rباید انتخاب شوند");
}
inline QStringList sortFields() { return {QStringLiteral("تاریخ"), QStringLiteral("مانده"), QStringLiteral("پروژه")}; }
inline QStringList sortDirections() { return {QStringLiteral("صعودی"), QStringLiteral("نزولی")}; }
inline QStringList signChoices() {
  return {QStringLiteral("بدهكار"), QStringLiteral("بدهكار/بستانكار صفر"), QStringLiteral("بستانكار")};
}
inline QStringList partnershipChoices() { return {QStringLiteral("شراكت"), QStringLiteral("غیر شراكت")}; }
inline QStringList projectChoices() { return {QStringLiteral("پروژها"), QStringLiteral("دیگر حسابها")}; }
inline QStringList textFields() { return {QStringLiteral("شرح")}; }
inline QStringList likeChoices() { return {QStringLiteral("ـــ"), QStringLiteral("غیر")}; }
inline QStringList compareFields() { return {QStringLiteral("بدهكار/بستانكار"), QStringLiteral("تاریخ")}; }
inline QStringList operators() {
  return {QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>"), QStringLiteral("="), QStringLiteral(">"),
          QStringLiteral(">=")};
}
inline QString sortFieldLabel() { return QStringLiteral("مرتب &سازي بر اساس"); }
inline QString sortDirectionLabel() { return QStringLiteral("به &صورت"); }
inline QString signBox() { return QStringLiteral("(ف&عال-غيرفعال)"); }
inline QString signOnly() { return QStringLiteral("فق&ط"); }
inline QString signListed() { return QStringLiteral("ليست شوند"); }
inline QString onlyRowsOf() { return QStringLiteral("فقط رديف هاي مربوط به"); }
inline QString onlyProject() { return QStringLiteral("فقط پروژه:"); }
inline QString projectCodeLabel() { return QStringLiteral("كد پروژه"); }
inline QString dateFrom() { return QStringLiteral("تار&يخ از"); }
inline QString dateTo() { return QStringLiteral("&تا"); }
inline QString boxCheque() { return QStringLiteral("&چك"); }
inline QString boxMisc() { return QStringLiteral("متفرقه"); }
inline QString boxSpentCheque() { return QStringLiteral("چك &خرجي"); }
inline QString boxTransfer() { return QStringLiteral("&حواله"); }
inline QString boxInvoice() { return QStringLiteral("فا&كتور"); }
inline QString boxCash() { return QStringLiteral("ن&قد"); }
inline QString boxNonCash() { return QStringLiteral("&غير نقد"); }
inline QString boxVoucher() { return QStringLiteral("ب&ن"); }
inline QString boxDescription() { return QStringLiteral("ش&رح"); }
inline QString boxOnAccount() { return QStringLiteral("ب&ه حساب"); }
inline QString boxExpense() { return QStringLiteral("ه&زينه"); }
inline QString archiveBox() { return QStringLiteral("اطلاعات باي&گاني هم ليست شوند"); }
inline QString autoShowBox() { return QStringLiteral("نشان دادن ات&وماتيك مرتب سازي"); }
inline QString saveBox() { return QStringLiteral("&ذخيره براي هميشه"); }
inline QString summaryRowBox() { return QStringLiteral("مانده بايگاني نوشته شود"); }
inline QString advancedButton() { return QStringLiteral("پي&شرفته"); }
inline QString likeLabel() { return QStringLiteral("&مشابه با"); }
inline QString compareLabel() { return QStringLiteral("&باشد"); }
inline QString filterOk() { return QStringLiteral("تايي&د"); }
inline QString filterCancel() { return QStringLiteral("انصرا&ف"); }
inline QString patternHelpLabel() {
  return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد");
}
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }

}  // namespace persontext
