#pragma once
// Modal windows and what is shown over the program by itself.
//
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

// A window kept on top of the others (the due-cheque reminder, the SMS
// windows, the news) steps back while a modal window is open: a dialog
// opened while it shows is not hidden under it while the keys go to the
// dialog. Once the last modal window has closed it is on top again. Installed
// once on the application at start (program_look.h).
void installOnTopStepBack(QObject* application);
