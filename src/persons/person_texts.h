/*
 * Returns the texts that the persons' windows show, and some words written into stored rows, from
 * small inline functions, so that one wording serves several callers. Texts with a variable part
 * are put together from their arguments; the rest are fixed literals, and no changing state is
 * kept. Line breaks and outer blanks belong to the texts, since callers may join pieces without
 * adding their own. planPersonsImport() cuts a refusal at its first carriage return, so the part
 * before it must make sense alone. The literals mix Arabic and Persian forms of yeh and kaf, so
 * texts that look alike may be unequal.
 */
#pragma once
// Texts of the persons' code (the person picker, the tax locations, the person
// statement and its entries, the persons list and its filter, the person
// window, the tax identity, person to person, bank account numbers, the import
// from Excel), as the program shows them.

#include <QString>
#include <QStringList>

#include "foundation/db/db_texts.h"
#include "foundation/text/bidi_text.h"

namespace persontext {

inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString partnerCaption() { return QStringLiteral("شريك"); }
inline QString searchLabel() { return QStringLiteral("نام يا کد شخص"); }
inline QString shareLabel() { return QStringLiteral("درصد شراكت"); }
inline QString addPartnerButton() { return QStringLiteral("اضافه كردن شخص انتخاب شده به ليست شركا"); }
inline QString chooseButton() { return QStringLiteral("انتخاب"); }
inline QString pickCaption() { return QStringLiteral("انتخاب شخص"); }
inline QString visibleColumns() { return QStringLiteral("قابل رویت بودن ستون ها"); }
// The picker's columns: code, name, balance, phone, address, group, notes,
// guarantor, guarantor notes, credit ceiling, date.
inline QStringList pickerColumns() {
  // Index 0 to 10 must stay in step with the cases of PersonPickerList::data(): index 2 here is
  // the heading of mondeh there and index 9 that of saghf. headerData() lets sections 0 to 10
  // through to at(), so a list shorter than eleven entries would be read past its end.
  return {QStringLiteral("كد"),           QStringLiteral("اسم"),           QStringLiteral("مانده"),
          QStringLiteral("تلفن"),         QStringLiteral("آدرس"),          QStringLiteral("گروه"),
          QStringLiteral("توضيحات"),      QStringLiteral("اسم ضامن/معرف"), QStringLiteral("توضيحات ضامن/معرف"),
          QStringLiteral("سقف اعتباری"), QStringLiteral("تاريخ")};
}
inline QString noPersonChosen() { return QStringLiteral("هیچ شخصی انتخاب نشده است"); }
inline QString createPersonQuestion() { return QStringLiteral("این شخص قبلا تعریف نشده، آیا ایجاد شود؟"); }
// Used at two moments for one rule: addProjectPartner() shows it when the window's own sum is
// above 100, and requireSharesWithin100() raises it after counting the stored shares under the
// project's lock. With 80 held by others, a share of 20 passes and 20.01 brings this text.
inline QString sharesAbove100() { return QStringLiteral("مجموع در صد شراكت بیشتر از 100 می شود"); }
// Answers a unique violation from the insert into `ushoraka`; the search for a repeated partner is
// left to the database and not made beforehand.
inline QString partnerAlreadyAdded() { return QStringLiteral("این شخص قبلا وارد شده"); }
// Asked after the window's sum has passed its check and before the transaction begins, so the
// project's row is not locked while the user thinks. Declining writes nothing.
inline QString zeroShareQuestion() { return QStringLiteral("درصد شراكت مساوی با صفر می باشد\r\nآیا ادامه می دهید؟"); }


// Tax locations
inline QString processErrorLine() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n"); }
inline QString taxImportCaption() { return QStringLiteral("ورود استان ها، شهرها و ادارات کل مالیاتی از فایل"); }
// A Qt file dialog takes its patterns from inside the parentheses, parted by blanks. A further
// kind of file needs its pattern there, not just a word in front.
inline QString taxImportFileFilter() { return QStringLiteral("فایل اکسل یا CSV (*.xlsx *.xls *.csv)"); }
// Names the columns of the two tables in Latin letters, so the wording has to follow if the column
// names looked for ever change. It ends in a colon and a line break, ready for a detail on its own
// line.
inline QString taxFileHoldsNoTable() {
  return QStringLiteral("در فایل انتخاب شده جدول شهرها (ostanCode، ostan، ShahrCode، Shahr) یا ادارات کل "
                        "(EdareKolCode، EdareKolName، OstanCode) پیدا نشد:\r\n");
}
// The first arg() fills %1 and the second the %2 that is left, so their order matters. Table
// "Shahr" and row 7 give the table's name, a comma, the word for row and 7.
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
// The three hints describe balances that leave documents out from `from` onwards: the received
// ones, the paid and spent ones, or all of these. balanceHint() is the opposite case, in which
// received and paid documents are counted. `from` is put in as given, so the caller passes it
// ready for display.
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
// An ampersand marks the next letter as the keyboard mnemonic on Qt's buttons and menus. Receiving
// and paying mark different letters, so the two items can be told apart by key; the non-cash,
// voucher and cheque pairs below keep the same two letters.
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
// Both on-account words begin with the same letter, which the creditor item already takes as its
// key, so this one marks its second letter.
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
// The same sentence exists with three endings: bare here, with "\r\n" in processErrorLine() and
// with "\r" in processErrorCr(). Choose by what is appended: a detail joined to this one would run
// on in the same line.
inline QString processError() { return QStringLiteral("خطایی در روند برنامه پیش آمد"); }
inline QString deleteThroughInvoice() {
  return QStringLiteral("برای حذف ردیف انتخاب شده از طریق فاكتور مربوطه اقدام كنید");
}
inline QString archiveSummaryNotDeleted() {
  return QStringLiteral("ردیف انتخاب شده مربوط به بایگانی است\rامكان حذف آن وجود ندارد");
}
// A row another user changed or deleted since the statement was read.
inline QString rowChangedOrDeleted(const QString& description) {
  return dbtext::rowChangedOrDeleted() + QLatin1Char('\r') + description;
}
// Three lines: the row is already archived, its description, and that it cannot be deleted.
// archivedRowNotChanged() differs only in the last line, so a new wording of the first belongs in
// both.
inline QString archivedRowNotDeleted(const QString& description) {
  return QStringLiteral("ردیف انتخاب شده قبلا بایگانی شده\r") + description + QStringLiteral("\rامكان حذف آن وجود ندارد");
}
inline QString archivedRowNotChanged(const QString& description) {
  return QStringLiteral("ردیف انتخاب شده قبلا بایگانی شده\r") + description + QStringLiteral("\rامكان تغییر آن وجود ندارد");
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
// This refuses only the change: its last line tells the user to press OK to see the row, so the
// caller has to go on to a view and not stop here.
inline QString archivedEntryViewOnly() {
  return QStringLiteral("ردیف انتخاب شده قبلا بایگانی شده\rامكان تغییر آن وجود ندارد\rبرای مشاهده آن دكمه تایید را بزنید");
}

// ---- description lines
inline QString descriptionCaption() { return QStringLiteral("اضافه كردن شرح"); }
inline QString descriptionPrompt() { return QStringLiteral("شرح مورد نظر را وارد كنید"); }
inline QString descriptionMoreThanOne() {
  return QStringLiteral("بیش از یك ردیف را انتخاب كرده اید\rفقط یك ردیف را انتخاب كنید ؛ مجددا سعی كنید");
}
inline QString descriptionNotBesideArchive() { return QStringLiteral("ردیف انتخاب شده نباید بایگانی یا ریزحساب باشد"); }
// A description line's text carries this word; one without it gets "-" and the word.
inline QString descriptionWord() { return QStringLiteral("شرح"); }
inline QString changeDescriptionCaption() { return QStringLiteral("تغییر دادن شرح"); }
inline QString archivedDescriptionNotChanged(const QString& description) {
  return QStringLiteral("ردیف انتخاب شده بایگانی شده\rامكان تغییر دادن آن وجود ندارد\r") + description;
}
inline QString archivedDescriptionNotDeleted(const QString& description) {
  return QStringLiteral("ردیف انتخاب شده بایگانی شده\rامكان حذف آن وجود ندارد\r") + description;
}
// ---- handing received cheques over to the person
inline QString handOverMenu() { return QStringLiteral("خرج كردن چ&ك ها"); }
// `status` is set inside the sentence "this cheque has already been ...", so it must be the bare
// word for what happened: with the word for spent, the line says that the cheque has already been
// spent. Bank and number share the middle line, parted by one blank.
inline QString handOverRefused(const QString& bank, const QString& number, const QString& status) {
  return QStringLiteral("امکان خرج کردن چک زیر وجود ندارد\r") + bank + QLatin1Char(' ') + number +
         QStringLiteral("\rاین چک قبلا ") + status + QStringLiteral(" شده");
}
inline QString handOverSharh() { return QStringLiteral("خرج چك "); }
inline QString bankTransferPayMenu() { return QStringLiteral("پرداخت حواله/کارت"); }
// ---- discounts given or taken
inline QString discountGive() { return QStringLiteral("تخفيف &دادن"); }
inline QString discountTake() { return QStringLiteral("تخفيف &گرفتن"); }
// ---- person account entry
inline QString cashCaption() { return QStringLiteral("دريافت و پرداخت نقدي"); }
inline QString nonCashCaption() { return QStringLiteral("دریافت و پرداخت غیر نقدی"); }
inline QString miscCaption() { return QStringLiteral("دریافت و پرداخت متفرقه"); }
// Ends in a blank so that a caption can follow directly; without it the two words would run
// together.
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
// Looks the same as filterCaption() but ends in the Persian yeh where that one has the Arabic yeh,
// so a comparison of the two fails.
inline QString filterWarningCaption() { return QStringLiteral("مرتب سازی"); }
inline QString noKindChosen() {
  return QStringLiteral(
      "حداقل یكی از گزینه های\rچك،چك خرجی،حواله،فاكتور،نقد،غیرنقد،بن،شرح،به حساب،هزینه\rباید انتخاب شوند");
}
// A caller that goes by an entry's position depends on the order of these lists: in sortFields() 0
// is the date, 1 the balance and 2 the project, and in sortDirections() 0 is ascending. An entry
// put in the middle would shift the ones after it.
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
// Written as SQL writes them, with <> for unequal and a single = for equal; a C++ spelling such as
// != would not be the same text.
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
// The percent sign and underscore explained here are the wildcards of SQL's LIKE: % stands for a
// run of characters of any length, also none, and _ for exactly one. The % in this text is
// literal, since no arg() is applied to it.
inline QString patternHelpLabel() {
  return QStringLiteral("براي جستجو به صورت گسترده تر ،  از علامتهاي درصد (%) و زيرخط (_) استفاده كنيد");
}
inline QString selectAll() { return QStringLiteral("انتخاب &همه"); }
inline QString selectInvert() { return QStringLiteral("انتخاب بر&عكس"); }
inline QString selectNone() { return QStringLiteral("انتخاب هيچك&دام"); }


// ---- shared by the persons' windows
inline QString processErrorCr() { return QStringLiteral("خطایی در روند برنامه پیش آمد\r"); }
inline QString codeTag() { return QStringLiteral("-كد"); }
inline QString retryWord() { return QStringLiteral("&سعی مجدد"); }
// The end of a delete that refused some rows: how many went and how many stayed.

// ---- the person window
inline QString newPersonCaption() { return QStringLiteral("ایجاد شخص جدید"); }
inline QString newPersonFormCaption() { return QStringLiteral("مشخصات شخص جديد"); }
inline QString changePersonCaption() { return QStringLiteral("تغییر مشخصات شخص"); }
inline QString viewPersonCaption() { return QStringLiteral("مشاهده مشخصات شخص"); }
inline QString saveButton() { return QStringLiteral("&ثبت اطلاعات"); }
inline QString cancelEndButton() { return QStringLiteral("&انصراف - پايان"); }
inline QString backButton() { return QStringLiteral("&بازگشت"); }
inline QString extraInfoButton() { return QStringLiteral("اطلاعات تکميلي(کد ملي، کد اقتصادي و ...)"); }
inline QString balanceDebtor() { return QStringLiteral("بدهکار"); }
inline QString balanceCreditor() { return QStringLiteral("بستانکار (طلبکار)"); }
// Lead of a sentence made of pieces: an amount, toYou() or fromYou(), the side and isWord() can
// follow it. The lead ends in a blank but toYou(), fromYou() and isWord() carry none, so the
// joining code must supply them. A debtor owes to you and a creditor has a claim from you, as
// positiveNote() and negativeNote() also word it.
inline QString balanceStatusLead() { return QStringLiteral("*شخص مبلغ "); }
inline QString toYou() { return QStringLiteral("به شما"); }
inline QString fromYou() { return QStringLiteral("از شما"); }
inline QString isWord() { return QStringLiteral("می باشد"); }
// An opening balance is typed only for a new person, as PersonEntry::balance says; for an existing
// one the text sends the user to the opening balance row in the person's statement.
inline QString changeBalanceHint() {
  return QStringLiteral("برای تغییر مانده از قبل، وارد صورتحساب شخص شوید و ردیف مانده از قبل را تغییر دهید");
}
inline QString nameLabel() { return QStringLiteral("&نام"); }
inline QString phoneLabel() { return QStringLiteral("&تلفن"); }
inline QString groupLabel() { return QStringLiteral("&گروه"); }
inline QString notesLabel() { return QStringLiteral("&توضیحات"); }
inline QString addressLabel() { return QStringLiteral("&آدرس"); }
inline QString ceilingLabel() { return QStringLiteral("&سقف اعتباری"); }
inline QString codeLabel() { return QStringLiteral("كد"); }
inline QString guarantorLabel() { return QStringLiteral("ضامن/&معرف"); }
inline QString guarantorNotesLabel() { return QStringLiteral("توضیحات ضامن/معرف"); }
inline QString openingBalanceLabel() { return QStringLiteral("مانده از &قبل"); }
inline QString badName() { return QStringLiteral("نام اشتباه می باشد"); }
inline QString cannotChangeZero() { return QStringLiteral("امكان تغییر دادن شخص صفر وجود ندارد"); }
// The second line tells that nothing was saved, which suits the person window. An import refusal
// keeps just the part before "\r", so the first line has to be a full sentence; this holds for
// noName(), cannotCreateZero() and the others used by reservedNameReason().
inline QString cannotCreateStudio() { return QStringLiteral("امكان ایجاد نام استودیو وجود ندارد\rاطلاعات ثبت نشد"); }
inline QString noGroup() { return QStringLiteral("نام گروه وارد نشده\rاطلاعات ثبت نشد"); }
inline QString cannotCreateZero() { return QStringLiteral("امكان ایجاد نام صفر وجود ندارد\rاطلاعات ثبت نشد"); }
// The name of the capital account, which the program makes in the capital book.
inline QString cannotCreateCapital() { return QStringLiteral("امكان ایجاد نام سرمایه وجود ندارد\rاطلاعات ثبت نشد"); }
inline QString noName() { return QStringLiteral("اسم شخص وارد نشده\rاطلاعات ثبت نشد"); }
inline QString enterAddress() { return QStringLiteral("لطفا آدرس را وارد نمایید."); }
inline QString chooseBalanceKind() {
  return QStringLiteral("لطفا بدهکار یا بستانکار بودن مبلغ مانده از قبل را تعیین کنید");
}
// The import gives this for a name whose last character is an underscore: "ab_" is refused there,
// while "a_b" passes.
inline QString underscoreName() { return QStringLiteral("نام وارد شده صحیح نمی باشد\rامكان استفاده از زیرخط وجود ندارد"); }
// The name stands in the first line, so the import's cut at "\r" still shows it. It is passed
// through typedOrder(), as in other messages that set a name among Persian words, such as
// noPersonWithName() and importFailed().
inline QString nameExists(const QString& name) {
  return QStringLiteral("اسم «") + typedOrder(name) + QStringLiteral("» در لیست اشخاص وجود دارد") + QLatin1Char('\r') +
         QStringLiteral("اطلاعات ثبت نشد");
}
inline QString enterExtraInfo() { return QStringLiteral("اطلاعات تکمیلی شخص را با دقت وارد نمایید."); }
inline QString personDefined() { return QStringLiteral("شخص مورد نظر با موفقیت تعریف شد."); }
// importPersons() builds its day-book text from this lead, the name, codeTag() and the code: for
// Ali with code 15 that is the lead, Ali, the tag and 15. The trailing blank here is the only one
// added, so dropping it would join the name to the colon.
inline QString personCreatedJournal() { return QStringLiteral("ایجاد شخص: "); }
inline QString personChangedJournal() { return QStringLiteral("تغییر شخص: "); }
inline QString toWord() { return QStringLiteral(" به "); }
// The name reserved for photo receipts.
inline QString studioName() { return QStringLiteral("استودیو"); }

// ---- the tax identity and its dialog
inline QString chooseProvince() { return QStringLiteral("استان را انتخاب نمایید."); }
inline QString chooseCity() { return QStringLiteral("شهر مورد نظر را انتخاب نمایید."); }
inline QString provinceMissing() { return QStringLiteral("استان را تعیین نمایید."); }
inline QString cityNotFound() { return QStringLiteral("شهری با کد وارد شده یافت نشد."); }
inline QString choosePersonKind() { return QStringLiteral("نوع شخص را انتخاب نمایید."); }
inline QString chooseBuyerKind() { return QStringLiteral("نوع خریدار را مشخص نمایید."); }
inline QString noInitialName() { return QStringLiteral("نام کوچک شخص وارد نشده است ."); }
inline QString noLastName() { return QStringLiteral("نام خانوادگی شخص/نام شرکت وارد نشده است ."); }
inline QString badNationalCode() { return QStringLiteral("کد ملی صحیح نمی باشد."); }
inline QString badNationalId() { return QStringLiteral("شناسه ملی صحیح نمی باشد."); }
inline QString badLegalId() { return QStringLiteral("شناسه ملی/مشارکت صحیح نمی باشد."); }
inline QString badForeignCode() { return QStringLiteral("کد فراگیر اتباع خارجی صحیح نمی باشد."); }
inline QString badEconomicCode() { return QStringLiteral("کد اقتصادی صحیح نمی باشد."); }
inline QString choosePlace() { return QStringLiteral("استان و شهر محل سکونت را مشخص نمایید."); }
inline QString badPostalCode() { return QStringLiteral("کد پستی وارد شده صحیح نمی باشد."); }
inline QString badAddress() { return QStringLiteral("آدرس صحیح نمی باشد."); }
inline QString taxCaption() { return QStringLiteral("اطلاعات تکميلي شخص"); }
inline QString taxHeading() { return QStringLiteral("اطلاعات زير براي سامانه مودیان مورد استفاده قرار خواهند گرفت"); }
inline QString taxNote() {
  return QStringLiteral("در صورت ارسال فاکتور با مشخصات خریدار، کد ملی، کد اقتصادی و نوع شخص را با دقت وارد نمایید");
}
inline QString fullNameLabel() { return QStringLiteral("نام کامل/نام مستعار"); }
inline QString initialNameLabel() { return QStringLiteral("نام شخص/نماينده شرکت"); }
inline QString lastNameLabel() { return QStringLiteral("نام خانوادگي/نام شرکت"); }
inline QString nationalCodeLabel() { return QStringLiteral("کد/شناسه ملي/کد فراگیر"); }
inline QString economicCodeLabel() { return QStringLiteral("کد اقتصادي"); }
inline QString branchLabel() { return QStringLiteral("کد شعبه"); }
inline QString personKindLabel() { return QStringLiteral("نوع شخص"); }
inline QString buyerKindLabel() { return QStringLiteral("نوع خریدار"); }
inline QString areaCodeLabel() { return QStringLiteral("پيش کد شهر"); }
inline QString taxPhoneLabel() { return QStringLiteral("تلفن"); }
inline QString provinceLabel() { return QStringLiteral("استان"); }
inline QString cityLabel() { return QStringLiteral("شهر"); }
inline QString postalCodeLabel() { return QStringLiteral("کد پستي"); }
// `i` must be 0 to 4, as it indexes the array directly. 0 to 3 are real kinds, while 4 is the line
// asking for a choice and names no kind. fromUtf16() without a length reads up to the literal's
// closing zero.
inline QString personKindNames(int i) {
  static const char16_t* const names[] = {u"شخص حقیقی", u"شخص حقوقی", u"مشارکت مدنی", u"اتباع غیر ایرانی",
                                          u"--- نوع شخص را انتخاب نمایید ---"};
  return QString::fromUtf16(names[i]);
}
// `i` must be 0 to 2 and indexes the array directly. Unlike personKindNames() there is no entry
// asking for a choice, so each value names a real buyer kind.
inline QString buyerKindNames(int i) {
  static const char16_t* const names[] = {u"فروش توسط ماشین های فروش POS", u"عادی",
                                          u"طرف معامله خارجی که در ایران اقامت دارد و فعالیت اقتصادی ندارد"};
  return QString::fromUtf16(names[i]);
}
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString chooseCityShort() { return QStringLiteral("شهر را انتخاب نمایید."); }
// Put as a question, so a missing national code can be accepted, whereas badNationalCode() is for
// a code that is wrong. The starred second line warns that leaving it out counts as the person's
// refusal to give it.
inline QString noNationalCodeQuestion() {
  return QStringLiteral("کد ملی شخص وارد نشده است، آیا ادامه می دهید؟\r\n*وارد نکردن کد ملی به منزله امتناع شخص می باشد*");
}

// ---- the persons list
inline QString searchHint() {
  return QStringLiteral("نام يا كد شخص مورد نظر را نوشته سپس براي جستجو، كليد Enter را بزنيد");
}
inline QString partialSearch() { return QStringLiteral("جستجوي جزيي"); }
inline QString newPersonButton() { return QStringLiteral(" ايجاد &شخص"); }
inline QString changePersonButton() { return QStringLiteral("تغيير شخص"); }
inline QString deletePersonButton() { return QStringLiteral("حذف شخص"); }
inline QString statementButton() { return QStringLiteral("&صورتحساب"); }
inline QString accountsButton() { return QStringLiteral("شماره حساب"); }
inline QString debtorsLabel() { return QStringLiteral("بدهكاران"); }
inline QString creditorsLabel() { return QStringLiteral("بستانكاران"); }
inline QString totalLabel() { return QStringLiteral("مجموع"); }
inline QString sumAmountsButton() { return QStringLiteral("م&جموع مبالغ"); }
inline QString excelButton() { return QStringLiteral("اکسل"); }
inline QString netDebtors() { return QStringLiteral("(بدهکاران)"); }
inline QString netCreditors() { return QStringLiteral("(بستانکاران)"); }
inline QString ceilingDetail() { return QStringLiteral("سقف اعتباری:"); }
inline QString notesDetail() { return QStringLiteral("   توضیحات:"); }
inline QString guarantorDetail() { return QStringLiteral("اسم ضامن/معرف:"); }
inline QString guarantorNotesDetail() { return QStringLiteral("   توضیحات ضامن/معرف:"); }
inline QString searchCaption() { return QStringLiteral("جستجو"); }
inline QString notInList() { return QStringLiteral("شخص مورد نظر در لیست وجود ندارد"); }
inline QString statementCaption() { return QStringLiteral("لیست حساب"); }
inline QString moreThanOnePerson() {
  return QStringLiteral("بیش از یك شخص را انتخاب كرده اید\rشخص مورد نظر را انتخاب كنید مجددا سعی كنید");
}
inline QString noPersonSelected() {
  return QStringLiteral("هیچ شخصی انتخاب نشده\rشخص مورد نظر را انتخاب كنید مجددا سعی كنید");
}
inline QString cannotDeleteZero() { return QStringLiteral("امكان حذف شخص صفر نمی باشد"); }
inline QString personHasRows(const QString& name) {
  return QStringLiteral("اطلاعاتی از این شخص در بایگانی یا لیست حساب اشخاص وجود دارد\rامكان حذف آن وجود ندارد\r") + typedOrder(name);
}
inline QString personDeletedJournal() { return QStringLiteral("حذف اشخاص: "); }
inline QString deleteDone() { return QStringLiteral("عملیات حذف با موفقت به پایان رسید"); }
inline QString noNameInList() { return QStringLiteral("هیچ اسمی در لیست وجود ندارد."); }
// The leading blank lets this follow an amount directly; debtorWord() is made the same way. Both
// use the Arabic kaf, so they do not match the spelling in balanceCreditor() and balanceDebtor().
inline QString creditorWord() { return QStringLiteral(" بستانكار"); }
inline QString debtorWord() { return QStringLiteral(" بدهكار"); }
inline QString onlyOneRow() { return QStringLiteral("لطفا فقط یک ردیف را انتخاب نمایید، مجددا سعی کنید"); }
inline QString printCaption() { return QStringLiteral("چاپ"); }
inline QString excelIn() { return QStringLiteral("ورودي اکسل"); }
inline QString excelOut() { return QStringLiteral("خروجي اکسل"); }
inline QString menuNewPerson() { return QStringLiteral("ايجاد شخص &جديد"); }
inline QString menuChangePerson() { return QStringLiteral("&تغيير مشخصات شخص"); }
inline QString menuDeletePerson() { return QStringLiteral("&حذف شخص"); }
inline QString menuAccounts() { return QStringLiteral("شماره حساب ها"); }
inline QString personsHelpTopic() { return QStringLiteral("hlp_newPerson"); }

// ---- the persons list filter
inline QString onlyLabel() { return QStringLiteral("&فقط"); }
inline QString listAutoShowBox() { return QStringLiteral("&نشان دادن اتوماتيك مرتب سازي"); }
inline QString allPersons() { return QStringLiteral("همه افراد"); }
// The second example has two underscores and two letters, which makes the four characters it
// promises. The lines are parted by "\n" here, and the percent sign is kept as it is because arg()
// is not used.
inline QString wildcardHelp() {
  return QStringLiteral(
      "علامت درصد (%) به جای هر تعداد حرف و زیرخط (_) به جای یک حرف می نشیند:\n"
      "علي% : هر متنی که با «علي» شروع شود\n"
      "__يم : هر متن چهار حرفی که به «يم» ختم شود");
}

// ---- person to person
inline QString transferCaption() { return QStringLiteral("دريافت و پرداخت از اشخاص"); }
inline QString transferPersonLabel() { return QStringLiteral("&شخص"); }
inline QString transferAccountLabel() { return QStringLiteral("به &حساب"); }
// Part of a stored format: a transfer's description can be this lead, the other party's name and
// "-", or the lead and the name alone. renameInToAccountText() looks for exactly these forms, so
// another spelling or a lost trailing blank would break the match between new descriptions and the
// rename.
inline QString toAccount() { return QStringLiteral("به حساب "); }
// The other form the rename knows, with the party at the end: some text, then this tail, then the
// name. Only the leading hyphen tells it from toAccount(), so the hyphen must stay.
inline QString toAccountTail() { return QStringLiteral("-به حساب "); }
inline QString noPersonWithCode(const QString& code) {
  return QStringLiteral("اسمی با كد \"") + code + QStringLiteral("\" در لیست اشخاص وجود ندارد");
}
inline QString noPersonWithName(const QString& name) {
  return QStringLiteral("اسم \"") + typedOrder(name) + QStringLiteral("\" در لیست اشخاص وجود ندارد");
}
inline QString personNotFound() { return QStringLiteral("شخص مورد نظر یافت نشد"); }
inline QString transferArchived() {
  return QStringLiteral("ردیف انتخاب شده در لیست اشخاص بایگانی شده\r\nامكان حذف آن وجود ندارد\r\n");
}
// A transfer whose other party is the first party himself.
inline QString transferToSelf() {
  return QStringLiteral("حساب مقابل نمی تواند حساب خود شخص باشد\rاطلاعات ثبت نشد");
}

// ---- bank account numbers
inline QString accountsCaption() { return QStringLiteral("شماره حساب هاي اشخاص"); }
inline QString accountsNameLabel() { return QStringLiteral("نام"); }
inline QString accountsCodeLabel() { return QStringLiteral("کد"); }
inline QString accountsSortHint() { return QStringLiteral("براي مرتب کردن ليست برروي عنوان ستون ها کليک کنيد"); }
inline QString accountBankColumn() { return QStringLiteral("نام بانک"); }
inline QString accountOwnerColumn() { return QStringLiteral("صاحب حساب"); }
inline QString accountNotesColumn() { return QStringLiteral("توضيحات"); }
inline QString accountNewButton() { return QStringLiteral("&جديد"); }
inline QString accountChangeButton() { return QStringLiteral("&تغيير"); }
inline QString accountDeleteButton() { return QStringLiteral("&حذف"); }
inline QString accountRefreshButton() { return QStringLiteral("&به روز"); }
inline QString accountBankLabel() { return QStringLiteral("نام بانک و نوع حساب"); }
inline QString accountSaveButton() { return QStringLiteral("ثبت"); }
inline QString choosePerson() { return QStringLiteral("شخص را انتخاب کنید"); }
inline QString deleteRowQuestion() { return QStringLiteral("آیا ردیف انتخاب شده حذف شود؟"); }

// ---- import from Excel
inline QString importCaption() { return QStringLiteral("ورودي اشخاص از اکسل"); }
inline QString importHeading() { return QStringLiteral("لطفا جايگاه مشخصات اشخاص در ستون هاي اکسل را تعيين نماييد:"); }
// The one column that must be given: planPersonsImport() returns an empty plan when
// ImportColumns::name is 0, without reading a row.
inline QString importNameColumn() { return QStringLiteral("نام شخص در چه ستوني از فايل اکسل قرار دارد؟"); }
inline QString importBalanceColumn() { return QStringLiteral("مانده حساب شخص درچه ستوني قرار دارد؟"); }
inline QString importAddress() { return QStringLiteral("آدرس"); }
inline QString importGroup() { return QStringLiteral("گروه"); }
inline QString importCeiling() { return QStringLiteral("سقف اعتباري"); }
inline QString importGuarantor() { return QStringLiteral("نام ضامن/معرف"); }
inline QString importGuarantorNotes() { return QStringLiteral("توضيحات ضامن/معرف"); }
// Stands for no column where one is required, while noColumn() says that the column does not
// matter. ImportColumns writes a missing column as 0, for which cellOf() gives an empty string.
inline QString noColumnRequired() { return QStringLiteral("-"); }
inline QString noColumn() { return QStringLiteral("مهم نيست"); }
// A group column left out is no error: an empty group becomes words::groupAll() in
// planPersonsImport(), and for that group importPersons() does not call addGroupIfMissing().
inline QString defaultGroupColumn() { return QStringLiteral("گروه پيش فرض"); }
// Matches the sign rule of planPersonsImport(): 2500 in the balance column is a debt of the
// person, and -2500 becomes amount 2500 with creditor set. ImportedPerson::amount is thus not
// negative, and the side is told by the flag alone.
inline QString positiveNote() { return QStringLiteral("*** مقادير مثبت بيانگر بدهکار بودن شخص به شما مي باشد."); }
inline QString negativeNote() {
  return QStringLiteral("*** مقادير منفي بيانگر بستانکار ( يا طلبکار) بودن شخص از شما مي باشد.");
}
inline QString importButton() { return QStringLiteral("وارد کردن اشخاص از اکسل"); }
inline QString importBackButton() { return QStringLiteral("بازگشت"); }
// Looks like moreDetailsButton() but uses the Arabic yeh, so code that tells the panel's state
// from the button's text must not compare it with just one of them.
inline QString moreDetailsFirst() { return QStringLiteral("جزييات بيشتر (پيشرفته)"); }
inline QString moreDetailsButton() { return QStringLiteral("جزییات بیشتر (پیشرفته)"); }
inline QString lessDetailsButton() { return QStringLiteral("بستن جزییات"); }
inline QString excelFilter() { return QStringLiteral("فايل هاي اکسل (*.xls *.xlsx)"); }
inline QString pleaseWait() { return QStringLiteral("لطفا تا تکمیل شدن عملیات صبر نمایید ..."); }
inline QString readingRow(int row) {
  return QStringLiteral("در حال انتقال دادن ردیف ") + QString::number(row) + QStringLiteral(" از فایل اکسل");
}
inline QString pleaseWaitEnd() { return QStringLiteral("لطفا تا کامل شدن عملیات صبر نمایید ..."); }
// First line of importSummary(). The count of imported persons follows, then, only if rows were
// refused, their number and one line for each: 12 imported and 2 refused make five lines.
inline QString importDone() { return QStringLiteral("اتمام عملیات"); }
inline QString errorLead() { return QStringLiteral("*خطا: "); }
inline QString nameColumnRequired() { return QStringLiteral("ستون نام شخص بایستی تعیین شود"); }
inline QString workbookUnreadable() { return QStringLiteral("فایل اکسل انتخاب شده خوانده نشد\r\n"); }
// Also serves as the caption of badNumberInSheet() when the balance cell is no number;
// ceilingWord() does so for the ceiling, which is read after it. With both cells bad, only the
// balance is reported.
inline QString previousBalanceWord() { return QStringLiteral("مانده از قبل"); }
inline QString ceilingWord() { return QStringLiteral("سقف اعتباری"); }
// The person's name is on the second line, so the import's refusal list, which keeps the first
// line alone, shows the caption and the reason but not the name; the row number beside it leads to
// the person.
inline QString badNumberInSheet(const QString& caption, const QString& name) {
  return caption + QStringLiteral(" در فایل اکسل صحیح نمی باشد") + QStringLiteral("\r\n") + QStringLiteral("نام شخص: ") +
         name;
}
// A repeated name is still possible here: the books are searched while the plan is made, before
// importPersons() opens its transaction, so a name saved in between is not seen by that search.
inline QString importFailed(const QString& name) {
  return QStringLiteral("خطایی در روند کار پیش آمد\r\nلطفا تکراری بودن نام شخص را بررسی کنید\r\nنام شخص: ") + typedOrder(name);
}
// Has no blank after the colon, and importPersons() adds none, so the group's name follows at
// once. That day-book row is written only when addGroupIfMissing() returned true, ahead of the
// person's own rows.
inline QString groupCreatedJournal() { return QStringLiteral("ایجاد گروه اشخاص:"); }
// The row is the one where the name was accepted, since planPersonsImport() remembers a name only
// after all checks. If row 3 is refused for a bad balance and row 5 takes the same name, a repeat
// in row 8 is told 5.
inline QString repeatedInSheet(int row) {
  return QStringLiteral("این نام در ردیف ") + QString::number(row) + QStringLiteral(" فایل اکسل هم آمده است");
}
inline QString importedCount(int n) { return QStringLiteral("تعداد اشخاص وارد شده: ") + QString::number(n); }
inline QString refusedRowsLead(int n) { return QStringLiteral("ردیف های وارد نشده: ") + QString::number(n); }
// `row` counts the header as 1, so it is the number the user sees beside the row in the sheet. The
// reason from planPersonsImport() is already cut at its first line break, which keeps the summary
// at one line for each refused row.
inline QString refusedRow(int row, const QString& reason) {
  return QStringLiteral("ردیف ") + QString::number(row) + QStringLiteral(": ") + reason;
}

// ---- short messages
inline QString smsButton() { return QStringLiteral("ارسال پيامک"); }
inline QString smsSubmenu() { return QStringLiteral("پيامک"); }
inline QString smsToPersonsItem() { return QStringLiteral("(SMS) ارسال پيام کوتاه به اشخاص"); }
inline QString smsToListItem() { return QStringLiteral("(SMS) ارسال پيام کوتاه به ليست"); }

}  // namespace persontext
