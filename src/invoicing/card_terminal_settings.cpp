/*
 * Reads, checks and writes the terminal's settings, and converts program amounts to rials. Values
 * are read from the file on each call, so a change takes effect at the next one. The address and
 * unit are checked before storing but not on loading, so code that uses a loaded value has to cope
 * with an edited file.
 */
#include "invoicing/card_terminal_settings.h"

#include <QStringList>

#include "foundation/db/database.h"
#include "foundation/settings/ini_file.h"
#include "foundation/settings/settings_files.h"
#include "foundation/text/digits.h"
#include "foundation/text/values.h"
#include "invoicing/card_terminal_texts.h"

namespace {

// Existing files are read by these exact names; changing one would make its setting fall back to
// the default.
const QString kTerminalSection = QStringLiteral("gen");
const QString kTerminalAddressKey = QStringLiteral("CIPAddressKey");
const QString kTerminalUnitKey = QStringLiteral("CCurrUnitKey");
const QString kTerminalUseKey = QStringLiteral("CUsePOS");
const QString kTerminalKindKey = QStringLiteral("CProviderName");

int readTerminalInt(const QString& key, int def) {
  int value = def;
  // Text that is no number gives the default, but a number is returned without a range check.
  if (!IniFile::parseInt(IniFile::read(posPrefPath(), kTerminalSection, key), &value)) return def;
  return value;
}

}  // namespace

void validateTerminalAddress(const QString& address) {
  const QStringList parts = address.split(QLatin1Char('.'));
  bool good = parts.size() == 4;
  for (const QString& part : parts) {
    if (!good) break;
    bool ok = false;
    const int value = asciiDigits(part).toInt(&ok);
    // The digit test is needed beside toInt(), which also accepts a sign or surrounding spaces. An
    // empty part fails the conversion, and 256 fails the range.
    good = isDigits(part) && ok && value >= 0 && value <= 255;
  }
  if (!good) throw AppError(cardtext::badAddress());
}

void validateAmountUnit(int unit) {
  if (unit != 1 && unit != 10 && unit != 10000) throw AppError(cardtext::badUnit());
}

QString amountUnitWord(int unit) {
  switch (unit) {
    case 10: return cardtext::unitToman();
    case 10000: return cardtext::unitThousandToman();
    default: return cardtext::unitRial();
  }
}

// Rounded before the cast, which would cut a product just under a whole number down by one. For
// example, 125.5 in unit 10000 gives 1255000 rials.
qint64 terminalAmount(double amount, int unit) { return static_cast<qint64>(roundTo(amount * unit, 0)); }

QString loadTerminalAddress() {
  return IniFile::read(posPrefPath(), kTerminalSection, kTerminalAddressKey, QStringLiteral("192.168.1.5"));
}

void storeTerminalAddress(const QString& address) {
  validateTerminalAddress(address);
  // Stored as typed, so other digit forms may remain; LineTerminal converts them when it is built.
  IniFile::write(posPrefPath(), kTerminalSection, kTerminalAddressKey, address);
}

int loadAmountUnit() { return readTerminalInt(kTerminalUnitKey, 1); }

void storeAmountUnit(int unit) {
  validateAmountUnit(unit);
  IniFile::write(posPrefPath(), kTerminalSection, kTerminalUnitKey, QString::number(unit));
}

bool terminalInUse() { return readTerminalInt(kTerminalUseKey, 0) != 0; }

void saveTerminalInUse(bool on) {
  IniFile::write(posPrefPath(), kTerminalSection, kTerminalUseKey, on ? QStringLiteral("1") : QStringLiteral("0"));
}

int terminalKind() { return readTerminalInt(kTerminalKindKey, 0); }

void saveTerminalKind(int kind) {
  // Stored unchecked; makeCardTerminal() refuses anything but 1 and 2.
  IniFile::write(posPrefPath(), kTerminalSection, kTerminalKindKey, QString::number(kind));
}
