#pragma once
// The objects of one kind open on each connection of this thread (the books'
// transactions, their writers), the innermost first: each keeps the one opened
// before it, and leaves the list wherever it stands in it, so that one ended
// out of order takes no other with it. A connection is known by its name,
// which no later connection takes again: one that ended with an object never
// closed leaves nothing for a connection made later at its address.

#include <QHash>
#include <QString>

#include "foundation/db/database.h"

template <typename T>
class OpenOnConnection {
 public:
  // Puts `item` innermost on the connection; gives the one opened before it.
  static T* open(const Database* db, T* item) {
    T* before = list().value(db->connectionName(), nullptr);
    list().insert(db->connectionName(), item);
    return before;
  }
  // Takes `item` off the connection's list; `link` is the member that keeps
  // an item's one before.
  static void close(const Database* db, T* item, T* T::*link) {
    const auto it = list().find(db->connectionName());
    if (it == list().end()) return;
    if (*it == item) {
      if (item->*link)
        *it = item->*link;
      else
        list().erase(it);
      return;
    }
    for (T* t = *it; t; t = t->*link)
      if (t->*link == item) {
        t->*link = item->*link;
        return;
      }
  }
  static T* innermost(const Database* db) { return list().value(db->connectionName(), nullptr); }

 private:
  static QHash<QString, T*>& list() {
    thread_local QHash<QString, T*> open;
    return open;
  }
};
