/*
 * Keeps one process-wide list of handlers and calls those whose tables a change touches. While any
 * hold is counted, announce() merges changes into one pending Change, and the release() that
 * brings the count to zero delivers it. A ChangeSubscription owns one list entry by its number and
 * removes the entry when it ends.
 */
#include "foundation/change_notifier.h"

#include <QList>
#include <optional>

namespace {

struct Subscriber {
  int id = 0;
  QStringList tables;
  ChangeNotifier::Handler handler;
};

struct State {
  QList<Subscriber> subscribers;
  int lastId = 0;
  int holds = 0;
  std::optional<Change> held;
};

// Never destroyed: subscriptions of function-level statics end after every
// other static is gone.
State& state() {
  static State* s = new State;
  return *s;
}

void deliver(const Change& change) {
  // A copy: a handler may subscribe or unsubscribe (a list that closes).
  const QList<Subscriber> subscribers = state().subscribers;
  for (const Subscriber& s : subscribers) {
    bool still = false;
    // Looked up in the live list before each call: a handler that an earlier one unsubscribed is
    // skipped, while one subscribed during this delivery waits for the next change.
    for (const Subscriber& now : state().subscribers) still = still || now.id == s.id;
    if (!still || !change.touches(s.tables)) continue;
    try {
      s.handler(change);
    } catch (...) {
      // The subscriber reads again at its next chance; the others go on.
    }
  }
}

}  // namespace

bool Change::touches(const QStringList& watched) const {
  if (watched.isEmpty()) return true;
  for (const QString& t : tables)
    if (watched.contains(t, Qt::CaseInsensitive)) return true;
  return false;
}

int ChangeNotifier::subscribe(const QStringList& tables, Handler handler) {
  State& s = state();
  // Numbers start at 1, which leaves 0 free to mean "no subscription" in ChangeSubscription.
  s.subscribers.append({++s.lastId, tables, std::move(handler)});
  return s.lastId;
}

void ChangeNotifier::unsubscribe(int id) {
  state().subscribers.removeIf([id](const Subscriber& s) { return s.id == id; });
}

void ChangeNotifier::announce(const Change& change) {
  State& s = state();
  if (s.holds == 0) {
    deliver(change);
    return;
  }
  if (!s.held) {
    s.held = change;
    return;
  }
  // Held {A} and announced {a, B} become {A, B}: the first spelling stays.
  for (const QString& t : change.tables)
    if (!s.held->tables.contains(t, Qt::CaseInsensitive)) s.held->tables << t;
  s.held->appended = s.held->appended || change.appended;
}

void ChangeNotifier::hold() { ++state().holds; }

void ChangeNotifier::release() {
  State& s = state();
  if (--s.holds > 0 || !s.held) return;
  // Copied and cleared before delivery, so a handler that holds and announces again starts a new
  // pending change.
  const Change change = *s.held;
  s.held.reset();
  deliver(change);
}

ChangeSubscription::ChangeSubscription(const QStringList& tables, ChangeNotifier::Handler handler)
    : id_(ChangeNotifier::subscribe(tables, std::move(handler))) {}

ChangeSubscription::~ChangeSubscription() {
  if (id_) ChangeNotifier::unsubscribe(id_);
}

// The zeroed source no longer unsubscribes the entry when it is destroyed.
ChangeSubscription::ChangeSubscription(ChangeSubscription&& other) noexcept : id_(other.id_) { other.id_ = 0; }

ChangeSubscription& ChangeSubscription::operator=(ChangeSubscription&& other) noexcept {
  if (this != &other) {
    if (id_) ChangeNotifier::unsubscribe(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}
