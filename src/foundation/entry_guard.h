#pragma once
// The one way a window's entry point runs its work: a button, a menu action,
// a key, a timer, the opening of a window. guard() runs the work; a database
// error, a refusal or any other error that escapes it is shown with the
// system's message under the window's caption, and the window goes on with
// the books as the work's own transaction left them (rolled back). Nothing
// escapes into the event loop, where it would end the program.
//
// A lost server connection is told as such; the next action opens the
// connection again once the server is back (foundation/db/database.h).
//
// Logic that reports its own failures needs no guard; every slot of a window
// does (foundation/ui/guarded_slot.h makes one for connect()).

#include <QString>
#include <exception>
#include <functional>
#include <optional>

// Runs `work`; true when it ran to its end, false when an error escaped it
// (shown by then).
bool guard(const QString& caption, const std::function<void()>& work);

// The same for work that gives a value; nothing when an error escaped.
template <typename T>
std::optional<T> guardValue(const QString& caption, const std::function<T()>& work) {
  std::optional<T> value;
  guard(caption, [&] { value = work(); });
  return value;
}

// The system's message for an error that escaped: a refusal by a rule of the
// data as a warning (failWith, foundation/failures.h), a lost connection, a
// save cancelled for another computer as "try again", a database error with
// its Persian explanation, a refusal of the program's logic as it stands.
QString escapedErrorText(const std::exception& error);
void showEscapedError(const QString& caption, const std::exception& error);
