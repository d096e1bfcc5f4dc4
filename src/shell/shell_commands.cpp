/*
 * Carries out main window commands by joining the rules and postings of the books with the
 * settings files and the message dialogs. A command checks its conditions first, then changes the
 * data, and reports last, so a refusal or an error leaves without the success text. Nothing is
 * kept here between calls: state lives in the database, the program ini file and the
 * StartupSettings passed in.
 */
#include "shell/shell_commands.h"

#include "books/action_rules.h"
#include "books/cash_box.h"
#include "books/opening_balances.h"
#include "books/postings.h"
#include "books/startup_settings.h"
#include "books/vat_rates.h"
#include "foundation/change_notifier.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/settings/settings_pref_mng.h"
#include "foundation/text/values.h"
#include "shell/shell_action_texts.h"

namespace {
const QString kContractSection = QStringLiteral("worddoc");
const QString kContractKey = QStringLiteral("fname");
// Escaped in the source: the value is two backslash characters, not four.
const QString kNoContract = QStringLiteral("\\\\");
}  // namespace

QString cashBalanceText(Database& db) { return acttext::cashBalanceLine() + formatAmount(readCashBalance(db)); }

void runInitialCash(const PostingContext& ctx, bool childWindowsOpen) {
  // The checks run in this order and stop at the first refusal, so the user sees one message even
  // when several rules are broken.
  if (!closedWindowsRule(childWindowsOpen, {.caption = acttext::settingsCaption()})) return;
  if (!administratorRule({.text = acttext::initialCashAdminOnly(), .infoDialog = true})) return;
  if (!firstYearRule(ctx.db, {.text = acttext::initialCashFirstYearOnly(), .infoDialog = true})) return;
  setInitialCash(ctx);
}

void reconnectMainDatabase(Database& db) {
  // The callback does nothing. The message below is reached only if reconnect returns without
  // throwing.
  db.reconnect([] {});
  showDlg(1, QString(), acttext::operationDone());
}

QString taxPluginPath(Database& db) { return PrefMngStore(db).readString(QStringLiteral("TAX_PATH"), QString()).trimmed(); }

QString contractFile() { return IniFile::read(programIniPath(), kContractSection, kContractKey, kNoContract); }

// An entry that is present but empty counts as not chosen, just like the two backslashes.
bool contractFileChosen(const QString& stored) { return !stored.isEmpty() && stored != kNoContract; }

void setContractFile(const QString& path) { IniFile::write(programIniPath(), kContractSection, kContractKey, path); }

void clearContractFile() { setContractFile(kNoContract); }

void setConsumerPriceShown(StartupSettings& s, bool on) {
  s.showConsumerPrice = on;
  IniFile::write(programIniPath(), QStringLiteral("other"), QStringLiteral("ConsumerPriceShow"),
                 on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool switchOldStyleVat(Database& db, bool on) {
  bool said = false;
  try {
    if (on) {
      enableOldStyleVAT(db);
      said = true;
    } else {
      // The result tells whether there was anything to remove, and it decides whether the closing
      // message appears.
      said = disableOldStyleVAT(db);
    }
  } catch (const std::exception& e) {
    // Leaves before the announcement, so a failed switch does not make the open lists read again.
    failWith(QString(), acttext::processErrorCrLf(), e);
    return false;
  }
  // Comes after the change, so that listeners read the new rows. It is sent even when switching
  // off removed nothing.
  ChangeNotifier::announce({{QStringLiteral("anbar"), QStringLiteral("NAutoRowBuy"), QStringLiteral("NAutoRowSell"),
                             QStringLiteral("NAutoRowRevBuy"), QStringLiteral("NAutoRowRevSell")},
                            false});
  if (said) inform(QString(), on ? acttext::oldStyleVatOn() : oldStyleVatOffText());
  return true;
}
