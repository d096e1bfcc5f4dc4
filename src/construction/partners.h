#pragma once
// The people of one project: its partners (`ushoraka`) with their shares and
// their capital in the project (the signed sum of their partnership rows,
// `PK` "s"), the persons with their balance in the project beside their
// overall one, and the division of the project's profit among the partners
// by their shares. Shares are compared in hundredths of a percent, so that
// shares typed with two decimals that add up to 100 count as 100.

#include <QList>
#include <QString>
#include <optional>

#include "books/postings.h"

class Database;

// A total of shares in hundredths of a percent.
qint64 shareHundredths(double shares);
bool sharesComplete(double shares);  // exactly 100

struct ProjectPartner {
  qint64 prjid = 0;
  qint64 shid = 0;
  QString esm;
  double darsad = 0;
  double capital = 0;  // the partnership rows' sum in the project ("مبلغ شراكت")
  QString phone;
  QString address;
};
// The partners ordered by name with their capital, read in one query.
QList<ProjectPartner> listProjectPartners(Database& db, qint64 projectId);
double sharesTotal(const QList<ProjectPartner>& partners);

// "تغيير دادن درصد شراكت": the right to change and delete, the question at a
// share of 0 or less, the refusal when the shares would pass 100; then the
// update (storePartnerShare). True when stored.
bool changePartnerShare(const PostingContext& ctx, qint64 projectId, qint64 personCode, double share,
                        const QString& caption);
// The change of a share inside the caller's transaction: the shares counted
// again under the project's hold (requireSharesWithin100: DataRuleRefusal
// past 100, so a share another computer raised meanwhile counts), then the
// partner's row, which must still be there.
void storePartnerShare(Database& db, qint64 projectId, qint64 personCode, double share);
// "محاسبه اتوماتيک درصد": every share from the partner's part of the whole
// capital, rounded to two decimals; the right, one transaction, and a refusal
// when the capitals add up to 0. True when stored.
bool sharesFromCapital(const PostingContext& ctx, qint64 projectId, const QString& caption);
// "حذف": the right, the question, the refusal while the partner has
// partnership rows in the project (live or archived); then the delete.
bool removePartner(const PostingContext& ctx, qint64 projectId, qint64 personCode, const QString& caption);

struct ProjectPerson {
  qint64 code = 0;
  QString esm;
  std::optional<double> projectBalance;  // none: no rows in the project
  double mondeh = 0;  // the overall balance
  QString phone;
  QString address;
};
// Every person, or with `projectOnly` those with deal rows in the project
// (any `PK` but "s"), ordered by name with their project balance, read in
// one query.
QList<ProjectPerson> listProjectPersons(Database& db, qint64 projectId, bool projectOnly);

// ---- the profit

struct ProfitShare {
  QString esm;
  double darsad = 0;
  qint64 shid = 0;
  double sood = 0;  // darsad / 100 × profit; a loss gives a negative share
};
QList<ProfitShare> profitShares(Database& db, qint64 projectId, double profit);
// Whether the shares may be posted: their total is exactly 100.
bool profitSharesPostable(const QList<ProfitShare>& shares);
// Whether the project's profit is posted: its partnership rows of kind "u"
// (`PK` "s") whose description begins "بابت سود پروژه ", live or archived,
// found by the project's key whatever name follows.
bool projectProfitPosted(Database& db, qint64 projectId);
// "اضافه كردن سود در حساب شركا": refused with "این عمل قبلا انجام شده" when the
// project's profit is posted; else in one transaction, holding the project's
// row so that two computers pressing at once post it once, each partner gets
// the ledger row "بابت سود پروژه " + the project's name as stored now, of
// minus its share, and its balance lowered by it. No journal row. True when
// posted.
bool postProfitShares(const PostingContext& ctx, qint64 projectId, double profit, const QString& caption);
