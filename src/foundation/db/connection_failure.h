#pragma once
// The system's message for a connection that could not be opened (the main
// database of `DataBase.txt`, the restaurant's of `DataBase2.txt`, the
// settings and users files): a Persian line that says what could not be
// reached, the file or the server's address (its password left out) as a
// left-to-right piece, then what went wrong: the program's own Persian text
// as userErrorText gives it ("try again" for a file another computer holds);
// for a server it could not reach, why in its own words (no such computer,
// the port refused, no answer, the user or the password refused, no new
// connection now), naming the host and port. The engine's or the driver's
// own words come last, on a line of their own after a Persian lead, as one
// left-to-right piece.

#include <QString>
#include <exception>

struct ConnectionInfo;

QString connectionFailureText(const ConnectionInfo& info, const std::exception& error);
