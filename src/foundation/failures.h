#pragma once
// How a failed piece of work is told to the user. The catch hands the error
// to one routine with its own caption and lead ("an error in the program's
// course, nothing saved"); the routine decides what a shop sees, by the kind
// of the error, never by the words of a text:
//
// - a refusal by a rule of the data (refusalText of foundation/db/database.h:
//   a date in a closed year or with no active year, a row another computer
//   changed or deleted) is no program error: its own text alone, as a warning;
// - a save the server cancelled because another computer held its rows
//   (isCancelledForOthers) wrote nothing and may simply be tried again: the
//   Persian "try again" text alone, never the server's words;
// - anything else: the lead and the error's text (userErrorText), as an error.
//
// A box or question shown inside a catch shows what it is given: only what
// goes through these routines is told this way.

#include <QString>
#include <exception>

#include "foundation/messages.h"

// The text that tells of `error` under the catcher's `lead`, as above: for a
// box or dialog of the catcher's own choosing (the second dialog, a notice).
QString failureText(const QString& lead, const std::exception& error);

// Shows `error` as above under `caption`, with the catcher's box options.
void failWith(const QString& caption, const QString& lead, const std::exception& error,
              const MsgOptions& options = {});

// Shows a refusal by a rule of the data as a warning (its own text) and gives
// true; gives false, showing nothing, for any other error. For a catch that
// tells a program error in a way of its own.
bool warnRefusal(const QString& caption, const std::exception& error, const MsgOptions& options = {});
