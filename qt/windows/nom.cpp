/*
 * Shows and edits the boat name held in a BoatNameWindow that outlives the dialog. Typing goes
 * through boatNameEdited into the run's state, and "Save" runs saveClick_, whose outcome is read
 * from closedWithOk. saveClick_ and closed_ must be set, while afterChange_ may be empty.
 */
#include "qt/windows/nom.h"

#include <QFormLayout>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include "qt/windows/textfit.h"

namespace halvane {

Tnomboat::Tnomboat(BoatNameWindow &window, PolarChoice &choice, std::function<void()> saveClick,
                   std::function<void()> closed, std::function<void()> afterChange, QWidget *parent)
    : QDialog(parent),
      window_(window),
      choice_(choice),
      saveClick_(std::move(saveClick)),
      closed_(std::move(closed)),
      afterChange_(std::move(afterChange)) {
  // Modal: above the tool windows that stay on top.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setObjectName("Tnomboat");
  setWindowTitle("Boat Name");
  LabeledEdit1 = new QLineEdit(this);
  LabeledEdit1->setObjectName("LabeledEdit1");
  Button1 = new QPushButton("Save", this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  auto *form = new QFormLayout;
  form->addRow("Boat Name ", LabeledEdit1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  resize(360, 110);

  // textEdited fires for typing only, so the setText in render() does not come back here as an
  // edit.
  connect(LabeledEdit1, &QLineEdit::textEdited, this, [this](const QString &typed) {
    boatNameEdited(choice_, window_, typed.toStdString());
    if (afterChange_) afterChange_();
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    saveClick_();
    // Read after saveClick_ has run; while it is false the dialog stays open and shows the name as
    // the state now holds it.
    if (window_.closedWithOk) {
      accept();
    } else {
      render();
      if (afterChange_) afterChange_();
    }
  });
}

void Tnomboat::render() {
  const QString name = QString::fromStdString(window_.LabeledEdit1);
  // Setting an equal text would still move the cursor to the end.
  if (LabeledEdit1->text() != name) LabeledEdit1->setText(name);
  fitTexts(this);
}

void Tnomboat::showEvent(QShowEvent *event) {
  // Cleared at each showing, so that an earlier success cannot close the dialog on the next
  // "Save".
  window_.closedWithOk = false;
  render();
  QDialog::showEvent(event);
}

void Tnomboat::done(int result) {
  // Taken before QDialog::done hides the dialog; closed_ then runs only for a dialog that was on
  // screen.
  const bool wasVisible = isVisible();
  QDialog::done(result);
  if (!wasVisible) return;
  closed_();
  if (afterChange_) afterChange_();
}

}  // namespace halvane
