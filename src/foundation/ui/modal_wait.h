#pragma once
// What the program brings up by itself on a timer (the due-cheque reminder and
// its question, the reminder notes, the installments' warning, the balance
// alarm) never comes up over a modal window the user is working in (a voucher
// being typed, a question, a picker): shown over it, it hid the dialog while
// the keys still went there, or took the key meant for the dialog (an Escape,
// a Return that answered the reminder's question). It waits until the last
// modal window has closed, then comes.

#include <functional>

class QObject;

// Whether a modal window of the program is open.
bool modalWindowOpen();

// True when no modal window is open: the caller goes on now. Otherwise false,
// and `later` runs once the last modal window has closed, after the code that
// closed it has gone on (a message it shows next is waited for too); one
// `later` per `owner` (its timer), however often it is held meanwhile, and
// none once the owner is gone.
bool noModalWindowOpen(QObject* owner, std::function<void()> later);
