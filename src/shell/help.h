#pragma once
// Help pages: one page per topic ("hlp_index", "hlp_newArticle", ...),
// written in Persian and shipped inside the program.

#include <QString>
#include <QUrl>

// The page of a topic, or an empty URL when the program has none for it.
QUrl helpPageUrl(const QString& topic);
// The topic shown after login and from the menu.
inline QString helpIndexTopic() { return QStringLiteral("hlp_index"); }
