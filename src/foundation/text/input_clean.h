#pragma once
// Cleaning of typed text and the rules of the shared input box (the dialog
// itself is foundation/ui/input_box.h): what OK accepts, what the box returns,
// and percent entry against a base amount.

#include <QString>
#include <optional>

#include "foundation/messages.h"

// Square brackets become round ones, Persian digits Latin (quotes stay); blanks
// trimmed at both ends and the text cut to `maxLength` characters.
QString sanitizeInputText(const QString& text, int maxLength);

// The number of characters a text column counts in `text`: code points, so
// a character outside the Basic Multilingual Plane (an emoji) counts one.
int columnLength(const QString& text);
// `text` cut to at most `maxCharacters` as a column counts them, always
// between whole characters: never inside a surrogate pair, nor between a
// letter and its marks or the parts of a joined emoji. Every text written to
// a column of fixed size is cut with it, so both engines store the same.
QString cutToLength(const QString& text, int maxCharacters);

// What OK does with the edit's text: cleans it (a password keeps every
// character as typed), refuses an empty text unless the caller allows it, and
// checks a date (a one-digit day may be repaired). False keeps the box open;
// `text` is what the edit shows afterwards.
bool confirmInputText(const InputBoxRequest& request, QString& text);

// The box's answer after OK: numbers give "0" unless their value is not 0; an
// accepted empty text gives a single double quote, so that the caller can tell
// it from Cancel, which gives "".
QString inputBoxResult(const InputBoxRequest& request, const QString& text);

// Percent entry: the typed number as a percent of the base amount, rounded to
// a whole amount (unless `wholeNumber` is false) and formatted; asks before a
// percent above 100 or not above 0. Nothing when the user declines or the text
// is no number; "" when the amount is too long for an amount edit.
std::optional<QString> percentEntry(double base, const QString& typed, const QString& caption,
                                    bool wholeNumber = true);

// The texts of the box.
QString inputOkCaption();
QString inputCancelCaption();
