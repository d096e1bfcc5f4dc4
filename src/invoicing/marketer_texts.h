/*
 * Supplies the Persian wording of the commission percents window, its group dialogs, the two
 * marketer reports and their choice dialog. Every function builds its text from literals on each
 * call and keeps no state, and all are inline so that several sources can include them. Many
 * return whole captions or questions, while others are fragments that a caller joins with names,
 * dates or sums, so their spaces and line breaks are part of the contract. The two column lists
 * follow the order of the column enums in marketer_reports.h and must change together with them.
 */
#pragma once
// The texts of the commission percents window, its group dialogs and the two
// marketer reports, as the program shows them.

#include <QString>
#include <QStringList>

namespace mktext {

// ---- the commission percents window
inline QString percentsCaption() { return QStringLiteral("تنظيمات کارمزد بازارياب"); }
// The literals mix two code points for the letter yeh: this one has the Arabic form, chooseKind()
// the Persian one. The words look alike on screen but do not compare equal, so match texts by
// calling the function and not by typing the word again.
inline QString percentsIntro() {
  return QStringLiteral("ابتدا نحوه محاسبه کارمزد را تعيين نماييد. سپس تنظيمات مربوطه را انجام دهيد.");
}
inline QString saveKindForever() { return QStringLiteral("ذخيره دائمي نحوه محاسبه"); }
// Two adjacent literals make one string; the space before the break in the first keeps the words
// apart.
inline QString manualKindText() {
  return QStringLiteral("در حالت پورسانت دستي تنظيمات خاصي وجود ندارد. در هنگام انتخاب بازارياب، پورسانت را به "
                        "ميزان دلخواه وارد نماييد.");
}
inline QString percentLabel() { return QStringLiteral("درصد کامزد"); }
inline QString setButton() { return QStringLiteral("ثبت"); }
inline QString marketerLabel() { return QStringLiteral("نام بازارياب"); }
inline QString goodsLabel() { return QStringLiteral("نام کالا"); }
// The grid's columns: goods name and code, person name and code, percent.
inline QString goodsNameColumn() { return QStringLiteral("نام کالا"); }
inline QString goodsCodeColumn() { return QStringLiteral("کد کالا"); }
inline QString personNameColumn() { return QStringLiteral("نام شخص"); }
inline QString personCodeColumn() { return QStringLiteral("کد شخص"); }
inline QString percentColumn() { return QStringLiteral("درصد پورسانت"); }
inline QString deleteRowButton() { return QStringLiteral("حذف رديف انتخاب شده"); }
inline QString deleteAllButton() { return QStringLiteral("حذف تمامي رديف ها"); }
inline QString groupPercentButton() { return QStringLiteral("تعيين گروهي پورسانت"); }
inline QString refreshButton() { return QStringLiteral("به روز"); }
inline QString refreshHint() { return QStringLiteral("بازخواني اطلاعات"); }
inline QString useDefaultPercent() { return QStringLiteral("استفاده از درصد پيش فرض براي بازاريابان بدون درصد"); }

inline QString chooseKind() { return QStringLiteral("نحوه محاسبه را تعیین نمایید"); }
inline QString percentDoubtful() { return QStringLiteral("آیا درصد وارد شده صحیح میباشد؟"); }
inline QString chooseMarketer() { return QStringLiteral("بازاریاب را انتخاب نمایید"); }
inline QString chooseGoods() { return QStringLiteral("کالا را انتخاب نمایید"); }
inline QString deleteRowQuestion() { return QStringLiteral("آیا ردیف مورد نظر حذف شود؟"); }
// The asterisks are plain characters that stress the word "all"; they are shown as they stand.
inline QString deleteAllQuestion() { return QStringLiteral("آیا *تمامی* ردیف ها حذف شود؟"); }
// A second, separate question for deleting every row: it announces the deletion and asks whether
// to go on.
inline QString deleteAllAgain() { return QStringLiteral("تمامی ردیف ها حذف خواهند شد، آیا ادامه میدهید؟"); }
// The reports need the right "b7"; the user without it reads this.
inline QString reportsRefused() { return QStringLiteral("گزارشات بازاریاب برای کاربر فعلی غیر فعال می باشد"); }

// ---- the group dialogs
inline QString groupCaption() { return QStringLiteral("پورسانت گروهي"); }
inline QString groupMarketerCaption() { return QStringLiteral("تعيين گروهي پورسانت"); }
inline QString goodsGroupLabel() { return QStringLiteral("گروه کالا"); }
inline QString groupPercentLabel() { return QStringLiteral("درصد"); }
inline QString okButton() { return QStringLiteral("تاييد"); }
inline QString cancelButton() { return QStringLiteral("انصراف"); }
inline QString chooseGoodsGroup() { return QStringLiteral("گروه کالا را انتخاب نمایید"); }
inline QString chooseMarketerName() { return QStringLiteral("نام بازاریاب را انتخاب نمایید"); }
// The percent goes in exactly as given, on a second line: "25" gives the question, a line break
// and "25 درصد". Formatting is therefore the caller's part.
inline QString groupPercentDoubtful(const QString& percent) {
  return QStringLiteral("آیا درصد وارد شده صحیح می باشد؟\r\n") + percent + QStringLiteral(" درصد");
}

// ---- the reports
inline QString invoiceReportCaption() { return QStringLiteral("گزارش فاکتورها"); }
inline QString goodsReportCaption() { return QStringLiteral("کالاهاي بازارياب"); }
// Same words as invoiceReportCaption(), but kept apart: the goods report's caption and title lead
// do differ, so each pair can change on its own.
inline QString invoiceTitleLead() { return QStringLiteral("گزارش فاکتورها"); }
inline QString goodsTitleLead() { return QStringLiteral("گزارش کالاها"); }
// The title fragments bring their own spaces and separators, so the name and the dates are joined
// to them without extra blanks.
inline QString titleMarketer() { return QStringLiteral(" - بازاریاب: "); }
inline QString titleFrom() { return QStringLiteral(" از "); }
inline QString titleTo() { return QStringLiteral(" تا "); }
inline QString searchLabel() { return QStringLiteral("جستجو"); }
inline QString searchHint() { return QStringLiteral("جستجو برروي تمامي ستون ها"); }
inline QString sortHint() { return QStringLiteral("براي مرتب سازي برروي عنوان ستون ها کليک نماييد"); }
// The ampersand marks the next letter as the keyboard shortcut, as Qt reads button texts; it is
// not shown. Moving it changes the key, and a visible ampersand would have to be doubled.
inline QString sortButton() { return QStringLiteral("&مرتب"); }
inline QString printButton() { return QStringLiteral("چ&اپ"); }
inline QString excelButton() { return QStringLiteral("اکسل"); }
inline QString selectAllItem() { return QStringLiteral("انتخاب همه"); }
inline QString visibleColumnsItem() { return QStringLiteral("قابل رويت بودن ستون ها"); }
inline QString wageSumAllItem() { return QStringLiteral("مجموع کارمزد تمامي رديف ها"); }
inline QString wageSumSelectedItem() { return QStringLiteral("مجموع کارمزد انتخاب شده ها"); }
inline QString amountSumAllItem() { return QStringLiteral("مجموع مبالغ تمامي رديف ها"); }
inline QString amountSumSelectedItem() { return QStringLiteral("مجموع مبالغ انتخاب شده ها"); }
// Ends with a line break, so the sum appended to it stands on a line of its own.
inline QString wageSumLead() { return QStringLiteral("مجموع کارمزد:\r\n"); }
inline QString amountSumLead() { return QStringLiteral("مجموع مبالغ:\r\n"); }
inline QString amountTotalLabel() { return QStringLiteral("مجموع مبالغ"); }
// The wording matches the goods model's two sums: "with the end discount" is invoiceWageSum(),
// which takes each invoice's stored commission once, and "without" is wageSum(), which adds the
// signed row commissions. Swapping the two labels would mislabel both totals.
inline QString wageWithDiscountLabel() { return QStringLiteral("مجموع کارمزد (با تخفيف انتهاي فاکتور)"); }
inline QString wageWithoutDiscountLabel() { return QStringLiteral("مجموع کارمزد (بدون تخفيف انتهاي فاکتور)"); }
// One heading for each value of MarketerInvoiceColumn before the count, in the same order:
// position 5 is kMiAmount and position 8 is kMiWage. A column put into only one of the two shifts
// every heading after it.
inline QStringList invoiceColumns() {
  return {QStringLiteral("رديف"),        QStringLiteral("نوع فاکتور"),  QStringLiteral("شماره"),
          QStringLiteral("نام شخص"),     QStringLiteral("تاريخ فاکتور"), QStringLiteral("مبلغ فاکتور"),
          QStringLiteral("کد بازارياب"), QStringLiteral("نام بازارياب"), QStringLiteral("مبلغ کارمزد"),
          QStringLiteral("درصد کارمزد"), QStringLiteral("مانده حساب"),  QStringLiteral("تلفن"),
          QStringLiteral("آدرس"),        QStringLiteral("توضيحات"),     QStringLiteral("توضيحات فاکتور")};
}
// The 24 headings stand in the order of MarketerGoodsColumn; position 14, for example, is
// kMgTotal. The heading "توضيحات" occurs twice, for the row's note at 15 and the marketer's note
// at 23, so a column cannot be found by its heading alone.
inline QStringList goodsColumns() {
  return {QStringLiteral("رديف"),         QStringLiteral("تاريخ"),        QStringLiteral("نوع"),
          QStringLiteral("شماره"),        QStringLiteral("نام شخص"),      QStringLiteral("نام کالا"),
          QStringLiteral("کد کالا"),      QStringLiteral("گروه"),         QStringLiteral("انبار"),
          QStringLiteral("تعداد"),        QStringLiteral("واحد"),         QStringLiteral("جز"),
          QStringLiteral("قيمت"),         QStringLiteral("تخفيف"),        QStringLiteral("قيمت نهايي"),
          QStringLiteral("توضيحات"),      QStringLiteral("کد بازارياب"),  QStringLiteral("نام بازارياب"),
          QStringLiteral("مبلغ پورسانت"), QStringLiteral("درصد پورسانت"), QStringLiteral("مانده حساب"),
          QStringLiteral("تلفن"),         QStringLiteral("آدرس"),         QStringLiteral("توضيحات")};
}
// The printed title and footer.
inline QString invoicePrintTitle() { return QStringLiteral("گزارش فاکتورهای بازاریاب\r\nنام بازاریاب: "); }
// Two lines, the second ending after the label's colon and space, ready for the marketer's name.
inline QString goodsPrintTitle() { return QStringLiteral("گزارش کالاهای بازاریاب\r\nنام بازاریاب: "); }
// Unlike titleFrom(), this starts with a line break: on paper the date range gets its own line
// under the name.
inline QString printFrom() { return QStringLiteral("\r\nاز "); }
inline QString printAmounts() { return QStringLiteral("مجموع مبالغ: "); }
inline QString printWage() { return QStringLiteral("مجموع کارمزد: "); }
// The same pair of goods sums as the two labels of the window, here with a colon and space for the
// printed value to follow.
inline QString printWageWithout() { return QStringLiteral("مجموع کارمزد (بدون تخیف انتهای فاکتور): "); }
inline QString printWageWith() { return QStringLiteral("مجموع کارمزد (با تخیف انتهای فاکتور): "); }

// ---- the report's choice dialog
inline QString sortCaption() { return QStringLiteral("مرتب سازي"); }
inline QString dateFrom() { return QStringLiteral("تاريخ از"); }
// The shortcut letters of this dialog differ from one another: teh here, dal for the OK button and
// alef for cancel. Keep them distinct so that one key reaches one control.
inline QString dateTo() { return QStringLiteral("&تا"); }
inline QString hideTemporary() { return QStringLiteral("فاکتورهاي موقت نمايش داده نشوند"); }
inline QString sortOk() { return QStringLiteral("تايي&د"); }
inline QString sortCancel() { return QStringLiteral("&انصراف"); }

}  // namespace mktext
