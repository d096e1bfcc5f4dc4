#pragma once
// The rights of users: the right columns of the users table (`TUNames`), the
// rights a user holds, and which right enables which action of the main
// window. The session holds the logged-in user's rights; the users tab shows
// and stores them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// One right column of `TUNames` and its check box in the users tab.
struct RightColumn {
  QString column;
  QString checkBox;
  QString caption;
  QString photoCaption;  // caption in the photo-studio edition, empty when the same
};
// The 32 right columns, in the order of the users tab.
const std::vector<RightColumn>& rightColumns();

using Rights = QHash<QString, bool>;  // column -> granted
// Every right granted except `b2`, which restricts rather than grants.
Rights fullRights();
Rights noRights();

struct RightActions {
  const char* column;  // column of TUNames
  QStringList actions;  // enabled exactly when the column is true
};

// In the order the login applies them.
const std::vector<RightActions>& rightActionTable();
// The users-table column that governs the action; empty when no right does.
QString rightColumnOfAction(const QString& action);

// Where the session reads a user's stored name and rights (the users
// database). Nothing when the user has no row.
class UserRightsSource {
 public:
  virtual ~UserRightsSource() = default;
  virtual std::optional<std::pair<QString, Rights>> storedRights(const QString& name) = 0;
};
