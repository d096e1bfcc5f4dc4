#include "foundation/ui/filter_dialog_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>

#include "foundation/ui/amount_edit.h"

#include "foundation/ui/captions.h"
#include "foundation/ui/date_edit.h"

FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& okCaption,
                               const QString& cancelCaption, const QString& advancedCaption) {
  FilterButtons b;
  b.ok = captioned(new QPushButton(dialog), okCaption);
  b.cancel = captioned(new QPushButton(dialog), cancelCaption);
  b.advanced = captioned(new QPushButton(dialog), advancedCaption);
  b.advanced->setCheckable(true);
  auto* row = new QHBoxLayout;
  row->addWidget(b.ok);
  row->addWidget(b.cancel);
  row->addStretch();
  row->addWidget(b.advanced);
  layout->addLayout(row);
  return b;
}

void enableWithBox(QCheckBox* box, const QList<QWidget*>& fields) {
  QObject::connect(box, &QCheckBox::toggled, box, [fields](bool on) {
    for (QWidget* f : fields) f->setEnabled(on);
    if (on && !fields.isEmpty()) fields.first()->setFocus();
  });
}

QComboBox* filterCombo(QWidget* parent, const QStringList& items) {
  auto* c = new QComboBox(parent);
  c->addItems(items);
  return c;
}

void setComboIndex(QComboBox* combo, int index) {
  combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

CompareValue makeCompareValue(QWidget* parent) {
  CompareValue v;
  v.stack = new QStackedWidget(parent);
  v.amount = new AmountEdit(v.stack);
  v.amount->setObjectName(QStringLiteral("edtsaghf"));
  v.date = new DateEdit(v.stack);
  v.date->setObjectName(QStringLiteral("edtsaghfDate"));
  v.stack->addWidget(v.amount);
  v.stack->addWidget(v.date);
  return v;
}

void showCompareDate(const CompareValue& value, bool date) { value.stack->setCurrentIndex(date ? 1 : 0); }
