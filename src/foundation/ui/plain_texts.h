#pragma once
// A text from the books, a file or the user is shown as it was typed, never
// read as markup: "<b>VIP</b>" in a person's notes shows those ten
// characters, not a bold "VIP", and "<img src=…>" opens no file. Qt reads a
// text as HTML wherever it guesses it "might be rich text" (a label, the hint
// that shows over a field, Qt's own message boxes), and laying such a text out
// reads every picture it names, the books' own file included (a close of any
// descriptor of theirs drops SQLite's locks) or a FIFO (whose open waits for a
// writer for ever).
//
// So every label of the program draws its text plain, Qt's own labels too
// (hints, dialogs), from the moment it is given a text it would have read as
// markup, before anything measures it. A label whose markup is the program's
// own says so with setTextFormat(Qt::RichText) and puts the user's texts into
// it escaped (QString::toHtmlEscaped), as does any other text Qt reads as
// HTML (Qt Charts' names); a page shown as HTML is shown in a PageBrowser
// (page_browser.h). Installed once on the application at start.

class QObject;

void installPlainTexts(QObject* application);
