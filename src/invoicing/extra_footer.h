#pragma once
// The extra footer of one invoice: a few lines typed in the footer dialog and
// printed under the invoice before the installation's footer lines. The
// invoice window keeps the text with two line breaks after it.

#include <QString>

// The memo's text with the empty lines at its end dropped one by one, and no
// line break after the last line kept; only empty lines give an empty text.
// Lines are joined with CR LF whatever the memo used.
QString trimFooterText(const QString& memoText);
// The text as the invoice window keeps it: the trimmed text and CR LF CR LF.
QString storedFooterText(const QString& trimmed);
// The kept text as the dialog shows it again: without the four line-break
// characters the window added (a text without them stays as it is).
QString footerForEditing(const QString& stored);
