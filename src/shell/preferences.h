#pragma once
// The preferences window's settings, apart from its widgets: which control
// is kept in which store under which key, how each is read when the window
// opens, and the four saves (program tab, print tabs, other settings, photo
// receipts). Values travel by the controls' names: a Boolean for a check box
// or option button, a text for an edit, memo or editable combo box, a number
// for a combo box's choice.
//
// Stores: the settings database's groups "pref" and "prnpref" (Booleans
// "-1"/"0", "pref" 0 alone "True"/"False"), the program's ini file (Booleans
// "1"/"0"), `Pref_Mng` of the main database, `newPref.config`, and the text
// files of the data folder.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "books/startup_settings.h"

class Database;

namespace prefs {

enum class Store {
  Pref,  // tbl_Pref group "pref"
  PrnPref,  // tbl_Pref group "prnpref"
  ProgramIni,  // the program's ini file, by section and key
  PrefMng,  // Pref_Mng of the main database
  NewPref,  // newPref.config
  TextFile,  // a text file of the data folder, named by `key`
};

enum class Format {
  BoolWords,  // "True" / "False"
  Bool,  // "-1"/"0" in the tables, "1"/"0" in ini files
  Text,  // the text as it stands
  CleanNumber,  // the text as a cleaned number
  Int,  // a whole number (an empty text writes the default)
  Index,  // a combo box's choice; none counts 0
  FontStyle,  // `def` when ticked, else "-1": the style number of a print font
};

enum class Save { Program, Print, Other, Photo };

struct Field {
  const char* control;
  Save save;
  Store store;
  const char* section;  // ini section
  const char* key;  // ini, Pref_Mng or newPref.config key; file name
  int number;  // tbl_Pref record; -1 for the other stores
  Format format;
  const char* def;  // the value read when the store has none
  bool (*getter)() = nullptr;  // newPref.config flags kept in memory
  void (*setter)(bool) = nullptr;
};

// Every control a save writes, in the order each save writes them.
const std::vector<Field>& fields();
const Field* findField(const QString& control);

// The window's values by control name.
using Values = QHash<QString, QVariant>;

// The fonts the window edits, by name: "listFont", "formsFont" (program tab),
// "headerFont", "footerFont" (other settings), "middleFont" (photo
// receipts). A font is written only when its dialog was confirmed during
// this opening.
struct Fonts {
  QHash<QString, FontSetting> fonts;
  QSet<QString> confirmed;
};

// The controls whose values a save writes (a field's own and those it is
// written from, below), and the fonts it writes when confirmed.
QStringList controlsOfSave(Save save);
QStringList fontsOfSave(Save save);

// The controls of the window that are not stored one to one:
//   CheckBox2 / edtpasssave   the backup password ("pref" 12): the box is
//                             ticked when a password is set; the edit starts
//                             empty and a password is never read back; a
//                             typed password replaces it, an untouched edit
//                             keeps it, an unticked box removes it
//   radfix / radvar / edtfix  the copies ("prnpref" 3; "-1" asks at each print)
//   radNoBackground / radPicture / backgroundPicture   `backg.sad`
//   btnpg                     "prnpref" 0, the paper number, written back as read
// Runtime defaults: the values the main window holds for controls whose
// stores may be empty (report title, payment style and the two print flags).
struct Context {
  Database& main;
  Database& prefDb;
  Values runtimeDefaults;
};

// The runtime defaults the loaded start-up settings give.
Values runtimeDefaultsFrom(const StartupSettings& s);

struct Loaded {
  Values values;
  Fonts fonts;
};
// Reads every control's value from its store. A missing "pref"/"prnpref"
// record reads "0" (false); a stored text that is no Boolean reads false.
Loaded load(const Context& ctx);

// The program tab: "pref" 0 to 17, `backg.sad` and the two program fonts.
// A background choice without a picture shows the warning and writes nothing;
// gives false then.
bool saveProgramTab(const Context& ctx, const Values& values, const Fonts& fonts);
// The print and other-print tabs: "prnpref" 0 to 20, MARGINLEFT, the header
// and footer files, the print keys of the ini file, newPref.config and
// Pref_Mng; then the success message.
void savePrintTabs(const Context& ctx, const Values& values);
// The other settings: the ini file's ExtPref keys and header and footer
// fonts, Pref_Mng's titles and newPref.config's flags.
void saveOtherTab(const Context& ctx, const Values& values, const Fonts& fonts);
// The photo receipts: their sizes, the middle text and its font.
void savePhotoTab(const Context& ctx, const Values& values, const Fonts& fonts);
// Program tab, other settings, photo receipts, print tabs, in this order;
// false when the program tab refused its part.
bool saveAll(const Context& ctx, const Values& values, const Fonts& fonts);

// This computer's network address (the first its name resolves to) and
// name, for typing on the client computers; empty texts when they cannot be read.
struct ComputerIdentity {
  QString address;
  QString name;
};
ComputerIdentity computerIdentity();

// What a margin or size edit holds once left: the absolute value of the
// number typed, as a whole number ("0" for nothing or no number).
QString absoluteWholeNumber(const QString& text);

}  // namespace prefs
