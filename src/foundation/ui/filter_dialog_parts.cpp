#include "foundation/ui/filter_dialog_parts.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>

#include "foundation/ui/captions.h"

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
