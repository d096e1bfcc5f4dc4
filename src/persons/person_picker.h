#pragma once
// The person picker's logic: the persons (`mashkhas`) it lists, optionally of
// one group, narrowed in memory as the user types a name or a code; and, in
// the construction edition, adding the chosen person to a project's partners
// (`ushoraka`) with a share that keeps the project's shares within 100.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "foundation/window_registry.h"

class Database;

struct PickedPerson {
  qint64 code = 0;
  QString esm;
  double mondeh = 0;
  QString phone;
  QString address;
  QString gooroh;
  QString tozihat;
  QString ezamen;
  QString tozihatzamen;
  double saghf = 0;
  QString tarikh;
};

class PersonPickerList : public QAbstractTableModel {
 public:
  explicit PersonPickerList(QObject* parent = nullptr);

  // Reads the persons ordered by name; with a group, only that group's.
  void open(Database& db, const QString& group = QString());
  // Reads them again (after a new person was made) and filters as before.
  void reopen();

  // A text of digits only (Persian digits count) keeps the person of that
  // code; any other text the persons whose name contains it; empty shows all.
  void setSearchText(const QString& text);
  const QString& searchText() const { return text_; }

  int visibleCount() const { return static_cast<int>(visible_.size()); }
  const PickedPerson& visiblePerson(int i) const { return persons_[visible_[static_cast<size_t>(i)]]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  void applyFilter();
  Database* db_ = nullptr;
  QString group_;
  std::vector<PickedPerson> persons_;
  std::vector<size_t> visible_;
  QString text_;
};

// What the picker's choose button decides when nothing or something is found.
struct PickerFlags {
  bool ask4CreatePerson = false;
  bool createPerson = false;
  bool anonymousPerson = false;
};
enum class PickDecision {
  Chosen,  // the current person
  NotFound,  // "no person chosen" was shown; the picker stays open
  BackToSearch,  // the user declined to create the person
  CreatePerson,  // open the new-person dialog with the text, then search again
  Anonymous,  // close without a person: the caller takes the text as a name
};
// `hasCurrent`: the list has a current row. Asks the creation question when
// the flags call for it.
PickDecision decidePick(bool hasCurrent, const PickerFlags& flags, const QString& caption);

// The new-person dialog of the persons windows, provided by their installer:
// shown modally with the typed name, the new row is in `mashkhas` afterwards.
inline const WindowKey<void(const QString& name)> kNewPersonWindow{"persons.newPerson"};

// ---- partners of a construction project

// The sum of the shares of the project's partners.
double projectShareSum(Database& db, qint64 projectId);

struct PartnerRow {
  QString address;
  QString phone;
  QString esm;
  double darsad = 0;
  qint64 shid = 0;
  qint64 prjid = 0;
};
// The project's partners with their persons' names, as the partners window lists them.
QList<PartnerRow> projectPartners(Database& db, qint64 projectId);

// Holds the project's row for the rest of the caller's transaction (FOR
// UPDATE on PostgreSQL; SQLite's write transaction already holds the file),
// so that two computers changing one project's shares count them one after
// the other. Raises ChangedByOthers when the project is gone.
void holdProjectShares(Database& db, qint64 projectId);
// Inside the caller's transaction: the project held (holdProjectShares) and
// its shares counted again, with `share` for the person in place of any he
// has; raises DataRuleRefusal with "مجموع در صد شراكت بیشتر از 100 می شود"
// when they would pass 100 (compared in hundredths of a percent, so that
// shares typed with two decimals that add up to 100 count as 100).
void requireSharesWithin100(Database& db, qint64 projectId, qint64 personCode, double share);

// Adds the person as a partner of the project with the typed share. Refuses
// (with the system's message) a share that would take the project's shares
// above 100, asks before a share of 0, and refuses a share that is no number
// or negative. `otherShares` is the sum the partners window gave, checked
// before the question; the save counts the shares again under the project's
// hold (storeProjectPartner), so a partner another computer added meanwhile
// counts. True when the partner row was written.
bool addProjectPartner(Database& db, qint64 projectId, qint64 personCode, const QString& share, double otherShares,
                       const QString& caption);
// The partner's row, inside the caller's transaction, after
// requireSharesWithin100; a person already a partner of the project raises
// the database's unique violation.
void storeProjectPartner(Database& db, qint64 projectId, qint64 personCode, double share);
