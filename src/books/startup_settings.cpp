/*
 * Fills the shared StartupSettings from the main database, the preferences database, ini files and
 * small files of the data folder. loadFeatureToggles has to run before set_const, which uses the
 * photo studio mode and the installments switch it reads. ensureDefaultPrintMargins supplies two
 * margin records that set_prnconst then reads. Failures in the first VAT and marker steps are
 * shown and loading goes on, while an unreadable numbered preference raises to the caller. Some
 * loads also write: the marker's state, the VAT switch-off and the next background number.
 */
#include "books/startup_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringConverter>
#include <QTextStream>

#include "books/fiscal_year.h"
#include "books/vat_rates.h"
#include "foundation/db/database.h"
#include "foundation/db/judged_files.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/picked_files.h"
#include "foundation/settings/data_folder.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/bidi_text.h"

namespace {

namespace text {
inline QString oldVatFailed() {
  return QStringLiteral("خطایی در روند برنامه پیش آمد\r\n***مالیات ارزش افزوده غیر فعال شد***\r\n\r\n");
}
inline QString vatParamsFailed() {
  return QStringLiteral("خطا در پارامترهای ارزش افزوده\r\n***وضعیت ارزش افزوده را بررسی نمایید***\r\n");
}
inline QString oldVatSwitchedOff() {
  return QStringLiteral("ارزش افزوده غیر فعال شد\r\n***از طریق منوی تنظیمات، تنظیم امکانات آنرا فعال نمایید***\r\nدر صورت نیاز به استفاده از ارزش افزوده به سبک نسخه های قدیمی با ما تماس تلفنی بگیرید.");
}
inline QString badLogo() { return QStringLiteral("آرم فاکتور مشکل دارد"); }
inline QString scaleQuestion() {
  return QStringLiteral("فقط در صورتی که از ترازوی صدر استفاده می نمایید، این قابلیت رافعال نمایید.\r\nآیا شما از ترازوی صدر استفاده می نمایید؟");
}
inline QString badBackground() { return QStringLiteral("خطایی در روند برنامه پیش آمد\rعكس زمینه حذف می شود"); }
// A stored setting that cannot be read, named by its group and number.
inline QString badSetting(const QString& group, int n) {
  // A group other than "prnpref" is named as the program's settings.
  const QString place = group == QLatin1String("prnpref") ? QStringLiteral("تنظیمات چاپ") : QStringLiteral("تنظیمات برنامه");
  return QStringLiteral("تنظیم شماره %1 از «%2» خوانده نشد:\r\n").arg(n).arg(place);
}
}  // namespace text

const QString kPref = QStringLiteral("pref");
const QString kPrnPref = QStringLiteral("prnpref");

void showErrorDlg(const QString& message) { showDlg(0, QString(), message, MB_OK, 8, QStringLiteral("tahoma")); }

// A record's value; one that is no Boolean or integer raises its text naming
// the record.
bool prefBool(Database& pref, const QString& group, int n) {
  // Read outside the try: only a value that does not convert gets the text naming its record,
  // while an error of the read itself passes on unchanged.
  const QString stored = readPref(pref, group, n);
  try {
    return settingTextToBool(stored);
  } catch (const AppError& e) {
    throw AppError(text::badSetting(group, n) + e.text());
  }
}
int prefInt(Database& pref, const QString& group, int n) {
  const QString stored = readPref(pref, group, n);
  try {
    return settingTextToInt(stored);
  } catch (const AppError& e) {
    throw AppError(text::badSetting(group, n) + e.text());
  }
}

// An empty key for colour, underline or italic means the ini file holds no such entry for this
// font, and the default's value stays. The list and form fonts pass no underline or italic key,
// the header, footer and middle fonts no colour key.
FontSetting readFont(const IniFile& ini, const QString& section, const QString& name, const QString& size,
                     const QString& bold, const QString& underline, const QString& italic, const QString& color,
                     const FontSetting& def) {
  FontSetting f = def;
  f.name = ini.readString(section, name, def.name);
  f.size = ini.readInt(section, size, def.size);
  if (!color.isEmpty()) f.color = ini.readInt(section, color, def.color);
  f.bold = ini.readBool(section, bold, def.bold);
  if (!underline.isEmpty()) f.underline = ini.readBool(section, underline, def.underline);
  if (!italic.isEmpty()) f.italic = ini.readBool(section, italic, def.italic);
  return f;
}

// midtxt.txt: its lines joined by carriage returns; unreadable gives empty.
QString readMiddleText() {
  JudgedFile f(dataPath(QStringLiteral("midtxt.txt")));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  QString t = QString::fromUtf8(f.readAll());
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = t.split(QLatin1Char('\n'));
  // A line end at the end of the file leaves one empty last piece, which is not a line of the
  // text: "a\r\nb\r\n" splits into "a", "b" and "", and gives "a\rb". Only one such piece is
  // dropped, so further blank lines at the end stay.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines.join(QLatin1Char('\r'));
}

void writeBackgroundFile(const QString& text) {
  JudgedSaveFile out(dataPath(QStringLiteral("backg.sad")));
  // The text counts as written only after commit; a failure at opening, writing or committing
  // raises with the file's own error.
  if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
    throw AppError(fileErrorText(out.fileName(), out.errorString()));
}

// backg.sad: a number n rotates the pictures of the folder `backgrounds`
// (n+1 when that picture exists, else 0, written back); any other line is a
// picture path. No file means no background. A picture that is one of the
// books' files is never opened (its close would drop the connections' locks
// at every start), nor one that is no plain file (a FIFO would hang every
// start); it and a picture that cannot be read are removed from the setting,
// as the message says, so the next start shows none.
QString resolveBackground(const QString& caption) {
  JudgedFile f(dataPath(QStringLiteral("backg.sad")));
  if (!f.exists() || !f.open(QIODevice::ReadOnly)) return QString();
  const QString line = QString::fromUtf8(f.readLine()).trimmed();
  // Closed here because the same path may be written again below.
  f.close();
  bool isNumber = false;
  // An empty line is no number, so it stays an empty picture path and ends below without a
  // message. That is the state the refusal branch leaves behind.
  const int n = line.toInt(&isNumber);
  QString picture = line;
  if (isNumber) {
    // With "3" stored and 4.jpg present, "4" is written back and 4.jpg is shown. Without 4.jpg,
    // "0" is written and 0.jpg is shown, so the rotation starts again. The numbers of the pictures
    // must therefore follow each other without a gap, or the later ones are not reached.
    const QString next = QString::number(n + 1);
    const QString number =
        QFileInfo::exists(dataPath(QStringLiteral("backgrounds/") + next + QStringLiteral(".jpg"))) ? next
                                                                                                  : QStringLiteral("0");
    // Written before the picture is judged. If the chosen picture then proves unreadable, the
    // setting is emptied below and the rotation ends with it.
    writeBackgroundFile(number + QStringLiteral("\r\n"));
    picture = dataPath(QStringLiteral("backgrounds/") + number + QStringLiteral(".jpg"));
  }
  if (picture.isEmpty()) return QString();
  // Judged and read through one descriptor (foundation/picked_files.h).
  QString refusal;
  // Stays false unless the file opens, is handed over and canRead recognises a picture in it.
  // canRead does not decode the whole picture, so this check stays cheap.
  bool readable = false;
  JudgedRead judged;
  if (judged.tryOpen(picture)) {
    QFile file;
    readable = judged.handTo(file) && QImageReader(&file).canRead();
  } else if (judged.refused()) {
    refusal = judged.why();
  }
  if (!readable) {
    // The setting is emptied before the message is shown. If that write raises, the caller gets
    // its error in place of the message.
    writeBackgroundFile(QString());
    fail(caption, refusal.isEmpty() ? text::badBackground() : text::badBackground() + QLatin1Char('\r') + refusal);
    return QString();
  }
  return picture;
}

}  // namespace

// One object for the whole process, made at the first call; callers share and change it through
// the reference.
StartupSettings& startupSettings() {
  static StartupSettings settings;
  return settings;
}

namespace {
// Holds a single listener: setting another replaces it, and an empty function switches the call
// off.
std::function<void()> g_featureListener;

// Ties a switch's field to its key in the "version" section, so that reading and writing a switch
// cannot pick different places. The keys must stay the same as those loadFeatureToggles reads, or
// a saved switch would not come back at the next load.
struct SwitchPlace {
  bool StartupSettings::*value;
  const char* key;
};
SwitchPlace switchPlace(FeatureSwitch which) {
  switch (which) {
    case FeatureSwitch::Barcode: return {&StartupSettings::useBarcode, "C_Barcode"};
    case FeatureSwitch::Installments: return {&StartupSettings::useInstallments, "C_Ghesti"};
    case FeatureSwitch::MultiPrice: return {&StartupSettings::useMultiPrice, "c_MultiPrice"};
    case FeatureSwitch::SMS: return {&StartupSettings::useSMS, "C_SMS"};
    case FeatureSwitch::Client: return {&StartupSettings::isClient, "c_client"};
  }
  // Reached only for a value outside the cases above; the function still has to return a place.
  return {&StartupSettings::useBarcode, "C_Barcode"};
}
}  // namespace

bool featureSwitch(const StartupSettings& s, FeatureSwitch which) { return s.*(switchPlace(which).value); }

// The file is saved first, then the field is set, then the listener runs. If saving raises, the
// settings in memory keep the old value and nobody is told of a change; when the listener runs, it
// already finds the new value.
void setFeatureSwitch(StartupSettings& s, FeatureSwitch which, bool on) {
  const SwitchPlace place = switchPlace(which);
  IniFile ini(activationDataPath());
  ini.writeBool(QStringLiteral("version"), QLatin1String(place.key), on);
  ini.save();
  s.*(place.value) = on;
  if (g_featureListener) g_featureListener();
}

void setFeatureSwitchListener(std::function<void()> listener) { g_featureListener = std::move(listener); }

int chooseBarcodeFormat(const QString& caption, int format) {
  // Only format 1 needs the user's consent, with No as the default answer. Declining leaves the
  // stored format as it was and returns it, so the caller can put its choice back.
  if (format == 1 && !ask(caption, text::scaleQuestion(), DefaultAnswer::No)) return getBarcodeFormat();
  // Any format other than 1 is stored as 0.
  setBarcodeFormat(static_cast<quint8>(format == 1 ? 1 : 0));
  return getBarcodeFormat();
}

void loadFeatureToggles(StartupSettings& s) {
  const IniFile ini(activationDataPath());
  const QString install = QStringLiteral("installation");
  const int edition = ini.readInt(install, QStringLiteral("edition"), 0);
  // 1 gives Construction and 2 PhotoStudio; any other number, and a missing entry through its
  // default 0, gives General. The photo studio mode on the next line is derived from this, so it
  // has to follow.
  s.edition = edition == 1 ? Edition::Construction : edition == 2 ? Edition::PhotoStudio : Edition::General;
  s.photoStudioMode = s.edition == Edition::PhotoStudio;
  s.restaurantMode = ini.readBool(install, QStringLiteral("restaurant"), false);
  s.priceCheckStation = ini.readBool(install, QStringLiteral("priceCheck"), false);
  const QString v = QStringLiteral("version");
  s.isClient = ini.readBool(v, QStringLiteral("c_client"), false);
  s.useInstallments = ini.readBool(v, QStringLiteral("C_Ghesti"), false);
  s.useBarcode = ini.readBool(v, QStringLiteral("C_Barcode"), false);
  s.useMultiPrice = ini.readBool(v, QStringLiteral("c_MultiPrice"), false);
  s.useSMS = ini.readBool(v, QStringLiteral("C_SMS"), false);
}

// Each of steps 1 to 4 catches its own failures, so none of them keeps the later settings from
// loading. From the name prefix on nothing is caught here: a raise leaves the fields before it
// filled and those after it as they were before the call.
void set_const(StartupSettings& s, Database& main, Database& prefDb, const StartupHooks& hooks) {
  PrefMngStore prefs(main);
  // 1. The reseller upload's marker file.
  try {
    s.livreCompte = QFileInfo::exists(dataPath(QStringLiteral("livreCompte.txt")));
    // The field is set before this write, so a failure to record the marker in the database still
    // leaves the right value in memory.
    prefs.writeBoolean(QStringLiteral("LIVRE_COMPTE"), s.livreCompte);
  } catch (const std::exception& e) {
    inform(QString(), failureText(QString(), e));
  }
  // 2. Per-row VAT.
  try {
    // If the read raises, the field keeps the value it had before the call.
    s.useVat3 = prefs.readBoolean(QStringLiteral("C_USE_VAT_3"), false);
  } catch (const std::exception& e) {
    failWith(QString(), QStringLiteral("VAT3: "), e);
  }
  // 3 and 4. The old-style VAT is never left on by a settings load. What is
  // said depends on what the switch-off did: "switched off" only when
  // something was.
  const auto switchOff = [&] {
    // Gives whether the call really switched something off; the hook runs only then. The messages
    // below are chosen by this result.
    const bool off = disableOldStyleVAT(main);
    if (off && hooks.vatSwitchedOff) hooks.vatSwitchedOff();
    return off;
  };
  try {
    // The switch-off is also handed to checkVATReady as a callback, and its result is dropped
    // there. An error it raises and checkVATReady lets through ends in the catch below.
    s.oldStyleVat = checkVATReady(main, FiscalYearGuard::today(), [&] { switchOff(); });
  } catch (const std::exception& e) {
    s.oldStyleVat = false;
    try {
      // After a failed check the switch-off is still tried. If it changed something, the text says
      // VAT was disabled; if not, it only asks to look at the VAT state. When the switch-off
      // itself raises, the inner catch shows that second error instead of the first.
      showErrorDlg(failureText(switchOff() ? text::oldVatFailed() : text::vatParamsFailed(), e));
    } catch (const std::exception& e2) {
      showErrorDlg(failureText(text::vatParamsFailed(), e2));
    }
  }
  if (s.oldStyleVat) {
    // Cleared before the switch-off, so that the field is false even when the switch-off raises.
    // After this block no path leaves oldStyleVat true.
    s.oldStyleVat = false;
    try {
      if (switchOff()) showErrorDlg(text::oldVatSwitchedOff());
    } catch (const std::exception& e) {
      showErrorDlg(failureText(text::vatParamsFailed(), e));
    }
  }
  s.namePrefix = prefs.readString(QStringLiteral("iprename"), QStringLiteral("آقای/شرکت"));
  s.reportTitle = prefs.readString(QStringLiteral("ireportTlt"), QString());
  s.currencyWord = prefs.readString(QStringLiteral("iccurrr"), QStringLiteral("ریال"));

  // 5. "pref" 0 to 10. Decimals are off before their record is read, so that an
  // unreadable record reads as no decimals, as the preferences window shows it.
  s.decimalsAllowed = false;
  s.decimalsAllowed = prefBool(prefDb, kPref, 0);
  s.checkDuplicateInvoiceNo = prefBool(prefDb, kPref, 1);
  s.duplicateCheckDays = prefInt(prefDb, kPref, 2);
  s.showPersonTotals = prefBool(prefDb, kPref, 3);
  s.personTotalsDays = prefInt(prefDb, kPref, 4);
  s.allowUnnamedInvoice = prefBool(prefDb, kPref, 5);
  s.buyPriceTolerance = prefInt(prefDb, kPref, 6);
  s.sellPriceTolerance = prefInt(prefDb, kPref, 7);
  s.dueReminderTimer = prefBool(prefDb, kPref, 8);
  s.economicCode = readPref(prefDb, kPref, 9);
  s.listHotTrack = prefBool(prefDb, kPref, 10);

  // 6. The program's ini file, then the two timers.
  const IniFile ini(programIniPath());
  const QString ext = QStringLiteral("ExtPref");
  const QString prn = QStringLiteral("PrnPref");
  const QString other = QStringLiteral("other");
  // A fresh object gives the fallbacks, so a key missing from the ini file yields the default and
  // not what an earlier load left in s.
  const StartupSettings d;  // the defaults
  s.listFont = readFont(ini, QStringLiteral("lvsFont"), QStringLiteral("name"), QStringLiteral("size"),
                        QStringLiteral("bold"), {}, {}, QStringLiteral("color"), d.listFont);
  s.formsFont = readFont(ini, QStringLiteral("frmsFont"), QStringLiteral("name"), QStringLiteral("size"),
                         QStringLiteral("bold"), {}, {}, QStringLiteral("color"), d.formsFont);
  s.autoRefreshLists = ini.readBool(ext, QStringLiteral("autoupdate"), d.autoRefreshLists);
  s.firstHeaderLineScale = ini.readInt(ext, QStringLiteral("FirstHL"), d.firstHeaderLineScale);
  s.headerFont = readFont(ini, ext, QStringLiteral("HdrFnt"), QStringLiteral("Hdrsize"), QStringLiteral("Hdrbold"),
                          QStringLiteral("Hdrunderline"), QStringLiteral("Hdritalic"), {}, d.headerFont);
  s.footerFont = readFont(ini, ext, QStringLiteral("FotFnt"), QStringLiteral("Fotsize"), QStringLiteral("Fotbold"),
                          QStringLiteral("Fotunderline"), QStringLiteral("Fotitalic"), {}, d.footerFont);
  s.askSellBeyondStock = ini.readBool(ext, QStringLiteral("chkSellMore"), d.askSellBeyondStock);
  s.checkCreditLimit = ini.readBool(ext, QStringLiteral("chkUpperLimit"), d.checkCreditLimit);
  s.printAmountInWords = ini.readBool(ext, QStringLiteral("chkPrintInAlpha"), d.printAmountInWords);
  s.customerDisplay = ini.readBool(ext, QStringLiteral("chkSecMonitor"), d.customerDisplay);
  s.paymentPrintStyle = ini.readInt(prn, QStringLiteral("VPaymentStyle"), d.paymentPrintStyle);
  s.printTotalQuantity = ini.readBool(prn, QStringLiteral("totalItems"), d.printTotalQuantity);
  s.printSettlement = ini.readBool(prn, QStringLiteral("CPrintPayement22"), d.printSettlement);
  s.middleText = readMiddleText();
  s.middleFont = readFont(ini, ext, QStringLiteral("KMidFnt"), QStringLiteral("KMidsize"), QStringLiteral("Kmidbold"),
                          QStringLiteral("Kmidunderline"), QStringLiteral("KMiditalic"), {}, d.middleFont);
  s.photoPaperWidth = ini.readInt(ext, QStringLiteral("kgw2"), d.photoPaperWidth);
  s.photoPaperLength = ini.readInt(ext, QStringLiteral("kgL2"), d.photoPaperLength);
  s.photoLogoLeft = ini.readInt(ext, QStringLiteral("kgAL2"), d.photoLogoLeft);
  s.photoLogoTop = ini.readInt(ext, QStringLiteral("kgAT2"), d.photoLogoTop);
  s.customPaperWidth = ini.readInt(prn, QStringLiteral("pgw"), d.customPaperWidth);
  s.customPaperLength = ini.readInt(prn, QStringLiteral("pgh"), d.customPaperLength);
  s.printPreview = ini.readBool(prn, QStringLiteral("prw"), d.printPreview);
  s.drawHeaderFrame = ini.readBool(prn, QStringLiteral("tltline"), d.drawHeaderFrame);
  s.colourColumnTitles = ini.readBool(prn, QStringLiteral("colorhdr"), d.colourColumnTitles);
  s.rollPaper = ini.readBool(prn, QStringLiteral("roll_paper"), d.rollPaper);
  s.footerAlignment = ini.readInt(ext, QStringLiteral("fntfotal"), d.footerAlignment);
  s.printTopMargin = ini.readInt(prn, QStringLiteral("ccttopm"), d.printTopMargin);
  s.showConsumerPrice = ini.readBool(other, QStringLiteral("ConsumerPriceShow"), d.showConsumerPrice);
  s.printInstallments = ini.readBool(other, QStringLiteral("prnGhest"), d.printInstallments);
  s.autoInstallmentCheck = ini.readBool(other, QStringLiteral("timer_ghest"), d.autoInstallmentCheck);
  const QString inst = QStringLiteral("secghestnew");
  s.installmentInterest = ini.readFloat(inst, QStringLiteral("bahrehTasFrm"), d.installmentInterest);
  s.installmentMonths = ini.readFloat(inst, QStringLiteral("tedadmahTasFrm"), d.installmentMonths);
  s.installmentInterval = ini.readFloat(inst, QStringLiteral("intervalTasFrm"), d.installmentInterval);
  const QString form2 = QStringLiteral("form2");
  s.rowDiscountMode = ini.readInt(form2, QStringLiteral("V_RowDiscount"), d.rowDiscountMode);
  s.updateBuyRowDiscount = ini.readBool(form2, QStringLiteral("V_RowDiscoundBuy"), d.updateBuyRowDiscount);
  // The fallback depends on the edition: without an entry the balance is printed, except in photo
  // studio mode. This is why loadFeatureToggles has to come first.
  s.printBalanceOnInvoice = ini.readBool(form2, QStringLiteral("mnuNoBalanceAlways"), !s.photoStudioMode);
  // Needs both the user's choice read just above and the installments feature from
  // loadFeatureToggles; with either off the timer stays off.
  s.installmentTimer = s.autoInstallmentCheck && s.useInstallments;
  // This choice is kept in the panel states file, not in the program's ini file read above.
  s.chequeReminderTimer =
      IniFile(panelStatesPath()).readBool(QStringLiteral("frmCheckReminder"), QStringLiteral("ckkAuto"), false);
  s.barcodeFormat = getBarcodeFormat();

  // 7. "pref" 13 to 17 and the balance alarm.
  s.cashWarningOn = prefBool(prefDb, kPref, 13);
  s.cashWarningOperator = readPref(prefDb, kPref, 14);
  s.bankWarningOn = prefBool(prefDb, kPref, 15);
  s.bankWarningOperator = readPref(prefDb, kPref, 16);
  s.firstUnitPricesOnly = prefBool(prefDb, kPref, 17);
  // One timer serves both warnings, so it is on when at least one of them is.
  s.balanceAlarmTimer = s.cashWarningOn || s.bankWarningOn;

  // 8. The background picture.
  s.backgroundPicture = resolveBackground(hooks.mainWindowCaption);
}

void ensureDefaultPrintMargins(Database& prefDb) {
  // Writes only a record that is missing, so a margin the user has stored is kept, even a zero.
  // Records 1 and 2 are the right and bottom margins set_prnconst reads.
  for (const int number : {1, 2})
    if (!hasPref(prefDb, kPrnPref, number)) writePref(prefDb, QString::number(kDefaultPrintMargin), kPrnPref, number);
}

QString printFontNameSetting(const QString& stored) {
  // A stored "0" stands for no font chosen and gives an empty name. Spaces are trimmed first, so "
  // 0 " counts the same.
  const QString name = stored.trimmed();
  return name == QLatin1String("0") ? QString() : name;
}

void set_prnconst(StartupSettings& s, Database& main, Database& prefDb) {
  s.printRightMargin = prefInt(prefDb, kPrnPref, 1);
  s.printBottomMargin = prefInt(prefDb, kPrnPref, 2);
  s.printCopies = prefInt(prefDb, kPrnPref, 3);
  s.printFontName = printFontNameSetting(readPref(prefDb, kPrnPref, 4));
  s.printFontSize = prefInt(prefDb, kPrnPref, 5);
  int style = 0;
  // Each of the four records holds a code for one style, not a yes or no for a fixed one, so their
  // order does not matter and a repeated code changes nothing. Codes 0, 2, 2 and 7 give bold and
  // underline; 7 matches no case and adds nothing.
  for (int n = 6; n <= 9; ++n) {
    switch (prefInt(prefDb, kPrnPref, n)) {
      case 0: style |= PrintBold; break;
      case 1: style |= PrintItalic; break;
      case 2: style |= PrintUnderline; break;
      case 3: style |= PrintStrikeOut; break;
      default: break;
    }
  }
  s.printFontStyle = style;
  s.logoLeft = prefInt(prefDb, kPrnPref, 15);
  // The logo never starts higher than 40: a stored 10 becomes 40, while 75 stays 75.
  s.logoTop = std::max(40, prefInt(prefDb, kPrnPref, 16));
  s.askPaperEachPrint = prefBool(prefDb, kPrnPref, 17);
  s.printPersonCode = prefBool(prefDb, kPrnPref, 18);
  s.printTime = prefBool(prefDb, kPrnPref, 19);
  s.printEconomicCode = prefBool(prefDb, kPrnPref, 20);
  // Falls back to the right margin when the main database records no left one, so this must stay
  // after the right margin is read.
  s.printLeftMargin = PrefMngStore(main).readInt(QStringLiteral("MARGINLEFT"), s.printRightMargin);

  // Cleared first, so a logo from an earlier call does not stay when the file has gone or can no
  // longer be read. printLogo turns true only together with a picture in logoBitmap.
  s.printLogo = false;
  s.logoBitmap = QImage();
  const QString logo = dataPath(QStringLiteral("logo1.bmp"));
  if (QFileInfo::exists(logo)) {
    // Judged and read through one descriptor (foundation/picked_files.h).
    QString refusal;
    const QImage image = readJudgedPicture(logo, kLogoFileBytes, &refusal);
    // A refused file is reported with its reason, a file that gives no picture with the plain
    // message. In both cases printing goes on without a logo; a missing file is no error and shows
    // nothing.
    if (!refusal.isEmpty()) {
      fail(QString(), text::badLogo() + QLatin1Char('\r') + refusal);
    } else if (!image.isNull()) {
      s.logoBitmap = image;
      s.printLogo = true;
    } else {
      fail(QString(), text::badLogo());
    }
  }
}

