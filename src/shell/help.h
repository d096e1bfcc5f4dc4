#pragma once
// Help pages: one page per topic ("hlp_index", "hlp_newArticle", ...),
// written in Persian and shipped inside the program.

#include <QString>
#include <QUrl>

// The page of a topic, or an empty URL when the program has none for it.
QUrl helpPageUrl(const QString& topic);
// Writes every help page into `folder` (made when missing, pages already there
// replaced) for a browser to read, and gives the index page's path there.
// Raises AppError with the system's file message when a page cannot be
// written.
QString exportHelpPages(const QString& folder);
// The topic shown after login and from the menu.
inline QString helpIndexTopic() { return QStringLiteral("hlp_index"); }
