#pragma once
// A browser of HTML pages that reads nothing from outside the program. A page
// from the network names what it likes as its pictures, style sheets and
// links, and Qt's own browser reads each from a file of that name (relative
// to the working folder), the books' own file included (a close of any
// descriptor of theirs drops SQLite's locks) or a FIFO (whose open waits for a
// writer for ever). Here only the program's own resources (qrc: the help's
// pages and their links) are read; anything else is blank: an empty picture,
// style sheet or page.

#include <QTextBrowser>

class PageBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  using QTextBrowser::QTextBrowser;

  QVariant loadResource(int type, const QUrl& name) override;
};
