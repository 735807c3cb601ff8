/*
 * Shows the colour rows held by a ColourWindow and passes each click on to it, keeping no colour
 * choice of its own. Showing the window runs formActivate() and then render(); a press on a row's
 * swatch or label goes through rowClicked(), and a button through buttonClicked(), which also
 * closes the window. Colours travel as integers with red in the low byte and become QColor only
 * for painting and for the Qt dialog. The referenced core objects must outlive the window.
 */
#include "qt/windows/choixdescouleurs.h"

#include <QColorDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>

#include "qt/windows/qtplatform.h"
#include "qt/windows/qtwidgets.h"
#include "qt/windows/textfit.h"

namespace halvane {

namespace {

// Packs red into the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
// 128 * 256 = 33023, or 0x0080FF. The alpha channel is dropped.
std::int32_t bgrFromColour(const QColor &colour) {
  return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

}  // namespace

ColourSwatch::ColourSwatch(QWidget *parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setMinimumSize(8, 8);
}

void ColourSwatch::setColour(std::int32_t bgr) {
  if (bgr == colour_) return;
  colour_ = bgr;
  update();
}

void ColourSwatch::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(colourFromBgr(colour_));
  // The circle keeps one pixel free on each side for the outline: a 26 by 26 swatch gives a side
  // of 24, drawn from 1 to 25. In an oblong widget it is centred on the longer axis.
  const int side = std::min(width(), height()) - 2;
  painter.drawEllipse(QRectF((width() - side) / 2.0, (height() - side) / 2.0, side, side));
}

void ColourSwatch::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit pressed();
  QWidget::mousePressEvent(event);
}

std::int32_t QtColourDialogs::chooseColour(std::int32_t start) {
  const QColor chosen = QColorDialog::getColor(colourFromBgr(start), parent_);
  // A cancelled Qt dialog returns an invalid QColor, which is turned back into the starting
  // colour, so callers need no separate sign for a cancel.
  return chosen.isValid() ? bgrFromColour(chosen) : start;
}

// Builds the widgets without filling in the rows; their colours and visibility arrive with
// render() at the first show. Until setColourDialogs() is called, dialogs_ points at the window's
// own qtDialogs_.
Tlescoul::Tlescoul(ColourWindow &window, ColourSlots &colours, SurfaceColours &surfaces,
                   ShowGraphics &showGraphics, DisplayHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint),
      window_(window),
      colours_(colours),
      surfaces_(surfaces),
      showGraphics_(showGraphics),
      host_(host),
      qtDialogs_(this) {
  setObjectName("Tlescoul");
  setWindowTitle(qtText(kColourWindowCaption));
  setModal(true);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colourFromBgr(kColourTeal));
  palette.setColor(QPalette::WindowText, Qt::white);
  setPalette(palette);

  auto *rows = new QGridLayout;
  rows->setHorizontalSpacing(12);
  for (std::size_t row = 0; row < kColourRows; ++row) {
    auto *label = new QLabel(qtText(kColourRowLabels[row]), this);
    label->setObjectName(qtText(kColourRowSwatches[row]) + "Label");
    label->setCursor(Qt::PointingHandCursor);
    // QLabel has no click signal, so eventFilter() catches the press and makes the label act like
    // its swatch.
    label->installEventFilter(this);
    auto *swatch = new ColourSwatch(this);
    swatch->setObjectName(qtText(kColourRowSwatches[row]));
    swatch->setFixedSize(26, 26);
    // The core counts rows from 1, the arrays from 0: index 0 is row 1.
    const int rowNumber = static_cast<int>(row) + 1;
    connect(swatch, &ColourSwatch::pressed, this, [this, rowNumber] { rowClicked(rowNumber); });
    rows->addWidget(label, static_cast<int>(row), 0);
    rows->addWidget(swatch, static_cast<int>(row), 1);
    labels_[row] = label;
    swatches_[row] = swatch;
  }

  auto *memo = new QLabel(qtText(kColourWindowMemo[0]) + "\n" + qtText(kColourWindowMemo[1]), this);
  memo->setObjectName("Memo1");
  memo->setAutoFillBackground(true);
  QPalette memoPalette = memo->palette();
  memoPalette.setColor(QPalette::Window, Qt::white);
  memoPalette.setColor(QPalette::WindowText, Qt::black);
  memo->setPalette(memoPalette);
  memo->setMargin(4);

  okButton = new QPushButton(qtText(kColourOkText), this);
  okButton->setObjectName("okButton");
  cancelButton = new QPushButton(qtText(kColourCancelText), this);
  cancelButton->setObjectName("cancelButton");
  originalButton = new QPushButton(qtText(kColourOriginalText), this);
  originalButton->setObjectName("originalButton");
  connect(okButton, &QPushButton::clicked, this, [this] { buttonClicked(0); });
  connect(cancelButton, &QPushButton::clicked, this, [this] { buttonClicked(1); });
  connect(originalButton, &QPushButton::clicked, this, [this] { buttonClicked(2); });

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  buttons->addWidget(originalButton);
  auto *column = new QVBoxLayout(this);
  column->addLayout(rows);
  column->addWidget(memo);
  column->addLayout(buttons);
  setFixedWidth(360);
}

void Tlescoul::render() {
  const ColourWindow &window = window_;
  for (std::size_t row = 0; row < kColourRows; ++row) {
    labels_[row]->setVisible(window.rowVisible[row]);
    swatches_[row]->setVisible(window.rowVisible[row]);
    swatches_[row]->setColour(window.swatches[row]);
  }
  // Hidden rows give up their space, so the height is worked out again after the visibility is
  // set; the width stays fixed.
  adjustSize();
  fitTexts(this);
}

void Tlescoul::showEvent(QShowEvent *event) {
  // Has to come before render(), which reads the rows as this call leaves them.
  window_.formActivate(colours_);
  render();
  QDialog::showEvent(event);
}

bool Tlescoul::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
    for (std::size_t row = 0; row < kColourRows; ++row) {
      if (watched == labels_[row]) {
        rowClicked(static_cast<int>(row) + 1);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void Tlescoul::rowClicked(int row) {
  window_.rowClicked(row, colours_, *dialogs_);
  render();
}

void Tlescoul::buttonClicked(int button) {
  ColourWindow &window = window_;
  ColourSlots &colourSlots = colours_;
  SurfaceColours &surfaces = surfaces_;
  ShowGraphics &show = showGraphics_;
  switch (button) {
    case 0:
      window.okClick(colourSlots, surfaces, host_, show);
      break;
    case 1:
      window.cancelClick(colourSlots, surfaces, host_, show);
      break;
    default:
      window.originalClick(colourSlots, surfaces, host_, show);
      break;
  }
  render();
  // Every button ends in accept(), "Cancel" included, so the dialog's result does not tell which
  // one was pressed.
  QDialog::accept();
}

void Tlescoul::reject() {
  // Closed without a button: the close paints and redraws as "Cancel" does.
  if (isVisible() && !window_.closeRequested) {
    // This closes through accept(), not through the QDialog::reject() below, which is left for a
    // window already hidden or already asked to close.
    buttonClicked(1);
    return;
  }
  QDialog::reject();
}

}  // namespace halvane
