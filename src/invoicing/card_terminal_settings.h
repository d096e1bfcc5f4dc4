#pragma once
// The card terminal's settings, kept in `POS_Pref.ini` of the data folder,
// section `gen`: the terminal's address, the unit of the program's amounts,
// whether invoice amounts go to the terminal and which kind of terminal it
// is. Each routine opens the file, reads or writes one key and closes it; a
// value with a rule is checked before it is stored and refused with the
// system's message (AppError).

#include <QString>

// The kinds of terminal by their stored number: none, a terminal that answers
// with its response code, one that answers with the reply's fields.
enum class TerminalKind : int { None = 0, CodeReply = 1, FieldReply = 2 };

// The address as four dot-separated decimal numbers of 0 to 255, else
// "آدرس آی پی صحیح نمی باشد".
void validateTerminalAddress(const QString& address);
// 1 (rial), 10 (toman) and 10000 (thousand toman), else "واحد پولی صحیح نمی باشد".
void validateAmountUnit(int unit);
// The unit's word under the amount: "ریال", "تومان", "هزار تومان".
QString amountUnitWord(int unit);
// The amount in rials the terminal gets: the program's amount times the unit,
// rounded to a whole number, ties to even.
qint64 terminalAmount(double amount, int unit);

QString loadTerminalAddress();  // a private address of the local network by default
void storeTerminalAddress(const QString& address);
int loadAmountUnit();  // 1 by default
void storeAmountUnit(int unit);
bool terminalInUse();  // false by default
void saveTerminalInUse(bool on);
int terminalKind();  // 0 by default
void saveTerminalKind(int kind);
