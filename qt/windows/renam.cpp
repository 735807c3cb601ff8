/*
 * The rename dialog draws itself from the state in window_ and sends the user's input back into
 * it. Each edit of the name goes through renameNameEdited() and then a full render(), since the
 * edit may change the other fields. The rendering_ flag separates changes made by render() from
 * those of the user.
 */
#include "qt/windows/renam.h"

#include <QFormLayout>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include "qt/windows/textfit.h"

namespace halvane {

Trenampol::Trenampol(RenameWindow &window, QWidget *parent) : QDialog(parent), window_(window) {
  // Modal: above the tool windows that stay on top.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setObjectName("Trenampol");
  setWindowTitle("Rename a polar");
  nname = new QLineEdit(this);
  nname->setObjectName("nname");
  CheckBox1 = new QCheckBox("Rename also in", this);
  CheckBox1->setObjectName("CheckBox1");
  Button1 = new QPushButton("OK", this);
  Button1->setObjectName("Button1");
  auto *form = new QFormLayout;
  form->addRow("The new name", nname);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(CheckBox1);
  layout->addWidget(Button1, 0, Qt::AlignRight);
  resize(420, 130);

  connect(nname, &QLineEdit::textChanged, this, [this](const QString &typed) {
    // setText() in render() emits this signal as well; without the test it would count as typing
    // and start another render.
    if (rendering_) return;
    renameNameEdited(window_, typed.toStdString());
    render();
  });
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) {
    if (!rendering_) window_.CheckBox1 = checked;
  });
  connect(Button1, &QPushButton::clicked, this, [this] {
    // The rename step runs before accept(), so it is over when a caller waiting in exec() gets
    // control back.
    renameWindowOk(window_);
    accept();
  });
}

void Trenampol::render() {
  rendering_ = true;
  const RenameWindow &window = window_;
  setWindowTitle(QString::fromStdString(window.caption));
  const QString name = QString::fromStdString(window.nname);
  // Setting the same text again would move the cursor to the end while the user types in the
  // middle of the name.
  if (nname->text() != name) nname->setText(name);
  CheckBox1->setText(QString::fromStdString(window.CheckBox1Caption));
  CheckBox1->setChecked(window.CheckBox1);
  CheckBox1->setVisible(window.CheckBox1Visible);
  Button1->setVisible(window.Button1Visible);
  rendering_ = false;
  fitTexts(this);
}

void Trenampol::showEvent(QShowEvent *event) {
  // Redrawn at each showing, because the state may have changed while the dialog was hidden.
  render();
  QDialog::showEvent(event);
}

}  // namespace halvane
