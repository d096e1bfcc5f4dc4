#pragma once
// ArticleChoiceDialog — the choice among the articles that carry one barcode:
// their code, name, warehouse and sale price; Enter or a double click takes
// the row, Cancel takes none.

#include <QDialog>
#include <QList>
#include <optional>

#include "goods/article_row.h"

class QPushButton;
class QTableWidget;

class ArticleChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  ArticleChoiceDialog(const QList<ArticleRow>& rows, QWidget* parent = nullptr);
  std::optional<ArticleRow> chosen() const;

  QTableWidget* grid = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<ArticleRow> rows_;
};

// Shows the choice; nothing after Cancel.
std::optional<ArticleRow> chooseArticleOf(const QList<ArticleRow>& rows, QWidget* parent);
