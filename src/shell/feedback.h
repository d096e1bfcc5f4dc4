#pragma once
// The feedback to the program's publisher: the checks of what the user
// typed, the form fields sent to "php-lib/insert-comment.php" on the service
// and the reply; `comments.ini` [gen] `commentGiven` remembers an accepted one.

#include <QByteArray>
#include <QString>

#include "foundation/http_client.h"

struct FeedbackEntry {
  int rating = 0;  // 1 to 5; 0 none chosen
  QString name;
  QString job;
  QString comment;
  QString mobile;
  QString email;
};

// A mobile number typed without its leading "0" gets it.
QString mobileWithZero(const QString& mobile);
// An e-mail address: one "@", not first, and a "." after it that is not last.
bool emailAcceptable(const QString& email);
// The first refusal in the window's order, empty when the entry may go.
QString feedbackRefusal(const FeedbackEntry& entry);

// The fields in the order the service reads them.
FormFields feedbackFields(const FeedbackEntry& entry, const QString& today, const QString& time, bool photoStudio,
                          bool embeddedDatabase);

enum class FeedbackAnswer { Accepted, Refused, Other };
FeedbackAnswer feedbackAnswer(const QByteArray& body);

// Posts the entry; throws AppError with the system's reason when there is no answer.
FeedbackAnswer sendFeedback(const FeedbackEntry& entry, bool photoStudio, bool embeddedDatabase);
// The published comments' page of the edition (empty: none).
QString otherCommentsPage(bool photoStudio);

bool getCommentGiven();
void setCommentGiven();
