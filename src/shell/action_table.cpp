/*
 * Holds the fixed lists that describe the main window's actions and answers questions about one
 * action by its internal name. actionTable and pendingActions each build a constant vector on the
 * first call and hand out a reference to it; the two find functions scan those vectors and return
 * a pointer into them, or null when the name has no row. isActionInNoMenu works from a short list
 * of its own. The name is the key in all of these lookups and is compared with exact letter case,
 * so a renamed action must be renamed in each list that holds it.
 */
#include "shell/action_table.h"

// The table is a static local: it is filled on the first call and then kept for the run, so code
// that runs during static initialisation can call this without meeting an empty vector. It is
// const and never grows, which keeps the pointers from findActionSpec valid.
const std::vector<ActionSpec>& actionTable() {
  // Each row gives name, caption and shortcut in that order. An action without a shortcut has ""
  // there; leaving the field out would make it a null pointer. No two rows share a shortcut, and a
  // new one must keep to that, because Qt treats a key held by two enabled actions in the same
  // context as ambiguous and triggers neither. Captions are no key: actLstQuery and actnewq have
  // the same one. They also mix the Arabic and the Persian forms of yeh and kaf, so a text search
  // for a caption can miss a row that looks identical on screen.
  static const std::vector<ActionSpec> table = {
    {"actcopy", QStringLiteral("ذخيره كپي اطلاعات"), ""},
    {"actloadcopy", QStringLiteral("بازيابي كپي اطلاعات"), ""},
    {"actNewYear", QStringLiteral("سال مالي جديد"), ""},
    {"Action12", QStringLiteral("فشرده سازي اطلاعات"), ""},
    {"actchguser", QStringLiteral("تغيير كاربر"), ""},
    {"actexit", QStringLiteral("خروج"), ""},
    {"actkharid", QStringLiteral("خريد"), "F2"},
    {"actfooroosh", QStringLiteral("فروش"), "F1"},
    {"actmarjoeeas", QStringLiteral("مرجوعي از - برگشت از فروش"), "Shift+F1"},
    {"actmarjoeebe", QStringLiteral("مرجوعي به - برگشت از خريد"), "Shift+F2"},
    {"actfaktors", QStringLiteral("ليست فاكتورها"), "F6"},
    {"actkalalist", QStringLiteral("فروش روزانه و سود آني"), "F4"},
    {"actProfitLoss", QStringLiteral("صورت سود و زيان"), "F10"},
    {"actnewexpense", QStringLiteral("صدور هزينه"), "Ctrl+H"},
    {"actnewIncome", QStringLiteral("صدور درآمد"), "Ctrl+D"},
    {"actexpenselist", QStringLiteral("گزارش هزينه ها"), "Ctrl+Alt+H"},
    {"actIncomeList", QStringLiteral("گزارش درآمدها"), "Ctrl+Alt+D"},
    {"acthazineh", QStringLiteral("تعريف هزينه و درآمد ها"), "Ctrl+Alt+Z"},
    {"actpersons", QStringLiteral("صورتحساب اشخاص"), "F3"},
    {"actAccounts", QStringLiteral("شماره حساب اشخاص"), "F8"},
    {"actiongoorohashkhas", QStringLiteral("گروه های اشخاص"), "Ctrl+G"},
    {"actanbar", QStringLiteral("کالاهای انبار"), "F11"},
    {"actgoorohkala", QStringLiteral("گروه های کالا"), "Ctrl+Alt+G"},
    {"actbank", QStringLiteral("بانك"), "F5"},
    {"actprj", QStringLiteral("ليست پروژه ها"), ""},
    {"actcheckd", QStringLiteral("چك دريافتي"), "Ctrl+F1"},
    {"actcheckp", QStringLiteral("چك پرداختي"), "Ctrl+F2"},
    {"actcheckj", QStringLiteral("چك خرجي"), "Ctrl+F3"},
    {"actcheckhd", QStringLiteral("حواله دريافتي"), "Ctrl+F4"},
    {"actcheckhp", QStringLiteral("حواله پرداختي"), "Ctrl+F5"},
    {"actcheckall", QStringLiteral("حواله ها و چك ها"), "Ctrl+F6"},
    {"actCheckReminder", QStringLiteral("هشدار چک هاي آتي"), ""},
    {"actPreChecks", QStringLiteral("ثبت چک هاي اول دوره"), ""},
    {"actCashReport", QStringLiteral("صورتحساب صندوق"), "F7"},
    {"ActSanBalance", QStringLiteral("موجودي صندوق"), "F9"},
    {"actInitializeCash", QStringLiteral("تنظيم موجودي اوليه صندوق"), ""},
    {"actdaily", QStringLiteral("دفتر روزنامه"), ""},
    {"actkol", QStringLiteral("دفتر كل"), ""},
    {"actVAT3Sell", QStringLiteral("ارزش افزوده فروش و مرجوعی از"), ""},
    {"actVAT3Buy", QStringLiteral("ارزش افزوده خرید و مرجوعی به"), ""},
    {"actRunMoadian", QStringLiteral("اجرای افزونه سامانه مودیان دفتر"), ""},
    {"actFinDep_actvVAT", QStringLiteral("فعالسازي ماليات بر ارزش افزوده"), ""},
    {"actVATMonitor", QStringLiteral("تخصيص ماليات به کالا ها"), ""},
    {"actFinDep_personDetails", QStringLiteral("TTMS بررسي مشخصات تکميلي اشخاص براي"), ""},
    {"actFinDep_Sell", QStringLiteral("ماليات ارزش افزده فروش و مرجوعي از"), ""},
    {"actFinDep_buy", QStringLiteral("ماليات ارزش افزوده خريد و مرجوعي به"), ""},
    {"actFinDep_TTMS", QStringLiteral("الکترونيک TTMS خروجي"), ""},
    {"actFinDep_actvTTMS", QStringLiteral("TTMS فعالسازي گزارش"), ""},
    {"actLstGhest", QStringLiteral("ليست اقساط"), "Shift+F3"},
    {"actUnpaidGhests", QStringLiteral("اقساط تسويه نشده"), "Shift+F4"},
    {"Action14", QStringLiteral("نرم افزار چاپ برروي چک"), ""},
    {"Action15", QStringLiteral("نرم افزار چاپ بارکد"), ""},
    {"Action18", QStringLiteral("ارسال پيامک به ليست"), "Ctrl+M"},
    {"Action19", QStringLiteral("ارسال پيامک به اشخاص"), ""},
    {"Action8", QStringLiteral("قيمت مصرف کننده"), ""},
    {"actConsumerShow", QStringLiteral("نمايش دکمه در فاکتور"), ""},
    {"actBarCode_mnu", QStringLiteral("بارکد فعال باشد"), ""},
    {"actGhesti_mnu", QStringLiteral("قسطي فعال باشد"), ""},
    {"actMultiPrice_mnu", QStringLiteral("چهار قيمت فروش فعال باشد"), ""},
    {"actActiveSms", QStringLiteral("ارسال پيامک - SMS"), ""},
    {"actClient_mnu", QStringLiteral("کلاينت - کامپيوتر دوم"), ""},
    {"actVAT3", QStringLiteral("ارزش افزوده فعال باشد"), ""},
    {"actVAT", QStringLiteral("ماليات ارزش افزوده"), ""},
    {"mnuStandardBr", QStringLiteral("بارکدهاي استاندارد"), ""},
    {"mnuSadrBr", QStringLiteral("بارکدهاي ترازوي صدر"), ""},
    {"actMarketerInvoices", QStringLiteral("گزارش فاکتورهاي بازارياب"), ""},
    {"actMarketerArticles", QStringLiteral("گزارش کالاهاي بازارياب"), ""},
    {"actMarketer", QStringLiteral("تنظيمات پورسانت"), ""},
    {"actmess", QStringLiteral("سررسيد"), ""},
    {"actcalculator", QStringLiteral("ماشين حساب"), ""},
    {"Action3", QStringLiteral("يادداشت"), "Ctrl+Y"},
    {"actpossesion", QStringLiteral("سرمايه"), ""},
    {"actLstQuery", QStringLiteral("ليست برنامه هاي جديد"), "F12"},
    {"actquery", QStringLiteral("نوشتن برنامه جديد"), ""},
    {"actnewq", QStringLiteral("ليست برنامه هاي جديد"), ""},
    {"actpref", QStringLiteral("تنظيمات برنامه،چاپ و کاربران"), "Ctrl+P"},
    {"actvirtualdate", QStringLiteral("تاريخ جديد"), "Shift+A"},
    {"actRealDate", QStringLiteral("تاريخ واقعي"), "Shift+Z"},
    {"Action11", QStringLiteral("مشاهده تغييرات جديد در نرم افزار و دانلود دستي ويرايش جديد"), ""},
    {"Action25", QStringLiteral("دانلود مستقيم آخرين نسخه"), ""},
    {"actComment", QStringLiteral("ثبت نظر درباره نرم افزار"), ""},
    {"Action16", QStringLiteral("مشاهده آموزش در نرم افزار"), ""},
    {"Action1", QStringLiteral("مشاهده آموزش در مرورگر"), ""},
    {"actabout", QStringLiteral("تماس با ما/درباره"), "Ctrl+A"},
    {"Action7", QStringLiteral("سازگار کردن ساختار پايگاه داده"), ""},
    {"Action6", QStringLiteral("بازسازي اطلاعات"), ""},
    {"actY", QStringLiteral("بازسازی حرف ی"), ""},
    {"actRebuildRefNO", QStringLiteral("بازسازی آکولاد"), ""},
    {"actImportTaxLocations", QStringLiteral("ورود استان ها، شهرها و ادارات کل مالیاتی از فایل"), ""},
    {"Action28", QStringLiteral("کپی کردن تنظیمات قدیمی"), ""},
    {"acthlpdelall", QStringLiteral("حذف کامل اطلاعات"), ""},
    {"ActWizard", QStringLiteral("تنظيم آسان نرم افزار"), ""},
    {"Action17", QStringLiteral("اتصال مجدد"), ""},
    {"acthelp", QStringLiteral("آموزش تصويري"), "Ctrl+R"},
    {"actsortwndow", QStringLiteral("مرتب كردن پنجره ها"), "Ctrl+W"},
    {"actkhadamat", QStringLiteral("قبض پرسنلي"), ""},
    {"actsell", QStringLiteral("قبض عکاسي - فروش"), ""},
    {"actPhotoBuy", QStringLiteral("قبض عکاسي - خريد"), ""},
    {"actPhotoRetSell", QStringLiteral("قبض عکاسي - برگشت فروش"), ""},
    {"actPhotoRetBuy", QStringLiteral("قبض عکاسي - برگشت خريد"), ""},
    {"actrepfish", QStringLiteral("گزارش قبض ها"), ""},
    {"actIncommingWorks", QStringLiteral("کارهاي آتي"), ""},
    {"actrepriz", QStringLiteral("ريز فروش و سود"), ""},
    {"actrepstdio", QStringLiteral("گزارش عملكرد استوديو"), ""},
    {"actmasraf", QStringLiteral("گزارش"), "Alt+F7"},
    {"actafzayesh", QStringLiteral("افزايش اقلام مصرفي"), "Alt+F9"},
    {"actkahesh", QStringLiteral("برگشت اقلام مصرفي"), "Alt+F6"},
    {"Action4", QStringLiteral("بازكردن فايل قرارداد"), "Alt+F8"},
    {"Action5", QStringLiteral("تعيين فايل قرارداد"), ""},
    {"RActTrans", QStringLiteral("انتقال دادن کالاها بين آشپزخانه و انبار"), "Ctrl+Shift+F1"},
    {"RActRepRiz", QStringLiteral("تهيه گزارش از جزييات انتقالي ها"), "Ctrl+Shift+F2"},
    {"RActRepKol", QStringLiteral("گزارش از انتقالي ها و فروش روزانه"), "Ctrl+Shift+F3"},
    {"RActSood", QStringLiteral("گزارش سود و زيان روزانه"), ""},
    {"RacNewZ", QStringLiteral("وارد کردن ضايعات"), ""},
    {"RActRepRizz", QStringLiteral("گزارش از جزييات ضايعات"), ""},
    {"RActRepZ", QStringLiteral("گزارش از ضايعات"), ""},
    {"actsave", QStringLiteral("ذخيره اطلاعات - فشرده سازي"), ""},
    {"actload", QStringLiteral("بازيابي اطلاعات"), ""},
    {"actdelall", QStringLiteral("حذف اطلاعات"), ""},
    {"actdefault", QStringLiteral("بازيابي اطلاعات پيش فرض"), ""},
    {"actteraz", QStringLiteral("تراز نامه"), ""},
  };
  // This must stay a return by reference. With a returned copy, the pointer that findActionSpec
  // takes from its loop would point into a vector destroyed when the function ends.
  return table;
}

// Returns the first row whose name is equal, letter case included: "actexit" finds its row, while
// "ActExit" and an empty name give nullptr. The row belongs to the table, so a caller tests the
// pointer for null and never deletes it.
const ActionSpec* findActionSpec(const QString& name) {
  // The loop variable has to be a reference, since its address is returned; a copy would be gone
  // after the loop step. QLatin1String reads one character per byte, so names in the table must
  // stay plain ASCII to match.
  for (const ActionSpec& a : actionTable())
    if (name == QLatin1String(a.name)) return &a;
  return nullptr;
}

// Built and kept in the same way as actionTable. The list holds no rows, so findPendingAction
// gives nullptr for every name. A row added here must spell its name just as actionTable does,
// because nothing here checks one table against the other.
const std::vector<PendingAction>& pendingActions() {
  static const std::vector<PendingAction> table = {
  };
  return table;
}

// Null says only that the action is not pending. It does not say that the action exists;
// findActionSpec answers that.
const PendingAction* findPendingAction(const QString& name) {
  for (const PendingAction& a : pendingActions())
    if (name == QLatin1String(a.name)) return &a;
  return nullptr;
}

// Does not consult actionTable, so the answer says nothing about whether the action exists: an
// unknown name gives false, and "actb" gives true without having a row there. An action added to
// the table counts as a menu action until its name is also put in this list.
bool isActionInNoMenu(const QString& name) {
  for (const char* n : {"actsave", "actload", "actdefault", "actteraz", "actb", "actdelall", "actnewq"})
    if (name == QLatin1String(n)) return true;
  return false;
}
