#pragma once
// The system's message for a connection that could not be opened (the main
// database of `DataBase.txt`, the restaurant's of `DataBase2.txt`, the
// settings and users files): a Persian line that says what could not be
// reached, the file or the server's address (its password left out) as a
// left-to-right piece, then what went wrong: the program's own Persian text,
// or the engine's or server's own words as a left-to-right piece after it, as
// userErrorText gives them ("try again" for a file another computer holds).

#include <QString>
#include <exception>

struct ConnectionInfo;

QString connectionFailureText(const ConnectionInfo& info, const std::exception& error);
