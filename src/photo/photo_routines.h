#pragma once
// Small routines the photo receipt windows share: the check of mobile numbers,
// the VAT split of a line whose price includes VAT, and the date keys of the
// receipts' date edits.

#include <QString>
#include <Qt>

// The first mobile number of the text that is not well formed, or nothing.
// Each run of digits gets a "0" in front when it has none; a run that then
// begins with "09" must be 11 digits long. Other runs (a telephone with its
// area code) pass, and so does an empty text. Persian digits count as digits.
QString firstBadMobileNumber(const QString& text);
// The same check telling the user: false after the system's message.
bool checkMobileNumbers(const QString& text);

// The net prices and the VAT of one line.
struct IncludedVatSplit {
  double firstNet = 0;
  double secondNet = 0;
  double vat = 0;
};
// With `vatIncluded` 1 both prices are made net of `percent` (whole numbers,
// ties to even) and the VAT is count x (price - net) of the first price for
// kind index 1 and 2, of the second for the others; otherwise the prices stay
// and the VAT is `typedVat`.
IncludedVatSplit splitIncludedVat(int vatIncluded, int kindIndex, double firstPrice, double secondPrice, double count,
                                  double percent, double typedVat);

// What a key does to a receipt's date edit: nothing (`handled` false), or
// select the whole text after setting it to `text`.
struct PhotoDateKey {
  bool handled = false;
  QString text;
};
// Only without Shift, Ctrl and Alt: Space keeps the date; Up and Down move it
// a day (today from the empty mask; a date that is none becomes the mask); Q
// is today, W, E, A, S, D and F today plus 1 to 6 days.
PhotoDateKey photoDateKey(const QString& text, int key, Qt::KeyboardModifiers modifiers, const QString& today);
