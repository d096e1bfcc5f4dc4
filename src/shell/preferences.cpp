/*
 * Moves the preferences between the window's controls and the places they are stored, led by one
 * table, fields(). load walks that table, reads each row from its store and fills a map keyed by
 * control name; the save functions pick the rows of one group and hand them to writeField. Three
 * special formats, for the backup password, the number of copies and the background picture, join
 * several controls into one record and are dealt with before the store is looked at. Ini changes
 * of one save gather in a single IniFile that is saved once at the end. The order of the table
 * counts, because one default is taken from a row loaded earlier.
 */
#include "shell/preferences.h"

#include <QHostInfo>

#include "books/schema/schema.h"
#include "foundation/db/database.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_new_pref.h"
#include "foundation/settings/settings_password.h"
#include "foundation/settings/settings_pref_db.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/values.h"
#include "shell/data_text_files.h"
#include "shell/preference_texts.h"

namespace prefs {

namespace {

// Formats of the controls that are not stored one to one.
enum : int { kSecret = 100, kCopies, kBackground };

// The cast lets a special number stand in the table's format column. writeField and load must test
// for it first, since their ordinary branches would treat the row as a plain value.
constexpr Format secret() { return static_cast<Format>(kSecret); }
constexpr Format copies() { return static_cast<Format>(kCopies); }
constexpr Format background() { return static_cast<Format>(kBackground); }

// Group names of the numbered records. The same number occurs in both groups, so a record is found
// only by group and number together.
const QString kPref = QStringLiteral("pref");
const QString kPrnPref = QStringLiteral("prnpref");

// Whatever is not Store::Pref gets the print group, so call this only for the two table stores, as
// writeField and load do.
QString groupOf(Store s) { return s == Store::Pref ? kPref : kPrnPref; }

// ---- text files: memos hold lines, the file one line each, ended by CR LF

QString fileToMemo(const QString& text) {
  QString t = text;
  // The pair has to go first: were lone CRs replaced before it, each CR LF would turn into two
  // line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Drops just the end of the last line, so a blank line at the end survives: "a CR LF CR LF"
  // becomes "a LF", and memoToFile turns that back into the same text.
  if (t.endsWith(QLatin1Char('\n'))) t.chop(1);
  return t;
}

QString memoToFile(const QString& memo) {
  // An empty memo gives an empty file; without this test it would be written as one blank line.
  if (memo.isEmpty()) return QString();
  QString t = memo;
  // Everything is brought to a lone LF before CR LF is put in, so a memo that already holds CR LF
  // does not end up with a doubled CR.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return t + QStringLiteral("\r\n");
}

// ---- fonts

struct FontKeys {
  const char* font;  // name in Fonts
  // The save that writes this font; load reads the fonts of all groups together.
  Save save;
  const char* section;
  const char* name;
  const char* size;
  const char* color;  // empty: not stored
  const char* bold;
  const char* underline;  // empty: not stored
  const char* italic;
};

// Optional keys are empty strings, never null, because the readers and writers look at their first
// character. Each name in the first column also needs its branch in defaultFont.
const FontKeys kFontKeys[] = {
    {"listFont", Save::Program, "lvsFont", "name", "size", "color", "bold", "", ""},
    {"formsFont", Save::Program, "frmsFont", "name", "size", "color", "bold", "", ""},
    {"headerFont", Save::Other, "ExtPref", "HdrFnt", "Hdrsize", "", "Hdrbold", "Hdrunderline", "Hdritalic"},
    {"footerFont", Save::Other, "ExtPref", "fotFnt", "fotsize", "", "fotbold", "fotunderline", "fotitalic"},
    {"middleFont", Save::Photo, "ExtPref", "KMidFnt", "KMidsize", "", "KMidbold", "KMidunderline", "KMiditalic"},
};

FontSetting defaultFont(const QString& font) {
  // A freshly built StartupSettings carries the built-in defaults, so the result does not depend
  // on what is stored. A name without a branch gets the middle font.
  const StartupSettings d;
  if (font == QLatin1String("listFont")) return d.listFont;
  if (font == QLatin1String("formsFont")) return d.formsFont;
  if (font == QLatin1String("headerFont")) return d.headerFont;
  if (font == QLatin1String("footerFont")) return d.footerFont;
  return d.middleFont;
}

FontSetting readFontKeys(const IniFile& ini, const FontKeys& k) {
  // Starts from the default and lets each stored key override one part. A part without a key, such
  // as the colour of headerFont, keeps its default.
  FontSetting f = defaultFont(QLatin1String(k.font));
  const QString s = QLatin1String(k.section);
  f.name = ini.readString(s, QLatin1String(k.name), f.name);
  f.size = ini.readInt(s, QLatin1String(k.size), f.size);
  if (*k.color) f.color = ini.readInt(s, QLatin1String(k.color), f.color);
  f.bold = ini.readBool(s, QLatin1String(k.bold), f.bold);
  if (*k.underline) f.underline = ini.readBool(s, QLatin1String(k.underline), f.underline);
  if (*k.italic) f.italic = ini.readBool(s, QLatin1String(k.italic), f.italic);
  return f;
}

void writeFontKeys(IniFile& ini, const FontKeys& k, const FontSetting& f) {
  const QString s = QLatin1String(k.section);
  // Mirrors readFontKeys key by key; a key added to one of them has to be added to the other.
  ini.writeString(s, QLatin1String(k.name), f.name);
  ini.writeInt(s, QLatin1String(k.size), f.size);
  if (*k.color) ini.writeInt(s, QLatin1String(k.color), f.color);
  ini.writeBool(s, QLatin1String(k.bold), f.bold);
  if (*k.underline) ini.writeBool(s, QLatin1String(k.underline), f.underline);
  if (*k.italic) ini.writeBool(s, QLatin1String(k.italic), f.italic);
}

void writeConfirmedFonts(IniFile& ini, Save save, const Fonts& fonts) {
  for (const FontKeys& k : kFontKeys) {
    const QString name = QLatin1String(k.font);
    // A font must be listed as confirmed and also be present in the map. One that was only loaded
    // is not written, so defaults do not get fixed in the ini file just because the user pressed
    // save.
    if (k.save == save && fonts.confirmed.contains(name) && fonts.fonts.contains(name))
      writeFontKeys(ini, k, fonts.fonts.value(name));
  }
}

// ---- values

bool tableBool(const QString& text) {
  // A record that cannot be read as yes or no shows as unticked, so that one bad record does not
  // keep the window from opening. Errors other than AppError still pass through.
  try {
    return settingTextToBool(text);
  } catch (const AppError&) {
    return false;
  }
}

// A number record read as the start-up load reads it; `def` for a text that
// is no whole number.
int tableInt(const QString& text, int def) {
  try {
    return settingTextToInt(text);
  } catch (const AppError&) {
    return def;
  }
}

// A control missing from the map reads as empty text here and as false in flag, so a caller that
// leaves out radPicture saves "no picture".
QString text(const Values& v, const char* control) { return v.value(QLatin1String(control)).toString(); }
bool flag(const Values& v, const char* control) { return v.value(QLatin1String(control)).toBool(); }

QString defaultOf(const Field& f, const Context& ctx) {
  const QString control = QLatin1String(f.control);
  // A default known only at run time goes before the one in the table. The table's own text is
  // decoded as UTF-8 because some defaults are Persian words.
  if (ctx.runtimeDefaults.contains(control)) return ctx.runtimeDefaults.value(control).toString();
  return QString::fromUtf8(f.def);
}

int wholeNumber(const QString& t, int def) {
  bool ok = false;
  // Text such as "2.5", an empty field or a number too large for int gives the default, while " 12
  // " gives 12.
  const int n = t.trimmed().toInt(&ok);
  return ok ? n : def;
}

// The text a table store keeps for a control's value.
QString tableText(const Field& f, const Values& v) {
  const QVariant value = v.value(QLatin1String(f.control));
  switch (f.format) {
    case Format::BoolWords: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Format::Bool: return settingBoolText(value.toBool());
    case Format::CleanNumber: return cleanNumber(value.toString());
    // A list with nothing selected reports -1; it is stored as 0, the first choice.
    case Format::Index: return QString::number(std::max(0, value.toInt()));
    // A ticked style stores its own number, an unticked one -1. invoiceFontItalic thus stores "1"
    // or "-1". Zero cannot mean "off", since it is the number of invoiceFontBold.
    case Format::FontStyle: return value.toBool() ? QString::fromLatin1(f.def) : QStringLiteral("-1");
    default: return value.toString();
  }
}

QVariant valueFromTable(const Field& f, const QString& stored) {
  // Undoes tableText. For invoiceFontUnderline, whose number is 2, a stored "2" gives ticked,
  // while "-1" or unreadable text gives unticked.
  switch (f.format) {
    case Format::BoolWords:
    case Format::Bool: return tableBool(stored);
    // Ticked when the record holds this style's number, as the load reads it.
    case Format::FontStyle: return tableInt(stored, -1) == QByteArray(f.def).toInt();
    case Format::Index: return wholeNumber(stored, 0);
    default: return stored;
  }
}

// Writes one field to its store; ini files collect their writes in `ini`.
void writeField(const Context& ctx, const Field& f, const Values& v, IniFile& ini) {
  const QString control = QLatin1String(f.control);
  const int kind = static_cast<int>(f.format);
  if (kind == kSecret) {
    // Unticking CheckBox2 clears the password and a typed text replaces it. Ticked with an empty
    // field changes nothing, which matters because load always leaves the field empty: without
    // this case, each save would wipe the password.
    const QString typed = text(v, "edtpasssave");
    if (!flag(v, "CheckBox2"))
      setBackupPassword(ctx.prefDb, QString());
    else if (!typed.isEmpty())
      setBackupPassword(ctx.prefDb, typed);
    return;
  }
  if (kind == kCopies) {
    // -1 is reserved for "variable", so a typed number loses its sign first: "-1" in the field is
    // stored as "1" and is not mistaken for the other choice.
    writePref(ctx.prefDb, flag(v, "radvar") ? QStringLiteral("-1") : absoluteWholeNumber(text(v, "edtfix")), kPrnPref,
              f.number);
    return;
  }
  if (kind == kBackground) {
    // The file holds the path as one line, or nothing at all when no picture is chosen; load tells
    // the two cases apart by that.
    writeDataTextFile(QLatin1String(f.key), flag(v, "radPicture") ? text(v, "backgroundPicture") + QStringLiteral("\r\n")
                                                                  : QString());
    return;
  }
  switch (f.store) {
    case Store::Pref:
    case Store::PrnPref:
      writePref(ctx.prefDb, tableText(f, v), groupOf(f.store), f.number);
      break;
    case Store::PrefMng: {
      PrefMngStore mng(ctx.main);
      const QString key = QLatin1String(f.key);
      // A typed text that is no whole number falls back to the field's default, and to 0 if that
      // is no number either. An Index goes through tableText and is kept here as text.
      if (f.format == Format::Bool)
        mng.writeBoolean(key, v.value(control).toBool());
      else if (f.format == Format::Int)
        mng.writeInt(key, wholeNumber(v.value(control).toString(), wholeNumber(defaultOf(f, ctx), 0)));
      else  // a text, cut to the settings' column alike on both engines
        mng.writeString(key, cutToColumn(QStringLiteral("Pref_Mng"), QStringLiteral("aValue"), tableText(f, v)));
      break;
    }
    case Store::ProgramIni: {
      const QString section = QLatin1String(f.section), key = QLatin1String(f.key);
      // Changes only the IniFile in memory. Text that is no number takes the default: "abc" in pgw
      // gives 2100 unless a run-time default replaces it.
      if (f.format == Format::Bool)
        ini.writeBool(section, key, v.value(control).toBool());
      else if (f.format == Format::Int)
        ini.writeInt(section, key, wholeNumber(v.value(control).toString(), wholeNumber(defaultOf(f, ctx), 0)));
      else if (f.format == Format::Index)
        ini.writeInt(section, key, std::max(0, v.value(control).toInt()));
      else
        ini.writeString(section, key, v.value(control).toString());
      break;
    }
    case Store::NewPref:
      // The row's function pointer does the writing, so every NewPref row must bring both a getter
      // and a setter; the key in the row is not used here.
      f.setter(v.value(control).toBool());
      break;
    case Store::TextFile:
      writeDataTextFile(QLatin1String(f.key), memoToFile(v.value(control).toString()));
      break;
  }
}

// Writes the fields of one save in the table's order; the ini file once, at the end.
void writeSave(const Context& ctx, Save save, const Values& v, const Fonts* fonts) {
  IniFile ini(programIniPath());
  bool iniTouched = false;
  for (const Field& f : fields()) {
    if (f.save != save) continue;
    writeField(ctx, f, v, ini);
    // Lets a save without ini rows leave the ini file alone.
    iniTouched = iniTouched || f.store == Store::ProgramIni;
  }
  if (fonts) {
    // The Program group has no ini rows of its own, so a confirmed list or forms font is the only
    // thing that gets the ini file saved there.
    for (const FontKeys& k : kFontKeys)
      if (k.save == save && fonts->confirmed.contains(QLatin1String(k.font))) iniTouched = true;
    writeConfirmedFonts(ini, save, *fonts);
  }
  // Must come after both the fields and the fonts, because changes made to this object later would
  // be lost with it.
  if (iniTouched) ini.save();
}

}  // namespace

const std::vector<Field>& fields() {
  using enum Save;
  using enum Format;
  // Built on the first call and kept until the program ends, so references to it and pointers into
  // it stay valid. The number column is -1 where the store goes by key or file name. edtmargin has
  // to stay ahead of edtMarginLeft, whose default load takes from it.
  static const std::vector<Field> table = {
      // ---- program tab: "pref" 0 to 17, then the background
      {"chkashary", Program, Store::Pref, "", "", 0, BoolWords, "False"},
      {"chkfaknum", Program, Store::Pref, "", "", 1, Bool, "0"},
      {"edtdaysoffaktor", Program, Store::Pref, "", "", 2, Text, "0"},
      {"chkasnad", Program, Store::Pref, "", "", 3, Bool, "0"},
      {"edtasnad", Program, Store::Pref, "", "", 4, Text, "0"},
      {"chksellundef", Program, Store::Pref, "", "", 5, Bool, "0"},
      {"edtdifferbuy", Program, Store::Pref, "", "", 6, Text, "0"},
      {"edtdiffersell", Program, Store::Pref, "", "", 7, Text, "0"},
      {"chkmess", Program, Store::Pref, "", "", 8, Bool, "0"},
      {"edtcode_economic", Program, Store::Pref, "", "", 9, Text, "0"},
      {"chkhover", Program, Store::Pref, "", "", 10, Bool, "0"},
      {"chkautosave", Program, Store::Pref, "", "", 11, Bool, "0"},
      {"edtpasssave", Program, Store::Pref, "", "", 12, secret(), ""},
      {"chksanmj", Program, Store::Pref, "", "", 13, Bool, "0"},
      {"cmbsanmj", Program, Store::Pref, "", "", 14, Text, ""},
      {"chkbankmj", Program, Store::Pref, "", "", 15, Bool, "0"},
      {"cmbbankmj", Program, Store::Pref, "", "", 16, Text, ""},
      {"chkv1", Program, Store::Pref, "", "", 17, Bool, "0"},
      {"backgroundPicture", Program, Store::TextFile, "", "backg.sad", -1, background(), ""},

      // ---- print tabs: "prnpref" 0 to 20 and MARGINLEFT, the header and
      // footer, the ini file, newPref.config, Pref_Mng
      {"btnpg", Print, Store::PrnPref, "", "", 0, Text, "0"},
      {"edtmargin", Print, Store::PrnPref, "", "", 1, CleanNumber, "0"},
      {"edtbmargin", Print, Store::PrnPref, "", "", 2, CleanNumber, "0"},
      {"edtfix", Print, Store::PrnPref, "", "", 3, copies(), "0"},
      {"invoiceFontName", Print, Store::PrnPref, "", "", 4, Text, "0"},
      {"invoiceFontSize", Print, Store::PrnPref, "", "", 5, Text, "0"},
      {"invoiceFontBold", Print, Store::PrnPref, "", "", 6, FontStyle, "0"},
      {"invoiceFontItalic", Print, Store::PrnPref, "", "", 7, FontStyle, "1"},
      {"invoiceFontUnderline", Print, Store::PrnPref, "", "", 8, FontStyle, "2"},
      {"invoiceFontStrikeOut", Print, Store::PrnPref, "", "", 9, FontStyle, "3"},
      {"chkbold", Print, Store::PrnPref, "", "", 10, FontStyle, "0"},
      {"chkitalic", Print, Store::PrnPref, "", "", 11, FontStyle, "1"},
      {"chkunderline", Print, Store::PrnPref, "", "", 12, FontStyle, "2"},
      {"chkstrike", Print, Store::PrnPref, "", "", 13, FontStyle, "3"},
      {"edtdpi", Print, Store::PrnPref, "", "", 14, CleanNumber, "0"},
      {"edtleftspc", Print, Store::PrnPref, "", "", 15, CleanNumber, "0"},
      {"edttopspc", Print, Store::PrnPref, "", "", 16, CleanNumber, "0"},
      {"chkprnpg", Print, Store::PrnPref, "", "", 17, Bool, "0"},
      {"chkwcode", Print, Store::PrnPref, "", "", 18, Bool, "0"},
      {"chkwtime", Print, Store::PrnPref, "", "", 19, Bool, "0"},
      {"chkecmcode", Print, Store::PrnPref, "", "", 20, Bool, "0"},
      {"edtMarginLeft", Print, Store::PrefMng, "", "MARGINLEFT", -1, Int, "0"},
      {"Memo1", Print, Store::TextFile, "", "fheader_U.sad", -1, Text, ""},
      {"Memo2", Print, Store::TextFile, "", "ffooter_U.sad", -1, Text, ""},
      {"chkprw", Print, Store::ProgramIni, "PrnPref", "prw", -1, Bool, "0"},
      {"chktltline", Print, Store::ProgramIni, "PrnPref", "tltline", -1, Bool, "1"},
      {"chkcolorhrd", Print, Store::ProgramIni, "PrnPref", "colorhdr", -1, Bool, "1"},
      {"chkRoll", Print, Store::ProgramIni, "PrnPref", "roll_paper", -1, Bool, "1"},
      {"edttmargin", Print, Store::ProgramIni, "PrnPref", "ccttopm", -1, Int, "50"},
      {"cmbPaymentStyle", Print, Store::ProgramIni, "PrnPref", "VPaymentStyle", -1, Index, "0"},
      {"chkTotalItemInInvoice", Print, Store::ProgramIni, "PrnPref", "totalItems", -1, Bool, "0"},
      {"chkPrnPayment", Print, Store::ProgramIni, "PrnPref", "CPrintPayement22", -1, Bool, "1"},
      {"pgw", Print, Store::ProgramIni, "PrnPref", "pgw", -1, Int, "2100"},
      {"pgh", Print, Store::ProgramIni, "PrnPref", "pgh", -1, Int, "2970"},
      {"chkVATSeparately", Print, Store::NewPref, "", "vPrintVATSeparately", -1, Bool, "", getPrintVATSeparately,
       setPrintVATSeparately},
      {"chkPrnOwnerInfo", Print, Store::NewPref, "", "vPrintOwnerInfo", -1, Bool, "", getPrintOwnerInfo,
       setPrintOwnerInfo},
      {"chkPrnFullCustInfo", Print, Store::NewPref, "", "vPrintPersonTTMSInfo", -1, Bool, "", getPrintPersonTTMSInfo,
       setPrintPersonTTMSInfo},
      {"chkPrintMarketer", Print, Store::NewPref, "", "vPrintMarketer", -1, Bool, "", getPrintMarketer,
       setPrintMarketer},
      {"chkPrintDaraee", Print, Store::PrefMng, "", "CPrintDaraee", -1, Bool, "0"},
      {"chkOnlyGrid", Print, Store::PrefMng, "", "C_ONLY_LOAD_GRIDS", -1, Bool, "0"},
      {"cmbArticleCodeIx", Print, Store::PrefMng, "", "CPrintArticleCodeIx", -1, Index, "0"},

      // ---- other settings
      {"chkautoupdate", Other, Store::ProgramIni, "ExtPref", "autoupdate", -1, Bool, "1"},
      {"edtCFirstHL", Other, Store::ProgramIni, "ExtPref", "FirstHL", -1, Int, "8"},
      {"cmbalign", Other, Store::ProgramIni, "ExtPref", "fntfotal", -1, Index, "2"},
      {"chkSellMore", Other, Store::ProgramIni, "ExtPref", "chkSellMore", -1, Bool, "1"},
      {"chkUpperLimit", Other, Store::ProgramIni, "ExtPref", "chkUpperLimit", -1, Bool, "0"},
      {"chkNoCreditNoInvoice", Other, Store::ProgramIni, "ExtPref", "chkNoCreditNoInvoice", -1, Bool, "0"},
      {"chkPrintInAlpha", Other, Store::ProgramIni, "ExtPref", "chkPrintInAlpha", -1, Bool, "0"},
      {"chkSecMonitor", Other, Store::ProgramIni, "ExtPref", "chkSecMonitor", -1, Bool, "0"},
      {"EdtPreName", Other, Store::PrefMng, "", "iprename", -1, Text, "آقای/شرکت"},
      {"edtReportTitle", Other, Store::PrefMng, "", "ireportTlt", -1, Text, ""},
      {"cmbcurr", Other, Store::PrefMng, "", "iccurrr", -1, Text, "ریال"},
      {"chkDistributionDiscount", Other, Store::NewPref, "", "vDistributionDiscount", -1, Bool, "",
       getDistributionDiscount, setDistributionDiscount},
      {"chkNewYearHint", Other, Store::NewPref, "", "vShowNewYearHint", -1, Bool, "", getShowNewYearHint,
       setShowNewYearHint},
      {"chkAutoDLInstall", Other, Store::NewPref, "", "vAutoDLInstall", -1, Bool, "", getAutoDLInstall,
       setAutoDLInstall},

      // ---- photo receipts
      {"Kedtwidth", Photo, Store::ProgramIni, "ExtPref", "kgwidth", -1, Int, "210"},
      {"KEdtLeft", Photo, Store::ProgramIni, "ExtPref", "kgleft", -1, Int, "0"},
      {"KedtTop", Photo, Store::ProgramIni, "ExtPref", "kgtop", -1, Int, "0"},
      {"KEdtw2", Photo, Store::ProgramIni, "ExtPref", "kgw2", -1, Int, "210"},
      {"KEdtL2", Photo, Store::ProgramIni, "ExtPref", "kgL2", -1, Int, "150"},
      {"KEdtAL2", Photo, Store::ProgramIni, "ExtPref", "kgAL2", -1, Int, "0"},
      {"KEdtAT2", Photo, Store::ProgramIni, "ExtPref", "kgAT2", -1, Int, "0"},
      {"KMemoMid", Photo, Store::TextFile, "", "midtxt.txt", -1, Text, ""},
  };
  return table;
}

const Field* findField(const QString& control) {
  // Helper controls such as radvar or CheckBox2 have no row, so they give nullptr and the caller
  // has to check.
  for (const Field& f : fields())
    if (control == QLatin1String(f.control)) return &f;
  return nullptr;
}

QStringList controlsOfSave(Save save) {
  QStringList names;
  for (const Field& f : fields())
    if (f.save == save) names << QLatin1String(f.control);
  // The controls a field is written from besides its own.
  if (save == Save::Program)
    names << QStringLiteral("CheckBox2") << QStringLiteral("radPicture") << QStringLiteral("radNoBackground");
  // writeField looks only at radvar; radfix is its opposite, which load sets along with it.
  if (save == Save::Print) names << QStringLiteral("radvar") << QStringLiteral("radfix");
  return names;
}

QStringList fontsOfSave(Save save) {
  // Empty for Save::Print, as no font row belongs to that group.
  QStringList names;
  for (const FontKeys& k : kFontKeys)
    if (k.save == save) names << QLatin1String(k.font);
  return names;
}

Values runtimeDefaultsFrom(const StartupSettings& s) {
  Values v;
  v.insert(QStringLiteral("edtReportTitle"), s.reportTitle);
  v.insert(QStringLiteral("cmbPaymentStyle"), QString::number(s.paymentPrintStyle));
  // Flags are given as "1" and "0" because load turns a default into a number and tests it for
  // non-zero; the word "True" would count as false.
  v.insert(QStringLiteral("chkTotalItemInInvoice"), s.printTotalQuantity ? QStringLiteral("1") : QStringLiteral("0"));
  v.insert(QStringLiteral("chkPrnPayment"), s.printSettlement ? QStringLiteral("1") : QStringLiteral("0"));
  v.insert(QStringLiteral("pgw"), QString::number(s.customPaperWidth));
  v.insert(QStringLiteral("pgh"), QString::number(s.customPaperLength));
  return v;
}

Loaded load(const Context& ctx) {
  Loaded out;
  Values& v = out.values;
  const IniFile ini(programIniPath());
  PrefMngStore mng(ctx.main);
  for (const Field& f : fields()) {
    const QString control = QLatin1String(f.control);
    const int kind = static_cast<int>(f.format);
    if (kind == kSecret) {
      // Only the existence of a password reaches the window, never the password itself.
      v.insert(QStringLiteral("CheckBox2"), hasBackupPassword(ctx.prefDb));
      v.insert(control, QString());
      continue;
    }
    if (kind == kCopies) {
      const QString stored = readPref(ctx.prefDb, kPrnPref, f.number);
      // Text that is no number counts as 0 and so shows as a fixed number of copies.
      const bool variable = tableInt(stored, 0) == -1;
      v.insert(QStringLiteral("radvar"), variable);
      v.insert(QStringLiteral("radfix"), !variable);
      v.insert(control, stored);
      continue;
    }
    if (kind == kBackground) {
      // A number left by the automatic choice of an older version shows as no picture.
      const QString line = readDataTextFile(QLatin1String(f.key)).section(QLatin1Char('\n'), 0, 0).trimmed();
      // The line counts as a number only if all of it is one: "7" shows as no picture, while
      // "7.jpg" is a picture.
      bool number = false;
      line.toInt(&number);
      const bool picture = !line.isEmpty() && !number;
      v.insert(QStringLiteral("radPicture"), picture);
      v.insert(QStringLiteral("radNoBackground"), !picture);
      v.insert(control, picture ? line : QString());
      continue;
    }
    // Serves the Pref_Mng and ini stores. The numbered records do not use it: what readPref
    // returns is shown as it is or converted.
    const QString def = defaultOf(f, ctx);
    switch (f.store) {
      case Store::Pref:
      case Store::PrnPref:
        v.insert(control, valueFromTable(f, readPref(ctx.prefDb, groupOf(f.store), f.number)));
        break;
      case Store::PrefMng: {
        const QString key = QLatin1String(f.key);
        QString d = def;
        // The left margin defaults to the right one.
        if (control == QLatin1String("edtMarginLeft")) d = v.value(QStringLiteral("edtmargin")).toString();
        // Set beforehand so that a failed read still leaves the default to show.
        QString stored = d;
        try {
          stored = mng.readString(key, d);
        } catch (const std::exception&) {
        }
        if (f.format == Format::Bool)
          v.insert(control, tableBool(stored));
        else if (f.format == Format::Index)
          v.insert(control, wholeNumber(stored, 0));
        else
          v.insert(control, stored);
        break;
      }
      case Store::ProgramIni: {
        const QString section = QLatin1String(f.section), key = QLatin1String(f.key);
        // Each kind gets the type its control works with: a bool for a box, an int for a list, and
        // for an edit field the number turned back into text.
        if (f.format == Format::Bool)
          v.insert(control, ini.readBool(section, key, wholeNumber(def, 0) != 0));
        else if (f.format == Format::Index)
          v.insert(control, ini.readInt(section, key, wholeNumber(def, 0)));
        else if (f.format == Format::Int)
          v.insert(control, QString::number(ini.readInt(section, key, wholeNumber(def, 0))));
        else
          v.insert(control, ini.readString(section, key, def));
        break;
      }
      case Store::NewPref:
        v.insert(control, f.getter());
        break;
      case Store::TextFile:
        try {
          v.insert(control, fileToMemo(readDataTextFile(QLatin1String(f.key))));
        } catch (const AppError&) {
          v.insert(control, QString());  // an unreadable file opens empty
        }
        break;
    }
  }
  // Only the fonts are filled in; the confirmed list is left alone, so saving straight after
  // loading writes no font.
  for (const FontKeys& k : kFontKeys) out.fonts.fonts.insert(QLatin1String(k.font), readFontKeys(ini, k));
  return out;
}

bool saveProgramTab(const Context& ctx, const Values& values, const Fonts& fonts) {
  // Checked before the first write, so a refusal leaves the stored settings as they were. A path
  // of blanks counts as none.
  if (flag(values, "radPicture") && text(values, "backgroundPicture").trimmed().isEmpty()) {
    warn(preftext::messageCaption(), preftext::noBackgroundPicture());
    return false;
  }
  writeSave(ctx, Save::Program, values, &fonts);
  return true;
}

void savePrintTabs(const Context& ctx, const Values& values) {
  // No fonts are passed because no font row belongs to Print; the invoice font is stored as
  // ordinary fields of the table.
  writeSave(ctx, Save::Print, values, nullptr);
  inform(preftext::messageCaption(), preftext::saved());
}

void saveOtherTab(const Context& ctx, const Values& values, const Fonts& fonts) {
  // Writes the header and footer fonts only if confirmed, and shows no message, so a caller that
  // wants one must show it.
  writeSave(ctx, Save::Other, values, &fonts);
}

void savePhotoTab(const Context& ctx, const Values& values, const Fonts& fonts) {
  writeSave(ctx, Save::Photo, values, &fonts);
}

bool saveAll(const Context& ctx, const Values& values, const Fonts& fonts) {
  // A refusal here does not stop the other groups; it is only remembered and returned, so false
  // means that the program tab alone was not saved.
  const bool program = saveProgramTab(ctx, values, fonts);
  saveOtherTab(ctx, values, fonts);
  savePhotoTab(ctx, values, fonts);
  // Last, because it reports success and the other groups should be written by then.
  savePrintTabs(ctx, values);
  return program;
}

ComputerIdentity computerIdentity() {
  ComputerIdentity id;
  id.name = QHostInfo::localHostName();
  // Without a name there is nothing to look up, so both parts stay empty.
  if (id.name.isEmpty()) return id;
  // Waits for the name lookup to finish, so a slow network holds up the calling thread.
  const QHostInfo info = QHostInfo::fromName(id.name);
  // Of several addresses only the first is taken; if the lookup finds none, the address stays
  // empty while the name is kept.
  if (!info.addresses().isEmpty()) id.address = info.addresses().first().toString();
  return id;
}

QString absoluteWholeNumber(const QString& typed) {
  try {
    // The sign is dropped and then the fraction cut off, not rounded: -3.7 becomes "3". Text that
    // is no number gives "0".
    const double n = toFloat(typed.trimmed());
    return QString::number(static_cast<qint64>(std::abs(n)));
  } catch (const ConversionError&) {
    return QStringLiteral("0");
  }
}

}  // namespace prefs
