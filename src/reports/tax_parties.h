#pragma once
// The tax identity of the parties before a tax export: the sellers whose
// national code must be typed (their purchases or purchase returns reach the
// year's threshold), with the entry of the code, and every party's identity
// with the change of one party through the tax identity dialog.

#include <QAbstractTableModel>
#include <QString>
#include <optional>
#include <vector>

#include "persons/tax_identity.h"

class Database;

// ---------------------------------------------------------------- mandatory codes

struct MandatoryPartyRow {
  qint64 personId = 0;
  QString esm;
  QString nationalCode;
  QString phone;
  QString address;
  QString tozihat;
  QString phoneCityCode;
  QString phoneNO;
  int personKind = pkPerson;
};

// The parties with a tax identity row and no national code that sold to the
// business: a purchase or purchase return invoice dated from `from` to `to`
// (date-time texts) of at least the threshold of `from`'s year. Without a
// period (both empty), the invoices of every year whose threshold is set,
// each against its own year's threshold. By name.
std::vector<MandatoryPartyRow> loadMandatoryParties(Database& db, const QString& from, const QString& to);

// Stores the national code typed for a party: Persian digits become Latin,
// the code is checked for the party's kind (an empty code passes); a wrong
// code gives the validator's message and stores nothing. A code typed where
// there was none stamps `nationalCodeInDate` with `now`; a code that had a
// value keeps its stamp. Gives the refusal, or none when stored.
std::optional<QString> saveMandatoryNationalCode(Database& db, qint64 personId, int personKind, const QString& typed,
                                                 const QString& now);

enum MandatoryColumn {
  kMcPersonId = 0,
  kMcName,
  kMcNationalCode,
  kMcPhone,
  kMcAddress,
  kMcNote,
  kMcAreaCode,
  kMcPhoneNo,
  kMandatoryColumnCount
};

// The list; only the national code is edited. A typed code goes through
// saveMandatoryNationalCode; a refused one is kept as typed (`pendingCode`)
// so that the edit can be opened again on it, and `refused` says why.
class MandatoryPartiesModel : public QAbstractTableModel {
 public:
  explicit MandatoryPartiesModel(Database& db, QObject* parent = nullptr);
  void load(const QString& from, const QString& to);
  const MandatoryPartyRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // The refusal of the last code typed, none when it was stored.
  const std::optional<QString>& refused() const { return refused_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  Database& db_;
  QString from_;
  QString to_;
  std::vector<MandatoryPartyRow> rows_;
  int pendingRow_ = -1;
  QString pendingCode_;
  std::optional<QString> refused_;
};

// ---------------------------------------------------------------- parties' details

struct TaxPartyRow {
  qint64 personId = 0;
  QString esm;
  QString initialName;
  QString lastName;
  QString nationalCode;
  QString economicCode;
  QString cityName;
  QString address;  // the party's general address
  QString postalCode;
  int personKind = pkPerson;
  int buyerKind = bkOrdinary;
  QString phoneCityCode;
  QString phoneNO;
};

// Every party with a tax identity row but the built-in person "0", by name.
std::vector<TaxPartyRow> loadTaxParties(Database& db);

// The text of a person kind and of a buyer kind in the list.
QString taxPartyPersonKindText(int kind);
QString taxPartyBuyerKindText(int kind);

// Stores the identity the tax identity dialog gave for the party and writes
// its address back to the party's general address, in one transaction.
void saveTaxPartyIdentity(Database& db, const TaxIdentity& identity, const QString& now);

enum TaxPartyColumn {
  kTpPersonId = 0,
  kTpName,
  kTpInitialName,
  kTpLastName,
  kTpNationalCode,
  kTpEconomicCode,
  kTpCity,
  kTpAddress,
  kTpPostalCode,
  kTpPersonKind,
  kTpBuyerKind,
  kTpAreaCode,
  kTpPhone,
  kTaxPartyColumnCount
};

class TaxPartiesModel : public QAbstractTableModel {
 public:
  explicit TaxPartiesModel(QObject* parent = nullptr);
  void load(Database& db);
  const TaxPartyRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  int rowOfPerson(qint64 personId) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  std::vector<TaxPartyRow> rows_;
};
