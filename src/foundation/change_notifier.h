#pragma once
// The change notifier: after a commit the service that wrote announces which
// tables changed; open lists and shared models subscribe to the tables they
// show and read them again. Nobody keeps a list of the windows of other
// subsystems.
//
// Everything runs on the main thread. A window that saves several times while
// it is open holds the announcements (ChangeHold) and they go out once, merged,
// when it closes.

#include <QString>
#include <QStringList>
#include <functional>

// What a committed write changed.
struct Change {
  QStringList tables;  // table names, as the schema spells them
  // Rows were added at the end: lists that grow at the end (statements) select
  // their last row after the refresh.
  bool appended = false;

  // Whether the change wrote one of `watched` (names compared without regard
  // to letter case); an empty `watched` watches everything.
  bool touches(const QStringList& watched) const;
};

class ChangeNotifier {
 public:
  using Handler = std::function<void(const Change&)>;

  // Calls `handler` after every announced change that touches one of `tables`.
  // Gives the subscription's number for unsubscribe().
  static int subscribe(const QStringList& tables, Handler handler);
  static void unsubscribe(int id);

  // Tells the subscribers the change touches, in the order they subscribed. A
  // subscriber's failure is its own: the others are told all the same. While
  // a ChangeHold lives, the change waits for it.
  static void announce(const Change& change);

 private:
  friend class ChangeHold;
  static void hold();
  static void release();
};

// A subscription for as long as the object lives.
class ChangeSubscription {
 public:
  ChangeSubscription() = default;
  ChangeSubscription(const QStringList& tables, ChangeNotifier::Handler handler);
  ~ChangeSubscription();
  ChangeSubscription(ChangeSubscription&& other) noexcept;
  ChangeSubscription& operator=(ChangeSubscription&& other) noexcept;
  ChangeSubscription(const ChangeSubscription&) = delete;
  ChangeSubscription& operator=(const ChangeSubscription&) = delete;

 private:
  int id_ = 0;
};

// Holds every announcement while it lives; the last hold to end sends what
// was held as one change (the tables of all, appended when any was).
class ChangeHold {
 public:
  ChangeHold() { ChangeNotifier::hold(); }
  ~ChangeHold() { ChangeNotifier::release(); }
  ChangeHold(const ChangeHold&) = delete;
  ChangeHold& operator=(const ChangeHold&) = delete;
};
