/*
 * Holds the rights model as two fixed lists joined by column name: one gives each right its check
 * box and captions, the other gives the actions it enables. The full and empty sets of rights are
 * built by walking the first list, so a column added there enters both without further edits. The
 * lookup from an action back to its column walks the second list instead. Both lists are built on
 * first use and then only read, so the functions can be called in any order.
 */
#include "books/rights.h"

// The reference stays valid for the rest of the program, so callers may keep it or pointers to its
// rows. Column names double as the keys of Rights, so a renamed column has to change in
// rightActionTable() as well.
const std::vector<RightColumn>& rightColumns() {
  // Rows are filled by position and all four fields are QStrings, so two swapped values still
  // compile. An ampersand in a caption marks the keyboard mnemonic in Qt, and the letter after it
  // is part of the word.
  static const std::vector<RightColumn> columns = {
      {QStringLiteral("bactkharid"), QStringLiteral("chkkharid"), QStringLiteral("&خريد"), QStringLiteral("قبض خرید")},
      {QStringLiteral("bactsave"), QStringLiteral("chksave"), QStringLiteral("ذخ&يره  اطلاعات"), QString()},
      {QStringLiteral("bactload"), QStringLiteral("chkload"), QStringLiteral("بازيابي اطلاعات"), QString()},
      {QStringLiteral("bactfoorosh"), QStringLiteral("chkfoorosh"), QStringLiteral("&فروش"), QStringLiteral("قبض فروش")},
      {QStringLiteral("bactmarjoeeas"), QStringLiteral("chkmarjoeeas"), QStringLiteral("برگشت فروش"), QString()},
      {QStringLiteral("bactmarjoeebe"), QStringLiteral("chkmarjoeebe"), QStringLiteral("برگشت خريد"), QString()},
      {QStringLiteral("bactshazineh"), QStringLiteral("chkhazineh"), QStringLiteral("&هزينه/درآمد"), QString()},
      {QStringLiteral("bactashkhas_daraee"), QStringLiteral("chkashkhas"), QStringLiteral("ا&شخاص"), QString()},
      {QStringLiteral("bactbank"), QStringLiteral("chkbank"), QStringLiteral("بانك"), QString()},
      {QStringLiteral("bactscheck"), QStringLiteral("chkcheck"), QStringLiteral("&چك"), QString()},
      {QStringLiteral("bactdelall"), QStringLiteral("chkdelall"), QStringLiteral("تغيير و حذف اطلاعات"), QString()},
      {QStringLiteral("bactsfaktor"), QStringLiteral("chkfaktors"), QStringLiteral("فاكتو&رها"), QStringLiteral("گزارش قبض ها")},
      {QStringLiteral("bactanbar"), QStringLiteral("chkanbar"), QStringLiteral("&انبار"), QString()},
      {QStringLiteral("bactsdaftar"), QStringLiteral("chkdaftar"), QStringLiteral("&دفترها"), QString()},
      {QStringLiteral("bactquery"), QStringLiteral("chkquery"), QStringLiteral("برنامه هاي جديد"), QString()},
      {QStringLiteral("bactdefault"), QStringLiteral("chkdefault"), QStringLiteral("ا&طلاعات پيش فرض"), QString()},
      {QStringLiteral("bacttanzimat"), QStringLiteral("chkpref"), QStringLiteral("تن&ظيمات"), QString()},
      {QStringLiteral("RMasrafi"), QStringLiteral("ChkRMasrafi"), QStringLiteral("مواد مصرفي"), QString()},
      {QStringLiteral("Rzaye"), QStringLiteral("ChkRzaye"), QStringLiteral("ضايعات"), QString()},
      {QStringLiteral("RRepFish"), QStringLiteral("ChkRFish"), QStringLiteral("گزارش از انتقالي ها"), QString()},
      {QStringLiteral("RRepSood"), QStringLiteral("ChkRSood"), QStringLiteral("گزارش سود و زيان"), QString()},
      {QStringLiteral("profitInInvoice"), QStringLiteral("chkInvoiceProfit"), QStringLiteral("سود و زيان و نمودار"), QString()},
      {QStringLiteral("investment"), QStringLiteral("chkInvestment"), QStringLiteral("سرمايه"), QString()},
      {QStringLiteral("b1"), QStringLiteral("chkSMS"), QStringLiteral("ارسال پيامک"), QString()},
      {QStringLiteral("b2"), QStringLiteral("chkNoPriceChange"), QStringLiteral("تغيير ندادن قيمت فاکتور"), QString()},
      {QStringLiteral("b3"), QStringLiteral("chkFinanceDep"), QStringLiteral("گزارشات دارايي"), QString()},
      {QStringLiteral("b4"), QStringLiteral("chkCash"), QStringLiteral("صندوق"), QString()},
      {QStringLiteral("b5"), QStringLiteral("chkConsume"), QStringLiteral("اقلام مصرفي"), QString()},
      {QStringLiteral("b6"), QStringLiteral("chkPersoneli"), QStringLiteral("قبض پرسنلي"), QString()},
      {QStringLiteral("b7"), QStringLiteral("chkMarketerRep"), QStringLiteral("گزارشات بازاياب"), QString()},
      {QStringLiteral("b8"), QStringLiteral("chkMarketerPref"), QStringLiteral("تنظيمات بازارياب"), QString()},
      {QStringLiteral("b9"), QStringLiteral("chkMarketerCalc"), QStringLiteral("تعيين محاسبه پورسانت"), QString()},
  };
  return columns;
}

Rights fullRights() {
  Rights r;
  // The excepted column is inserted as false rather than left out, so the result has a key for
  // each of the 32 columns: 31 true and one false.
  for (const RightColumn& c : rightColumns()) r.insert(c.column, c.column != QLatin1String("b2"));
  return r;
}

// Each column is present with false, so code that walks the keys sees the same set as from
// fullRights(). For `b2` false means unrestricted, and both functions give it that value.
Rights noRights() {
  Rights r;
  for (const RightColumn& c : rightColumns()) r.insert(c.column, false);
  return r;
}

// Lists the same 32 columns as rightColumns() but in another order, so rows must be matched by
// name and not by index.
const std::vector<RightActions>& rightActionTable() {
  // An empty list keeps a right in the table although it enables no action; such a column is never
  // returned by rightColumnOfAction().
  static const std::vector<RightActions> table = {
      {"bactsave", {"actsave", "actcopy"}},
      {"bactload", {"actload", "actloadcopy"}},
      {"bactdelall", {"actdelall"}},
      {"bactdefault", {"actdefault"}},
      {"bactkharid", {"actkharid", "actPhotoBuy"}},
      {"bactfoorosh", {"actfooroosh", "actsell"}},
      {"bactmarjoeeas", {"actmarjoeeas", "actPhotoRetSell"}},
      {"bactmarjoeebe", {"actmarjoeebe", "actPhotoRetBuy"}},
      {"bactshazineh", {"actnewexpense", "actnewIncome", "actexpenselist", "actIncomeList"}},
      {"bactashkhas_daraee", {"actpersons"}},
      {"bactbank", {"actbank"}},
      {"bactscheck", {"actcheckd", "actcheckp", "actcheckj", "actcheckhd", "actcheckhp", "actcheckall"}},
      {"bactsfaktor", {"actfaktors", "actrepfish", "actIncommingWorks"}},
      {"bactanbar", {"actanbar"}},
      {"bactsdaftar", {"actdaily", "actkol", "actteraz"}},
      {"bacttanzimat", {"actpref", "actgoorohkala", "actiongoorohashkhas", "acthazineh"}},
      {"bactquery", {"actquery", "actnewq", "actLstQuery"}},
      {"b1", {}},
      {"b2", {}},
      {"profitInInvoice",
       {"actProfitLoss", "actkalalist", "actrepriz", "actrepstdio", "actProfitLossMenu", "actMonthlyReports",
        "actGrossProfitMonthly", "actNetProfitMonthly"}},
      {"investment", {"actpossesion"}},
      {"b3", {"actFinDep_Sell", "actFinDep_buy", "actFinDep_actvVAT", "actFinDep_TTMS", "actFinDep_actvTTMS",
              "actFinDep_personDetails", "actVATMonitor"}},
      {"b4", {"actCashReport", "ActSanBalance"}},
      {"b5", {"actmasraf", "actkahesh", "actafzayesh"}},
      {"b6", {"actkhadamat"}},
      {"b7", {"actMarketerInvoices", "actMarketerArticles"}},
      {"b8", {"actMarketer"}},
      {"b9", {}},
      {"RMasrafi", {"RActTrans"}},
      {"RRepFish", {"RActRepKol", "RActRepRiz"}},
      {"Rzaye", {"RacNewZ", "RActRepRizz", "RActRepZ"}},
      {"RRepSood", {"RActSood"}},
  };
  return table;
}

// Scans the rows in order and compares names case-sensitively: "actsell" passes five rows and
// matches in the sixth, giving "bactfoorosh".
QString rightColumnOfAction(const QString& action) {
  // The first match wins. No action stands under two columns now; if one did, the later column
  // would never be reported.
  for (const RightActions& r : rightActionTable())
    if (r.actions.contains(action)) return QLatin1String(r.column);
  // A misspelt action name ends here too, and looks the same to the caller as an action that no
  // right governs.
  return QString();
}
