/*
 * Paints the state of a SentenceViewer and keeps none of its own but a copy of the lines last
 * listed. A button click changes the viewer first and then calls refresh(), which reads lines,
 * background, caption and button visibility back from it; showing the window takes the same path.
 * The viewer is held by reference and must outlive the window.
 */
#include "qt/windows/terminal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPalette>
#include <QShowEvent>
#include <QString>
#include <QVBoxLayout>

#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

Tleterminal::Tleterminal(SentenceViewer &viewer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), viewer_(viewer) {
  setObjectName("Tleterminal");
  setWindowTitle("NMEA sentences");
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setAutoFillBackground(true);
  Button2 =
      new QPushButton(QString::fromUtf8(kControlScrollingCaption.data(),
                                        static_cast<qsizetype>(kControlScrollingCaption.size())),
                      this);
  Button2->setObjectName("Button2");
  Button3 = new QPushButton("Delete", this);
  Button3->setObjectName("Button3");

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  buttons->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(ListBox1);
  layout->addLayout(buttons);
  resize(520, 560);

  connect(Button2, &QPushButton::clicked, this, [this] {
    viewer_.controlScrolling();
    refresh();
  });
  connect(Button3, &QPushButton::clicked, this, [this] {
    viewer_.deleteLines();
    refresh();
  });
  refresh();
}

void Tleterminal::refresh() {
  // At most 30 lines: rebuilt whenever they changed.
  if (shownLines_ != viewer_.lines()) {
    // The copy is what the next call compares with, so unchanged lines leave the list items and
    // the selection alone.
    shownLines_ = viewer_.lines();
    ListBox1->clear();
    for (const std::string &text : shownLines_) {
      QString line = QString::fromStdString(text);
      while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
      ListBox1->addItem(line);
    }
  }
  // This also runs when no line changed, so while capturing the last line is brought back into
  // view.
  if (viewer_.capturing()) ListBox1->scrollToBottom();

  QPalette palette = ListBox1->palette();
  palette.setColor(QPalette::Base, colourFromBgr(static_cast<std::int32_t>(viewer_.background())));
  ListBox1->setPalette(palette);

  const std::string_view caption = viewer_.controlScrollingCaption();
  Button2->setText(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  Button3->setVisible(viewer_.deleteVisible());
  fitTexts(this);
}

void Tleterminal::showEvent(QShowEvent *event) {
  // shown() comes before refresh(), so that the window paints whatever state the call leaves in
  // the viewer.
  viewer_.shown();
  refresh();
  QWidget::showEvent(event);
}

void Tleterminal::closeEvent(QCloseEvent *event) {
  viewer_.closed();
  QWidget::closeEvent(event);
}

}  // namespace halvane
